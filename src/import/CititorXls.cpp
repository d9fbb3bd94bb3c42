// Excel 97-2003 workbooks (.xls, BIFF8 inside an OLE2 compound file), read wholly here:
// the compound file's sectors, the Workbook stream, and the cell records. A formula cell
// gives its cached result (FORMULA, with the text in the STRING record after it), so a
// name or an average computed by a formula reads like any other value.
#include "import/FoaieDeCalcul.h"

#include "text/Eroare.h"

#include <QHash>
#include <QSet>
#include <cstring>

namespace {

[[noreturn]] void Deteriorat(const char *detaliu)
{
    throw EZel(FoaieExcel::MesajDeteriorat(QString::fromLatin1(detaliu)));
}

quint16 U16(const QByteArray &b, qint64 i)
{
    if (i < 0 || i + 2 > b.size())
        Deteriorat("inregistrare scurta");
    return quint16(quint8(b[i]) | quint8(b[i + 1]) << 8);
}

quint32 U32(const QByteArray &b, qint64 i)
{
    if (i < 0 || i + 4 > b.size())
        Deteriorat("inregistrare scurta");
    return quint32(U16(b, i)) | quint32(U16(b, i + 2)) << 16;
}

double F64(const QByteArray &b, qint64 i)
{
    if (i < 0 || i + 8 > b.size())
        Deteriorat("inregistrare scurta");
    double d;
    std::memcpy(&d, b.constData() + i, 8);
    return d;
}

// ---------------------------------------------------------------------------------------
// The compound file: one named stream out of it.

class TFisierCompus {
public:
    explicit TFisierCompus(const QByteArray &f) : m_f(f)
    {
        if (f.size() < 512)
            Deteriorat("antet incomplet");
        const int shift = U16(f, 0x1E);
        const int shiftMic = U16(f, 0x20);
        if (shift != 9 && shift != 12)
            Deteriorat("marime de sector necunoscuta");
        if (shiftMic != 6)
            Deteriorat("marime de sector mic necunoscuta");
        m_sector = 1 << shift;
        const quint32 nrFat = U32(f, 0x2C);
        const quint32 primulDir = U32(f, 0x30);
        m_limitaMica = U32(f, 0x38);
        const quint32 primulMiniFat = U32(f, 0x3C);
        quint32 difat = U32(f, 0x44);
        const quint32 nrDifat = U32(f, 0x48);
        const qint64 sectoare = (f.size() + m_sector - 1) / m_sector;
        if (nrFat > quint32(sectoare))
            Deteriorat("tabela de alocare prea mare");

        // The sector numbers of the allocation table: 109 in the header, more in the chain.
        QList<quint32> fat;
        for (int i = 0; i < 109 && quint32(fat.size()) < nrFat; ++i)
            fat << U32(f, 0x4C + 4 * i);
        QSet<quint32> vazute;
        for (quint32 k = 0; k < nrDifat && quint32(fat.size()) < nrFat; ++k) {
            if (difat >= 0xFFFFFFFA || vazute.contains(difat))
                Deteriorat("lant DIFAT incorect");
            vazute.insert(difat);
            const qint64 baza = Pozitie(difat);
            const int intrari = m_sector / 4 - 1;
            for (int i = 0; i < intrari && quint32(fat.size()) < nrFat; ++i)
                fat << U32(f, baza + 4 * i);
            difat = U32(f, baza + 4 * intrari);
        }
        m_fat.reserve(fat.size() * (m_sector / 4));
        for (quint32 s : fat) {
            const qint64 baza = Pozitie(s);
            for (int i = 0; i < m_sector / 4; ++i)
                m_fat << U32(f, baza + 4 * i);
        }

        const QByteArray dir = Lant(primulDir, -1);
        for (qint64 p = 0; p + 128 <= dir.size(); p += 128) {
            TIntrare e;
            const int lung = std::min<int>(U16(dir, p + 0x40), 64);
            for (int i = 0; i + 1 < lung - 1; i += 2)
                e.nume += QChar(char16_t(U16(dir, p + i)));
            e.tip = quint8(dir[p + 0x42]);
            e.start = U32(dir, p + 0x74);
            e.marime = U32(dir, p + 0x78);
            m_intrari << e;
        }
        if (m_intrari.isEmpty() || m_intrari[0].tip != 5)
            Deteriorat("director fara radacina");
        if (primulMiniFat < 0xFFFFFFFA) {
            const QByteArray miniFat = Lant(primulMiniFat, -1);
            for (qint64 i = 0; i + 4 <= miniFat.size(); i += 4)
                m_miniFat << U32(miniFat, i);
        }
    }

    bool Are(const QString &nume) const
    {
        for (const TIntrare &e : m_intrari)
            if (e.tip == 2 && e.nume.compare(nume, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    QByteArray Flux(const QString &nume) const
    {
        for (const TIntrare &e : m_intrari) {
            if (e.tip != 2 || e.nume.compare(nume, Qt::CaseInsensitive) != 0)
                continue;
            if (e.marime < m_limitaMica) {
                const QByteArray mini = Lant(m_intrari[0].start, m_intrari[0].marime);
                return LantMic(mini, e.start, e.marime);
            }
            return Lant(e.start, e.marime);
        }
        return QByteArray();
    }

private:
    struct TIntrare {
        QString nume;
        int tip = 0;
        quint32 start = 0;
        quint32 marime = 0;
    };

    qint64 Pozitie(quint32 sector) const
    {
        const qint64 p = (qint64(sector) + 1) * m_sector;
        if (sector >= 0xFFFFFFFA || p + m_sector > m_f.size())
            Deteriorat("sector in afara fisierului");
        return p;
    }

    // A chain of sectors; marime < 0 reads the whole chain.
    QByteArray Lant(quint32 start, qint64 marime) const
    {
        QByteArray r;
        quint32 s = start;
        qint64 pasi = 0;
        while (s < 0xFFFFFFFA) {
            // A chain longer than the file has sectors runs in a circle.
            if (++pasi > m_f.size() / m_sector + 1)
                Deteriorat("lant de sectoare ciclic");
            r.append(m_f.constData() + Pozitie(s), m_sector);
            if (marime >= 0 && r.size() >= marime)
                break;
            if (s >= quint32(m_fat.size()))
                Deteriorat("lant de sectoare rupt");
            s = m_fat[s];
        }
        if (marime >= 0) {
            if (r.size() < marime)
                Deteriorat("flux incomplet");
            r.truncate(marime);
        }
        return r;
    }

    QByteArray LantMic(const QByteArray &mini, quint32 start, qint64 marime) const
    {
        QByteArray r;
        quint32 s = start;
        qint64 pasi = 0;
        while (s < 0xFFFFFFFA && r.size() < marime) {
            if (++pasi > mini.size() / 64 + 1)
                Deteriorat("lant de sectoare mici ciclic");
            const qint64 p = qint64(s) * 64;
            if (p + 64 > mini.size())
                Deteriorat("sector mic in afara fluxului");
            r.append(mini.constData() + p, 64);
            if (s >= quint32(m_miniFat.size()))
                break;
            s = m_miniFat[s];
        }
        if (r.size() < marime)
            Deteriorat("flux incomplet");
        r.truncate(marime);
        return r;
    }

    const QByteArray &m_f;
    int m_sector = 512;
    quint32 m_limitaMica = 4096;
    QList<quint32> m_fat;
    QList<quint32> m_miniFat;
    QList<TIntrare> m_intrari;
};

// ---------------------------------------------------------------------------------------
// BIFF8 records

struct TInregistrare {
    quint16 tip = 0;
    qint64 pozitie = 0; // of the record's header in the stream
    QByteArray date;    // the record, with the CONTINUE records after it appended
    QList<qint64> granite; // where each CONTINUE's data starts inside `date`
};

constexpr quint16 BOF = 0x0809, EOF_ = 0x000A, FILEPASS = 0x002F, BOUNDSHEET = 0x0085, SST = 0x00FC,
                  CONTINUE = 0x003C, FORMAT = 0x041E, XF = 0x00E0, DATEMODE = 0x0022, LABELSST = 0x00FD,
                  LABEL = 0x0204, RSTRING = 0x00D6, RK = 0x027E, MULRK = 0x00BD, NUMBER = 0x0203,
                  BOOLERR = 0x0205, FORMULA = 0x0006, STRING = 0x0207, CODEPAGE = 0x0042;

class TFluxBiff {
public:
    explicit TFluxBiff(const QByteArray &s, qint64 pozitie = 0) : m_s(s), m_p(pozitie) {}
    bool Urmatoarea(TInregistrare &r)
    {
        if (m_p + 4 > m_s.size())
            return false;
        r.pozitie = m_p;
        r.tip = U16(m_s, m_p);
        const quint16 lung = U16(m_s, m_p + 2);
        if (m_p + 4 + lung > m_s.size())
            Deteriorat("inregistrare trunchiata");
        r.date = m_s.mid(m_p + 4, lung);
        r.granite.clear();
        m_p += 4 + lung;
        // Records whose data may go on in CONTINUE records.
        if (r.tip == SST || r.tip == STRING || r.tip == LABEL || r.tip == RSTRING) {
            while (m_p + 4 <= m_s.size() && U16(m_s, m_p) == CONTINUE) {
                const quint16 l = U16(m_s, m_p + 2);
                if (m_p + 4 + l > m_s.size())
                    Deteriorat("inregistrare trunchiata");
                r.granite << r.date.size();
                r.date.append(m_s.constData() + m_p + 4, l);
                m_p += 4 + l;
            }
        }
        return true;
    }

private:
    const QByteArray &m_s;
    qint64 m_p;
};

// An XLUnicodeRichExtendedString (or a plain XLUnicodeString) at `p`, following the rule
// that a string cut by a CONTINUE boundary goes on with a fresh flags byte.
QString CitesteSir(const TInregistrare &r, qint64 &p, bool lungime16)
{
    const QByteArray &b = r.date;
    qint64 nrCar;
    if (lungime16) {
        nrCar = U16(b, p);
        p += 2;
    } else {
        if (p >= b.size())
            Deteriorat("sir incomplet");
        nrCar = quint8(b[p]);
        p += 1;
    }
    if (p >= b.size())
        Deteriorat("sir incomplet");
    const quint8 flags = quint8(b[p]);
    p += 1;
    bool lat = flags & 1;
    qint64 rulari = 0, extensie = 0;
    if (flags & 8) {
        rulari = U16(b, p);
        p += 2;
    }
    if (flags & 4) {
        extensie = U32(b, p);
        p += 4;
    }
    QString text;
    text.reserve(std::min<qint64>(nrCar, TFoaieCitita::LungimeMaximaText));
    qsizetype granita = 0;
    while (granita < r.granite.size() && r.granite[granita] <= p)
        ++granita;
    for (qint64 i = 0; i < nrCar; ++i) {
        if (granita < r.granite.size() && p == r.granite[granita]) {
            if (p >= b.size())
                Deteriorat("sir incomplet");
            lat = quint8(b[p]) & 1;
            ++p;
            ++granita;
        }
        if (lat) {
            text += QChar(char16_t(U16(b, p)));
            p += 2;
        } else {
            if (p >= b.size())
                Deteriorat("sir incomplet");
            text += QChar(char16_t(quint8(b[p]))); // compressed: the low bytes of UTF-16
            p += 1;
        }
    }
    p += 4 * rulari + extensie;
    if (p > b.size())
        Deteriorat("sir incomplet");
    return text;
}

double DinRk(quint32 rk)
{
    double v;
    if (rk & 2) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 biti = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &biti, 8);
    }
    return (rk & 1) ? v / 100 : v;
}

class TFoaieXls : public TFoaieDeCalcul {
public:
    explicit TFoaieXls(const QByteArray &octeti)
    {
        TFisierCompus cf(octeti);
        if (cf.Are(QStringLiteral("EncryptedPackage")) || cf.Are(QStringLiteral("EncryptionInfo")))
            throw EZel(FoaieExcel::MesajParola());
        if (!cf.Are(QStringLiteral("Workbook"))) {
            if (cf.Are(QStringLiteral("Book")))
                throw EZel(QStringLiteral("Fisierul ales este in formatul vechi Excel 5.0/95. Salvati-l ca "
                                          "\"Excel 97-2003\" (.xls) sau .xlsx si incercati din nou."));
            throw EZel(FoaieExcel::MesajNuEsteFoaieDeCalcul());
        }
        m_flux = cf.Flux(QStringLiteral("Workbook"));
        CitesteGlobale();
    }

protected:
    void CitesteFoaia(int index, TFoaieCitita &foaie) override
    {
        const qint64 start = m_pozitii.value(index);
        if (start < 0 || start >= m_flux.size())
            Deteriorat("foaia lipseste");
        TFluxBiff f(m_flux, start);
        TInregistrare r;
        if (!f.Urmatoarea(r) || r.tip != BOF)
            Deteriorat("inceputul foii lipseste");
        int randFormula = -1, coloanaFormula = -1; // a text formula waiting for its STRING
        int incuibate = 0; // an embedded chart's own BOF ... EOF
        while (f.Urmatoarea(r)) {
            const QByteArray &b = r.date;
            if (incuibate > 0 && r.tip != BOF && r.tip != EOF_)
                continue;
            switch (r.tip) {
            case EOF_:
                if (incuibate == 0)
                    return;
                --incuibate;
                break;
            case BOF:
                if (++incuibate > 16)
                    Deteriorat("substreamuri incuibate prea adanc");
                break;
            case LABELSST: {
                const quint32 i = U32(b, 6);
                if (i < quint32(m_siruri.size()))
                    foaie.Pune(U16(b, 0) + 1, U16(b, 2) + 1, TElementExcel::DinText(m_siruri[i]));
                else
                    foaie.Pune(U16(b, 0) + 1, U16(b, 2) + 1, {TElementExcel::Null, QString()});
                break;
            }
            case LABEL:
            case RSTRING: {
                qint64 p = 6;
                const QString s = CitesteSir(r, p, true);
                foaie.Pune(U16(b, 0) + 1, U16(b, 2) + 1, TElementExcel::DinText(s));
                break;
            }
            case RK:
                foaie.Pune(U16(b, 0) + 1, U16(b, 2) + 1, Numar(DinRk(U32(b, 6)), U16(b, 4)));
                break;
            case MULRK: {
                const int rand = U16(b, 0) + 1;
                const int prima = U16(b, 2) + 1;
                const qint64 n = (b.size() - 6) / 6;
                for (qint64 k = 0; k < n; ++k)
                    foaie.Pune(rand, prima + int(k), Numar(DinRk(U32(b, 4 + 6 * k + 2)), U16(b, 4 + 6 * k)));
                break;
            }
            case NUMBER:
                foaie.Pune(U16(b, 0) + 1, U16(b, 2) + 1, Numar(F64(b, 6), U16(b, 4)));
                break;
            case BOOLERR: {
                if (b.size() < 8)
                    Deteriorat("inregistrare scurta");
                const bool eroare = quint8(b[7]) != 0;
                foaie.Pune(U16(b, 0) + 1, U16(b, 2) + 1,
                           eroare ? TElementExcel::DinEroare() : Boolean(quint8(b[6]) != 0));
                break;
            }
            case FORMULA: {
                const int rand = U16(b, 0) + 1, coloana = U16(b, 2) + 1;
                if (b.size() < 14)
                    Deteriorat("inregistrare scurta");
                if (U16(b, 12) == 0xFFFF) {
                    switch (quint8(b[6])) {
                    case 0: // text, in the STRING record that follows
                        randFormula = rand;
                        coloanaFormula = coloana;
                        foaie.Pune(rand, coloana, TElementExcel::DinText(QString()));
                        break;
                    case 1:
                        foaie.Pune(rand, coloana, Boolean(quint8(b[8]) != 0));
                        break;
                    case 2:
                        foaie.Pune(rand, coloana, TElementExcel::DinEroare());
                        break;
                    default: // an empty text
                        foaie.Pune(rand, coloana, TElementExcel::DinText(QString()));
                        break;
                    }
                } else {
                    foaie.Pune(rand, coloana, Numar(F64(b, 6), U16(b, 4)));
                }
                break;
            }
            case STRING:
                if (randFormula > 0) {
                    qint64 p = 0;
                    foaie.Pune(randFormula, coloanaFormula, TElementExcel::DinText(CitesteSir(r, p, true)));
                    randFormula = coloanaFormula = -1;
                }
                break;
            default:
                break;
            }
        }
        // A sheet without its end record: the file was cut.
        Deteriorat("foaia nu se termina");
    }

private:
    void CitesteGlobale()
    {
        TFluxBiff f(m_flux);
        TInregistrare r;
        if (!f.Urmatoarea(r) || r.tip != BOF)
            throw EZel(FoaieExcel::MesajNuEsteFoaieDeCalcul());
        if (r.date.size() >= 2 && U16(r.date, 0) != 0x0600)
            throw EZel(QStringLiteral("Fisierul ales este intr-un format Excel prea vechi. Salvati-l ca "
                                      "\"Excel 97-2003\" (.xls) sau .xlsx si incercati din nou."));
        QHash<int, QString> formate;
        QList<int> formatXf;
        bool terminat = false;
        while (f.Urmatoarea(r)) {
            const QByteArray &b = r.date;
            switch (r.tip) {
            case FILEPASS:
                throw EZel(FoaieExcel::MesajParola());
            case BOUNDSHEET: {
                qint64 p = 6;
                const quint32 poz = U32(b, 0);
                if (b.size() < 6)
                    Deteriorat("inregistrare scurta");
                const int tip = quint8(b[5]);
                const QString nume = CitesteSir(r, p, false);
                if (tip == 0) { // worksheets only, hidden ones included
                    m_foi << nume;
                    m_pozitii << qint64(poz);
                }
                break;
            }
            case SST: {
                const quint32 unice = U32(b, 4);
                qint64 p = 8;
                // Every string takes at least 3 bytes: a count beyond that is a lie.
                if (unice > quint32(b.size() / 3 + 1))
                    Deteriorat("tabela de siruri incorecta");
                m_siruri.reserve(unice);
                for (quint32 i = 0; i < unice && p < b.size(); ++i)
                    m_siruri << CitesteSir(r, p, true);
                break;
            }
            case FORMAT: {
                qint64 p = 2;
                formate.insert(U16(b, 0), CitesteSir(r, p, true));
                break;
            }
            case XF:
                formatXf << U16(b, 2);
                break;
            case DATEMODE:
                m_1904 = U16(b, 0) == 1;
                break;
            case CODEPAGE:
                break;
            case EOF_:
                terminat = true;
                break;
            default:
                break;
            }
            if (terminat)
                break;
        }
        if (!terminat)
            Deteriorat("lista de foi nu se termina");
        for (int id : std::as_const(formatXf))
            m_xfData << FoaieExcel::EsteFormatDeData(id, formate.value(id));
    }

    TElementExcel Numar(double v, int xf) const
    {
        if (xf >= 0 && xf < m_xfData.size() && m_xfData[xf]) {
            const QString d = FoaieExcel::TextDataSerial(v, m_1904);
            if (!d.isEmpty())
                return TElementExcel::DinText(d);
        }
        return TElementExcel::DinText(FoaieExcel::TextNumar(v));
    }

    static TElementExcel Boolean(bool v)
    {
        return TElementExcel::DinText(v ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    }

    QByteArray m_flux;
    QList<qint64> m_pozitii;
    QStringList m_siruri;
    QList<bool> m_xfData;
    bool m_1904 = false;
};

} // namespace

std::unique_ptr<TFoaieDeCalcul> DeschideXls(const QByteArray &octeti)
{
    if (octeti.size() > MarimeMaximaFisier)
        throw EZel(FoaieExcel::MesajPreaMare());
    if (!octeti.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        throw EZel(FoaieExcel::MesajNuEsteFoaieDeCalcul());
    return std::make_unique<TFoaieXls>(octeti);
}
