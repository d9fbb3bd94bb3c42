/*
 * Guards single-record writes against other workstations. BlocheazaInregistrarea locks a row with
 * SELECT ... WITH LOCK through the caller's query. ConflictCaMesaj turns a lock conflict into
 * EZel(mesaj). StergeInregistrarea deletes inside InTranzactieCuConflict.
 */
#include "db/Concurenta.h"

#include "db/TabeleEntitati.h"
#include "text/Eroare.h"

QString MesajElevModificat()
{
    return QStringLiteral("Elevul a fost modificat sau sters de pe alt calculator. Reincarcati lista si incercati din nou.");
}

QString MesajInregistrareModificata()
{
    return QStringLiteral(
        "Inregistrarea a fost modificata sau stearsa de pe alt calculator. Reincarcati lista si incercati din nou.");
}

void BlocheazaInregistrarea(TQuery &q, const QString &tabel, qint32 id, const QString &mesaj)
{
    VerificaNumeTabelEntitate(tabel);
    // The table name is spliced into the SQL text, so it passes VerificaNumeTabelEntitate first.
    q.SetSQL(QStringLiteral("SELECT ID_%1 FROM %1 WHERE ID_%1 = :ID WITH LOCK").arg(tabel));
    q.SetParamInt(QStringLiteral("ID"), id);
    q.Open();
    const bool exista = !q.Eof();
    q.Close();
    if (!exista)
        throw EZel(mesaj);
}

void ConflictCaMesaj(const std::exception &e, const QString &mesaj)
{
    if (EsteConflictDeBlocare(e))
        throw EZel(mesaj);
}

void StergeInregistrarea(TDM &dm, const QString &sql, const QString &parametru, qint32 id, const QString &mesaj)
{
    InTranzactieCuConflict(dm, mesaj, [&] {
        dm.Q1.SetSQL(sql);
        dm.Q1.SetParamInt(parametru, id);
        dm.Q1.ExecSQL();
        // No row deleted means the row was already gone; throwing here abandons the delete inside
        // the transaction wrapper.
        if (dm.Q1.RowsAffected() == 0)
            throw EZel(mesaj);
    });
}
