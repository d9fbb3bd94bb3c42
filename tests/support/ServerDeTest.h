#pragma once
#include <QString>
#include <QStringList>

// The Firebird 3 server on the loopback address (127.0.0.1:3050) of the tests. CTest's
// fixture "firebird_server" (tests/support/firebird-fixture.sh) starts Debian's server when
// none runs and stops only what it started; lx_cere_server() in CMake ties a test to it.
// A test user is created here, once per process, through SQL as SYSDBA, whose password
// Debian keeps in /etc/firebird/3.0/SYSDBA.password.
//
// Outside CI a machine without a server simply has none (Disponibil() false, Motiv() says
// why) and the tests skip; with CI=true they fail instead.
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
