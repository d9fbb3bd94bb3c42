#pragma once
#include <QString>
#include <QStringList>

// A Firebird 3 server on the loopback address for the tests. When one already listens on
// localhost:3050 it is used; otherwise, as root, Debian's server is started here (fbguard
// under the firebird user, its configuration binds to localhost only) and stopped when the
// process ends. A test user is created through SQL as SYSDBA, whose password Debian keeps
// in /etc/firebird/3.0/SYSDBA.password.
//
// Outside CI a machine without the server package simply has no server (Disponibil()
// false, Motiv() says why); with CI=true the tests must not skip and fail instead.
namespace ServerDeTest {

bool Disponibil();
QString Motiv();
// True when the tests run in CI (CI=true), where a missing server is a failure.
bool InCI();

// The test user and its password.
QString Utilizator();
QString Parola();
// "USER_NAME=..." / "password=..." of the test user, for TBazaDeDate::Params.
QStringList Parametri();
// The name a client gives for a database file of this machine: "localhost:<cale>".
QString NumeBaza(const QString &caleLocala);
// Makes a folder (and its parents) reachable and writable by the server's own user.
void DeschideFolderulPentruServer(const QString &folder);

} // namespace ServerDeTest

// In a test slot: skips (outside CI) or fails (in CI) when there is no server.
#define LX_CERE_SERVER()                                                                   \
    do {                                                                                   \
        if (!ServerDeTest::Disponibil()) {                                                 \
            if (ServerDeTest::InCI())                                                      \
                QFAIL(qPrintable(QStringLiteral("Fara server Firebird in CI: ") + ServerDeTest::Motiv())); \
            QSKIP(qPrintable(ServerDeTest::Motiv()));                                      \
        }                                                                                  \
    } while (false)
