#pragma once
#include "db/DM.h"

#include <QString>

// Writes that another workstation on the same server database may be making at the same
// moment. A transaction never waits on another's lock (db/Baza.h): the write that meets
// one fails at once, is rolled back whole, and the user is told to reload and try again.

// What the user is told when the pupil being written was changed or deleted meanwhile.
QString MesajElevModificat();
// The same for a record of another entity table.
QString MesajInregistrareModificata();

// Takes the row of record `id` of entity table `tabel` (its ID_<tabel>) for the rest of
// the caller's active transaction, so that two workstations never write one record at
// once: the second meets a lock conflict. A row already gone (deleted on another
// workstation) throws EZel(mesaj). Uses `q` and closes it.
void BlocheazaInregistrarea(TQuery &q, const QString &tabel, qint32 id, const QString &mesaj);

// For a catch block after the roll back: a lock conflict with another workstation is
// thrown again as EZel(mesaj); any other error is left to the caller.
void ConflictCaMesaj(const std::exception &e, const QString &mesaj);

// InTranzactie, with a lock conflict reported as EZel(mesaj).
template <class F>
void InTranzactieCuConflict(TDM &dm, const QString &mesaj, F &&lucru)
{
    try {
        InTranzactie(dm, std::forward<F>(lucru));
    } catch (const std::exception &e) {
        ConflictCaMesaj(e, mesaj);
        throw;
    }
}

// Runs the delete statement `sql` (parameter `parametru` = id) in a transaction of its own.
// A row already gone (deleted on another workstation) or a lock conflict is reported as
// EZel(mesaj), with nothing deleted.
void StergeInregistrarea(TDM &dm, const QString &sql, const QString &parametru, qint32 id, const QString &mesaj);

// Writes one record of entity table `tabel` in a transaction of its own. A new record
// (id < 0) takes its id from G_ID_<tabel> and gets its row through `insereaza` (parameter
// :id); an existing one is locked first (BlocheazaInregistrarea). `salveaza(id)` then writes
// its values. Returns the record's id. Anything that fails rolls the whole write back; a
// conflict with another workstation is reported as EZel(mesaj).
template <class F>
qint32 ScrieInregistrarea(TDM &dm, const QString &tabel, qint32 id, const QString &insereaza, const QString &mesaj,
                          F &&salveaza)
{
    InTranzactieCuConflict(dm, mesaj, [&] {
        if (id < 0) {
            dm.Q1.SetSQL(QStringLiteral("SELECT GEN_ID(G_ID_%1,1) AS \"ID\" FROM RDB$DATABASE").arg(tabel));
            dm.Q1.Open();
            const qint32 nou = static_cast<qint32>(dm.Q1.AsInt(QStringLiteral("ID")));
            dm.Q1.Close();
            dm.Q1.SetSQL(insereaza);
            dm.Q1.SetParamInt(QStringLiteral("id"), nou);
            dm.Q1.ExecSQL();
            id = nou;
        } else {
            BlocheazaInregistrarea(dm.Q1, tabel, id, mesaj);
        }
        salveaza(id);
    });
    return id;
}
