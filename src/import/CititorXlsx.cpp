// Office Open XML workbooks (.xlsx): the zip container through QuaZip, the parts through
// QXmlStreamReader. A formula cell gives its cached value; dates are told by the cell's
// number format.
#include "import/ArhivaZip.h"
#include "import/FoaieDeCalcul.h"

#include "text/Eroare.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>

namespace {

// "_x000D_" and the like stand for characters XML cannot carry.
QString DecodeazaEscape(const QString &s)
{
    if (!s.contains(QStringLiteral("_x")))
        return s;
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'_' && i + 6 < s.size() && s.at(i + 1) == u'x' && s.at(i + 6) == u'_') {
            bool ok = false;
            const uint cod = QStringView(s).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                r += QChar(char16_t(cod));
                i += 6;
                continue;
            }
        }
        r += s.at(i);
    }
    return r;
}

void VerificaXml(const QXmlStreamReader &x, const QString &parte)
{
    if (x.hasError())
        throw EZel(FoaieExcel::MesajDeteriorat(QStringLiteral("%1: %2").arg(parte, x.errorString())));
}

// "../x" and "/x" resolved against the folder of the part that names them.
QString CaleRelativa(const QString &folder, const QString &tinta)
{
    if (tinta.startsWith(u'/'))
        return tinta.mid(1);
    QStringList parti = folder.split(u'/', Qt::SkipEmptyParts);
    for (const QString &p : tinta.split(u'/', Qt::SkipEmptyParts)) {
        if (p == QStringLiteral("..")) {
            if (!parti.isEmpty())
                parti.removeLast();
        } else if (p != QStringLiteral("."))
            parti << p;
    }
    return parti.join(u'/');
}

QString Folder(const QString &cale)
{
    const qsizetype i = cale.lastIndexOf(u'/');
    return i < 0 ? QString() : cale.left(i);
}

// Id -> target of a relationships part.
QHash<QString, QString> CitesteRelatii(const TArhivaZip &zip, const QString &parte, const QString &folder)
{
    QHash<QString, QString> r;
    if (!zip.Are(parte))
        return r;
    QXmlStreamReader x(zip.Citeste(parte));
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship"))
            r.insert(x.attributes().value(QLatin1String("Id")).toString(),
                     CaleRelativa(folder, x.attributes().value(QLatin1String("Target")).toString()));
    }
    VerificaXml(x, parte);
    return r;
}

// Text of the <t> elements under the current element (a shared or inline string),
// leaving out phonetic runs; the reader ends on the element's end.
QString TextSir(QXmlStreamReader &x)
{
    QString r;
    int adancime = 1;
    bool fonetic = false;
    while (adancime > 0 && !x.atEnd()) {
        const auto tip = x.readNext();
        if (tip == QXmlStreamReader::StartElement) {
            ++adancime;
            if (x.name() == QLatin1String("rPh"))
                fonetic = true;
            else if (x.name() == QLatin1String("t") && !fonetic) {
                r += x.readElementText(QXmlStreamReader::IncludeChildElements);
                --adancime;
                if (r.size() > TFoaieCitita::LungimeMaximaText)
                    r.truncate(TFoaieCitita::LungimeMaximaText);
            }
        } else if (tip == QXmlStreamReader::EndElement) {
            --adancime;
            if (x.name() == QLatin1String("rPh"))
                fonetic = false;
        }
    }
    return DecodeazaEscape(r);
}

// "B12" -> column 2, row 12.
bool Referinta(QStringView r, int &coloana, int &rand)
{
    int i = 0;
    int c = 0;
    while (i < r.size() && r.at(i).isLetter() && i < 4) {
        c = c * 26 + (r.at(i).toUpper().unicode() - u'A' + 1);
        ++i;
    }
    bool ok = false;
    const int rr = r.mid(i).toInt(&ok);
    if (i == 0 || !ok || rr < 1 || c < 1)
        return false;
    coloana = c;
    rand = rr;
    return true;
}

class TFoaieXlsx : public TFoaieDeCalcul {
public:
    explicit TFoaieXlsx(const QByteArray &octeti) : m_zip(octeti)
    {
        // The workbook part, as the package relationships name it.
        QString workbook = QStringLiteral("xl/workbook.xml");
        const auto radacina = CitesteRelatii(m_zip, QStringLiteral("_rels/.rels"), QString());
        for (auto it = radacina.cbegin(); it != radacina.cend(); ++it)
            if (it.value().endsWith(QStringLiteral("workbook.xml")))
                workbook = it.value();
        if (!m_zip.Are(workbook)) {
            if (m_zip.Are(QStringLiteral("EncryptionInfo")))
                throw EZel(FoaieExcel::MesajParola());
            throw EZel(FoaieExcel::MesajNuEsteFoaieDeCalcul());
        }
        const QString folder = Folder(workbook);
        const QString numeRelatii = (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/")
                                    + workbook.mid(folder.isEmpty() ? 0 : folder.size() + 1) + QStringLiteral(".rels");
        const auto relatii = CitesteRelatii(m_zip, numeRelatii, folder);

        QXmlStreamReader x(m_zip.Citeste(workbook));
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == QLatin1String("workbookPr")) {
                const QString v = x.attributes().value(QLatin1String("date1904")).toString();
                m_1904 = v == QStringLiteral("1") || v.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
            } else if (x.name() == QLatin1String("sheet")) {
                QString id;
                for (const auto &a : x.attributes())
                    if (a.name() == QLatin1String("id"))
                        id = a.value().toString();
                m_foi << x.attributes().value(QLatin1String("name")).toString();
                m_parti << relatii.value(id);
            }
        }
        VerificaXml(x, workbook);
        for (auto it = relatii.cbegin(); it != relatii.cend(); ++it) {
            if (it.value().endsWith(QStringLiteral("sharedStrings.xml")))
                m_partiSiruri = it.value();
            else if (it.value().endsWith(QStringLiteral("styles.xml")))
                m_partiStiluri = it.value();
        }
    }

protected:
    void CitesteFoaia(int index, TFoaieCitita &foaie) override
    {
        if (!m_siruriCitite) {
            CitesteSiruri();
            CitesteStiluri();
            m_siruriCitite = true;
        }
        const QString parte = m_parti.value(index);
        if (parte.isEmpty() || !m_zip.Are(parte))
            throw EZel(FoaieExcel::MesajDeteriorat(QStringLiteral("foaia %1 lipseste").arg(m_foi.value(index))));
        QXmlStreamReader x(m_zip.Citeste(parte));
        int rand = 0, coloana = 0;
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == QLatin1String("row")) {
                bool ok = false;
                const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
                rand = ok && r > 0 ? r : rand + 1;
                coloana = 0;
            } else if (x.name() == QLatin1String("c")) {
                int c = 0, r = 0;
                if (Referinta(x.attributes().value(QLatin1String("r")), c, r)) {
                    coloana = c;
                    rand = r;
                } else {
                    ++coloana;
                }
                foaie.Pune(std::max(rand, 1), coloana, CitesteCelula(x));
            }
        }
        VerificaXml(x, parte);
    }

private:
    TElementExcel CitesteCelula(QXmlStreamReader &x)
    {
        const QString tip = x.attributes().value(QLatin1String("t")).toString();
        const int stil = x.attributes().value(QLatin1String("s")).toInt();
        QString valoare;
        bool areValoare = false, areFormula = false;
        QString inline_;
        bool areInline = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("c"))
                break;
            if (t != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == QLatin1String("v")) {
                valoare = x.readElementText(QXmlStreamReader::IncludeChildElements);
                areValoare = true;
            } else if (x.name() == QLatin1String("f")) {
                areFormula = true;
                x.skipCurrentElement();
            } else if (x.name() == QLatin1String("is")) {
                inline_ = TextSir(x);
                areInline = true;
            } else {
                x.skipCurrentElement();
            }
        }
        if (tip == QStringLiteral("inlineStr"))
            return areInline ? TElementExcel::DinText(inline_) : TElementExcel{};
        if (!areValoare)
            return areFormula ? TElementExcel{TElementExcel::Null, QString()} : TElementExcel{};
        if (tip == QStringLiteral("s")) {
            bool ok = false;
            const int i = valoare.trimmed().toInt(&ok);
            if (!ok || i < 0 || i >= m_siruri.size())
                return {TElementExcel::Null, QString()};
            return TElementExcel::DinText(m_siruri.at(i));
        }
        if (tip == QStringLiteral("str"))
            return TElementExcel::DinText(DecodeazaEscape(valoare));
        if (tip == QStringLiteral("e"))
            return TElementExcel::DinEroare();
        if (tip == QStringLiteral("b"))
            return TElementExcel::DinText(valoare.trimmed() == QStringLiteral("1") ? QStringLiteral("TRUE")
                                                                                  : QStringLiteral("FALSE"));
        if (tip == QStringLiteral("d")) {
            const QDateTime d = QDateTime::fromString(valoare.trimmed(), Qt::ISODate);
            const QDate zi = d.isValid() ? d.date() : QDate::fromString(valoare.trimmed(), Qt::ISODate);
            return zi.isValid() ? TElementExcel::DinText(zi.toString(QStringLiteral("dd/MM/yyyy")))
                                : TElementExcel::DinText(valoare);
        }
        bool ok = false;
        const double v = valoare.trimmed().toDouble(&ok);
        if (!ok)
            return TElementExcel::DinText(valoare);
        if (stil >= 0 && stil < m_stiluriData.size() && m_stiluriData.at(stil)) {
            const QString d = FoaieExcel::TextDataSerial(v, m_1904);
            if (!d.isEmpty())
                return TElementExcel::DinText(d);
        }
        return TElementExcel::DinText(FoaieExcel::TextNumar(v));
    }

    void CitesteSiruri()
    {
        if (m_partiSiruri.isEmpty() || !m_zip.Are(m_partiSiruri))
            return;
        QXmlStreamReader x(m_zip.Citeste(m_partiSiruri));
        qint64 total = 0;
        while (!x.atEnd()) {
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("si")) {
                m_siruri << TextSir(x);
                // Every entry costs its bookkeeping too: a few kilobytes of zip may unpack
                // into millions of empty strings.
                total += m_siruri.last().size() + 16;
                if (total > 64LL * 1024 * 1024)
                    throw EZel(FoaieExcel::MesajPreaMare());
            }
        }
        VerificaXml(x, m_partiSiruri);
    }

    void CitesteStiluri()
    {
        if (m_partiStiluri.isEmpty() || !m_zip.Are(m_partiStiluri))
            return;
        QXmlStreamReader x(m_zip.Citeste(m_partiStiluri));
        QHash<int, QString> formate;
        bool inCellXfs = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs"))
                inCellXfs = false;
            if (t != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == QLatin1String("numFmt")) {
                formate.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                               x.attributes().value(QLatin1String("formatCode")).toString());
            } else if (x.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && x.name() == QLatin1String("xf")) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                m_stiluriData << FoaieExcel::EsteFormatDeData(id, formate.value(id));
            }
        }
        VerificaXml(x, m_partiStiluri);
    }

    TArhivaZip m_zip;
    QStringList m_parti;
    QString m_partiSiruri, m_partiStiluri;
    QStringList m_siruri;
    QList<bool> m_stiluriData;
    bool m_siruriCitite = false;
    bool m_1904 = false;
};

} // namespace

std::unique_ptr<TFoaieDeCalcul> DeschideXlsx(const QByteArray &octeti)
{
    if (octeti.size() > MarimeMaximaFisier)
        throw EZel(FoaieExcel::MesajPreaMare());
    return std::make_unique<TFoaieXlsx>(octeti);
}
