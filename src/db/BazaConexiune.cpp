/*
 * Starts the Firebird engine once on first use, turns its failures into EZelMotor values, and
 * attaches, creates, closes and re-attaches the database for TBazaDeDate. M() and St() are
 * process-wide: engine calls here go through the one throwing status wrapper, and the catch blocks
 * convert fb::FbException into EZel or EZelMotor carrying the engine's text and gds codes.
 * Impl::Eroare marks the attachment lost when those codes say so, and Close then only releases it
 * instead of detaching. Impl also keeps the map from SQL text to parse results and the
 * prepared-statement cache that Elibereaza empties.
 */
#include "db/BazaIntern.h"

#include "text/CodePage1250.h"
#include "text/Eroare.h"

#include <QDir>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

// The engine, the connection and its parse cache.

namespace lxdb {

// The lambda runs only on the first call, so the lock folder is prepared before the master
// interface exists; every later call returns the same Motor.
Motor &M()
{
    static Motor m = [] {
        PregatesteFolderulDeBlocare();
        Motor r;
        r.master = fb::fb_get_master_interface();
        r.provider = r.master->getDispatcher();
        r.util = r.master->getUtilInterface();
        r.status = r.master->getStatus();
        return r;
    }();
    return m;
}

fb::ThrowStatusWrapper &St()
{
    // A single wrapper over the master's status serves the whole process; handing it to an engine
    // call makes a failure throw fb::FbException instead of returning a code.
    static fb::ThrowStatusWrapper w(M().status);
    return w;
}

QString TextulErorii(const fb::FbException &e)
{
    // formatStatus cuts the text to the buffer; trimmed removes surrounding whitespace.
    char buf[4096];
    M().util->formatStatus(buf, sizeof buf, e.getStatus());
    return QString::fromUtf8(buf).trimmed();
}

QList<qint64> CodurileErorii(const fb::FbException &e)
{
    QList<qint64> coduri;
    // Example: {isc_arg_gds, isc_lock_conflict, isc_arg_cstring, length, pointer, isc_arg_end}
    // adds the code at i=0, skips three slots at i=2 and stops at i=5; i < 40 bounds the walk.
    const intptr_t *v = e.getStatus()->getErrors();
    // Pairs of (kind, value); a counted string takes one slot more.
    for (int i = 0; v && v[i] != isc_arg_end && i < 40;) {
        if (v[i] == isc_arg_gds)
            coduri.append(static_cast<qint64>(v[i + 1]));
        i += v[i] == isc_arg_cstring ? 3 : 2;
    }
    return coduri;
}

EZelMotor EroareMotor(const fb::FbException &e, const QString &sql)
{
    // A throwaway EZelMotor lets the same code list as EsteLegaturaPierduta decide. A lost
    // connection gets the user message before the engine's text and no SQL; any other error gets
    // the SQL after the engine's text.
    const QList<qint64> coduri = CodurileErorii(e);
    QString m = TextulErorii(e);
    if (EsteLegaturaPierduta(EZelMotor(QString(), coduri)))
        // The engine's words alone ("connection shutdown", "Error writing data to the
        // connection") do not say what the user has lost and what to do.
        return EZelMotor(QStringLiteral("S-a pierdut legatura cu baza de date (serverul a fost oprit sau conexiunea "
                                        "a fost inchisa). Operatia in curs nu a fost salvata deloc; incercati din nou, "
                                        "programul se reconecteaza.\n\n")
                             + m,
                         coduri);
    if (!sql.isEmpty())
        m += QStringLiteral("\nSQL: ") + sql;
    return EZelMotor(m, coduri);
}

void AruncaMotor(const fb::FbException &e, const QString &sql)
{
    throw EroareMotor(e, sql);
}

QByteArray Utf8Pliat(const QString &text)
{
    return Cp1250::PliazaText(text).toUtf8();
}

// One counter is shared by every connection and starts at 1, so no two generations in the process
// are equal.
quint64 GeneratieNoua()
{
    static quint64 ultima = 0;
    return ++ultima;
}

} // namespace lxdb

using namespace lxdb;

namespace {

// Anything that is not an EZelMotor gives false, so a plain EZel or other exception is never taken
// for a conflict or a lost connection.
bool AreOricare(const std::exception &e, std::initializer_list<qint64> coduri)
{
    const auto *m = dynamic_cast<const EZelMotor *>(&e);
    if (!m)
        return false;
    for (qint64 c : coduri)
        if (m->Are(c))
            return true;
    return false;
}

} // namespace

// These codes cover waiting and conflicts alike, so a caller rolls back whichever of them the
// engine reports.
bool EsteConflictDeBlocare(const std::exception &e)
{
    return AreOricare(e, {isc_lock_conflict, isc_update_conflict, isc_deadlock, isc_lock_timeout,
                          isc_concurrent_transaction});
}

// Any one of these codes means the attachment itself is unusable.
bool EsteLegaturaPierduta(const std::exception &e)
{
    return AreOricare(e, {isc_att_shutdown, isc_network_error, isc_net_read_err, isc_net_write_err,
                          isc_lost_db_connection, isc_conn_lost, isc_shutdown, isc_bad_db_handle});
}

namespace {

// Builds a parameter block from name/value pairs.
class TBlocParametri {
public:
    // The builder comes from the engine's util interface for the given block kind, and the
    // destructor disposes of it even when filling the block throws.
    explicit TBlocParametri(unsigned tip) : m_b(M().util->getXpbBuilder(&St(), tip, nullptr, 0)) {}
    ~TBlocParametri() { m_b->dispose(); }
    void Text(unsigned char tag, const QByteArray &v) { m_b->insertString(&St(), tag, v.constData()); }
    void Int(unsigned char tag, int v) { m_b->insertInt(&St(), tag, v); }
    // The buffer belongs to the builder, so the builder must still be alive when attachDatabase or
    // createDatabase reads it.
    unsigned Lungime() { return m_b->getBufferLength(&St()); }
    const unsigned char *Date() { return m_b->getBuffer(&St()); }

private:
    fb::IXpbBuilder *m_b;
};

} // namespace

// Checks only once per process, and does nothing on Windows or when FIREBIRD_LOCK is already set.
void PregatesteFolderulDeBlocare()
{
#ifndef Q_OS_WIN
    static bool facut = false;
    if (facut)
        return;
    facut = true;
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    const QByteArray implicit("/tmp/firebird");
    bool bun;
    // An existing default folder must let us write and enter it; when it is absent, /tmp itself
    // must allow that, since the folder would be made there.
    if (QFileInfo::exists(QString::fromLatin1(implicit)))
        bun = ::access(implicit.constData(), W_OK | X_OK) == 0;
    else
        bun = ::access("/tmp", W_OK | X_OK) == 0;
    if (bun)
        return;
    // Another user owns the engine's shared lock folder: use one of our own. Every process
    // of this user picks the same folder, so two of them still see each other's locks.
    QString folder = QStringLiteral("/tmp/firebird-%1").arg(::getuid());
    if (!QDir().mkpath(folder) || ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        folder = QDir::homePath() + QStringLiteral("/.cache/lauridex-firebird");
    QDir().mkpath(folder);
    // Only this process's environment is changed, and the engine reads it at start, so this has to
    // run before M() first builds the Motor.
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
#endif
}

// Returns the cached parse for this exact text, or parses it and maps each "?" to a slot among the
// distinct names. Example: names [A, B, A] give unice [A, B] and indexUnic [0, 1, 0], so both uses
// of A take one value.
std::shared_ptr<const TParsare> TBazaDeDate::Impl::Parseaza(const QString &sql)
{
    auto it = parsari.constFind(sql);
    if (it != parsari.constEnd())
        return it.value();
    auto p = std::make_shared<TParsare>();
    const TSqlParsat sp = ParseazaParametri(sql);
    p->textMotor = sp.text;
    p->parametri = sp.parametri;
    for (const QString &nume : sp.parametri) {
        auto f = p->dupaNume.constFind(nume);
        if (f == p->dupaNume.constEnd()) {
            p->dupaNume.insert(nume, static_cast<int>(p->unice.size()));
            p->indexUnic.append(static_cast<int>(p->unice.size()));
            p->unice.append(nume);
        } else {
            p->indexUnic.append(f.value());
        }
    }
    // Once the map passes four times InstructiuniMaxime entries it is dropped whole; the
    // shared_ptr keeps any parse still held by a statement alive.
    if (parsari.size() > 4 * InstructiuniMaxime)
        parsari.clear();
    parsari.insert(sql, p);
    return p;
}

// Only the first lost-connection error flags the attachment, so later errors on it do not repeat
// the cancel; a server attachment also has any running operation aborted.
EZelMotor TBazaDeDate::Impl::Eroare(const fb::FbException &e, const QString &sql)
{
    EZelMotor eroare = EroareMotor(e, sql);
    if (att && !pierduta && EsteLegaturaPierduta(eroare)) {
        pierduta = true;
        if (laServer) {
            try {
                att->cancelOperation(&St(), fb_cancel_abort);
            } catch (const fb::FbException &) {
                // Already closed on our side.
            }
        }
    }
    return eroare;
}

void TBazaDeDate::Impl::Arunca(const fb::FbException &e, const QString &sql)
{
    throw Eroare(e, sql);
}

// Bumping epocaCache voids every query's remembered last statement (see Ia), because that pointer
// may be deleted here. Each list is walked backwards so removeAt keeps the remaining indices
// valid; statements in use stay unless chiarDacaInUz, and a key whose list empties is erased.
void TBazaDeDate::Impl::Elibereaza(bool chiarDacaInUz)
{
    ++epocaCache;
    for (auto it = cache.begin(); it != cache.end();) {
        QVector<TInstructiunePregatita *> &v = it.value();
        for (int i = static_cast<int>(v.size()) - 1; i >= 0; --i) {
            if (v[i]->inUz && !chiarDacaInUz)
                continue;
            delete v[i];
            v.removeAt(i);
            --numarInCache;
        }
        it = v.isEmpty() ? cache.erase(it) : std::next(it);
    }
}

TBazaDeDate::TBazaDeDate() : m_impl(std::make_unique<Impl>()) {}

TBazaDeDate::~TBazaDeDate()
{
    Close();
}

namespace {

// Names are trimmed and lower-cased, so "USER_NAME" and "user_name" match; values keep their
// spaces. A line without "=" gives an empty value, and a blank line is skipped.
void CompleteazaDpb(TBlocParametri &dpb, const QStringList &params, bool laServer)
{
    for (const QString &linie : params) {
        const int egal = static_cast<int>(linie.indexOf(QLatin1Char('=')));
        const QString nume = (egal < 0 ? linie : linie.left(egal)).trimmed().toLower();
        const QByteArray valoare = egal < 0 ? QByteArray() : linie.mid(egal + 1).toUtf8();
        if (nume == QLatin1String("user_name"))
            dpb.Text(isc_dpb_user_name, valoare);
        else if (nume == QLatin1String("password"))
            dpb.Text(isc_dpb_password, valoare);
        else if (!nume.isEmpty())
            throw EZel(QStringLiteral("Parametru de conectare necunoscut: %1").arg(linie));
    }
    // The connection character set is UTF8, so text crosses as UTF-8 (see Utf8Pliat) whatever the
    // database stores.
    dpb.Text(isc_dpb_lc_ctype, "UTF8");
    // A local file goes to the embedded engine only, so nothing ever tries the network for
    // it; a server's database goes only over the network, never to a file of this machine.
    dpb.Text(isc_dpb_config, laServer ? "Providers=Remote" : "Providers=Engine12");
}

QString MesajDeschidere(const QString &cale, const QString &motor)
{
    // This matches the engine's own wording for a file held by another engine instance; any other
    // failure is shown as the engine's message under the path.
    if (motor.contains(QLatin1String("Database already opened with engine instance")))
        return QStringLiteral("Baza de date %1 este deschisa de alt program (probabil Lauridex ruleaza deja). "
                              "Inchideti celalalt program si porniti din nou.")
            .arg(QDir::toNativeSeparators(cale));
    return QStringLiteral("Nu pot deschide baza de date %1:\n%2").arg(QDir::toNativeSeparators(cale), motor);
}

} // namespace

// Does nothing when already attached. On success it clears the lost flag, resets the prepared
// counter and takes a fresh generation, so caches keyed on Generatie see a change.
void TBazaDeDate::Open()
{
    if (m_impl->att)
        return;
    if (DatabaseName.isEmpty())
        throw EZel(QStringLiteral("Nu ai precizat fisierul bazei de date"));
    const bool laServer = EsteLaServer(DatabaseName);
    // The server's files are the server's business: only a local one is looked at here.
    if (!laServer) {
        const QFileInfo fi(DatabaseName);
        if (!fi.exists())
            throw EZel(QStringLiteral("Nu exista baza de date %1").arg(QDir::toNativeSeparators(DatabaseName)));
        if (fi.size() == 0)
            throw EZel(QStringLiteral("Fisierul %1 este gol, nu este o baza de date").arg(QDir::toNativeSeparators(DatabaseName)));
    }
    try {
        TBlocParametri dpb(fb::IXpbBuilder::DPB);
        CompleteazaDpb(dpb, Params, laServer);
        const QByteArray cale = QFile::encodeName(DatabaseName);
        m_impl->att = M().provider->attachDatabase(&St(), cale.constData(), dpb.Lungime(), dpb.Date());
    } catch (const fb::FbException &e) {
        // att stays null on failure, so Connected stays false and a later Open tries again; the
        // codes travel on for EsteConflictDeBlocare and EsteLegaturaPierduta.
        m_impl->att = nullptr;
        throw EZelMotor(MesajDeschidere(DatabaseName, TextulErorii(e)), CodurileErorii(e));
    }
    m_impl->laServer = laServer;
    m_impl->pierduta = false;
    m_impl->pregatite = 0;
    m_impl->generatie = GeneratieNoua();
}

// Unlike Open, a failure here is a plain EZel without codes, and pregatite and generatie are left
// as they were.
void TBazaDeDate::CreateDatabase()
{
    if (m_impl->att)
        throw EZel(QStringLiteral("Baza de date este deja deschisa"));
    const bool laServer = EsteLaServer(DatabaseName);
    if (!laServer && QFileInfo::exists(DatabaseName))
        throw EZel(QStringLiteral("Fisierul %1 exista deja").arg(QDir::toNativeSeparators(DatabaseName)));
    try {
        TBlocParametri dpb(fb::IXpbBuilder::DPB);
        CompleteazaDpb(dpb, Params, laServer);
        // The database's WIN1250 default, dialect 3 and 8192-byte pages are fixed here; the UTF8
        // lc_ctype from CompleteazaDpb still applies to the connection.
        dpb.Text(isc_dpb_set_db_charset, "WIN1250");
        dpb.Int(isc_dpb_sql_dialect, 3);
        dpb.Int(isc_dpb_page_size, 8192);
        const QByteArray cale = QFile::encodeName(DatabaseName);
        m_impl->att = M().provider->createDatabase(&St(), cale.constData(), dpb.Lungime(), dpb.Date());
    } catch (const fb::FbException &e) {
        m_impl->att = nullptr;
        throw EZel(QStringLiteral("Nu pot crea baza de date %1:\n%2")
                       .arg(QDir::toNativeSeparators(DatabaseName), TextulErorii(e)));
    }
    m_impl->laServer = laServer;
    m_impl->pierduta = false;
}

void TBazaDeDate::Close()
{
    if (!m_impl->att)
        return;
    // Registered transactions are rolled back first with their failures ignored, so each one
    // forgets its state even on a dead connection; then every cached statement, including those in
    // use, is freed before the attachment goes.
    for (TTranzactie *t : std::as_const(m_impl->tranzactii)) {
        if (t->InTransaction()) {
            try {
                t->Rollback();
            } catch (const EZel &) {
            }
        }
    }
    m_impl->Elibereaza(true);
    m_impl->numarInCache = 0;
    try {
        // A lost attachment is only released on the client side, and a detach that fails falls
        // back to release, so the pointer is cleared either way.
        if (m_impl->pierduta)
            m_impl->att->release();
        else
            m_impl->att->detach(&St());
    } catch (const fb::FbException &) {
        m_impl->att->release();
    }
    m_impl->att = nullptr;
    m_impl->pierduta = false;
}

void TBazaDeDate::Reconecteaza()
{
    // Close rolls back what is open and detaches; on a dead attachment each of those
    // fails and only the client's objects are let go.
    Close();
    Open();
}

bool TBazaDeDate::Connected() const
{
    return m_impl->att != nullptr;
}

void TBazaDeDate::GolesteInstructiunile()
{
    m_impl->Elibereaza(false);
}

int TBazaDeDate::InstructiuniPregatite() const
{
    return m_impl->pregatite;
}

// Examples: "srv:/data/x.fdb" has its colon at 3 with "srv" before it, so it is a server;
// "C:\\x.fdb" has its colon at 1, and "/a:b" has "/a" before it, so both are local; a name with no
// colon gives -1 and is local.
bool TBazaDeDate::EsteLaServer(const QString &nume)
{
    // "C:\\..." is a drive and "/a:b" a local path: a server name is longer than one
    // letter and is no path.
    const int doua = static_cast<int>(nume.indexOf(QLatin1Char(':')));
    const QString inainte = nume.left(doua);
    return doua > 1 && !inainte.startsWith(QLatin1Char('/')) && !inainte.contains(QLatin1Char('\\'));
}

QStringList TBazaDeDate::ParametriProgram()
{
    // Both names are ones CompleteazaDpb accepts.
    return {QStringLiteral("USER_NAME=sysdba"), QStringLiteral("password=quillbarn")};
}

quint64 TBazaDeDate::Generatie() const
{
    return m_impl->generatie;
}
