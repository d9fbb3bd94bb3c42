/*
 * Turns a note value, held as a TMoneda inside TValoareNota, into text; an empty value shows as
 * "---".
 */
#include "text/FormatNota.h"

#include <limits>

namespace {
// valoare / impartitor to the nearest integer, halves to the even one (as a real turned
// into a fixed-point value rounds).
qint64 ImparteLaPar(qint64 valoare, qint64 impartitor)
{
    // Precondition: impartitor is positive. Example with halves: 250/100 gives 2 (even stays),
    // 350/100 gives 4, and -250/100 is first made -3 with remainder 50, then rounds to -2.
    qint64 cat = valoare / impartitor;
    qint64 rest = valoare % impartitor;
    if (rest < 0) {
        rest += impartitor;
        --cat;
    }
    const qint64 dublu = 2 * rest;
    if (dublu > impartitor || (dublu == impartitor && (cat & 1)))
        ++cat;
    return cat;
}

int InLimiteInt(qint64 v)
{
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(v);
}

const QString &FaraValoare()
{
    static const QString t = QStringLiteral("---");
    return t;
}
} // namespace

TValoareNota NotaDinSutimi(qint64 sutimi)
{
    // NotaDinSutimi(950) stores 9500000; NotaCuLitere then passes 950 to NotaInLitere, and
    // NotaCuCifre passes 95000 to NumarCuZecimale.
    return TMoneda{sutimi * 10000};
}

QString NotaCuCifre(const TValoareNota &v)
{
    if (!v)
        return FaraValoare();
    return NumarCuZecimale(2, ImparteLaPar(v->Valoare, 100));
}

QString NotaCuProcent(const TValoareNota &v)
{
    if (!v)
        return FaraValoare();
    return NotaInLitere(InLimiteInt(ImparteLaPar(v->Valoare, 10000)), 3);
}

QString NotaCuLitere(const TValoareNota &v)
{
    if (!v)
        return FaraValoare();
    return NotaInLitere(InLimiteInt(ImparteLaPar(v->Valoare, 10000)), 1);
}
