/*
 * Holds the parts of spreadsheet reading that do not depend on the file format. TFoaieCitita keeps
 * the cells of one sheet in a hash keyed by row and column, while TZonaFolosita grows to cover
 * every non-empty cell. A format reader fills them through Pune inside its CitesteFoaia, which
 * AlegeFoaia calls; before any AlegeFoaia the stored sheet is empty, so every address is outside
 * the used area and every cell reads as Gol. DeschideFoaieDeCalcul picks the reader from the
 * file's leading bytes and caps the size read. The FoaieExcel helpers turn column letters, numbers
 * and date serials into the wizard's text and build its messages.
 */
#include "import/FoaieDeCalcul.h"

#include "text/Eroare.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cmath>

// The first cell sets all four bounds to itself; later cells only push the bounds outward, so the
// rectangle is the smallest one covering every included cell.
void TZonaFolosita::Include(int rand, int coloana)
{
    if (goala) {
        goala = false;
        primulRand = ultimulRand = rand;
        primaColoana = ultimaColoana = coloana;
        return;
    }
    primulRand = std::min(primulRand, rand);
    ultimulRand = std::max(ultimulRand, rand);
    primaColoana = std::min(primaColoana, coloana);
    ultimaColoana = std::max(ultimaColoana, coloana);
}

bool TZonaFolosita::Contine(int rand, int coloana) const
{
    return !goala && rand >= primulRand && rand <= ultimulRand && coloana >= primaColoana
           && coloana <= ultimaColoana;
}

namespace {
quint32 CheieCelula(int rand, int coloana)
{
    // Columns kept go up to 702, below 1024, so each kept row and column pair gets its own key:
    // row 3, column 2 gives 3074.
    return quint32(rand) * 1024u + quint32(coloana);
}
} // namespace

void TFoaieCitita::Pune(int rand, int coloana, const TElementExcel &e)
{
    // Empty elements and positions below 1 are not recorded and do not widen the used area.
    if (e.tip == TElementExcel::Gol || rand < 1 || coloana < 1)
        return;
    // The area grows before the keep-limit check, so a cell past row 1000 or column ZZ still
    // counts as used though its content is dropped.
    zona.Include(rand, coloana);
    if (rand > RanduriPastrate || coloana > ColoanePastrate)
        return;
    // A copy is cut to the limit; the caller's element stays as it was.
    if (e.text.size() > LungimeMaximaText) {
        TElementExcel scurt = e;
        scurt.text.truncate(LungimeMaximaText);
        m_celule.insert(CheieCelula(rand, coloana), scurt);
    } else {
        m_celule.insert(CheieCelula(rand, coloana), e);
    }
}

TElementExcel TFoaieCitita::Celula(int rand, int coloana) const
{
    // Outside the kept range, or where nothing was stored, the result is a default element of kind
    // Gol.
    if (rand > RanduriPastrate || coloana > ColoanePastrate || rand < 1 || coloana < 1)
        return {};
    return m_celule.value(CheieCelula(rand, coloana));
}

void TFoaieDeCalcul::AlegeFoaia(int index)
{
    if (index < 0 || index >= m_foi.size())
        throw EZel(QStringLiteral("Foaia de calcul aleasa nu exista in fisier"));
    // The sheet is read into a local first, so a reader that throws leaves the previously chosen
    // sheet and its index in place.
    TFoaieCitita foaie;
    CitesteFoaia(index, foaie);
    m_foaie = std::move(foaie);
    m_aleasa = index;
}

namespace {
// "AB57" -> column 28, row 57; false for anything else.
bool DescompuneAdresa(const QString &adresa, int &coloana, int &rand)
{
    // The leading letters are the column, the rest must parse as a positive row: "AB57" gives 28
    // and 57, while "A0", "57" or "AB" fail.
    int i = 0;
    while (i < adresa.size() && adresa.at(i).isLetter())
        ++i;
    coloana = FoaieExcel::NumarColoana(adresa.left(i));
    bool ok = false;
    rand = adresa.mid(i).toInt(&ok);
    return coloana > 0 && ok && rand > 0;
}
} // namespace

bool TFoaieDeCalcul::InZonaFolosita(const QString &adresa) const
{
    int coloana = 0, rand = 0;
    if (!DescompuneAdresa(adresa, coloana, rand))
        throw EZel(QStringLiteral("Adresa de celula incorecta: %1").arg(adresa));
    return m_foaie.zona.Contine(rand, coloana);
}

QList<TElementExcel> TFoaieDeCalcul::CitesteColoana(const QString &litere, int n) const
{
    const int coloana = FoaieExcel::NumarColoana(litere);
    if (coloana <= 0)
        throw EZel(QStringLiteral("Coloana incorecta: %1").arg(litere));
    // n may be zero, giving an empty list; above the kept row count it is refused.
    if (n < 0 || n > TFoaieCitita::RanduriPastrate)
        throw EZel(QStringLiteral("Numar de randuri incorect: %1").arg(n));
    QList<TElementExcel> r;
    r.reserve(n);
    for (int rand = 1; rand <= n; ++rand)
        r.append(m_foaie.Celula(rand, coloana));
    return r;
}

// ---------------------------------------------------------------------------------------

std::unique_ptr<TFoaieDeCalcul> DeschideFoaieDeCalcul(const QByteArray &octeti, const QString &numeFisier)
{
    // Content starting with the OLE2 signature goes to the .xls reader whatever the file name.
    if (octeti.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return DeschideXls(octeti);
    // A zip archive is OpenDocument when the OpenDocument media type appears within its first 100
    // bytes; any other zip is read as Office Open XML.
    if (octeti.startsWith("PK\x03\x04")) {
        // An OpenDocument package names its kind in its first entry, stored uncompressed.
        if (octeti.indexOf("application/vnd.oasis.opendocument") >= 0
            && octeti.indexOf("application/vnd.oasis.opendocument") < 100)
            return DeschideOds(octeti);
        return DeschideXlsx(octeti);
    }
    // Only plain content is tried as CSV, and only by name; the sheet is named after the base
    // name, so "elevi.final.csv" gives "elevi.final".
    if (numeFisier.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return DeschideCsv(octeti, QFileInfo(numeFisier).completeBaseName());
    throw EZel(FoaieExcel::MesajNuEsteFoaieDeCalcul());
}

std::unique_ptr<TFoaieDeCalcul> DeschideFoaieDeCalcul(QIODevice &dispozitiv, const QString &numeFisier)
{
    // A device the caller already opened is used as it is.
    if (!dispozitiv.isOpen() && !dispozitiv.open(QIODevice::ReadOnly))
        throw EZel(QStringLiteral("Nu pot deschide fisierul %1: %2").arg(numeFisier, dispozitiv.errorString()));
    // A device with a known size is refused before reading; a sequential one is caught by the
    // check after the read below.
    if (!dispozitiv.isSequential() && dispozitiv.size() > MarimeMaximaFisier)
        throw EZel(FoaieExcel::MesajPreaMare());
    // Reading one byte past the limit is enough to tell that the content is too large without
    // reading all of it.
    QByteArray octeti = dispozitiv.read(MarimeMaximaFisier + 1);
    if (octeti.size() > MarimeMaximaFisier)
        throw EZel(FoaieExcel::MesajPreaMare());
    return DeschideFoaieDeCalcul(octeti, numeFisier);
}

std::unique_ptr<TFoaieDeCalcul> DeschideFoaieDeCalcul(const QString &caleFisier)
{
    QFile f(caleFisier);
    if (!f.open(QIODevice::ReadOnly))
        throw EZel(QStringLiteral("Nu pot deschide fisierul %1: %2").arg(caleFisier, f.errorString()));
    // Only the file name is passed on, since the CSV test and the CSV sheet name need no
    // directory.
    return DeschideFoaieDeCalcul(f, QFileInfo(caleFisier).fileName());
}

// ---------------------------------------------------------------------------------------

namespace FoaieExcel {

// Bijective base 26: for 28, (28-1)%26 = 1 gives "B" and 27/26 = 1 remains, then (1-1)%26 = 0
// prepends "A", giving "AB". Zero or a negative column gives an empty text.
QString LitereColoana(int coloana)
{
    QString r;
    while (coloana > 0) {
        const int rest = (coloana - 1) % 26;
        r.prepend(QChar(u'A' + rest));
        coloana = (coloana - 1) / 26;
    }
    return r;
}

int NumarColoana(const QString &litere)
{
    // Letters are upper-cased first, so "ab" gives 1*26 + 2 = 28; more than three letters or any
    // non-letter gives 0.
    if (litere.isEmpty() || litere.size() > 3)
        return 0;
    int n = 0;
    for (QChar c : litere) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        n = n * 26 + (u - u'A' + 1);
    }
    return n;
}

QString TextNumar(double v)
{
    // NaN and infinities show as an empty text.
    if (std::isnan(v) || std::isinf(v))
        return QString();
    // Minus zero compares equal to zero here, so it shows as "0" with no sign.
    if (v == 0)
        return QStringLiteral("0");
    // With 15 significant digits 'g' switches to an exponent only for very small or very large
    // values; 1.5e-5 becomes "1.5e-05" here.
    QString s = QString::number(v, 'g', 15);
    const double a = std::fabs(v);
    // For 1.5e-5 the exponent is -5, so 19 decimals are printed and trailing zeros cut, giving
    // "0.000015", then "0,000015" below.
    if (s.contains(u'e') && a < 1e15 && a >= 1e-9) {
        // Plain decimals rather than an exponent where the digits fit.
        const int exponent = int(std::floor(std::log10(a)));
        s = QString::number(v, 'f', std::max(0, 14 - exponent));
        if (s.contains(u'.')) {
            while (s.endsWith(u'0'))
                s.chop(1);
            if (s.endsWith(u'.'))
                s.chop(1);
        }
    }
    s.replace(u'.', u',');
    return s;
}

QString TextDataSerial(double serial, bool sistem1904)
{
    // Negative, NaN and over-range serials give an empty text.
    if (std::isnan(serial) || serial < 0 || serial > 2958465.0)
        return QString();
    // The fractional part, the time of day, is dropped.
    const qint64 zile = qint64(std::floor(serial));
    QDate d;
    // In the 1904 system serial 0 is 01/01/1904; in the 1900 system serials from 61 count from 30
    // December 1899 (61 is 01/03/1900) and serials below 60 from 31 December 1899 (1 is
    // 01/01/1900).
    if (sistem1904)
        d = QDate(1904, 1, 1).addDays(zile);
    else if (zile >= 61)
        d = QDate(1899, 12, 30).addDays(zile);
    else if (zile == 60) // the 29 February 1900 the 1900 system counts
        return QStringLiteral("29/02/1900");
    else
        d = QDate(1899, 12, 31).addDays(zile);
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

bool EsteFormatDeData(int idFormat, const QString &codFormat)
{
    // Formats 14 to 17 and 22 count as dates without looking at their code.
    if ((idFormat >= 14 && idFormat <= 17) || idFormat == 22)
        return true;
    if (codFormat.isEmpty())
        return false;
    // Text in quotes and in brackets is skipped, and so is the character after a backslash,
    // underscore or asterisk: "mm/yyyy" is a date, "hh:mm" is not.
    bool inGhilimele = false, inParanteze = false;
    bool zi = false, luna = false, an = false, ora = false, secunda = false;
    for (int i = 0; i < codFormat.size(); ++i) {
        const QChar c = codFormat.at(i);
        if (inGhilimele) {
            inGhilimele = c != u'"';
            continue;
        }
        if (inParanteze) {
            inParanteze = c != u']';
            continue;
        }
        if (c == u'"')
            inGhilimele = true;
        else if (c == u'[')
            inParanteze = true;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i; // the next character is literal or a fill
        else if (c == u'd' || c == u'D')
            zi = true;
        else if (c == u'y' || c == u'Y')
            an = true;
        else if (c == u'm' || c == u'M')
            luna = true;
        else if (c == u'h' || c == u'H')
            ora = true;
        else if (c == u's' || c == u'S')
            secunda = true;
        else if (c == u';')
            break; // the first section decides
    }
    // "m" next to hours or seconds is minutes: a time alone stays a number.
    return zi || an || (luna && !ora && !secunda);
}

QString MesajNuEsteFoaieDeCalcul()
{
    return QStringLiteral("Fisierul ales nu este o foaie de calcul pe care o pot citi. "
                          "Pot prelua date din fisiere .xls, .xlsx, .ods si .csv.");
}

QString MesajDeteriorat(const QString &detaliu)
{
    // The detail goes in parentheses at the end of the message.
    return QStringLiteral("Fisierul ales este deteriorat sau incomplet si nu poate fi citit (%1).").arg(detaliu);
}

QString MesajParola()
{
    return QStringLiteral("Fisierul ales este protejat cu parola. Deschideti-l in programul de calcul tabelar, "
                          "salvati-l fara parola si incercati din nou.");
}

QString MesajPreaMare()
{
    return QStringLiteral("Fisierul ales este prea mare pentru a fi preluat.");
}

} // namespace FoaieExcel
