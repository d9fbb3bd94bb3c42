// bench_pupil_window: opening the pupil window for one pupil of a 10,000-pupil database
// (every profile field of every pupil filled): the window is built, every editor loads its
// value, and every text field's suggestions (read when the field is first entered) are
// read too. Against: the very statements the window ran, recorded as
// it ran them, replayed through the raw Firebird API (each text prepared once, every row
// fetched and its columns turned into strings). Same process, same database; median of
// several pupils. The absolute times of ours are printed too: the window must open well
// under half a second, and entering a text field must not keep the user waiting long.
#include "app/AdaugaElev.h"
#include "db/Baza.h"
#include "db/DM.h"
#include "editors/EditoareCampuri.h"
#include "editors/EditorGenericComplex.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "support/PopulareElevi.h"
#include "text/Eroare.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <firebird/Interface.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace fb = Firebird;

namespace {

// Seven rounds give Mediana an odd count, so index 7/2 = 3 of the sorted times is the true middle.
constexpr int kElevi = 10000;
constexpr int kRunde = 7;

// One statement as the window ran it: the text with its named parameters, and the value bound to
// each name at that moment.
struct TInstr {
    QString sql;
    QList<QPair<QString, QVariant>> parametri;
};
// Points at the current round's list only while that round's window is open; at other times it is
// null, so statements reaching Inregistreaza are dropped.
QList<TInstr> *g_inregistrate = nullptr;

// Observer handed to SeteazaObservatorInstructiuni; repeated statements are all kept, so the
// replay runs exactly as many as the window did.
void Inregistreaza(const QString &sql, const QList<QPair<QString, QVariant>> &parametri)
{
    if (g_inregistrate)
        g_inregistrate->append({sql, parametri});
}

// Works on its own copy, sorts it and takes the element at size/2; with an even count that is the
// upper of the two middle values, and an empty list has no element to take.
double Mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// The raw side: one attachment, statements prepared once per text.
class TBrut {
public:
    // Builds the connection parameters from TBazaDeDate::ParametriProgram's "NAME=value" lines;
    // only USER_NAME and PASSWORD are used, matched on the upper-cased name, and section(u'=', 1)
    // keeps everything after the first '=' as the value.
    explicit TBrut(const QString &cale)
        : m_master(fb::fb_get_master_interface()), m_st(m_master->getStatus())
    {
        fb::IUtil *util = m_master->getUtilInterface();
        fb::IXpbBuilder *dpb = util->getXpbBuilder(&m_st, fb::IXpbBuilder::DPB, nullptr, 0);
        const QStringList p = TBazaDeDate::ParametriProgram();
        for (const QString &l : p) {
            const QString nume = l.section(u'=', 0, 0).toUpper();
            const QByteArray v = l.section(u'=', 1).toUtf8();
            if (nume == QLatin1String("USER_NAME"))
                dpb->insertString(&m_st, isc_dpb_user_name, v.constData());
            else if (nume == QLatin1String("PASSWORD"))
                dpb->insertString(&m_st, isc_dpb_password, v.constData());
        }
        // UTF8 as the connection character set is what lets CitesteColoana decode every text
        // column with QString::fromUtf8.
        dpb->insertString(&m_st, isc_dpb_lc_ctype, "UTF8");
        dpb->insertString(&m_st, isc_dpb_config, "Providers=Engine12");
        const QByteArray c = QFile::encodeName(cale);
        // Attaches to the same database file the application has open, so both sides read the same
        // pages in the same process.
        m_att = m_master->getDispatcher()->attachDatabase(&m_st, c.constData(), dpb->getBufferLength(&m_st),
                                                          dpb->getBuffer(&m_st));
        dpb->dispose();
    }
    // Each cached statement's metadata and handle are released before the attachment is detached.
    ~TBrut()
    {
        for (TPregatita &p : m_pregatite) {
            p.in->release();
            p.out->release();
            p.stmt->free(&m_st);
        }
        m_att->detach(&m_st);
    }

    // Runs the statements in one transaction, rolled back; gives the number of values read.
    qint64 Ruleaza(const QList<TInstr> &instr)
    {
        // valori adds up the length of every column's string, not a count of rows or columns.
        qint64 valori = 0;
        // Everything runs in a single transaction that is rolled back at the end, so replayed
        // writes leave the database unchanged for the next round.
        fb::ITransaction *tra = m_att->startTransaction(&m_st, 0, nullptr);
        for (const TInstr &i : instr) {
            // The reference into m_pregatite is used only within this iteration, before the next
            // Pregateste call can append to the list.
            TPregatita &p = Pregateste(tra, i.sql);
            QByteArray in(static_cast<int>(p.in->getMessageLength(&m_st)), '\0');
            // Input fields are matched to recorded values by name: p.nume holds the names in the
            // order of the input message's fields; when a name appears more than once the last
            // recorded value wins, and a name with no value stays invalid and is sent as NULL.
            for (unsigned k = 0; k < p.in->getCount(&m_st); ++k) {
                const QString nume = p.nume.at(static_cast<int>(k));
                QVariant v;
                for (const auto &pv : i.parametri)
                    if (pv.first == nume)
                        v = pv.second;
                ScrieParametru(p.in, k, in.data(), v);
            }
            QByteArray out(static_cast<int>(p.out->getMessageLength(&m_st)), '\0');
            // A statement with no output columns is executed directly, with no cursor opened.
            if (p.out->getCount(&m_st) == 0) {
                p.stmt->execute(&m_st, tra, p.in, in.data(), p.out, out.data());
                continue;
            }
            // Every row is fetched and every column converted, so the baseline pays the same
            // per-value string cost as the application.
            fb::IResultSet *rs = p.stmt->openCursor(&m_st, tra, p.in, in.data(), p.out, 0);
            while (rs->fetchNext(&m_st, out.data()) == fb::IStatus::RESULT_OK)
                for (unsigned k = 0; k < p.out->getCount(&m_st); ++k)
                    valori += CitesteColoana(p.out, k, out.constData()).size();
            rs->close(&m_st);
        }
        tra->rollback(&m_st);
        return valori;
    }

private:
    // A prepared statement, its input and output metadata, and the parameter names in the order of
    // its input fields.
    struct TPregatita {
        fb::IStatement *stmt;
        fb::IMessageMetadata *in, *out;
        QStringList nume;
    };

    // Cached by the recorded text with its names, so each distinct text is prepared once across
    // all rounds and later lookups cost only a hash lookup.
    TPregatita &Pregateste(fb::ITransaction *tra, const QString &sql)
    {
        if (auto it = m_dupaText.find(sql); it != m_dupaText.end())
            return m_pregatite[*it];
        // ParseazaParametri gives the text sent to the engine and the parameter names matched by
        // index to the input fields.
        const TSqlParsat p = ParseazaParametri(sql);
        const QByteArray text = p.text.toUtf8();
        fb::IStatement *stmt = m_att->prepare(&m_st, tra, 0, text.constData(), SQL_DIALECT_V6,
                                              fb::IStatement::PREPARE_PREFETCH_METADATA);
        m_pregatite.append({stmt, stmt->getInputMetadata(&m_st), stmt->getOutputMetadata(&m_st), p.parametri});
        m_dupaText.insert(sql, m_pregatite.size() - 1);
        return m_pregatite.last();
    }

    // Writes a 16-bit null indicator (-1 for an invalid QVariant, 0 otherwise) and, for non-null
    // values, the value at its offset; & ~1u removes the low bit that marks a nullable type.
    void ScrieParametru(fb::IMessageMetadata *m, unsigned k, char *buf, const QVariant &v)
    {
        const short nul = v.isValid() ? 0 : -1;
        std::memcpy(buf + m->getNullOffset(&m_st, k), &nul, sizeof nul);
        if (!v.isValid())
            return;
        char *d = buf + m->getOffset(&m_st, k);
        switch (m->getType(&m_st, k) & ~1u) {
        case SQL_VARYING: {
            // Truncated to the field's byte length: with a 40-byte field, a 50-byte UTF-8 value is
            // stored as its first 40 bytes after a length prefix of 40.
            const QByteArray t = v.toString().toUtf8().left(static_cast<int>(m->getLength(&m_st, k)));
            const auto l = static_cast<unsigned short>(t.size());
            std::memcpy(d, &l, sizeof l);
            std::memcpy(d + 2, t.constData(), static_cast<std::size_t>(t.size()));
            break;
        }
        case SQL_SHORT: {
            const auto x = static_cast<short>(v.toLongLong());
            std::memcpy(d, &x, sizeof x);
            break;
        }
        case SQL_LONG: {
            const auto x = static_cast<ISC_LONG>(v.toLongLong());
            std::memcpy(d, &x, sizeof x);
            break;
        }
        case SQL_INT64: {
            const auto x = static_cast<ISC_INT64>(v.toLongLong());
            std::memcpy(d, &x, sizeof x);
            break;
        }
        case SQL_DOUBLE: {
            const double x = v.toDouble();
            std::memcpy(d, &x, sizeof x);
            break;
        }
        // A parameter of any other type stops the run with an EZel, which main reports.
        default:
            throw EZel(QStringLiteral("bench: parameter type %1 not handled").arg(m->getType(&m_st, k)));
        }
    }

    // NULL, as well as any unhandled type, gives an empty string, which adds 0 to Ruleaza's total.
    QString CitesteColoana(fb::IMessageMetadata *m, unsigned k, const char *buf)
    {
        short nul;
        std::memcpy(&nul, buf + m->getNullOffset(&m_st, k), sizeof nul);
        if (nul)
            return QString();
        const char *d = buf + m->getOffset(&m_st, k);
        switch (m->getType(&m_st, k) & ~1u) {
        case SQL_VARYING: {
            unsigned short l;
            std::memcpy(&l, d, sizeof l);
            return QString::fromUtf8(d + 2, l);
        }
        case SQL_TEXT:
            // SQL_TEXT is fixed length and padded, so it is trimmed after decoding.
            return QString::fromUtf8(d, static_cast<int>(m->getLength(&m_st, k))).trimmed();
        case SQL_SHORT: {
            short x;
            std::memcpy(&x, d, sizeof x);
            return QString::number(x);
        }
        case SQL_LONG: {
            ISC_LONG x;
            std::memcpy(&x, d, sizeof x);
            return QString::number(x);
        }
        case SQL_INT64: {
            ISC_INT64 x;
            std::memcpy(&x, d, sizeof x);
            return QString::number(x);
        }
        case SQL_DOUBLE: {
            double x;
            std::memcpy(&x, d, sizeof x);
            return QString::number(x);
        }
        default:
            return QString();
        }
    }

    fb::IMaster *m_master;
    // Turns any failing Firebird status into an fb::FbException, which main catches separately
    // from EZel.
    fb::ThrowStatusWrapper m_st;
    fb::IAttachment *m_att = nullptr;
    QList<TPregatita> m_pregatite;
    // Maps a recorded text to its index in m_pregatite.
    QHash<QString, int> m_dupaText;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        InregistreazaProfilulLX();
        TBazaDeTest baza;
        baza.Start();
        TDM &dm = baza.Dm();
        QElapsedTimer t;
        t.start();
        // The window is built only after population, so its queries run against all 10,000 pupils.
        const TPopulare p = PopuleazaElevi(dm, kElevi);
        std::printf("database: %d pupils, %d values, made in %.0f ms\n", kElevi, p.randuri, t.nsecsElapsed() / 1e6);

        // A first window warms the caches both sides share (engine pages, prepared texts).
        {
            // Built and destroyed before recording begins, so its statements are neither timed nor
            // replayed.
            TAdaugaElev w;
            w.PregatesteElev(static_cast<qint32>(p.elevi.first()));
        }
        // Attached after the warm-up and kept for every round, so the raw side's prepared
        // statements also persist across rounds.
        TBrut brut(baza.CaleBaza());
        QList<double> noi, motor, deschise, intrari;
        int instructiuni = 0, editoare = 0;
        for (int runda = 0; runda < kRunde; ++runda) {
            // Spreads the sampled pupils over the list: rounds 0 to 6 pick indexes 17, 1416, 2815,
            // 4214, 5613, 7012 and 8411 when there are 10,000 ids.
            const auto id = static_cast<qint32>(p.elevi.at((runda * 1399 + 17) % p.elevi.size()));
            QList<TInstr> rulate;
            g_inregistrate = &rulate;
            // Recording starts before the window is built, so statements from construction,
            // loading and suggestion reads are all captured.
            SeteazaObservatorInstructiuni(&Inregistreaza);
            t.restart();
            {
                TAdaugaElev w;
                w.PregatesteElev(id);
                // Read while the window still exists, so this time covers building and loading but
                // not the suggestion reads.
                deschise << t.nsecsElapsed() / 1e6;
                // The suggestions a text field reads when it is first entered: all of them,
                // each timed as the wait the user has on entering that field.
                DM().Tr.StartTransaction();
                double celMaiLent = 0;
                QElapsedTimer camp;
                // qobject_cast yields null for editors that are not text fields, so only text
                // fields have their suggestions read and timed.
                for (int i = 0; i < w.Editor->Editoare().Count(); ++i)
                    if (auto *text = qobject_cast<TEditorCampText *>(w.Editor->Editoare()[i])) {
                        camp.start();
                        text->IncarcaSugestiile();
                        celMaiLent = std::max(celMaiLent, camp.nsecsElapsed() / 1e6);
                    }
                DM().Tr.Rollback();
                intrari << celMaiLent;
                editoare = w.Editor->Editoare().Count();
                // Taken inside the scope, so the window's destruction is not timed; the observer
                // is cleared before that destruction, so its statements are not replayed either.
                noi << t.nsecsElapsed() / 1e6;
                SeteazaObservatorInstructiuni(nullptr);
                g_inregistrate = nullptr;
            }
            // Holds the statement count of the last round only, and editoare likewise, which is
            // what gets printed.
            instructiuni = rulate.size();
            t.restart();
            // The raw replay is timed outside the window's scope, on exactly the statements this
            // round recorded.
            brut.Ruleaza(rulate);
            motor << t.nsecsElapsed() / 1e6;
        }
        const double a = Mediana(noi), b = Mediana(motor);
        std::printf("pupils: %d, windows opened: %d (median), editors: %d, statements per window: %d\n", kElevi, kRunde,
                    editoare, instructiuni);
        std::printf("ours, the window opened (built, every value loaded): %.2f ms\n", Mediana(deschise));
        std::printf("ours, the slowest first entry into a text field (its suggestions read): %.2f ms\n",
                    Mediana(intrari));
        std::printf("ours (TAdaugaElev built and loaded for one pupil, every suggestion list read): %.2f ms\n", a);
        std::printf("baseline (the same %d statements through the raw Firebird API): %.2f ms\n", instructiuni, b);
        std::printf("ratio: %.2f\n", a / b);
    } catch (const EZel &e) {
        std::fprintf(stderr, "bench_pupil_window: %s\n", qUtf8Printable(e.Mesaj()));
        return 1;
    } catch (const fb::FbException &e) {
        char text[1024];
        fb::fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        std::fprintf(stderr, "bench_pupil_window (raw API): %s\n", text);
        return 1;
    }
    return 0;
}
