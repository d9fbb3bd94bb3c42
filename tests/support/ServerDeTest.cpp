#include "support/ServerDeTest.h"

#include "db/Baza.h"
#include "text/Eroare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ServerDeTest {

namespace {

constexpr const char *UtilizatorTest = "LX_TEST";
constexpr const char *ParolaTest = "lx-test-7";

bool Asculta()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(3050);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

QString ParolaSysdba()
{
    QFile f(QStringLiteral("/etc/firebird/3.0/SYSDBA.password"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    static const QRegularExpression re(QStringLiteral("^ISC_PASSWORD=\"?([^\"\\n]*)\"?"), QRegularExpression::MultilineOption);
    return re.match(QString::fromUtf8(f.readAll())).captured(1).trimmed();
}

struct TStare {
    bool gata = false;
    bool disponibil = false;
    QString motiv;
};

TStare &S()
{
    static TStare s;
    return s;
}

// True when the test user logs in already (its scratch database need not exist: the
// server checks the password before it looks for the file).
bool PoateIntra()
{
    try {
        TBazaDeDate db;
        db.DatabaseName = QStringLiteral("localhost:/nu-exista/lauridex-proba.fdb");
        db.Params = Parametri();
        db.Open();
        db.Close();
        return true;
    } catch (const EZel &e) {
        return !e.Mesaj().contains(QLatin1String("user name and password"));
    }
}

// CREATE USER needs a connection to some database as SYSDBA: a scratch one.
bool CreeazaUtilizatorul(QString &motiv)
{
    const QString parola = ParolaSysdba();
    if (parola.isEmpty()) {
        motiv = QStringLiteral("nu pot citi parola SYSDBA din /etc/firebird/3.0/SYSDBA.password");
        return false;
    }
    QTemporaryDir d;
    DeschideFolderulPentruServer(d.path());
    try {
        TBazaDeDate db;
        db.DatabaseName = NumeBaza(d.filePath(QStringLiteral("utilizatori.fdb")));
        db.Params = {QStringLiteral("USER_NAME=SYSDBA"), QStringLiteral("password=") + parola};
        db.CreateDatabase();
        TTranzactie tr(db);
        TQuery q(db, tr);
        tr.StartTransaction();
        q.SetSQL(QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2'")
                     .arg(QString::fromLatin1(UtilizatorTest), QString::fromLatin1(ParolaTest)));
        q.ExecSQL();
        // The program makes a new server database as the user who will work on it.
        q.SetSQL(QStringLiteral("GRANT CREATE DATABASE TO USER %1").arg(QString::fromLatin1(UtilizatorTest)));
        q.ExecSQL();
        tr.Commit();
        db.Close();
    } catch (const EZel &e) {
        // Another test process may have made it at the same moment.
        if (PoateIntra())
            return true;
        motiv = QStringLiteral("nu pot crea utilizatorul de test: ") + e.Mesaj();
        return false;
    }
    return true;
}

void Pregateste()
{
    TStare &s = S();
    if (s.gata)
        return;
    s.gata = true;
    // The server is started (when none runs) by CTest's firebird_server fixture,
    // tests/support/firebird-fixture.sh, which also stops it after the run.
    if (!Asculta()) {
        s.motiv = QStringLiteral("niciun server Firebird nu asculta pe 127.0.0.1:3050 (il porneste "
                                 "tests/support/firebird-fixture.sh start, ca root)");
        return;
    }
    s.disponibil = CreeazaUtilizatorul(s.motiv);
}

} // namespace

bool Disponibil()
{
    Pregateste();
    return S().disponibil;
}

QString Motiv()
{
    Pregateste();
    return S().motiv;
}

bool InCI()
{
    return qgetenv("CI") == "true";
}

QString Utilizator()
{
    return QString::fromLatin1(UtilizatorTest);
}

QString Parola()
{
    return QString::fromLatin1(ParolaTest);
}

QStringList Parametri()
{
    return {QStringLiteral("USER_NAME=") + Utilizator(), QStringLiteral("password=") + Parola()};
}

QString NumeBaza(const QString &caleLocala)
{
    return QStringLiteral("localhost:") + QDir::fromNativeSeparators(caleLocala);
}

void DeschideFolderulPentruServer(const QString &folder)
{
    // The server runs as its own user: the folder and every parent up to /tmp must let it in.
    QString c = QDir::cleanPath(folder);
    ::chmod(QFile::encodeName(c).constData(), 0777);
    while (true) {
        c = QFileInfo(c).path();
        if (c == QLatin1String("/") || c.isEmpty() || c == QDir::cleanPath(QDir::tempPath()))
            break;
        struct stat st = {};
        if (::stat(QFile::encodeName(c).constData(), &st) == 0)
            ::chmod(QFile::encodeName(c).constData(), st.st_mode | 0711);
    }
}

} // namespace ServerDeTest
