// bench_server: the pupil list's "Reincarca" (TListaElevi::Reincarca) of 10,000 pupils,
// every profile field of each filled (support/PopulareElevi.h), with the database reached
// through the Firebird server on the loopback address, against the same reload of the same
// data through the embedded engine, in the same run.
//
// Both databases stay open the whole run, each with its own list, and the rounds alternate
// (embedded, server, server, embedded, ...) so whatever else loads the machine weighs on
// both sides alike. The server's copy is a backup of the embedded database restored
// through the server, so both hold the same rows. Every reload's statements are counted:
// the network must not multiply the round trips, so the count must be the same small
// number in both modes (a statement per field of the list, never one per pupil).
//
// The server is the tests' one (support/ServerDeTest.h): started by CTest's firebird_server
// fixture, or already running.
#include "app/ListaElevi.h"
#include "db/CopiiDeSiguranta.h"
#include "db/DM.h"
#include "support/BazaDeTest.h"
#include "support/PopulareElevi.h"
#include "support/ServerDeTest.h"
#include "text/Eroare.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

const int kElevi = qEnvironmentVariableIntValue("LX_BENCH_ELEVI") > 0 ? qEnvironmentVariableIntValue("LX_BENCH_ELEVI")
                                                                       : 10000;
constexpr int kRunde = 15;

int g_instructiuni = 0;
void Numara(const QString &, const QList<QPair<QString, QVariant>> &)
{
    ++g_instructiuni;
}

// One side of the comparison: a data module, its own list, and what its reloads cost.
struct TParte {
    const char *nume;
    TDM &dm;
    TListaElevi lista;
    QList<double> timpi;
    QList<double> procesor; // this process's processor time: the server's own work is not in it
    QList<int> instructiuni;
    QList<int> pregatite;

    TParte(const char *n, TDM &d) : nume(n), dm(d)
    {
        lista.resize(1142, 600);
        lista.show();
    }

    void Reincarca(bool masurat)
    {
        dm.Publica();
        const int pregatiteInainte = dm.Db.InstructiuniPregatite();
        g_instructiuni = 0;
        SeteazaObservatorInstructiuni(&Numara);
        QElapsedTimer c;
        const std::clock_t p0 = std::clock();
        c.start();
        lista.Reincarca();
        const double ms = c.nsecsElapsed() / 1e6;
        const double msProcesor = 1000.0 * static_cast<double>(std::clock() - p0) / CLOCKS_PER_SEC;
        SeteazaObservatorInstructiuni(nullptr);
        if (!masurat)
            return;
        timpi << ms;
        procesor << msProcesor;
        instructiuni << g_instructiuni;
        pregatite << dm.Db.InstructiuniPregatite() - pregatiteInainte;
    }

    static double Mediana(QList<double> t)
    {
        std::sort(t.begin(), t.end());
        return t.at(t.size() / 2);
    }
    double Mediana() const { return Mediana(timpi); }

    // ID_ELEVI -> the text the list shows.
    QMap<qint32, QString> Randuri() const
    {
        QMap<qint32, QString> r;
        for (int i = 0; i < lista.Elevi.Count(); ++i)
            r.insert(lista.Elevi[i].ID_ELEVI, lista.Elevi[i].Text);
        return r;
    }
};

QString Lista(const QList<int> &l)
{
    QStringList s;
    for (int x : l)
        s << QString::number(x);
    return s.join(u' ');
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        if (!ServerDeTest::Disponibil()) {
            std::fprintf(stderr, "bench_server: no Firebird server on the loopback address: %s\n",
                         qUtf8Printable(ServerDeTest::Motiv()));
            return 1;
        }
        // The embedded side is made here; the server side is its copy.
        qunsetenv("LX_TEST_SERVER");
        TBazaDeTest baza;
        baza.Start();
        QElapsedTimer t;
        t.start();
        const TPopulare p = PopuleazaElevi(baza.Dm(), kElevi);
        std::printf("database: %d pupils, %d values, made in %.0f ms\n", kElevi, p.randuri, t.nsecsElapsed() / 1e6);

        t.restart();
        const QString folderServer = baza.CaleFisier(QStringLiteral("server"));
        QDir().mkpath(folderServer);
        ServerDeTest::DeschideFolderulPentruServer(folderServer);
        const QString fbk = folderServer + QStringLiteral("/copie.fbk");
        SalveazaBaza(baza.CaleBaza(), TBazaDeDate::ParametriProgram(), fbk);
        QFile::setPermissions(fbk, QFile::permissions(fbk) | QFile::ReadOther);
        const QString numeServer = ServerDeTest::NumeBaza(folderServer + QStringLiteral("/LX2008.FDB"));
        RestaureazaBaza(fbk, ServerDeTest::Parametri(), numeServer);
        QFile::remove(fbk);
        TDM dmServer;
        dmServer.Conexiune = {numeServer, ServerDeTest::Utilizator(), ServerDeTest::Parola()};
        dmServer.DataModuleCreate();
        std::printf("copied to the server (%s) in %.0f ms\n", qPrintable(numeServer), t.nsecsElapsed() / 1e6);

        TParte local("embedded", baza.Dm());
        TParte server("server", dmServer);
        // A first reload of each prepares its statements on its connection, as the
        // program's first list does at start-up.
        local.Reincarca(false);
        server.Reincarca(false);
        for (int r = 0; r < kRunde; ++r) {
            TParte &primul = r % 2 == 0 ? local : server;
            TParte &alDoilea = r % 2 == 0 ? server : local;
            primul.Reincarca(true);
            alDoilea.Reincarca(true);
        }

        if (local.lista.Elevi.Count() != kElevi || local.Randuri() != server.Randuri()) {
            std::fprintf(stderr, "bench_server: the list over the server differs from the embedded one\n");
            return 1;
        }
        for (const TParte *x : {&local, &server}) {
            QStringList t;
            for (double ms : x->timpi)
                t << QString::number(ms, 'f', 1);
            std::printf("%-8s rounds (ms): %s\n", x->nume, qPrintable(t.join(u' ')));
            std::printf("%-8s processor time of this process, median: %.1f ms\n", x->nume, TParte::Mediana(x->procesor));
            std::printf("%-8s statements per reload: %s; prepared per reload: %s\n", x->nume,
                        qPrintable(Lista(x->instructiuni)), qPrintable(Lista(x->pregatite)));
        }
        if (local.instructiuni != server.instructiuni || local.instructiuni.first() >= kElevi / 100) {
            std::fprintf(stderr, "bench_server: the reload does not send the same few statements in both modes\n");
            return 1;
        }
        std::printf("pupils: %d, rounds: %d a side, alternated (median)\n", kElevi, kRunde);
        std::printf("statements per reload: %d (both modes)\n", server.instructiuni.first());
        std::printf("ours (TListaElevi::Reincarca over the loopback server): %.2f ms\n", server.Mediana());
        std::printf("baseline (the same reload, embedded engine): %.2f ms\n", local.Mediana());
        std::printf("ratio: %.2f\n", server.Mediana() / local.Mediana());
    } catch (const EZel &e) {
        std::fprintf(stderr, "bench_server: %s\n", qUtf8Printable(e.Mesaj()));
        return 1;
    }
    return 0;
}
