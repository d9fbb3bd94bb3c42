// Comma-separated text: the encoding (UTF-8 with or without its mark, else Windows-1250)
// and the separator ("," ";" or tab) are told from the content. Every field is text, so a
// CNP keeps its digits exactly as written.
#include "import/FoaieDeCalcul.h"

#include "text/CodePage1250.h"
#include "text/Eroare.h"

#include <QStringDecoder>

namespace {

// A UTF-8 mark is dropped and the rest decoded as UTF-8. Without it, a strict decode is tried, and
// any invalid sequence makes the whole text fall back to Windows-1250.
QString Decodifica(const QByteArray &octeti)
{
    if (octeti.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(octeti.constData() + 3, octeti.size() - 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(octeti);
    if (!utf8.hasError())
        return text;
    return Cp1250::Decodifica(octeti);
}

// The separator that occurs most often outside quotes in the first lines; "," when none.
QChar Separatorul(const QString &text)
{
    // Counts ;, comma and tab outside quotes, stopping after 20 line breaks. Only a count strictly
    // greater wins, and the scan starts from comma, so ";" 5 against "," 5 stays ",". With ";" 3,
    // "," 1 and tab 3, ";" is chosen because the tab is not strictly higher.
    int numar[3] = {0, 0, 0};
    const QChar candidati[3] = {u';', u',', u'\t'};
    bool inGhilimele = false;
    int linii = 0;
    for (int i = 0; i < text.size() && linii < 20; ++i) {
        const QChar c = text.at(i);
        if (c == u'"')
            inGhilimele = !inGhilimele;
        else if (!inGhilimele && c == u'\n')
            ++linii;
        else if (!inGhilimele)
            for (int k = 0; k < 3; ++k)
                if (c == candidati[k])
                    ++numar[k];
    }
    int ales = 1;
    for (int k = 0; k < 3; ++k)
        if (numar[k] > numar[ales])
            ales = k;
    return candidati[ales];
}

class TFoaieCsv : public TFoaieDeCalcul {
public:
    TFoaieCsv(QString text, const QString &nume) : m_text(std::move(text))
    {
        m_foi << (nume.isEmpty() ? QStringLiteral("Foaie1") : nume);
    }

protected:
    // Rows and columns start at 1. An unquoted empty field makes no cell, while "" makes an empty
    // text cell. A quote opens a field only as its first character; elsewhere it is ordinary text.
    // Line breaks inside quotes stay in the field.
    void CitesteFoaia(int, TFoaieCitita &foaie) override
    {
        const QChar sep = Separatorul(m_text);
        const QString &t = m_text;
        const qsizetype n = t.size();
        int rand = 1, coloana = 1;
        QString camp;
        bool citat = false;     // the field started with a quote
        bool inGhilimele = false;
        auto inchideCamp = [&] {
            if (!camp.isEmpty() || citat)
                foaie.Pune(rand, coloana, TElementExcel::DinText(camp));
            camp.clear();
            citat = false;
        };
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = t.at(i);
            if (inGhilimele) {
                if (c == u'"') {
                    if (i + 1 < n && t.at(i + 1) == u'"') {
                        camp += u'"';
                        ++i;
                    } else {
                        inGhilimele = false;
                    }
                } else if (camp.size() < TFoaieCitita::LungimeMaximaText + 1) {
                    camp += c;
                }
                continue;
            }
            // citat stops a field that already closed its quotes from reopening them, so "ab"c
            // becomes abc.
            if (c == u'"' && camp.isEmpty() && !citat) {
                citat = inGhilimele = true;
            } else if (c == sep) {
                inchideCamp();
                ++coloana;
            } else if (c == u'\r' || c == u'\n') {
                inchideCamp();
                // CRLF counts as one line break, and a lone CR as one too.
                if (c == u'\r' && i + 1 < n && t.at(i + 1) == u'\n')
                    ++i;
                ++rand;
                coloana = 1;
            } else if (camp.size() < TFoaieCitita::LungimeMaximaText + 1) {
                camp += c;
            }
            // Caps the row and column counters so that text made of separators or line breaks
            // cannot run them past what the sheet accepts.
            if (rand > 100000000 || coloana > 100000000)
                throw EZel(FoaieExcel::MesajPreaMare());
        }
        inchideCamp();
    }

private:
    QString m_text;
};

} // namespace

std::unique_ptr<TFoaieDeCalcul> DeschideCsv(const QByteArray &octeti, const QString &numeFoaie)
{
    // The size is checked before decoding, so an oversized file is never turned into text.
    if (octeti.size() > MarimeMaximaFisier)
        throw EZel(FoaieExcel::MesajPreaMare());
    // A text file holds no NUL byte (nor does UTF-8 or Windows-1250 text).
    if (octeti.contains('\0'))
        throw EZel(FoaieExcel::MesajNuEsteFoaieDeCalcul());
    return std::make_unique<TFoaieCsv>(Decodifica(octeti), numeFoaie);
}
