/*
 * Brings three tables of the database in line with what the program carries: the registered table
 * list into TABELE, the data type names into TIPURI_DE_DATE and the registered diploma profile
 * into PROFIL_DIPLOMA. Each pass runs in one transaction of its own through InTranzactie on the
 * published data module, reusing the shared query Q1. Each line is looked up by its key, and Cauta
 * with AcelasiRand chooses between skipping, inserting and updating, so a start that changes
 * nothing writes nothing. Only the profile pass also deletes rows, using Q2 while Q1 walks a
 * result.
 */
#include "db/Sincronizare.h"

#include "db/DM.h"
#include "db/AjutoareSincronizare.h"
#include "profile/ListaTabele.h"
#include "profile/ProfilDiploma.h"
#include "text/CodePage1250.h"
#include "text/Eroare.h"

namespace {

// Whether the row the query stands on already holds these values (a NULL holds none).
// A start whose profile has not changed then writes nothing, so two workstations
// starting at once on one server database never meet on a lock.
bool AcelasiRand(const TQuery &q, const QList<QPair<QString, QVariant>> &valori)
{
    // Each pair names a column of the current row and the value the program would write there; an
    // empty list counts as unchanged.
    for (const auto &[coloana, valoare] : valori) {
        if (q.IsNull(coloana))
            return false;
        // Values wrapped as int, as the profile pass does for LATIME_SUGERATA and ORDINE, compare
        // as numbers; every other value compares as text.
        if (valoare.typeId() == QMetaType::Int) {
            if (q.AsInt(coloana) != valoare.toInt())
                return false;
            continue;
        }
        // The stored text is compared with the value as Cp1250::PliazaText turns it, not with the
        // raw string.
        try {
            if (q.AsText(coloana) != Cp1250::PliazaText(valoare.toString()))
                return false;
        } catch (const EZel &) {
            return false; // the write says what is wrong with the text
        }
    }
    return true;
}

// Opens the query (text and parameters set): whether it finds a row, and whether that row
// already holds the values.
struct TGasit {
    bool exista = false;
    bool neschimbat = false;
};
// The caller sets the query's text and key parameters first. The query is closed again before
// returning, so the caller can put the insert or update text on the same query. neschimbat is
// false whenever exista is.
TGasit Cauta(TQuery &q, const QList<QPair<QString, QVariant>> &valori)
{
    TGasit g;
    q.Open();
    g.exista = !q.Eof();
    g.neschimbat = g.exista && AcelasiRand(q, valori);
    q.Close();
    return g;
}

} // namespace

// Mirrors the registered table list into TABELE by NUME_TABEL: a new name is inserted, a changed
// EXP_DENUMIRE is updated and an unchanged one is skipped. Rows of TABELE that the list lacks
// stay. With no list registered it throws before any transaction starts.
void SincronizeazaTabele()
{
    const TClasaListaTabele *clasa = ListaTabeleInregistrata();
    if (!clasa)
        throw EZel(QStringLiteral("Nu ai inclus nici o \"lista tabel\""));
    const std::unique_ptr<TListaLiniiTabel> lista = clasa->Create();
    TDM &dm = DM();
    InTranzactie(dm, [&] {
        for (int i = 0; i < lista->Count(); ++i) {
            const TLinieTabel &t = (*lista)[i];
            dm.Q1.SetSQL(QStringLiteral("select    * from    TABELE where    (NUME_TABEL = :NUME_TABEL)"));
            dm.Q1.SetParamText(QStringLiteral("NUME_TABEL"), t.NUME_TABEL);
            const TGasit g = Cauta(dm.Q1, {{QStringLiteral("EXP_DENUMIRE"), t.EXP_DENUMIRE}});
            if (g.neschimbat)
                continue;
            // The insert or update text replaces the lookup on Q1, so both parameters are set
            // again after it.
            if (!g.exista)
                dm.Q1.SetSQL(QStringLiteral("insert into    TABELE    (NUME_TABEL, EXP_DENUMIRE) values    "
                                            "(:NUME_TABEL, :EXP_DENUMIRE)"));
            else
                dm.Q1.SetSQL(QStringLiteral("update    TABELE set    NUME_TABEL = :NUME_TABEL, EXP_DENUMIRE = "
                                            ":EXP_DENUMIRE where    (NUME_TABEL = :NUME_TABEL)"));
            dm.Q1.SetParamText(QStringLiteral("NUME_TABEL"), t.NUME_TABEL);
            dm.Q1.SetParamText(QStringLiteral("EXP_DENUMIRE"), t.EXP_DENUMIRE);
            dm.Q1.ExecSQL();
        }
    });
}

// Adds each name of TipDeDate::Toate() that TIPURI_DE_DATE lacks; names already there are neither
// updated nor removed, and stored names absent from the list stay.
void SincronizeazaTipuriDeDate()
{
    TDM &dm = DM();
    InTranzactie(dm, [&] {
        for (const QString &tip : TipDeDate::Toate()) {
            dm.Q1.SetSQL(QStringLiteral("select * from TIPURI_DE_DATE where TIP_DE_DATE = :TIP_DE_DATE"));
            dm.Q1.SetParamText(QStringLiteral("TIP_DE_DATE"), tip);
            if (AreRand(dm.Q1))
                continue;
            dm.Q1.SetSQL(QStringLiteral("insert into TIPURI_DE_DATE (TIP_DE_DATE) values (:TIP_DE_DATE)"));
            dm.Q1.SetParamText(QStringLiteral("TIP_DE_DATE"), tip);
            dm.Q1.ExecSQL();
        }
    });
}

// Mirrors the diploma profile into PROFIL_DIPLOMA, keyed by (COD_FORMULAR, COD_PAGINA, COD_CAMP).
// One transaction inserts new lines, updates changed ones and then deletes rows whose key the
// profile no longer has; any error rolls all of it back.
void SincronizeazaProfil()
{
    const TClasaProfilDiploma *clasa = ProfilInregistrat();
    if (!clasa)
        throw EZel(QStringLiteral("Nu ai inclus nici o \"lista profil\""));
    // Reads the profile file; a missing or bad file stops here, before any write.
    const std::unique_ptr<TListaLiniiProfilDiploma> profil = clasa->Create();
    TDM &dm = DM();
    InTranzactie(dm, [&] {
        TQuery &q = dm.Q1;
        for (const TLinieProfilDiploma &l : profil->Linii()) {
            q.SetSQL(QStringLiteral("select    * from    PROFIL_DIPLOMA where    (COD_FORMULAR = :COD_FORMULAR) and "
                                    "(COD_PAGINA = :COD_PAGINA) and (COD_CAMP = :COD_CAMP)"));
            q.SetParamText(QStringLiteral("COD_FORMULAR"), l.COD_FORMULAR);
            q.SetParamText(QStringLiteral("COD_PAGINA"), l.COD_PAGINA);
            q.SetParamText(QStringLiteral("COD_CAMP"), l.COD_CAMP);
            // The ten compared columns are the ones the update writes. ONOREZ_SIMILAR is neither
            // compared nor updated, so only an insert sets it, to 'DA', and later starts keep
            // whatever it holds.
            const TGasit g = Cauta(q, {{QStringLiteral("SIMILAR_CU"), l.SIMILAR_CU},
                                       {QStringLiteral("ETICHETA_EDITOR"), l.ETICHETA_EDITOR},
                                       {QStringLiteral("FORMULA"), l.FORMULA},
                                       {QStringLiteral("VIZIBIL"), l.VIZIBIL},
                                       {QStringLiteral("TIP_DE_DATE"), l.TIP_DE_DATE},
                                       {QStringLiteral("ASOCIAT_CU"), l.ASOCIAT_CU},
                                       {QStringLiteral("GRUP"), l.GRUP},
                                       {QStringLiteral("LATIME_SUGERATA"), QVariant(int(l.LATIME_SUGERATA))},
                                       {QStringLiteral("COD_LINIE"), l.COD_LINIE},
                                       {QStringLiteral("ORDINE"), QVariant(int(l.ORDINE))}});
            if (g.neschimbat)
                continue;
            if (!g.exista)
                q.SetSQL(QStringLiteral(
                    "insert into    PROFIL_DIPLOMA    (COD_FORMULAR, COD_PAGINA, COD_CAMP, SIMILAR_CU, ONOREZ_SIMILAR,    "
                    "ETICHETA_EDITOR, FORMULA, VIZIBIL, TIP_DE_DATE, ASOCIAT_CU, GRUP, LATIME_SUGERATA, COD_LINIE, ORDINE) "
                    "values    (:COD_FORMULAR, :COD_PAGINA, :COD_CAMP, :SIMILAR_CU, 'DA',    :ETICHETA_EDITOR, :FORMULA, "
                    ":VIZIBIL, :TIP_DE_DATE, :ASOCIAT_CU, :GRUP, :LATIME_SUGERATA, :COD_LINIE, :ORDINE)"));
            else
                q.SetSQL(QStringLiteral(
                    "update    PROFIL_DIPLOMA set    SIMILAR_CU = :SIMILAR_CU, ETICHETA_EDITOR = :ETICHETA_EDITOR,    "
                    "FORMULA = :FORMULA, VIZIBIL = :VIZIBIL, TIP_DE_DATE = :TIP_DE_DATE,    ASOCIAT_CU = :ASOCIAT_CU, "
                    "GRUP = :GRUP, LATIME_SUGERATA=:LATIME_SUGERATA, COD_LINIE=:COD_LINIE, ORDINE=:ORDINE where    "
                    "(COD_FORMULAR = :COD_FORMULAR) and (COD_PAGINA = :COD_PAGINA) and (COD_CAMP = :COD_CAMP)"));
            q.SetParamText(QStringLiteral("COD_FORMULAR"), l.COD_FORMULAR);
            q.SetParamText(QStringLiteral("COD_PAGINA"), l.COD_PAGINA);
            q.SetParamText(QStringLiteral("COD_CAMP"), l.COD_CAMP);
            q.SetParamText(QStringLiteral("SIMILAR_CU"), l.SIMILAR_CU);
            q.SetParamText(QStringLiteral("ETICHETA_EDITOR"), l.ETICHETA_EDITOR);
            q.SetParamText(QStringLiteral("FORMULA"), l.FORMULA);
            q.SetParamText(QStringLiteral("VIZIBIL"), l.VIZIBIL);
            q.SetParamText(QStringLiteral("TIP_DE_DATE"), l.TIP_DE_DATE);
            q.SetParamText(QStringLiteral("ASOCIAT_CU"), l.ASOCIAT_CU);
            q.SetParamText(QStringLiteral("GRUP"), l.GRUP);
            q.SetParamInt(QStringLiteral("LATIME_SUGERATA"), l.LATIME_SUGERATA);
            q.SetParamText(QStringLiteral("COD_LINIE"), l.COD_LINIE);
            q.SetParamInt(QStringLiteral("ORDINE"), l.ORDINE);
            q.ExecSQL();
        }

        // Rows the profile no longer has; their values in "DATE" stay.
        q.SetSQL(QStringLiteral("select COD_FORMULAR, COD_PAGINA, COD_CAMP from PROFIL_DIPLOMA"));
        // Q1 stays open over this result while Q2 runs each delete, so the walk and the deletes
        // need two queries.
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const QString f = q.AsText(QStringLiteral("COD_FORMULAR"));
            const QString p = q.AsText(QStringLiteral("COD_PAGINA"));
            const QString c = q.AsText(QStringLiteral("COD_CAMP"));
            // A linear search of the profile for each stored row: the cost grows with the stored
            // rows times the profile lines.
            bool inProfil = false;
            for (const TLinieProfilDiploma &l : profil->Linii())
                if (l.COD_FORMULAR == f && l.COD_PAGINA == p && l.COD_CAMP == c) {
                    inProfil = true;
                    break;
                }
            if (inProfil)
                continue;
            dm.Q2.SetSQL(QStringLiteral("delete from PROFIL_DIPLOMA where (COD_FORMULAR = :COD_FORMULAR) and "
                                        "(COD_PAGINA = :COD_PAGINA) and (COD_CAMP = :COD_CAMP)"));
            dm.Q2.SetParamText(QStringLiteral("COD_FORMULAR"), f);
            dm.Q2.SetParamText(QStringLiteral("COD_PAGINA"), p);
            dm.Q2.SetParamText(QStringLiteral("COD_CAMP"), c);
            dm.Q2.ExecSQL();
        }
        q.Close();
    });
}
