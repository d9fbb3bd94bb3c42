// OpenDocument spreadsheets (.ods): content.xml through QXmlStreamReader. Repeated rows and
// cells are taken as ranges, never expanded beyond what the wizard can read, so the million
// empty rows an office suite writes at the end of a sheet cost nothing.
#include "import/ArhivaZip.h"
#include "import/FoaieDeCalcul.h"

#include "text/Eroare.h"

#include <QDate>
#include <QDateTime>
#include <QXmlStreamReader>

namespace {

constexpr qint64 LimitaPozitie = 1 << 30;

void VerificaXml(const QXmlStreamReader &x)
{
    if (x.hasError())
        throw EZel(FoaieExcel::MesajDeteriorat(QStringLiteral("content.xml: %1").arg(x.errorString())));
}

qint64 Repetari(const QXmlStreamReader &x, QLatin1String nume)
{
    bool ok = false;
    const qint64 n = x.attributes().value(QLatin1String("table:") + nume).toLongLong(&ok);
    return ok && n > 0 ? std::min(n, LimitaPozitie) : 1;
}

// The text of a paragraph element; the reader ends on its end.
void TextParagraf(QXmlStreamReader &x, QString &r)
{
    int adancime = 1;
    while (adancime > 0 && !x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::Characters) {
            if (r.size() <= TFoaieCitita::LungimeMaximaText)
                r += x.text();
        } else if (t == QXmlStreamReader::StartElement) {
            ++adancime;
            if (x.name() == QLatin1String("s")) {
                const int n = std::clamp(x.attributes().value(QLatin1String("text:c")).toInt(), 1, 1000);
                r += QString(n, u' ');
            } else if (x.name() == QLatin1String("tab")) {
                r += u'\t';
            } else if (x.name() == QLatin1String("line-break")) {
                r += u'\n';
            } else if (x.name() == QLatin1String("annotation")) {
                x.skipCurrentElement();
                --adancime;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            --adancime;
        }
    }
}

struct TCelulaOds {
    qint64 coloana;
    qint64 repetari;
    TElementExcel e;
};

class TFoaieOds : public TFoaieDeCalcul {
public:
    explicit TFoaieOds(const QByteArray &octeti) : m_zip(octeti)
    {
        if (m_zip.Are(QStringLiteral("META-INF/manifest.xml"))
            && m_zip.Citeste(QStringLiteral("META-INF/manifest.xml")).contains("encryption-data"))
            throw EZel(FoaieExcel::MesajParola());
        if (m_zip.Are(QStringLiteral("mimetype"))
            && !m_zip.Citeste(QStringLiteral("mimetype"), 1024).contains("opendocument.spreadsheet"))
            throw EZel(FoaieExcel::MesajNuEsteFoaieDeCalcul());
        m_continut = m_zip.Citeste(QStringLiteral("content.xml"));
        QXmlStreamReader x(m_continut);
        int adancime = 0;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("table")) {
                if (adancime == 0)
                    m_foi << x.attributes().value(QLatin1String("table:name")).toString();
                ++adancime;
            } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("table")) {
                --adancime;
            }
        }
        VerificaXml(x);
    }

protected:
    void CitesteFoaia(int index, TFoaieCitita &foaie) override
    {
        QXmlStreamReader x(m_continut);
        int tabel = -1;
        int adancime = 0;
        qint64 rand = 1;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("table")) {
                if (--adancime == 0 && tabel == index)
                    break;
                continue;
            }
            if (t != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == QLatin1String("table")) {
                if (adancime++ == 0)
                    ++tabel;
                continue;
            }
            if (tabel != index || adancime != 1)
                continue;
            if (x.name() == QLatin1String("table-row")) {
                const qint64 repetari = Repetari(x, QLatin1String("number-rows-repeated"));
                const QList<TCelulaOds> celule = CitesteRand(x);
                for (const TCelulaOds &c : celule) {
                    const qint64 ultimaColoana = std::min(c.coloana + c.repetari - 1, LimitaPozitie);
                    const qint64 ultimulRand = std::min(rand + repetari - 1, LimitaPozitie);
                    foaie.zona.Include(int(std::min(rand, LimitaPozitie)), int(std::min(c.coloana, LimitaPozitie)));
                    foaie.zona.Include(int(ultimulRand), int(ultimaColoana));
                    for (qint64 r = rand; r <= ultimulRand && r <= TFoaieCitita::RanduriPastrate; ++r)
                        for (qint64 k = c.coloana; k <= ultimaColoana && k <= TFoaieCitita::ColoanePastrate; ++k)
                            foaie.Pune(int(r), int(k), c.e);
                }
                rand = std::min(rand + repetari, LimitaPozitie);
            }
        }
        VerificaXml(x);
    }

private:
    // The cells with content of one row; the reader ends on the row's end.
    QList<TCelulaOds> CitesteRand(QXmlStreamReader &x)
    {
        QList<TCelulaOds> r;
        qint64 coloana = 1;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("table-row"))
                break;
            if (t != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == QLatin1String("table-cell") || x.name() == QLatin1String("covered-table-cell")) {
                const qint64 repetari = Repetari(x, QLatin1String("number-columns-repeated"));
                TElementExcel e = CitesteCelula(x);
                if (e.tip != TElementExcel::Gol)
                    r.append({coloana, repetari, e});
                coloana = std::min(coloana + repetari, LimitaPozitie);
            } else {
                x.skipCurrentElement();
            }
        }
        return r;
    }

    // One cell; the reader ends on its end.
    static TElementExcel CitesteCelula(QXmlStreamReader &x)
    {
        const auto a = x.attributes();
        const QString tip = a.value(QLatin1String("office:value-type")).toString();
        const QString tipCalc = a.value(QLatin1String("calcext:value-type")).toString();
        const bool formula = a.hasAttribute(QLatin1String("table:formula"));
        const QString valoare = a.value(QLatin1String("office:value")).toString();
        const QString data = a.value(QLatin1String("office:date-value")).toString();
        const QString boolean = a.value(QLatin1String("office:boolean-value")).toString();
        const bool areSir = a.hasAttribute(QLatin1String("office:string-value"));
        const QString sir = a.value(QLatin1String("office:string-value")).toString();
        QString text;
        bool primul = true;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::EndElement
                && (x.name() == QLatin1String("table-cell") || x.name() == QLatin1String("covered-table-cell")))
                break;
            if (t != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == QLatin1String("p")) {
                if (!primul)
                    text += u'\n';
                primul = false;
                TextParagraf(x, text);
            } else {
                x.skipCurrentElement();
            }
        }
        if (tipCalc == QStringLiteral("error"))
            return TElementExcel::DinEroare();
        if (tip.isEmpty()) {
            if (formula && (text.startsWith(QStringLiteral("Err:")) || text.startsWith(u'#')))
                return TElementExcel::DinEroare();
            if (text.isEmpty())
                return formula ? TElementExcel{TElementExcel::Null, QString()} : TElementExcel{};
            return TElementExcel::DinText(text);
        }
        if (tip == QStringLiteral("float") || tip == QStringLiteral("percentage") || tip == QStringLiteral("currency")) {
            bool ok = false;
            const double v = valoare.toDouble(&ok);
            return TElementExcel::DinText(ok ? FoaieExcel::TextNumar(v) : text);
        }
        if (tip == QStringLiteral("date")) {
            const QDateTime dt = QDateTime::fromString(data, Qt::ISODate);
            const QDate d = dt.isValid() ? dt.date() : QDate::fromString(data.left(10), Qt::ISODate);
            return TElementExcel::DinText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : text);
        }
        if (tip == QStringLiteral("boolean"))
            return TElementExcel::DinText(boolean == QStringLiteral("true") ? QStringLiteral("TRUE")
                                                                           : QStringLiteral("FALSE"));
        if (tip == QStringLiteral("string") && areSir)
            return TElementExcel::DinText(sir);
        return TElementExcel::DinText(text);
    }

    TArhivaZip m_zip;
    QByteArray m_continut;
};

} // namespace

std::unique_ptr<TFoaieDeCalcul> DeschideOds(const QByteArray &octeti)
{
    if (octeti.size() > MarimeMaximaFisier)
        throw EZel(FoaieExcel::MesajPreaMare());
    return std::make_unique<TFoaieOds>(octeti);
}
