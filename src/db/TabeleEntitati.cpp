/*
 * Builds, for each entity table named in TABELE, the table itself and the objects of "DATE" that
 * refer to it, after checking each name before it is pasted into DDL. PregatesteTabeleEntitati
 * reads the names in one committed transaction, then runs six steps for each name: table, primary
 * key, generator, "DATE" columns, foreign keys, index. Each step runs in its own transaction.
 * Every step asks the system catalogue through Q1 whether its object exists and runs its DDL
 * through Q2 only when it does not.
 */
#include "db/TabeleEntitati.h"

#include "db/DM.h"
#include "db/AjutoareSincronizare.h"
#include "text/Eroare.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
// Engine names are at most 31 characters; the longest name made from T is "G_ID_" + T
// (and "FK_" + T + "_1"), five characters more than T.
constexpr qsizetype kLungimeMaximaNume = 26;

bool Exista(TQuery &q, const QString &sql, const QString &parametru, const QString &valoare)
{
    q.SetSQL(sql);
    q.SetParamText(parametru, valoare);
    return AreRand(q);
}

bool ExistaConstrangere(TQuery &q, const QString &nume)
{
    return Exista(q,
                  QStringLiteral("select    RDB$CONSTRAINT_NAME from    RDB$RELATION_CONSTRAINTS where    "
                                 "RDB$CONSTRAINT_NAME = :RDB$CONSTRAINT_NAME"),
                  QStringLiteral("RDB$CONSTRAINT_NAME"), nume);
}

void Executa(TQuery &q, const QString &sql)
{
    q.SetSQL(sql);
    q.ExecSQL();
}

bool ExistaColoanaDate(TQuery &q, const QString &coloana)
{
    q.SetSQL(QStringLiteral("SELECT * FROM RDB$RELATION_FIELDS WHERE (RDB$RELATION_NAME=:TAB) AND (RDB$FIELD_NAME=:FLD)"));
    q.SetParamText(QStringLiteral("TAB"), QStringLiteral("DATE"));
    q.SetParamText(QStringLiteral("FLD"), coloana);
    return AreRand(q);
}

} // namespace

// Example: ELEV passes; elev, 1ELEV, ELEV-X, an empty name and any name of 27 or more characters
// fail.
bool EsteNumeTabelEntitateValid(const QString &tabel)
{
    static const QRegularExpression identificator(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    return tabel.size() <= kLungimeMaximaNume && identificator.match(tabel).hasMatch();
}

void VerificaNumeTabelEntitate(const QString &tabel)
{
    if (!EsteNumeTabelEntitateValid(tabel))
        throw EZel(QStringLiteral("Numele de tabel \"%1\" din TABELE nu este valid: un tabel de entitati se numeste "
                                  "cu litere mari, cifre si \"_\", incepe cu o litera si are cel mult %2 caractere")
                       .arg(tabel)
                       .arg(kLungimeMaximaNume));
}

void PregatesteTabeleEntitati()
{
    TDM &dm = DM();
    QStringList tabele;
    InTranzactie(dm, [&] {
        dm.Q1.SetSQL(QStringLiteral("select NUME_TABEL from TABELE"));
        dm.Q1.Open();
        for (; !dm.Q1.Eof(); dm.Q1.Next())
            tabele.append(dm.Q1.AsText(QStringLiteral("NUME_TABEL")));
        dm.Q1.Close();
    });

    // A bad name stops the pass before any step for that name; the names before it keep their
    // committed objects.
    for (const QString &t : tabele) {
        VerificaNumeTabelEntitate(t);
        // The order matters: the primary key needs the table, the foreign keys need that key and
        // the columns of "DATE", and the index needs those columns.
        for (void (*pas)(const QString &) :
             {CreeazaTabelEntitate, CreeazaCheiePrimara, CreeazaGenerator, AdaugaColoaneDate, AdaugaCheiStraine,
              CreeazaIndexDate})
            InTranzactie(dm, [&] { pas(t); });
    }
}

void CreeazaTabelEntitate(const QString &t)
{
    // Each step checks the name again, since it can be called on its own and pastes the name into
    // DDL.
    VerificaNumeTabelEntitate(t);
    TDM &dm = DM();
    // The key column is NOT NULL because the next step puts the primary key on it.
    if (!Exista(dm.Q1,
                QStringLiteral("select    RDB$RELATION_NAME from    RDB$RELATIONS where    RDB$RELATION_NAME = :RDB$RELATION_NAME"),
                QStringLiteral("RDB$RELATION_NAME"), t))
        Executa(dm.Q2, QStringLiteral("create table ") + t + QStringLiteral("(") + QStringLiteral("    ID_") + t +
                           QStringLiteral(" INTEGER NOT NULL ") + QStringLiteral(");"));
}

void CreeazaCheiePrimara(const QString &t)
{
    VerificaNumeTabelEntitate(t);
    TDM &dm = DM();
    if (!ExistaConstrangere(dm.Q1, QStringLiteral("PK_") + t))
        Executa(dm.Q2, QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" ADD CONSTRAINT PK_") + t +
                           QStringLiteral(" PRIMARY KEY (ID_") + t + QStringLiteral(");"));
}

void CreeazaGenerator(const QString &t)
{
    VerificaNumeTabelEntitate(t);
    TDM &dm = DM();
    if (!Exista(dm.Q1,
                QStringLiteral("select    RDB$GENERATOR_NAME from    RDB$GENERATORS where    RDB$GENERATOR_NAME = :RDB$GENERATOR_NAME"),
                QStringLiteral("RDB$GENERATOR_NAME"), QStringLiteral("G_ID_") + t)) {
        // Both statements run only for a new generator, so an existing one keeps its current
        // value.
        Executa(dm.Q2, QStringLiteral("CREATE GENERATOR G_ID_") + t + QStringLiteral(";"));
        Executa(dm.Q2, QStringLiteral("SET GENERATOR G_ID_") + t + QStringLiteral(" TO 0;"));
    }
}

void AdaugaColoaneDate(const QString &t)
{
    VerificaNumeTabelEntitate(t);
    TDM &dm = DM();
    // "DATE" is quoted because DATE is a reserved word in SQL. Each column is checked on its own,
    // so a file holding only one of them gains the other.
    if (!ExistaColoanaDate(dm.Q1, QStringLiteral("ID_") + t))
        Executa(dm.Q2, QStringLiteral("ALTER TABLE \"DATE\" ADD ID_") + t + QStringLiteral(" INTEGER"));
    if (!ExistaColoanaDate(dm.Q1, QStringLiteral("IDF_") + t))
        Executa(dm.Q2, QStringLiteral("ALTER TABLE \"DATE\" ADD IDF_") + t + QStringLiteral(" INTEGER"));
}

void AdaugaCheiStraine(const QString &t)
{
    VerificaNumeTabelEntitate(t);
    TDM &dm = DM();
    // Example for T = ELEV: FK_ELEV_1 ties ID_ELEV of "DATE" to ELEV(ID_ELEV), and FK_ELEV_2 ties
    // IDF_ELEV to the same key. Deleting an ELEV row then deletes the "DATE" rows that name it in
    // either column.
    if (!ExistaConstrangere(dm.Q1, QStringLiteral("FK_") + t + QStringLiteral("_1")))
        Executa(dm.Q2, QStringLiteral("alter table \"DATE\" add constraint FK_%:1s_1 foreign key (ID_%:1s) references "
                                      "%:1s(ID_%:1s) on delete CASCADE")
                           .replace(QStringLiteral("%:1s"), t));
    if (!ExistaConstrangere(dm.Q1, QStringLiteral("FK_") + t + QStringLiteral("_2")))
        Executa(dm.Q2, QStringLiteral("alter table \"DATE\" add constraint FK_%:1s_2 foreign key (IDF_%:1s) references "
                                      "%:1s(ID_%:1s) on delete CASCADE")
                           .replace(QStringLiteral("%:1s"), t));
}

void CreeazaIndexDate(const QString &t)
{
    VerificaNumeTabelEntitate(t);
    TDM &dm = DM();
    // IXD_ plus a name of at most 26 characters gives at most 30 characters, within the engine's
    // limit.
    if (!Exista(dm.Q1, QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NUME"),
                QStringLiteral("NUME"), QStringLiteral("IXD_") + t))
        Executa(dm.Q2, QStringLiteral("CREATE INDEX IXD_%:1s ON \"DATE\" (ID_%:1s, COD_FORMULAR, COD_PAGINA, COD_CAMP)")
                           .replace(QStringLiteral("%:1s"), t));
}
