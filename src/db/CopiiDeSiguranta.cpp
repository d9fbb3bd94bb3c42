/*
 * Makes and restores backup files through the Firebird services manager, for a local file through
 * the embedded engine or for a database on a server. RuleazaServiciu attaches a TSesiune and lets
 * the caller add the action to the start block. It then either reads the report line by line or
 * copies a streamed server backup into a local file. RestaureazaBazaCurenta checks a restored copy
 * before swapping files and reconnecting the data module.
 */
#include "db/CopiiDeSiguranta.h"

#include "db/DM.h"
#include "text/Ceas.h"
#include "text/Eroare.h"
#include "text/FolderProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>
#include <vector>

#include <firebird/Interface.h>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fb = Firebird;

namespace {

struct TMotorServicii {
    fb::IMaster *master = nullptr;
    fb::IUtil *util = nullptr;
};

TMotorServicii &MS()
{
    // Built once, on first use: PregatesteFolderulDeBlocare runs before the master interface is
    // first fetched, and every later call shares the same master and utility interfaces.
    static TMotorServicii m = [] {
        PregatesteFolderulDeBlocare();
        TMotorServicii r;
        r.master = fb::fb_get_master_interface();
        r.util = r.master->getUtilInterface();
        return r;
    }();
    return m;
}

QString TextulErorii(const fb::FbException &e)
{
    char buf[4096];
    MS().util->formatStatus(buf, sizeof buf, e.getStatus());
    return QString::fromUtf8(buf).trimmed();
}

// Owns what the services calls hand out, so every path out releases them.
struct TSesiune {
    // Declared before st because st is built from it; the ThrowStatusWrapper turns an error of any
    // call made through it into FbException.
    fb::IStatus *status = MS().master->getStatus();
    fb::ThrowStatusWrapper st{status};
    fb::IProvider *provider = MS().master->getDispatcher();
    fb::IService *svc = nullptr;

    ~TSesiune()
    {
        // Errors here go to a separate status and are ignored, since a destructor must not throw.
        // A successful detach also frees the service object, so only a failed detach leaves it to
        // be released by hand.
        if (svc) {
            fb::CheckStatusWrapper ignorat(MS().master->getStatus());
            svc->detach(&ignorat);
            if (ignorat.getState() & fb::IStatus::STATE_ERRORS)
                svc->release();
            ignorat.dispose();
        }
        provider->release();
        status->dispose();
    }
};

// Looks up `nume` among "KEY=value" entries: the key is trimmed and compared without case, and the
// value after the first '=' is returned untouched. For "password=a=b" and "PASSWORD" the result is
// "a=b". Entries without '=' or starting with it are skipped. The first match wins, and no match
// gives an empty string.
QString ValoareParametru(const QStringList &parametri, const QString &nume)
{
    for (const QString &p : parametri) {
        const int egal = p.indexOf(QLatin1Char('='));
        if (egal > 0 && p.left(egal).trimmed().compare(nume, Qt::CaseInsensitive) == 0)
            return p.mid(egal + 1);
    }
    return QString();
}

// The embedded engine runs gbak's work inside this process, and gbak asks on the console for
// the next volume when a backup file ends too soon: with a terminal behind the program it
// would wait there for ever. While a local service runs, the standard input is empty.
class TFaraIntrareStandard {
public:
    TFaraIntrareStandard()
    {
#ifndef Q_OS_WIN
        // dup keeps a second descriptor of the real standard input so the destructor can put it
        // back. If dup fails (-1), nothing is restored. If /dev/null cannot be opened, the input
        // stays as it was.
        m_salvat = ::dup(0);
        const int nul = ::open("/dev/null", O_RDONLY);
        if (nul >= 0) {
            ::dup2(nul, 0);
            ::close(nul);
        }
#endif
    }
    ~TFaraIntrareStandard()
    {
#ifndef Q_OS_WIN
        if (m_salvat >= 0) {
            ::dup2(m_salvat, 0);
            ::close(m_salvat);
        }
#endif
    }
    // Copying is forbidden: two copies would restore and close the same saved descriptor twice.
    TFaraIntrareStandard(const TFaraIntrareStandard &) = delete;
    TFaraIntrareStandard &operator=(const TFaraIntrareStandard &) = delete;

private:
    int m_salvat = -1;
};

// Copies what a started service writes to its standard output into `iesire`, until the
// service ends. `progres` hears the megabytes copied so far.
void CopiazaIesireaServiciului(TSesiune &s, QIODevice &iesire, const TProgresCopie &progres)
{
    // Each answer is read as one isc_info_svc_to_eof cluster: the tag, a two-byte little-endian
    // length, then that many bytes of the backup.
    const unsigned char cerere[] = {isc_info_svc_to_eof};
    std::vector<unsigned char> raspuns(32 * 1024);
    qint64 scris = 0;
    qint64 anuntat = 0;
    for (;;) {
        s.svc->query(&s.st, 0, nullptr, sizeof cerere, cerere, static_cast<unsigned>(raspuns.size()), raspuns.data());
        const unsigned char *p = raspuns.data();
        const unsigned char *sfarsit = p + raspuns.size();
        if (*p == isc_info_end)
            return;
        // A truncated, not-ready or timed-out answer carries no data, so the same query is sent
        // again.
        if (*p == isc_info_truncated || *p == isc_info_data_not_ready || *p == isc_info_svc_timeout)
            continue;
        if (*p != isc_info_svc_to_eof || p + 3 > sfarsit)
            throw EZel(QStringLiteral("Raspuns neasteptat de la serviciile bazei de date (%1)").arg(*p));
        // Little-endian: bytes 0x10 then 0x02 give 0x0210 = 528. A length of 0 means the service
        // has nothing more to write.
        const int n = p[1] | (p[2] << 8);
        p += 3;
        if (n == 0)
            return;
        if (p + n > sfarsit)
            throw EZel(QStringLiteral("Raspuns neasteptat de la serviciile bazei de date (lungime %1)").arg(n));
        if (iesire.write(reinterpret_cast<const char *>(p), n) != n)
            throw EZel(QStringLiteral("Nu pot scrie copia: %1").arg(iesire.errorString()));
        scris += n;
        // Reports after each further 1 << 20 = 1,048,576 bytes written. The shift keeps whole
        // megabytes, so 3,500,000 bytes are reported as "3 MB".
        if (progres && scris - anuntat >= (1 << 20)) {
            anuntat = scris;
            progres(QStringLiteral("%1 MB").arg(scris >> 20));
        }
    }
}

// Hands every line of a started service's report to `progres`, until the service ends.
void CitesteRaportulServiciului(TSesiune &s, const TProgresCopie &progres)
{
    const unsigned char cerere[] = {isc_info_svc_line};
    unsigned char raspuns[16384];
    for (;;) {
        // One answer may hold several report lines, each as tag, two-byte little-endian length and
        // text. The inner loop walks them until isc_info_end or the end of the buffer.
        s.svc->query(&s.st, 0, nullptr, sizeof cerere, cerere, sizeof raspuns, raspuns);
        const unsigned char *p = raspuns;
        bool gata = false;
        while (p < raspuns + sizeof raspuns && *p != isc_info_end) {
            const unsigned char eticheta = *p++;
            if (eticheta == isc_info_svc_line) {
                const int n = p[0] | (p[1] << 8);
                p += 2;
                // An empty line marks the end of the report and ends both loops.
                if (n == 0) {
                    gata = true;
                    break;
                }
                if (progres)
                    progres(QString::fromUtf8(reinterpret_cast<const char *>(p), n));
                p += n;
            } else if (eticheta == isc_info_truncated || eticheta == isc_info_data_not_ready
                       || eticheta == isc_info_svc_timeout) {
                // This answer has no data yet: the rest is skipped and the query repeated.
                break;
            } else {
                throw EZel(QStringLiteral("Raspuns neasteptat de la serviciile bazei de date (%1)").arg(eticheta));
            }
        }
        if (gata)
            break;
    }
}

// Runs one services action and hands every line of its report to `progres`. With `iesire`
// the action writes its output to the service's standard output instead (a backup to
// "stdout"), and that stream is copied into `iesire`. The engine's failure (a damaged
// backup, a file it cannot write) comes back from the query that reads the report, and is
// thrown as EZel.
void RuleazaServiciu(const QString &server, const QStringList &parametri,
                     const std::function<void(fb::IXpbBuilder *, fb::ThrowStatusWrapper *)> &actiune, const TProgresCopie &progres,
                     QIODevice *iesire = nullptr)
{
    // Declared before the session, so it is destroyed after it: the standard input comes back only
    // once the service has been detached. Only the embedded engine (empty `server`) needs the
    // swap.
    std::optional<TFaraIntrareStandard> faraIntrare;
    if (server.isEmpty())
        faraIntrare.emplace();
    TSesiune s;
    fb::IXpbBuilder *atasare = nullptr;
    fb::IXpbBuilder *start = nullptr;
    try {
        // The two builders are not owned by TSesiune, so each way out below disposes them by hand.
        atasare = MS().util->getXpbBuilder(&s.st, fb::IXpbBuilder::SPB_ATTACH, nullptr, 0);
        const QString utilizator = ValoareParametru(parametri, QStringLiteral("USER_NAME"));
        const QString parola = ValoareParametru(parametri, QStringLiteral("password"));
        if (!utilizator.isEmpty())
            atasare->insertString(&s.st, isc_spb_user_name, utilizator.toUtf8().constData());
        if (!parola.isEmpty())
            atasare->insertString(&s.st, isc_spb_password, parola.toUtf8().constData());
        // Server "srv/3051" gives "srv/3051:service_mgr"; an empty server gives plain
        // "service_mgr", the embedded engine's services manager.
        const QByteArray manager = (server.isEmpty() ? QString() : server + QLatin1Char(':')).toUtf8() + "service_mgr";
        s.svc = s.provider->attachServiceManager(&s.st, manager.constData(), atasare->getBufferLength(&s.st),
                                                 atasare->getBuffer(&s.st));

        start = MS().util->getXpbBuilder(&s.st, fb::IXpbBuilder::SPB_START, nullptr, 0);
        actiune(start, &s.st);
        // The report would be mixed into a streamed backup.
        if (!iesire)
            start->insertTag(&s.st, isc_spb_verbose);
        s.svc->start(&s.st, start->getBufferLength(&s.st), start->getBuffer(&s.st));

        if (iesire)
            CopiazaIesireaServiciului(s, *iesire, progres);
        else
            CitesteRaportulServiciului(s, progres);
    } catch (const fb::FbException &e) {
        if (atasare)
            atasare->dispose();
        if (start)
            start->dispose();
        // Firebird errors become EZel with the engine's formatted text. Any other exception passes
        // through unchanged once the builders are disposed.
        throw EZel(TextulErorii(e));
    } catch (...) {
        if (atasare)
            atasare->dispose();
        if (start)
            start->dispose();
        throw;
    }
    atasare->dispose();
    start->dispose();
}

QString Nativ(const QString &cale)
{
    return QDir::toNativeSeparators(cale);
}

} // namespace

TNumeBaza DesparteNumeleBazei(const QString &nume)
{
    // For a server name such as "srv/3051:C:\db\s.fdb", the split at the first colon gives server
    // "srv/3051" and path "C:\db\s.fdb". A name not on a server is all path.
    if (!TBazaDeDate::EsteLaServer(nume))
        return {QString(), nume};
    const int doua = static_cast<int>(nume.indexOf(QLatin1Char(':')));
    return {nume.left(doua), nume.mid(doua + 1)};
}

void SalveazaBaza(const QString &baza, const QStringList &parametri, const QString &fbk, const TProgresCopie &progres)
{
    const TNumeBaza nb = DesparteNumeleBazei(baza);
    // The copy is written under another name and renamed when complete. A server sends it
    // over the connection, so it lands on this computer, where the user chose, whatever the
    // server's own disk and rights are.
    const bool laServer = !nb.server.isEmpty();
    // A .partial left by an earlier failed run is removed first, and the folder of the final file
    // is created if missing.
    const QString tinta = fbk + QStringLiteral(".partial");
    QFile::remove(tinta);
    QDir().mkpath(QFileInfo(fbk).absolutePath());
    try {
        // The stream file is opened only for a server; for a local file the embedded engine writes
        // `tinta` itself. flux is closed when the try block ends, before the size check below
        // reads the file.
        QFile flux(tinta);
        if (laServer && !flux.open(QIODevice::WriteOnly))
            throw EZel(QStringLiteral("Nu pot scrie copia: %1").arg(flux.errorString()));
        RuleazaServiciu(nb.server, parametri, [&](fb::IXpbBuilder *b, fb::ThrowStatusWrapper *st) {
            b->insertTag(st, isc_action_svc_backup);
            b->insertString(st, isc_spb_dbname, QFile::encodeName(nb.cale).constData());
            b->insertString(st, isc_spb_bkp_file, laServer ? "stdout" : QFile::encodeName(tinta).constData());
        }, progres, laServer ? &flux : nullptr);
        if (laServer && !flux.flush())
            throw EZel(QStringLiteral("Nu pot scrie copia: %1").arg(flux.errorString()));
    } catch (const EZel &e) {
        QFile::remove(tinta);
        throw EZel(QStringLiteral("Salvarea bazei de date %1 in %2 nu a reusit:\n%3")
                       .arg(Nativ(baza), Nativ(fbk), e.Mesaj()));
    }
    // An empty result counts as a failure, so an empty file never gets the final name.
    if (QFileInfo(tinta).size() == 0) {
        QFile::remove(tinta);
        throw EZel(QStringLiteral("Salvarea bazei de date %1 nu a scris nimic in %2").arg(Nativ(baza), Nativ(fbk)));
    }
    // QFile::rename does not replace an existing file, so an earlier copy of the same name is
    // removed first.
    QFile::remove(fbk);
    if (!QFile::rename(tinta, fbk)) {
        QFile::remove(tinta);
        throw EZel(QStringLiteral("Nu pot scrie copia %1").arg(Nativ(fbk)));
    }
}

void RestaureazaBaza(const QString &fbk, const QStringList &parametri, const QString &bazaNoua, const TProgresCopie &progres)
{
    const TNumeBaza nb = DesparteNumeleBazei(bazaNoua);
    // These checks sit outside the try, so an already existing file is never deleted by the catch
    // below. For a server they are left to the engine.
    if (nb.server.isEmpty()) {
        if (QFileInfo::exists(bazaNoua))
            throw EZel(QStringLiteral("Fisierul %1 exista deja").arg(Nativ(bazaNoua)));
        if (!QFileInfo(fbk).isFile())
            throw EZel(QStringLiteral("Nu gasesc copia %1").arg(Nativ(fbk)));
    }
    try {
        RuleazaServiciu(nb.server, parametri, [&](fb::IXpbBuilder *b, fb::ThrowStatusWrapper *st) {
            b->insertTag(st, isc_action_svc_restore);
            b->insertString(st, isc_spb_bkp_file, QFile::encodeName(fbk).constData());
            b->insertString(st, isc_spb_dbname, QFile::encodeName(nb.cale).constData());
            // isc_spb_res_create asks for a new database rather than writing over an existing one.
            b->insertInt(st, isc_spb_options, isc_spb_res_create);
        }, progres);
    } catch (const EZel &e) {
        // Only a local target is removed after a failure; a file on a server is out of this
        // computer's reach.
        if (nb.server.isEmpty())
            QFile::remove(bazaNoua);
        throw EZel(QStringLiteral("Restaurarea copiei %1 nu a reusit:\n%2").arg(Nativ(fbk), e.Mesaj()));
    }
}

QString NumeCopie(const QDate &zi)
{
    // Year, month and day are zero-padded, so sorting the names alphabetically sorts them by date;
    // CopieZilnica relies on this.
    return QStringLiteral("Lauridex-%1.fbk").arg(zi.toString(QStringLiteral("yyyy-MM-dd")));
}

int TabeleDeCopiat(TDM &dm)
{
    // Borrows the data module's transaction. Only when none is active does it start its own,
    // rolled back after the read since nothing is written. A transaction the caller started stays
    // open.
    const bool propria = !dm.Tr.InTransaction();
    TQuery q(dm.Db, dm.Tr);
    int n = 0;
    try {
        if (propria)
            dm.Tr.StartTransaction();
        // Counts user relations with no view definition, that is tables and not views.
        q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                "AND RDB$VIEW_BLR IS NULL"));
        q.Open();
        n = static_cast<int>(q.AsInt(QStringLiteral("N")));
        q.Close();
        if (propria)
            dm.Tr.Rollback();
    } catch (...) {
        q.Close();
        if (propria && dm.Tr.InTransaction())
            dm.Tr.Rollback();
        throw;
    }
    return n;
}

void SalveazaBazaCurenta(TDM &dm, const QString &fbk, const TProgresCopie &progres)
{
    if (!dm.Db.Connected())
        throw EZel(QStringLiteral("Baza de date nu este deschisa"));
    // The backup uses the open database's own name and connection parameters, so the same user and
    // password.
    SalveazaBaza(dm.Db.DatabaseName, dm.Db.Params, fbk, progres);
}

void RestaureazaBazaCurenta(TDM &dm, const QString &fbk, const TProgresCopie &progres)
{
    const QString curenta = dm.Db.DatabaseName;
    if (curenta.isEmpty())
        throw EZel(QStringLiteral("Baza de date nu este deschisa"));
    if (!DesparteNumeleBazei(curenta).server.isEmpty())
        throw EZel(QStringLiteral("Baza de date %1 este pe un server: restaurarea o face administratorul serverului "
                                  "(gbak), cu programele oprite pe toate calculatoarele.").arg(curenta));
    if (dm.Tr.InTransaction())
        throw EZel(QStringLiteral("Nu pot restaura baza de date in timpul unei tranzactii"));

    // For "/d/SCOALA.FDB" the restore goes to "/d/SCOALA.restaurare.FDB". The current file is
    // later kept as "/d/SCOALA.inainte-de-restaurare.FDB". completeBaseName keeps any inner dots
    // of the name.
    const QFileInfo fi(curenta);
    const QString baza = fi.completeBaseName();
    const QString noua = CaleInFolder(fi.absolutePath(), baza + QStringLiteral(".restaurare.FDB"));
    const QString veche = CaleInFolder(fi.absolutePath(), baza + QStringLiteral(".inainte-de-restaurare.FDB"));
    QFile::remove(noua); // what a restore broken off by a crash left behind
    RestaureazaBaza(fbk, dm.Db.Params, noua, progres);

    // The restored file must be a database of this program, of a version it can open.
    try {
        // The copy is checked on a connection of its own, so the data module stays on the current
        // database meanwhile; tr, declared after db, is destroyed first.
        TBazaDeDate db;
        db.DatabaseName = noua;
        db.Params = dm.Db.Params;
        db.Open();
        TTranzactie tr(db);
        TQuery q(db, tr);
        tr.StartTransaction();
        QString versiune;
        try {
            q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN "
                                    "('CONFID_DB', 'TABELE', 'ELEVI', 'DATE', 'PROFIL_DIPLOMA')"));
            q.Open();
            const qint64 tabele = q.AsInt(QStringLiteral("N"));
            q.Close();
            if (tabele != 5)
                throw EZel(QStringLiteral("Copia nu este o baza de date Lauridex (ii lipsesc tabelele programului)"));
            q.SetSQL(QStringLiteral("SELECT VERSIUNE FROM CONFID_DB"));
            q.Open();
            if (q.Eof())
                throw EZel(QStringLiteral("Copia nu are versiunea bazei de date (CONFID_DB este goala)"));
            const qint64 v = q.AsInt(QStringLiteral("VERSIUNE"));
            q.Close();
            // An older version is accepted because reopening runs ActualizeazaSchema, which
            // upgrades it; a newer one is refused.
            if (v < 1 || v > TDM::VersiuneaSchemei)
                throw EZel(QStringLiteral("Copia are versiunea %1 a bazei de date; programul cunoaste versiunile 1-%2")
                               .arg(v).arg(TDM::VersiuneaSchemei));
            versiune = QString::number(v);
        } catch (...) {
            tr.Rollback();
            throw;
        }
        tr.Rollback();
        db.Close();
    } catch (const EZel &e) {
        // A failed check removes the restored file; the current database has not been touched yet.
        QFile::remove(noua);
        throw EZel(QStringLiteral("Copia %1 nu poate inlocui baza de date:\n%2").arg(Nativ(fbk), e.Mesaj()));
    }

    // The swap: from here on the current database is closed; every failure puts it back.
    dm.Db.Close();
    // Removed first because the rename below would fail over an existing file; only the latest
    // pre-restore database is kept.
    QFile::remove(veche);
    // The same three steps as TDM::DataModuleCreate.
    auto redeschide = [&dm] {
        dm.Conecteaza();
        dm.ActualizeazaSchema();
        dm.SincronizeazaLaPornire();
    };
    // If the current file cannot be moved aside, the restored copy is dropped and the untouched
    // database reopened.
    if (!QFile::rename(curenta, veche)) {
        QFile::remove(noua);
        redeschide();
        throw EZel(QStringLiteral("Nu pot muta baza de date curenta %1; nu am schimbat nimic").arg(Nativ(curenta)));
    }
    // If the restored file cannot take the name, the old file is moved back before reopening.
    if (!QFile::rename(noua, curenta)) {
        QFile::rename(veche, curenta);
        QFile::remove(noua);
        redeschide();
        throw EZel(QStringLiteral("Nu pot pune copia restaurata in locul bazei de date %1; nu am schimbat nimic")
                       .arg(Nativ(curenta)));
    }
    try {
        redeschide();
    } catch (const EZel &e) {
        // The restored database could not be reconnected or upgraded: it is closed and deleted,
        // and the previous file goes back under the current name.
        dm.Db.Close();
        QFile::remove(curenta);
        QFile::rename(veche, curenta);
        redeschide();
        throw EZel(QStringLiteral("Baza de date restaurata nu a putut fi deschisa; am pus inapoi baza de date "
                                  "dinainte.\n%1").arg(e.Mesaj()));
    }
}

QString CopieZilnica(TDM &dm, int pastrate)
{
    const QString curenta = dm.Db.DatabaseName;
    // A server database or a closed data module gets no daily copy; the empty result tells the
    // caller nothing was made.
    if (curenta.isEmpty() || !DesparteNumeleBazei(curenta).server.isEmpty())
        return QString();
    const QString folder = CaleInFolder(QFileInfo(curenta).absolutePath(), QStringLiteral("Copii"));
    const QString copie = CaleInFolder(folder, NumeCopie(Ceas::Acum().date()));
    if (QFileInfo::exists(copie))
        return QString();
    if (!QDir().mkpath(folder))
        throw EZel(QStringLiteral("Nu pot crea folderul copiilor %1").arg(Nativ(folder)));
    SalveazaBazaCurenta(dm, copie);

    // The names sort by date; anything else in the folder is the user's and is left alone.
    static const QRegularExpression numeCopie(QStringLiteral("^Lauridex-\\d{4}-\\d{2}-\\d{2}\\.fbk$"));
    QStringList copii;
    // entryList sorted by name lists the oldest copy first, so taking from the front removes the
    // oldest until `pastrate` remain. With 9 copies and pastrate 7, the two oldest go.
    for (const QString &n : QDir(folder).entryList(QDir::Files, QDir::Name))
        if (numeCopie.match(n).hasMatch())
            copii.append(n);
    while (copii.size() > pastrate)
        QFile::remove(CaleInFolder(folder, copii.takeFirst()));
    return copie;
}
