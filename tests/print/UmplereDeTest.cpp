/*
 * Fills a test database with one pupil of the Lauridex certificate who has every field set.
 * ValoriCotor holds the typed value of each field. ScrieValoare turns one value into a DATE insert
 * through Executa, which runs on the data module's shared Q8 query. PregatesteElevulComplet first
 * reads PROFIL_DIPLOMA to learn which table owns each field, then writes the records and values.
 * Executa and ScrieValoare need the caller's transaction to be open, while PregatesteElevulComplet
 * opens and commits its own.
 */
#include "UmplereDeTest.h"

#include <QSet>
#include <QVariant>

namespace UmplereDeTest {

const QMap<QString, QString> &ValoriCotor()
{
    static const QMap<QString, QString> v{
        {QStringLiteral("C_NUME"), QStringLiteral("Popescu Ana-Maria")},
        {QStringLiteral("CNP"), QStringLiteral("2800101123453")},
        {QStringLiteral("C_FCT_DIDACTICA"), QStringLiteral("profesor")},
        {QStringLiteral("C_ABREVIERE"), QStringLiteral("prof.")},
        {QStringLiteral("C_SPECIALITATEA"), QStringLiteral("Matematică")},
        {QStringLiteral("C_GRAD_1_L1"), QStringLiteral("gradul didactic I")},
        {QStringLiteral("C_GRAD_1_L2"), QStringLiteral("în învăţământul preuniversitar")},
        {QStringLiteral("C_GRAD_2_L1"), QStringLiteral("gradul didactic I")},
        {QStringLiteral("C_GRAD_2_L2"), QStringLiteral("începând cu 1 septembrie 2008")},
        {QStringLiteral("C_MEDIA_GEN"), QStringLiteral("9,63")},
        {QStringLiteral("C_REGISTRU_NR"), QStringLiteral("1234")},
        {QStringLiteral("C_REGISTRU_DATA"), QStringLiteral("28 iulie 2008")},
        {QStringLiteral("C_INSTITUTIA_1"), QStringLiteral("Universitatea „Alexandru Ioan Cuza”")},
        {QStringLiteral("C_INSTITUTIA_2"), QStringLiteral("din Iaşi")},
        {QStringLiteral("C_ADRESA"), QStringLiteral("Bd. Carol I nr. 11, Iaşi")},
        {QStringLiteral("C_RECTOR"), QStringLiteral("Prof. univ. dr. Vasile Işan")},
        {QStringLiteral("C_DECAN/DIRECTOR"), QStringLiteral("Prof. univ. dr. Ion Ţurcanu")},
        {QStringLiteral("C_SECRETAR_SEF"), QStringLiteral("Maria Şerban")},
        {QStringLiteral("C_SESIUNEA"), QStringLiteral("iulie 2008")},
        {QStringLiteral("C_ORDIN_NR"), QStringLiteral("5123")},
        {QStringLiteral("C_ORDIN_DATA"), QStringLiteral("12.09.2008")},
        {QStringLiteral("C_DATA_VIGOARE"), QStringLiteral("1 septembrie 2008")},
    };
    return v;
}

void Executa(TDM &dm, const QString &sql, const QMap<QString, QVariant> &parametri)
{
    // Q8 is shared, so every call replaces the previous statement. Parameters are bound by name
    // after SetSQL and before ExecSQL.
    dm.Q8.SetSQL(sql);
    for (auto it = parametri.cbegin(); it != parametri.cend(); ++it)
        dm.Q8.SetParam(it.key(), it.value());
    dm.Q8.ExecSQL();
}

void ScrieValoare(TDM &dm, const QString &camp, const QString &valoare, const QString &tabel, int id,
                  const QString &tabelLegat, int idLegat, const QString &formular, const QString &pagina)
{
    // A link adds an IDF_ column and an :L parameter. For tabel ELEVI linked to SCOALA, the column
    // list ends "ID_ELEVI, IDF_SCOALA" and the values end ":ID, :L". Without a link, %2 and %3
    // become empty and L is not bound. VALOARE_NUM is always stored as 0.
    const bool legat = !tabelLegat.isEmpty();
    Executa(dm,
            QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, VALOARE_NUM, ID_%1%2) "
                           "VALUES (:F, :P, :C, :V, 0, :ID%3)")
                .arg(tabel, legat ? QStringLiteral(", IDF_") + tabelLegat : QString(),
                     legat ? QStringLiteral(", :L") : QString()),
            legat ? QMap<QString, QVariant>{{QStringLiteral("F"), formular},
                                            {QStringLiteral("P"), pagina},
                                            {QStringLiteral("C"), camp},
                                            {QStringLiteral("V"), valoare},
                                            {QStringLiteral("ID"), id},
                                            {QStringLiteral("L"), idLegat}}
                  : QMap<QString, QVariant>{{QStringLiteral("F"), formular},
                                            {QStringLiteral("P"), pagina},
                                            {QStringLiteral("C"), camp},
                                            {QStringLiteral("V"), valoare},
                                            {QStringLiteral("ID"), id}});
}

void PregatesteElevulComplet(TDM &dm)
{
    dm.Tr.StartTransaction();
    // The owner of each field as the profile says: the pupil's own fields are written on
    // the pupil, the others on one record of their table that the pupil links to.
    QMap<QString, QString> proprietar;
    // The owners are read into a map, and Q8 is closed before any insert, because each later
    // Executa call reuses Q8.
    dm.Q8.SetSQL(QStringLiteral("SELECT COD_CAMP, ASOCIAT_CU FROM PROFIL_DIPLOMA WHERE COD_FORMULAR='Lauridex'"));
    dm.Q8.Open();
    for (; !dm.Q8.Eof(); dm.Q8.Next())
        proprietar.insert(dm.Q8.AsText(QStringLiteral("COD_CAMP")), dm.Q8.AsText(QStringLiteral("ASOCIAT_CU")));
    dm.Q8.Close();
    // The pupil's row must exist before the DATE rows that point to it through ID_ELEVI.
    Executa(dm, QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (%1)").arg(Elev));
    QSet<QString> create;
    const QMap<QString, QString> &v = ValoriCotor();
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        const QString &camp = it.key();
        const QString tabel = proprietar.value(camp);
        // A field the profile does not list, or one owned by ELEVI, is written straight on the
        // pupil with no link.
        if (tabel.isEmpty() || tabel == QLatin1String("ELEVI")) {
            ScrieValoare(dm, camp, it.value(), QStringLiteral("ELEVI"), Elev);
            continue;
        }
        const int id = IdInregistrare(tabel);
        // create ensures the owning record is inserted only once per table, even when several
        // fields belong to that table.
        if (!create.contains(tabel)) {
            Executa(dm, QStringLiteral("INSERT INTO %1 (ID_%1) VALUES (%2)").arg(tabel).arg(id));
            create.insert(tabel);
        }
        // The value is stored on the owning record. The pupil then gets a row for the same field
        // with an empty value, pointing to that record through IDF_<tabel>.
        ScrieValoare(dm, camp, it.value(), tabel, id);
        ScrieValoare(dm, camp, QString(), QStringLiteral("ELEVI"), Elev, tabel, id);
    }
    dm.Tr.Commit();
}

int IdInregistrare(const QString &tabel)
{
    // SCOALA records use id 8 (Sesiunea), and every other table uses 5 (Institutia).
    return tabel == QLatin1String("SCOALA") ? Sesiunea : Institutia;
}

} // namespace UmplereDeTest
