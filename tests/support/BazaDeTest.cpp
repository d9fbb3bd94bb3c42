/*
 * Builds test fixtures on a temporary program folder. TFolderDeTest copies build files into a
 * QTemporaryDir and points the program folder at it for as long as it lives. TBazaDeTest adds a
 * data module on that folder: Start or Conecteaza registers the profile, makes a new TDM, moves
 * the database to a loopback server when one is requested, and then runs the creation or
 * connection step. Dm, Scalar, Randuri, Executa and AltCalculator all need that module and raise
 * EZel when there is none. While the object lives, the process-ending hook raises instead of
 * exiting.
 */
#include "support/BazaDeTest.h"

#include "db/CopiiDeSiguranta.h"
#include "profile/ClasaProfil.h"
#include "profile/ProfilLX.h"
#include "support/ServerDeTest.h"
#include "text/Eroare.h"
#include "text/FolderProgram.h"

#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList TFolderDeTest::FisiereImplicite()
{
    // The database file and the profile file that every fixture starts with. A build that lacks
    // either one gives a folder without it.
    return {QStringLiteral("BLANK.FDB"), QStringLiteral("LX2008.binprof")};
}

TFolderDeTest::TFolderDeTest(const QStringList &fisiere)
{
    // Without its own folder the test would work in the real program folder.
    if (!m_dir.isValid())
        throw EZel(QStringLiteral("Nu pot crea folderul temporar al testului: %1").arg(m_dir.errorString()));
    // The result of each copy is ignored, so a file the build did not make is left out without an
    // error.
    for (const QString &f : fisiere)
        CopiazaDinBuild(f);
    // From here on FolderulProgramului() gives the temporary folder; the destructor passes an
    // empty path to undo this.
    RedirectioneazaFolderulProgramului(m_dir.path());
}

TFolderDeTest::~TFolderDeTest()
{
    RedirectioneazaFolderulProgramului(QString());
}

bool TFolderDeTest::Valid() const
{
    return m_dir.isValid();
}

QString TFolderDeTest::Cale() const
{
    return CaleInFolder(m_dir.path(), QString());
}

QString TFolderDeTest::CaleFisier(const QString &relativ) const
{
    // Normalises the relative part before joining it under the temporary folder, then gives the
    // whole path back in native separators. Callers may write the relative part with either
    // separator.
    return QDir::toNativeSeparators(QDir(m_dir.path()).filePath(QDir::fromNativeSeparators(relativ)));
}

bool TFolderDeTest::CopiazaDinBuild(const QString &nume, const QString &tinta) const
{
    // LX_BIN_DIR in the environment: a test run as another user from a copy of the files.
    const QString folder = qEnvironmentVariableIsEmpty("LX_BIN_DIR") ? QStringLiteral(LX_BIN_DIR)
                                                                    : qEnvironmentVariable("LX_BIN_DIR");
    const QString sursa = QDir(folder).filePath(nume);
    // A missing source returns false before the destination is touched, so an existing target
    // stays as it was.
    if (!QFileInfo::exists(sursa))
        return false;
    // tinta lets a build file land under another name or in a subfolder; an empty tinta keeps the
    // source name.
    const QString dest = CaleFisier(tinta.isEmpty() ? nume : tinta);
    QDir().mkpath(QFileInfo(dest).absolutePath());
    // QFile::copy does not overwrite, so an earlier copy has to be removed first.
    QFile::remove(dest);
    if (!QFile::copy(sursa, dest))
        return false;
    // Build outputs may be read-only; adding the owner's write bit lets the test change the copied
    // database or replace the file.
    QFile::setPermissions(dest, QFile::permissions(dest) | QFile::WriteOwner);
    return true;
}

bool TFolderDeTest::ScrieFisier(const QString &relativ, const QByteArray &octeti) const
{
    const QString dest = CaleFisier(relativ);
    QDir().mkpath(QFileInfo(dest).absolutePath());
    QFile f(dest);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure, so a fixture that was cut off is reported.
    return f.write(octeti) == octeti.size();
}

void AsiguraProfilulInregistrat()
{
    // Registers only when no profile is registered, so a profile the test registered first stays
    // in place.
    if (!ProfilInregistrat())
        InregistreazaProfilulLX();
}

TBazaDeTest::TBazaDeTest(const QStringList &fisiere) : TFolderDeTest(fisiere)
{
    // A test never ends the whole test process: the creation step raises instead.
    SeteazaTerminareaProcesului([](int cod) {
        throw EZel(QStringLiteral("Procesul s-ar fi incheiat cu codul %1").arg(cod));
    });
}

TBazaDeTest::~TBazaDeTest()
{
    // The data module is destroyed before the hook is reset, so its teardown still runs under the
    // raising hook.
    Stop();
    SeteazaTerminareaProcesului({});
}

void TBazaDeTest::Start()
{
    AsiguraProfilulInregistrat();
    // Assigning to m_dm destroys any earlier module, so every Start begins from a new one.
    m_dm = std::make_unique<TDM>();
    // Writes m_dm->Conexiune, so it must come after the make_unique and before the creation step.
    PregatesteServerul();
    m_dm->DataModuleCreate();
}

void TBazaDeTest::Conecteaza()
{
    AsiguraProfilulInregistrat();
    m_dm = std::make_unique<TDM>();
    PregatesteServerul();
    m_dm->Conecteaza();
}

bool TBazaDeTest::PeServer()
{
    // Only the exact value "1" selects the server; an unset variable or any other value means the
    // embedded file.
    return qgetenv("LX_TEST_SERVER") == "1";
}

void TBazaDeTest::PregatesteServerul()
{
    if (!PeServer())
        return;
    if (!ServerDeTest::Disponibil()) {
        // Under CI a missing server is a failure; anywhere else the whole test program is skipped.
        if (ServerDeTest::InCI())
            throw EZel(QStringLiteral("Nu am server Firebird pentru test: ") + ServerDeTest::Motiv());
        // The whole run is skipped (CTest's SKIP_RETURN_CODE of the server runs).
        std::fprintf(stderr, "SKIP: fara server Firebird: %s\n", qPrintable(ServerDeTest::Motiv()));
        // _Exit ends the process at once, with no destructors or atexit handlers.
        std::_Exit(77);
    }
    // The server gets the database the embedded start would use (the file the test made, or
    // else the blank) the way a secretariat moves one there: a backup restored through the
    // server by the test user, who then owns it.
    const QString cale = CaleBaza();
    QDir().mkpath(QFileInfo(cale).path());
    ServerDeTest::DeschideFolderulPentruServer(QFileInfo(cale).path());
    // Uses the test's own DB/<profile>.FDB when it exists, else the copied blank. When neither
    // exists nothing is moved and the connection only names the server path.
    const QString sursa = QFileInfo::exists(cale) ? cale : CaleFisier(QStringLiteral("BLANK.FDB"));
    // m_mutataPeServer limits the move to once per object, so a second Start or Conecteaza reuses
    // the server's copy instead of restoring over it.
    if (!m_mutataPeServer && QFileInfo::exists(sursa)) {
        m_mutataPeServer = true;
        const QString fbk = CaleFisier(QStringLiteral("DB/pentru-server.fbk"));
        SalveazaBaza(sursa, TBazaDeDate::ParametriProgram(), fbk);
        // Made readable by others so that a server running under another account can read the
        // backup.
        QFile::setPermissions(fbk, QFile::permissions(fbk) | QFile::ReadOther);
        // The local file is removed so the only copy left under this name is the one restored
        // through the server.
        QFile::remove(cale);
        RestaureazaBaza(fbk, ServerDeTest::Parametri(), ServerDeTest::NumeBaza(cale));
        QFile::remove(fbk);
    }
    m_dm->Conexiune = {ServerDeTest::NumeBaza(cale), ServerDeTest::Utilizator(), ServerDeTest::Parola()};
}

QString TBazaDeTest::NumeConexiune() const
{
    // Makes the same choice as PregatesteServerul, so a second connection reaches the same
    // database as Dm().
    return PeServer() ? ServerDeTest::NumeBaza(CaleBaza()) : CaleBaza();
}

QStringList TBazaDeTest::ParametriConexiune() const
{
    return PeServer() ? ServerDeTest::Parametri() : TBazaDeDate::ParametriProgram();
}

void TBazaDeTest::Stop()
{
    m_dm.reset();
}

TDM &TBazaDeTest::Dm()
{
    // Every query helper passes through here, so a call before Start or Conecteaza, or after Stop,
    // raises EZel.
    if (!m_dm)
        throw EZel(QStringLiteral("Baza de test nu este pornita"));
    return *m_dm;
}

std::unique_ptr<TDM> TBazaDeTest::AltCalculator()
{
    TDM &noi = Dm();
    auto alt = std::make_unique<TDM>();
    // Name and parameters are copied, so under the server the second attachment also goes through
    // it. Only Db is opened; the creation step is not run.
    alt->Db.DatabaseName = noi.Db.DatabaseName;
    alt->Db.Params = noi.Db.Params;
    alt->Db.Open();
    return alt;
}

QString TBazaDeTest::CaleBaza() const
{
    const TClasaProfilDiploma *p = ProfilInregistrat();
    // Without a registered profile the path falls back to <folder>/DB/LX2008.FDB.
    const QString nume = p ? p->NumeProfil() : QStringLiteral("LX2008");
    return CaleFisier(QStringLiteral("DB/") + nume + QStringLiteral(".FDB"));
}

QString TBazaDeTest::Scalar(const QString &sql)
{
    TDM &dm = Dm();
    // When no transaction is active, the read gets its own transaction and rolls it back. Inside a
    // caller's transaction it sees that transaction's uncommitted changes and leaves it open.
    const bool propria = !dm.Tr.InTransaction();
    if (propria)
        dm.Tr.StartTransaction();
    TQuery q(dm.Db, dm.Tr);
    QString r;
    try {
        q.SetSQL(sql);
        q.Open();
        if (!q.Eof())
            r = q.AsText(q.FieldNames().value(0));
        q.Close();
    } catch (...) {
        // On an error only a transaction this call started is rolled back; a transaction the
        // caller started is left to the caller.
        if (propria && dm.Tr.InTransaction())
            dm.Tr.Rollback();
        throw;
    }
    if (propria)
        dm.Tr.Rollback();
    return r;
}

QStringList TBazaDeTest::Randuri(const QString &sql)
{
    TDM &dm = Dm();
    const bool propria = !dm.Tr.InTransaction();
    if (propria)
        dm.Tr.StartTransaction();
    QStringList r;
    try {
        // Uses the module's shared Q8 and replaces whatever SQL it held before.
        dm.Q8.SetSQL(sql);
        for (dm.Q8.Open(); !dm.Q8.Eof(); dm.Q8.Next()) {
            QStringList c;
            for (const QString &n : dm.Q8.FieldNames())
                c << (dm.Q8.IsNull(n) ? QStringLiteral("<null>") : dm.Q8.AsText(n));
            // For example, a row (1, NULL, 'x') becomes "1|<null>|x".
            r << c.join(u'|');
        }
        dm.Q8.Close();
    } catch (...) {
        if (propria && dm.Tr.InTransaction())
            dm.Tr.Rollback();
        throw;
    }
    if (propria)
        dm.Tr.Rollback();
    return r;
}

void TBazaDeTest::Executa(const QString &sql)
{
    TDM &dm = Dm();
    // Commits only on success; any error rolls back and rethrows, so a failed statement leaves
    // nothing behind.
    dm.Tr.StartTransaction();
    try {
        TQuery q(dm.Db, dm.Tr);
        q.SetSQL(sql);
        q.ExecSQL();
        dm.Tr.Commit();
    } catch (...) {
        if (dm.Tr.InTransaction())
            dm.Tr.Rollback();
        throw;
    }
}

QString MesajulErorii(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EZel &e) {
        return e.Mesaj();
    }
    return QStringLiteral("<no error>");
}
