/*
 * Owns the program's database connection. TDM opens a local file, copied on first start from
 * BLANK.FDB, or a server database, created on request from BLANK.sql. It then raises the schema
 * version step by step and runs the startup synchronisation. The connected module is published in
 * a process-wide pointer that DM() hands out. Server attach errors are sorted into a few causes,
 * each worded for the user, and a hook lets tests replace std::exit.
 */
#include "db/DM.h"

#include "db/ConexiuneServer.h"

#include "db/Sincronizare.h"
#include "db/TabeleEntitati.h"
#include "profile/ClasaProfil.h"
#include "text/Eroare.h"
#include "text/FolderProgram.h"
#include "text/Mesaje.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>


namespace {

// The published data module: set after a successful connect or by Publica, and cleared by that
// module's destructor or when a fresh blank copy proves unusable.
TDM *&Publicat()
{
    static TDM *dm = nullptr;
    return dm;
}

std::function<void(int)> &Terminare()
{
    static std::function<void(int)> f;
    return f;
}

// Ends the process through the hook set by SeteazaTerminareaProcesului, or with std::exit when
// none is set.
void TerminaProcesul(int cod)
{
    if (Terminare())
        Terminare()(cod);
    else
        std::exit(cod);
}

} // namespace

// Every query is bound to the one database Db and the one transaction Tr.
TDM::TDM()
    : Db(), Tr(Db), Q1(Db, Tr), Q2(Db, Tr), Q3(Db, Tr), Q4(Db, Tr), Q5(Db, Tr), Q6(Db, Tr),
      Q_GENERIC_LIST(Db, Tr), Q7(Db, Tr), Q8(Db, Tr)
{
}

TDM::~TDM()
{
    if (Publicat() == this)
        Publicat() = nullptr;
}

void TDM::DataModuleCreate()
{
    Conecteaza();
    ActualizeazaSchema();
    SincronizeazaLaPornire();
}

void TDM::Conecteaza()
{
    // A registered profile is required even for a server connection; for a local file its name
    // picks the database.
    const TClasaProfilDiploma *profil = ProfilInregistrat();
    if (!profil)
        throw EZel(QStringLiteral("NU ai definit profilul diplomei"));
    if (Conexiune.PeServer()) {
        ConecteazaLaServer();
        Publicat() = this;
        return;
    }
    const QString nume = profil->NumeProfil();
    if (nume.isEmpty())
        throw EZel(QStringLiteral("Profilul diplomei %1 nu are nume; nu stiu ce baza de date sa deschid")
                       .arg(profil->NumeClasa()));

    const QString program = FolderulProgramului();
    // An installed copy keeps its database in the user's data folder (moved there from
    // beside the program on its first start); a copy in a writable folder keeps it beside itself.
    PregatesteFolderulDatelor();
    const QString folderDb = CaleInFolder(FolderulDatelor(), QStringLiteral("DB"));
    QDir().mkpath(folderDb);
    // Profile name "X" gives "<data folder>/DB/X.FDB"; the path is kept in m_caleBaza for messages
    // and for BlankDefect.
    const QString cale = CaleInFolder(folderDb, nume + QStringLiteral(".FDB"));
    m_caleBaza = cale;

    if (!QFileInfo::exists(cale)) {
        const QString blank = CaleInFolder(program, QStringLiteral("BLANK.FDB"));
        if (!QFileInfo::exists(blank)) {
            Mesaje::Arata(Mesaje::Tip::Avertisment,
                          QStringLiteral("Nu exista baza de date curenta si nu gasesc baza de date \"BLANK\" pentru initializare.")
                              + QStringLiteral("\r\nDB Curent:") + cale + QStringLiteral("\r\nDB Blank:") + blank,
                          Mesaje::Ok, Mesaje::Ok);
            TerminaProcesul(1);
            // Only reached when a test replaced the process end.
            throw EZel(QStringLiteral("Lipsesc baza de date %1 si baza de date BLANK %2").arg(cale, blank));
        }
        CopiazaBlank(blank, cale);
        // Marks the file as a fresh copy of the blank. A failure to open it or read its version
        // then deletes it through BlankDefect instead of reporting an ordinary error.
        m_copieNoua = true;
    }

    Db.Close();
    Db.DatabaseName = cale;
    Db.Params = TBazaDeDate::ParametriProgram();
    try {
        Db.Open();
    } catch (const EZel &e) {
        if (!m_copieNoua)
            throw;
        throw BlankDefect(e);
    }

    Publicat() = this;
}

void TDM::Publica()
{
    if (!Db.Connected())
        throw EZel(QStringLiteral("Modulul de date nu este conectat"));
    Publicat() = this;
}

void TDM::CopiazaBlank(const QString &blank, const QString &cale)
{
    const QString folder = QFileInfo(cale).absolutePath();
    QFile sursa(blank);
    // QFile::copy does not overwrite, and the target was just found missing.
    if (!sursa.copy(cale)) {
        // What is left of a copy that stopped half-way is no database.
        QFile::remove(cale);
        const QFileInfo fi(folder);
        // A missing or read-only folder gets its own message, naming the folder the user must fix.
        if (!fi.isDir() || !fi.isWritable())
            throw EZel(QStringLiteral("Nu pot crea baza de date: nu am drept de scriere in folderul %1.\n"
                                      "Dati utilizatorului drept de scriere acolo sau mutati programul intr-un folder al sau.")
                           .arg(QDir::toNativeSeparators(folder)));
        throw EZel(QStringLiteral("Nu pot copia baza de date BLANK %1 in %2:\n%3")
                       .arg(QDir::toNativeSeparators(blank), QDir::toNativeSeparators(cale), sursa.errorString()));
    }
    // The blank may be shipped read-only; the database must be writable.
    QFile::setPermissions(cale, QFile::permissions(cale) | QFile::ReadOwner | QFile::WriteOwner);
}

// Returns the exception for the caller to throw; the engine's original message goes only to the
// warning log.
EZel TDM::BlankDefect(const EZel &cauza)
{
    // A copy made from a damaged blank holds nothing of the user's: it goes, so that the
    // next start, with a good blank put back, copies again instead of failing on it.
    Db.Close();
    QFile::remove(m_caleBaza);
    m_copieNoua = false;
    const QString blank = CaleInFolder(FolderulProgramului(), QStringLiteral("BLANK.FDB"));
    // The engine's words name the copy, which is gone: only the blank is named.
    qWarning().noquote() << cauza.Mesaj();
    return EZel(QStringLiteral("Baza de date BLANK %1 este deteriorata; nu pot crea din ea baza de date a programului.\n"
                               "Inlocuiti fisierul BLANK.FDB cu unul bun (de pe kitul de instalare) si porniti din nou.")
                    .arg(QDir::toNativeSeparators(blank)));
}

QString NumeServer(const TConexiuneBaza &c)
{
    const QString nume = c.Server.trimmed();
    const int doua = static_cast<int>(nume.indexOf(QLatin1Char(':')));
    // For "srv/3051:scoala" the result is "srv/3051". A name without ':' or starting with it is
    // returned whole, trimmed.
    return doua > 0 ? nume.left(doua) : nume;
}

TProblemaServer ProblemaConexiune(const QString &m)
{
    // Substrings are matched without case, and the groups are tried in order. A message holding
    // both "timed out" and "Permission denied" counts as Inaccesibil.
    auto are = [&m](const char *t) { return m.contains(QLatin1String(t), Qt::CaseInsensitive); };
    if (m.isEmpty())
        return TProblemaServer::Niciuna;
    if (are("Unable to complete network request") || are("Failed to establish a connection")
        || are("Connection refused") || are("connection lost") || are("Connection reset") || are("failed to resolve")
        || are("Name or service not known") || are("No route to host") || are("timed out"))
        return TProblemaServer::Inaccesibil;
    if (are("user name and password are not defined"))
        return TProblemaServer::UtilizatorRefuzat;
    if (are("No such file or directory") || are("cannot find the file"))
        return TProblemaServer::BazaLipsa;
    if (are("no permission for") || are("Access to database") || are("Permission denied") || are("not a valid database")
        || are("unsupported on-disk structure") || are("I/O error"))
        return TProblemaServer::CaleRefuzata;
    return TProblemaServer::Alta;
}

QString MesajEsecServer(const TConexiuneBaza &c, const QString &mesajMotor)
{
    const QString server = NumeServer(c);
    // The whole connection string names the database, so the user sees server and path together;
    // the password never enters the message.
    const QString baza = c.Server.trimmed();
    QString cauza;
    switch (ProblemaConexiune(mesajMotor)) {
    case TProblemaServer::Inaccesibil:
        cauza = QStringLiteral("Serverul de baze de date %1 nu raspunde. Verificati ca serverul Firebird este pornit "
                               "si ca acest calculator ajunge la el prin retea.").arg(server);
        break;
    case TProblemaServer::UtilizatorRefuzat:
        cauza = QStringLiteral("Serverul de baze de date %1 nu accepta utilizatorul \"%2\" cu parola data. "
                               "Verificati utilizatorul si parola.").arg(server, c.Utilizator);
        break;
    case TProblemaServer::BazaLipsa:
        cauza = QStringLiteral("Baza de date %1 nu exista pe serverul %2.").arg(baza, server);
        break;
    case TProblemaServer::CaleRefuzata:
        cauza = QStringLiteral("Serverul de baze de date %1 refuza baza de date %2 (calea sau drepturile asupra ei). "
                               "Verificati calea sau aliasul cu administratorul serverului.").arg(server, baza);
        break;
    case TProblemaServer::Niciuna:
    case TProblemaServer::Alta:
        cauza = QStringLiteral("Nu ma pot conecta la baza de date %1 de pe serverul %2.").arg(baza, server);
        break;
    }
    return cauza + QStringLiteral("\n\nRaspunsul serverului:\n") + mesajMotor;
}

void TDM::ConecteazaLaServer()
{
    const QString nume = Conexiune.Server.trimmed();
    const QString server = NumeServer(Conexiune);
    m_caleBaza = nume;
    Db.Close();
    Db.DatabaseName = nume;
    // Server connections carry the user's own credentials instead of the program's parameters.
    Db.Params = {QStringLiteral("USER_NAME=") + Conexiune.Utilizator, QStringLiteral("password=") + Conexiune.Parola};
    try {
        Db.Open();
        return;
    } catch (const EZel &e) {
        // Only a missing database falls through to the offer to create it; every other failure is
        // reported with its worded cause.
        if (ProblemaConexiune(e.Mesaj()) != TProblemaServer::BazaLipsa)
            throw EZel(MesajEsecServer(Conexiune, e.Mesaj()));
    }
    if (!Mesaje::Intreaba(QStringLiteral("Baza de date %1 nu exista pe serverul %2. O creez acum, goala? ").arg(nume, server)))
        throw EZel(QStringLiteral("Baza de date %1 nu exista pe serverul %2 si nu am creat-o").arg(nume, server));

    const QString caleScript = CaleInFolder(FolderulProgramului(), QStringLiteral("BLANK.sql"));
    QFile f(caleScript);
    if (!f.open(QIODevice::ReadOnly))
        throw EZel(QStringLiteral("Nu gasesc scriptul bazei de date goale %1").arg(QDir::toNativeSeparators(caleScript)));
    // ImparteScript splits at semicolons that SfarsitulZoneiInerte does not skip, and drops
    // statements made only of blanks and comments.
    const QStringList instructiuni = ImparteScript(QString::fromUtf8(f.readAll()));
    try {
        Db.CreateDatabase();
        // One transaction per statement: a table exists for the next statement only once
        // its creation is committed.
        for (const QString &instr : instructiuni) {
            Tr.StartTransaction();
            Q1.SetSQL(instr);
            Q1.ExecSQL();
            Tr.Commit();
        }
    } catch (const EZel &e) {
        // Q1 and Tr are shared, so a failure must leave neither open for the next user of the
        // module.
        Q1.Close();
        if (Tr.InTransaction())
            Tr.Rollback();
        throw EZel(QStringLiteral("Nu am putut crea baza de date %1 pe serverul %2:\n%3").arg(nume, server, e.Mesaj()));
    }
}

void TDM::ActualizeazaSchema()
{
    struct TPas {
        int tinta;
        const char *instructiune;
    };
    // Each step's tinta is the version it produces; entries without a statement only raise the
    // stored version number.
    static const TPas pasi[] = {
        {2, "ALTER TABLE PROFIL_DIPLOMA ADD LATIME_SUGERATA INTEGER, ADD COD_LINIE VARCHAR(32)"},
        {3, "ALTER TABLE PROFIL_DIPLOMA ADD ORDINE INTEGER"},
        {4, nullptr},
        {5, nullptr},
    };
    // Versions run from 1 to VersiuneaSchemei and each step lifts by one, so the table holds
    // exactly VersiuneaSchemei - 1 steps. A version added without its step fails to compile.
    static_assert(sizeof pasi / sizeof pasi[0] == VersiuneaSchemei - 1, "one step per version");

    auto anuleaza = [this] {
        Q1.Close();
        if (Tr.InTransaction())
            Tr.Rollback();
    };
    auto inContext = [this](const EZel &e) {
        return EZel(QStringLiteral("Eroare la actualizarea bazei de date %1:\n%2")
                        .arg(QDir::toNativeSeparators(m_caleBaza), e.Mesaj()));
    };

    // Read in a transaction that is rolled back, since nothing is written.
    int v = 0;
    try {
        Tr.StartTransaction();
        Q1.SetSQL(QStringLiteral("SELECT VERSIUNE FROM CONFID_DB"));
        Q1.Open();
        if (Q1.Eof())
            throw EZel(QStringLiteral("Tabela CONFID_DB este goala: nu stiu versiunea bazei de date"));
        v = static_cast<int>(Q1.AsInt(QStringLiteral("VERSIUNE")));
        Q1.Close();
        Tr.Rollback();
    } catch (const EZel &e) {
        anuleaza();
        // A fresh copy of the blank that cannot even report its version is unpublished, then
        // deleted by BlankDefect.
        if (m_copieNoua) {
            // A blank without the program's tables is as unusable as a damaged one.
            if (Publicat() == this)
                Publicat() = nullptr;
            throw BlankDefect(e);
        }
        throw inContext(e);
    }
    // From here on the file counts as the user's data and is never deleted for a later failure.
    m_copieNoua = false;

    // Only steps above the stored version run, each committed together with its new version, so a
    // failure leaves the database at the last completed step. For example, version 3 skips the
    // steps to 2 and 3, then runs 4 and 5.
    for (const TPas &pas : pasi) {
        if (v >= pas.tinta)
            continue;
        try {
            Tr.StartTransaction();
            if (pas.instructiune) {
                Q1.SetSQL(QString::fromLatin1(pas.instructiune));
                Q1.ExecSQL();
            }
            Q1.SetSQL(QStringLiteral("UPDATE CONFID_DB SET VERSIUNE=%1").arg(pas.tinta));
            Q1.ExecSQL();
            Tr.Commit();
        } catch (const EZel &e) {
            anuleaza();
            throw inContext(e);
        }
    }
}

void TDM::SincronizeazaLaPornire()
{
    // The four synchronisations run in this order once the schema is current.
    SincronizeazaTabele();
    PregatesteTabeleEntitati();
    SincronizeazaTipuriDeDate();
    SincronizeazaProfil();
}

// Throws when no data module is published; DMCurent returns null instead.
TDM &DM()
{
    if (!Publicat())
        throw EZel(QStringLiteral("Baza de date nu este deschisa"));
    return *Publicat();
}

TDM *DMCurent()
{
    return Publicat();
}

// An empty function brings back plain std::exit.
void SeteazaTerminareaProcesului(std::function<void(int)> terminare)
{
    Terminare() = std::move(terminare);
}
