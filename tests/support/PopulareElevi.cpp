/*
 * Fills a database with reproducible pupils for tests. It reads the field list from PROFIL_DIPLOMA
 * and splits it into the pupils' fields and fields of other tables. It creates one record per
 * other table with fixed values, then reserves a block of pupil ids from the generator. For each
 * pupil it inserts the ELEVI row, one DATE row per pupil field, and one link row per field of each
 * other table. Values come from a std::mt19937 seeded with samanta, so the same seed and count
 * give the same pupils. All inserts share one transaction, committed at the end or rolled back on
 * any error.
 */
#include "support/PopulareElevi.h"

#include "text/Eroare.h"

#include <QDate>
#include <QSet>
#include <random>

namespace {

// Source lists for generated names. Many entries carry diacritics, so the stored values are not
// plain ASCII.
const char16_t *const kNumeFamilie[] = {
    u"Popescu",   u"Ionescu",    u"Popa",       u"Pop",        u"Niculescu",  u"Ştefănescu", u"Stan",
    u"Dumitrescu", u"Dima",      u"Gheorghiu",  u"Munteanu",   u"Constantinescu", u"Ţurcanu", u"Moldovan",
    u"Răducanu",  u"Mihăilescu", u"Lăzărescu",  u"Tănase",     u"Bălan",      u"Cîrstea",    u"Neagu",
    u"Iordache",  u"Rădulescu",  u"Vlădescu",   u"Ciobanu",    u"Şerban",     u"Nistor",     u"Oprea",
    u"Roşca",     u"Florea",     u"Sârbu",      u"Ţăranu",     u"Căpraru",    u"Bucur",      u"Dobre",
    u"Zamfir",    u"Enache",     u"Păun",       u"Mocanu",     u"Voicu",      u"Grigoraş",   u"Anghel",
};
const char16_t *const kPrenumeFemei[] = {
    u"Ioana",  u"Maria",    u"Elena",   u"Andreea", u"Mădălina", u"Cătălina", u"Ştefania", u"Mihaela",
    u"Alina",  u"Roxana",   u"Gabriela", u"Daniela", u"Raluca",  u"Irina",    u"Ancuţa",   u"Lăcrămioara",
    u"Violeta", u"Cristina", u"Simona", u"Oana",    u"Teodora",  u"Florenţa", u"Aurelia",  u"Corina",
};
const char16_t *const kPrenumeBarbati[] = {
    u"Ion",     u"Andrei",  u"Ştefan",  u"Mihai",    u"Răzvan",  u"Bogdan",  u"Alexandru", u"Cătălin",
    u"Gheorghe", u"Vasile", u"Constantin", u"Adrian", u"Florin", u"Ţugurel", u"Dănuţ",    u"Horaţiu",
    u"Sorin",   u"Cosmin",  u"Marius",  u"Lucian",   u"Dragoş",  u"Tudor",   u"Costică",   u"Emanuel",
};
// Pairs of a full title and its abbreviation. Elev picks one pair, so the two fields always match.
const char16_t *const kFunctii[][2] = {
    {u"profesor", u"prof."},  {u"învăţător", u"înv."}, {u"educatoare", u"educ."},
    {u"maistru instructor", u"m. instr."}, {u"profesor pentru învăţământul primar", u"prof. înv. primar"},
};
const char16_t *const kSpecialitati[] = {
    u"Matematică", u"Limba şi literatura română", u"Istorie", u"Geografie", u"Fizică", u"Chimie",
    u"Biologie", u"Educaţie fizică şi sport", u"Limba engleză", u"Limba franceză", u"Informatică",
    u"Educaţie tehnologică", u"Religie ortodoxă", u"Muzică", u"Desen",
};
// kGrade and kGradeAcordate are indexed by the same grad, so a record's two grade lines describe
// one grade. kGradeAcordate must have at least as many rows as kGrade, in the same order.
const char16_t *const kGrade[][2] = {
    {u"definitivarea în", u"învăţământ"}, {u"gradul didactic II", u"în învăţământ"},
    {u"gradul didactic I", u"în învăţământ"},
};
const char16_t *const kGradeAcordate[][2] = {
    {u"profesor cu", u"definitivat"}, {u"profesor cu gradul", u"didactic II"}, {u"profesor cu gradul", u"didactic I"},
};

template <std::size_t N>
QString Alege(std::mt19937 &r, const char16_t *const (&lista)[N])
{
    // Each call uses exactly one draw, so the order of the calls decides every later value.
    return QString::fromUtf16(lista[r() % N]);
}

QString Data(int zile)
{
    // Counts days from the fixed base day and formats them as dd.MM.yyyy.
    return QDate(2008, 1, 1).addDays(zile).toString(QStringLiteral("dd.MM.yyyy"));
}

// Values of one pupil (or one record of another table) by field code; a field this table
// does not know gets a text made from its code, so a profile that grows stays filled.
class TValori {
public:
    explicit TValori(quint32 samanta) : m_r(samanta) {}

    QHash<QString, QString> Elev(quint32 samanta, int i)
    {
        // Draws are used in this order: sex, family name, first name, the one-in-four test, an
        // optional second name, title, grade, average, specialty, registry day. Reordering them
        // changes every pupil made from a given seed.
        const bool femeie = m_r() % 2 == 0;
        QString nume = Alege(m_r, kNumeFamilie) + u' ' +
                       (femeie ? Alege(m_r, kPrenumeFemei) : Alege(m_r, kPrenumeBarbati));
        // About one pupil in four gets a hyphenated second first name of the same sex.
        if (m_r() % 4 == 0)
            nume += u'-' + (femeie ? Alege(m_r, kPrenumeFemei) : Alege(m_r, kPrenumeBarbati));
        const auto &functie = kFunctii[m_r() % std::size(kFunctii)];
        const int grad = static_cast<int>(m_r() % std::size(kGrade));
        // The average is kept in hundredths, from 700 to 1000.
        const int medie = 700 + static_cast<int>(m_r() % 301);
        QHash<QString, QString> v;
        v.insert(QStringLiteral("C_NUME"), nume);
        v.insert(QStringLiteral("CNP"), CnpGenerat(samanta, i));
        v.insert(QStringLiteral("C_FCT_DIDACTICA"), QString::fromUtf16(functie[0]));
        v.insert(QStringLiteral("C_ABREVIERE"), QString::fromUtf16(functie[1]));
        v.insert(QStringLiteral("C_SPECIALITATEA"), Alege(m_r, kSpecialitati));
        v.insert(QStringLiteral("C_GRAD_1_L1"), QString::fromUtf16(kGrade[grad][0]));
        v.insert(QStringLiteral("C_GRAD_1_L2"), QString::fromUtf16(kGrade[grad][1]));
        v.insert(QStringLiteral("C_GRAD_2_L1"), QString::fromUtf16(kGradeAcordate[grad][0]));
        v.insert(QStringLiteral("C_GRAD_2_L2"), QString::fromUtf16(kGradeAcordate[grad][1]));
        // Whole values print without decimals and the rest with a comma and two digits: 1000 gives
        // "10" and 905 gives "9,05".
        v.insert(QStringLiteral("C_MEDIA_GEN"), medie % 100 == 0 ? QString::number(medie / 100)
                                                                 : QStringLiteral("%1,%2").arg(medie / 100).arg(medie % 100, 2, 10, QLatin1Char('0')));
        // The registry number is the pupil's position counted from 1, not its id.
        v.insert(QStringLiteral("C_REGISTRU_NR"), QString::number(i + 1));
        v.insert(QStringLiteral("C_REGISTRU_DATA"), Data(180 + static_cast<int>(m_r() % 120)));
        return v;
    }

    static QHash<QString, QString> Inregistrare()
    {
        QHash<QString, QString> v;
        v.insert(QStringLiteral("C_INSTITUTIA_1"), QStringLiteral("Universitatea „Alexandru Ioan Cuza”"));
        v.insert(QStringLiteral("C_INSTITUTIA_2"), QStringLiteral("Departamentul pentru Pregătirea Personalului Didactic"));
        v.insert(QStringLiteral("C_ADRESA"), QStringLiteral("Iaşi, Bulevardul Carol I nr. 11"));
        v.insert(QStringLiteral("C_RECTOR"), QStringLiteral("Prof. univ. dr. Vasile Işan"));
        v.insert(QStringLiteral("C_DECAN/DIRECTOR"), QStringLiteral("Conf. univ. dr. Constantin Cucoş"));
        v.insert(QStringLiteral("C_SECRETAR_SEF"), QStringLiteral("Ec. Mărioara Ţâmpău"));
        v.insert(QStringLiteral("C_SESIUNEA"), QStringLiteral("august 2008"));
        v.insert(QStringLiteral("C_ORDIN_NR"), QStringLiteral("5012"));
        v.insert(QStringLiteral("C_ORDIN_DATA"), QStringLiteral("15.09.2008"));
        v.insert(QStringLiteral("C_DATA_VIGOARE"), QStringLiteral("01.09.2008"));
        return v;
    }

    static QString Implicita(const QString &cod, const QString &tip, int i)
    {
        if (tip == QLatin1String("NOTA") || tip == QLatin1String("NOTA sau CALIFICATIV"))
            return QStringLiteral("9,%1").arg(i % 100, 2, 10, QLatin1Char('0'));
        if (tip == QLatin1String("CALIFICATIV"))
            return QStringLiteral("Foarte bine");
        if (tip == QLatin1String("CNP"))
            return CnpGenerat(0, i);
        // For example, cod X with i = 0 gives "Valoare X nr. 1 (ăâîşţ)", so a field this code does
        // not know still gets a distinct text.
        return QStringLiteral("Valoare %1 nr. %2 (ăâîşţ)").arg(cod).arg(i + 1);
    }

private:
    std::mt19937 m_r;
};

struct TCamp {
    QString formular, pagina, cod, similar, tip, tabel;
};

QList<TCamp> Campuri(TDM &dm)
{
    QList<TCamp> r;
    dm.Q1.SetSQL(QStringLiteral("SELECT COD_FORMULAR, COD_PAGINA, COD_CAMP, SIMILAR_CU, TIP_DE_DATE, ASOCIAT_CU FROM "
                                "PROFIL_DIPLOMA ORDER BY ORDINE, COD_CAMP"));
    for (dm.Q1.Open(); !dm.Q1.Eof(); dm.Q1.Next())
        r.append({dm.Q1.AsText(QStringLiteral("COD_FORMULAR")), dm.Q1.AsText(QStringLiteral("COD_PAGINA")),
                  dm.Q1.AsText(QStringLiteral("COD_CAMP")), dm.Q1.AsText(QStringLiteral("SIMILAR_CU")),
                  dm.Q1.AsText(QStringLiteral("TIP_DE_DATE")), dm.Q1.AsText(QStringLiteral("ASOCIAT_CU")).toUpper()});
    dm.Q1.Close();
    return r;
}

// The value of a field: its own, else its link's twin (the D_ fields repeat the C_ ones).
QString Valoare(const TCamp &c, const QHash<QString, QString> &proprii, const QHash<QString, QString> &altele, int i)
{
    if (const auto it = proprii.constFind(c.cod); it != proprii.constEnd())
        return *it;
    // section(u'.', 2) takes everything after the second dot, so "A.B.C_NUME" gives "C_NUME". With
    // fewer than three parts the result is empty and the default value is used.
    const QString twin = c.similar.section(u'.', 2);
    if (!twin.isEmpty()) {
        // The record's own values are tried before the other tables' values.
        if (const auto it = proprii.constFind(twin); it != proprii.constEnd())
            return *it;
        if (const auto it = altele.constFind(twin); it != altele.constEnd())
            return *it;
    }
    return TValori::Implicita(c.cod, c.tip, i);
}

void Codurile(TQuery &q, const TCamp &c)
{
    q.SetParamText(QStringLiteral("F"), c.formular);
    q.SetParamText(QStringLiteral("P"), c.pagina);
    q.SetParamText(QStringLiteral("C"), c.cod);
}

bool EsteIdentificator(const QString &t)
{
    // Accepts only an upper-case letter followed by A–Z, 0–9 or '_', up to 26 characters in all.
    // The name is pasted into SQL text and generator names below, so tables that fail this test
    // are skipped.
    if (t.isEmpty() || t.size() > 26 || !(t.at(0) >= u'A' && t.at(0) <= u'Z'))
        return false;
    for (QChar ch : t)
        if (!((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'_'))
            return false;
    return true;
}

} // namespace

QString CnpGenerat(quint32 samanta, int i)
{
    // Distinct birth days for every 999 pupils, and a distinct serial inside each day.
    const QDate nastere = QDate(1960, 1, 1).addDays(static_cast<qint64>(samanta % 400) + (i / 999) * 811);
    const int sex = (i % 2 == 0) ? 2 : 1;
    // The two-digit part cycles from 01 to 46 as samanta + i grows.
    const int judet = 1 + static_cast<int>((samanta + static_cast<quint32>(i)) % 46);
    QString cnp = QStringLiteral("%1%2%3%4%5%6")
                      .arg(sex)
                      .arg(nastere.year() % 100, 2, 10, QLatin1Char('0'))
                      .arg(nastere.month(), 2, 10, QLatin1Char('0'))
                      .arg(nastere.day(), 2, 10, QLatin1Char('0'))
                      .arg(judet, 2, 10, QLatin1Char('0'))
                      .arg(i % 999 + 1, 3, 10, QLatin1Char('0'));
    static const int ponderi[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int s = 0;
    for (int k = 0; k < 12; ++k)
        s += (cnp.at(k).unicode() - u'0') * ponderi[k];
    const int r = s % 11;
    // A remainder of 10 becomes check digit 1. For example, samanta 0 and i 0 give "260010101001";
    // the weighted sum is 70 and the remainder 4, so the result is "2600101010014".
    return cnp + QString::number(r == 10 ? 1 : r);
}

TPopulare PopuleazaElevi(TDM &dm, int numar, quint32 samanta)
{
    TPopulare rez;
    dm.Tr.StartTransaction();
    try {
        const QList<TCamp> campuri = Campuri(dm);
        QList<TCamp> aleElevului;
        QHash<QString, QList<TCamp>> alteTabele;
        for (const TCamp &c : campuri) {
            // A field whose ASOCIAT_CU is neither ELEVI nor a plain identifier, including an empty
            // one, gets no row at all.
            if (c.tabel == QLatin1String("ELEVI"))
                aleElevului.append(c);
            else if (EsteIdentificator(c.tabel))
                alteTabele[c.tabel].append(c);
        }

        // One record of every other table, with its own values.
        QHash<QString, QString> valoriAlte;
        for (auto it = alteTabele.cbegin(); it != alteTabele.cend(); ++it) {
            const QString &t = it.key();
            // Each other table needs a generator G_ID_<table> and a column ID_<table>; its one
            // record takes the next id.
            dm.Q2.SetSQL(QStringLiteral("SELECT GEN_ID(G_ID_%1, 1) AS ID FROM RDB$DATABASE").arg(t));
            dm.Q2.Open();
            const qint64 id = dm.Q2.AsInt(QStringLiteral("ID"));
            dm.Q2.Close();
            dm.Q2.SetSQL(QStringLiteral("INSERT INTO %1 (ID_%1) VALUES (:ID)").arg(t));
            dm.Q2.SetParamInt(QStringLiteral("ID"), id);
            dm.Q2.ExecSQL();
            rez.inregistrari.insert(t, id);
            const QHash<QString, QString> proprii = TValori::Inregistrare();
            dm.Q2.SetSQL(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, VALOARE_NUM, "
                                        "ID_%1) VALUES (:F, :P, :C, :V, 0, :ID)")
                             .arg(t));
            for (const TCamp &c : *it) {
                // Records of other tables get the fixed values. The empty hash means their twins
                // are looked up only among those values.
                const QString v = Valoare(c, proprii, {}, 0);
                // Stored by field code, so a pupil field whose twin lives in another table reuses
                // the same text.
                valoriAlte.insert(c.cod, v);
                Codurile(dm.Q2, c);
                dm.Q2.SetParamText(QStringLiteral("V"), v);
                dm.Q2.SetParamInt(QStringLiteral("ID"), id);
                dm.Q2.ExecSQL();
                ++rez.randuri;
            }
        }

        // The pupils' ids are taken from the generator in one step, as a block.
        dm.Q2.SetSQL(QStringLiteral("SELECT GEN_ID(G_ID_ELEVI, CAST(:N AS INTEGER)) AS ID FROM RDB$DATABASE"));
        dm.Q2.SetParamInt(QStringLiteral("N"), numar);
        dm.Q2.Open();
        const qint64 ultimul = dm.Q2.AsInt(QStringLiteral("ID"));
        dm.Q2.Close();

        dm.Q3.SetSQL(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (:ID)"));
        TQuery &valoare = dm.Q4;
        const QString sqlValoare = QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, "
                                                  "VALOARE_NUM, ID_ELEVI) VALUES (:F, :P, :C, :V, 0, :ID)");
        TValori valori(samanta);
        rez.elevi.reserve(numar);
        rez.nume.reserve(numar);
        for (int i = 0; i < numar; ++i) {
            const qint64 id = ultimul - numar + 1 + i;
            dm.Q3.SetSQL(dm.Q3.SQL());
            dm.Q3.SetParamInt(QStringLiteral("ID"), id);
            dm.Q3.ExecSQL();
            // Elev draws from the shared generator, so pupil i's values depend on every pupil made
            // before it; only the CNP and the registry number depend on i directly.
            const QHash<QString, QString> proprii = valori.Elev(samanta, i);
            for (const TCamp &c : aleElevului) {
                valoare.SetSQL(sqlValoare);
                Codurile(valoare, c);
                valoare.SetParamText(QStringLiteral("V"), Valoare(c, proprii, valoriAlte, i));
                valoare.SetParamInt(QStringLiteral("ID"), id);
                valoare.ExecSQL();
                ++rez.randuri;
            }
            // The link rows: one per field of the other table, as the record window saves them.
            for (auto it = alteTabele.cbegin(); it != alteTabele.cend(); ++it) {
                // A link row carries no value; it only ties the pupil to the other table's single
                // record through IDF_<table>.
                dm.Q5.SetSQL(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, VALOARE_NUM, "
                                            "ID_ELEVI, IDF_%1) VALUES (:F, :P, :C, '', 0, :ID, :IDF)")
                                 .arg(it.key()));
                for (const TCamp &c : *it) {
                    Codurile(dm.Q5, c);
                    dm.Q5.SetParamInt(QStringLiteral("ID"), id);
                    dm.Q5.SetParamInt(QStringLiteral("IDF"), rez.inregistrari.value(it.key()));
                    dm.Q5.ExecSQL();
                    ++rez.randuri;
                }
            }
            // elevi and nume grow together, so the same index in both describes one pupil.
            rez.elevi.append(id);
            rez.nume.append(proprii.value(QStringLiteral("C_NUME")));
        }
        dm.Tr.Commit();
    } catch (...) {
        if (dm.Tr.InTransaction())
            dm.Tr.Rollback();
        throw;
    }
    return rez;
}
