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
