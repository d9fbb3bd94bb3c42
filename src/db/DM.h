#pragma once
#include "db/Baza.h"
#include "text/Eroare.h"

#include <QString>
#include <functional>

// Where the data module's database is: the embedded file beside the program (Server
// empty, the default), or a database of a Firebird server reached over TCP, named
// "host[/port]:path-or-alias", with the user name and password of that server.
struct TConexiuneBaza {
    QString Server;
    QString Utilizator;
    QString Parola;
    bool PeServer() const { return !Server.trimmed().isEmpty(); }
};

// The data module: the program's one connection, its one transaction and the shared
// query objects, for the whole run. Created before any window; the other modules reach
// it through DM() once DataModuleCreate has connected.
class TDM {
public:
    TDM();
    // Unpublishes itself.
    ~TDM();
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    // The creation step: checks the registered profile, finds or makes DB/<profile>.FDB
    // from BLANK.FDB beside the program, connects, publishes itself, upgrades the schema
    // and runs the start-up synchronisation. Throws EZel. When both files are missing it
    // shows the warning and ends the process with exit code 1.
    void DataModuleCreate();

    // The pieces of DataModuleCreate, in its order.
    void Conecteaza();            // profile check, database file, connect, publish
    void ActualizeazaSchema();    // schema upgrade up to version 5
    void SincronizeazaLaPornire(); // entity table list, entity tables, data types, profile

    // Makes this connected data module the one DM() gives (a process holding two, as a
    // benchmark comparing two databases does, switches between them).
    void Publica();

    // Path of the database file once Conecteaza found it (for a server, its name).
    const QString &CaleBaza() const { return m_caleBaza; }

    // Set before the creation step; the embedded file when left empty. For a server the
    // creation step attaches to the named database; when the server answers that it does
    // not exist, it asks the user and creates it from the schema script beside the program
    // (BLANK.sql), as the blank is made, before the usual upgrade. An unreachable server,
    // a refused user or path are EZel naming the server (never the password).
    TConexiuneBaza Conexiune;

    TBazaDeDate Db;
    TTranzactie Tr;
    TQuery Q1, Q2, Q3, Q4, Q5, Q6, Q_GENERIC_LIST, Q7, Q8;

    static constexpr int VersiuneaSchemei = 5;

private:
    void CopiazaBlank(const QString &blank, const QString &cale);
    // Removes a copy just made from the blank and gives the error naming the blank.
    EZel BlankDefect(const EZel &cauza);

    void ConecteazaLaServer();
    QString m_caleBaza;
    bool m_copieNoua = false; // the database file was copied from the blank in this run
};

// The published data module; throws EZel when no data module is connected.
TDM &DM();
// The published data module, or nullptr.
TDM *DMCurent();

// How the process ends when neither the database nor the blank exists. The default is
// std::exit; tests replace it (an empty function restores the default).
void SeteazaTerminareaProcesului(std::function<void(int)> terminare);

// Runs `lucru` in a transaction of its own and commits it; on any error rolls it back
// (which closes every query it left open) and passes the error on.
template <class F>
void InTranzactie(TDM &dm, F &&lucru)
{
    dm.Tr.StartTransaction();
    try {
        lucru();
        dm.Tr.Commit();
    } catch (...) {
        if (dm.Tr.InTransaction())
            dm.Tr.Rollback();
        throw;
    }
}
