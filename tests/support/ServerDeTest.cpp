#include "support/ServerDeTest.h"

#include "db/Baza.h"
#include "text/Eroare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/file.h>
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

bool AsteaptaPortul(bool deschis, int secunde)
{
    for (int i = 0; i < secunde * 10; ++i) {
        if (Asculta() == deschis)
            return true;
        QThread::msleep(100);
    }
    return false;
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
    qint64 pidGardian = 0; // the fbguard started here, or 0
    QTemporaryDir *rulare = nullptr;
};

TStare &S()
{
    static TStare s;
    return s;
}

void OprestePornitul()
{
    TStare &s = S();
    if (s.pidGardian > 0) {
        // fbguard stops the server it watches and then itself.
        ::kill(static_cast<pid_t>(s.pidGardian), SIGTERM);
        AsteaptaPortul(false, 30);
        s.pidGardian = 0;
    }
    delete s.rulare;
    s.rulare = nullptr;
}

bool PornesteServerul(QString &motiv)
{
    if (::getuid() != 0) {
        motiv = QStringLiteral("nu ruleaza niciun server pe localhost:3050 si doar root il poate porni");
        return false;
    }
    if (!QFileInfo::exists(QStringLiteral("/usr/sbin/fbguard"))) {
        motiv = QStringLiteral("lipseste /usr/sbin/fbguard (pachetul firebird3.0-server)");
        return false;
    }
    TStare &s = S();
    s.rulare = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/lx-fbserver-XXXXXX"));
    DeschideFolderulPentruServer(s.rulare->path());
    const QString pid = s.rulare->filePath(QStringLiteral("fbguard.pid"));
    const QString blocare = s.rulare->filePath(QStringLiteral("lock"));
    QDir().mkpath(blocare);
    DeschideFolderulPentruServer(blocare);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Its own lock folder: the server's user cannot share the embedded engine's of root.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), blocare);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("runuser"), {QStringLiteral("-u"), QStringLiteral("firebird"), QStringLiteral("--"),
                                        QStringLiteral("/usr/sbin/fbguard"), QStringLiteral("-daemon"),
                                        QStringLiteral("-forever"), QStringLiteral("-pidfile"), pid});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        motiv = QStringLiteral("fbguard nu a pornit: ") + QString::fromLocal8Bit(p.readAll()) + p.errorString();
        return false;
    }
    if (!AsteaptaPortul(true, 20)) {
        motiv = QStringLiteral("serverul pornit nu asculta pe localhost:3050");
        return false;
    }
    // The guardian (it restarts the server it watches) is the process started with our
    // pid file; the pid file itself names the server.
    for (int i = 0; i < 50 && s.pidGardian == 0; ++i) {
        for (const QString &n : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(n));
            if (!n.toLongLong() || !cmd.open(QIODevice::ReadOnly))
                continue;
            const QByteArray linie = cmd.readAll();
            if (linie.contains("fbguard") && linie.contains(QFile::encodeName(pid)))
                s.pidGardian = n.toLongLong();
        }
        if (s.pidGardian == 0)
            QThread::msleep(100);
    }
    std::atexit(OprestePornitul);
    return true;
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
        tr.Commit();
        db.Close();
    } catch (const EZel &e) {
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
    // Test processes of every checkout on this machine share the one port: each holds this
    // lock while it uses the server, so none stops a server another is still using. Held
    // until the process ends (after the server it started is stopped).
    const int blocare = ::open("/tmp/lauridex-fbserver-test.lock", O_RDWR | O_CREAT, 0666);
    if (blocare >= 0) {
        ::fchmod(blocare, 0666);
        ::flock(blocare, LOCK_EX);
    }
    if (!Asculta() && !PornesteServerul(s.motiv))
        return;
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
