// bench_server: the pupil list's reload of 10,000 pupils (their ids, then each pupil's
// name through ParseExp of the profile's ListaCampuriElev, as the list names its rows)
// over the loopback Firebird server, against the same reload of the same database file
// through the embedded engine, in the same run. The network must not multiply the round
// trips: what the list reads must come in whole result sets, not a statement per pupil.
#include "db/DM.h"
#include "db/ValoriCampuri.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "support/ServerDeTest.h"
#include "text/Eroare.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kElevi = 10000;
constexpr int kRunde = 5;

void Umple(TDM &dm)
{
    dm.Tr.StartTransaction();
    dm.Q1.SetSQL(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (:ID)"));
    dm.Q2.SetSQL(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, VALOARE_NUM, ID_ELEVI) "
                                "VALUES ('Lauridex', 'FATA', :C, :V, 0, :ID)"));
    for (int id = 1; id <= kElevi; ++id) {
        dm.Q1.SetParamInt(QStringLiteral("ID"), id);
        dm.Q1.ExecSQL();
        const QString valori[][2] = {{QStringLiteral("C_NUME"), QStringLiteral("Popescu Ion %1").arg(id)},
                                     {QStringLiteral("CNP"), QStringLiteral("1%1").arg(id, 12, 10, QLatin1Char('0'))},
                                     {QStringLiteral("C_MEDIA_GEN"), QStringLiteral("9,%1").arg(id % 100)}};
        for (const auto &v : valori) {
            dm.Q2.SetParamText(QStringLiteral("C"), v[0]);
            dm.Q2.SetParamText(QStringLiteral("V"), v[1]);
            dm.Q2.SetParamInt(QStringLiteral("ID"), id);
            dm.Q2.ExecSQL();
        }
    }
    dm.Tr.Commit();
}

// One reload of the list: the pupils, then their names.
QStringList Reincarca(TDM &dm, const QString &expresie)
{
    QList<int> elevi;
    QStringList nume;
    dm.Tr.StartTransaction();
    dm.Q5.SetSQL(QStringLiteral("SELECT ID_ELEVI FROM ELEVI ORDER BY ID_ELEVI"));
    for (dm.Q5.Open(); !dm.Q5.Eof(); dm.Q5.Next())
        elevi << static_cast<int>(dm.Q5.AsInt(QStringLiteral("ID_ELEVI")));
    dm.Q5.Close();
    nume.reserve(elevi.size());
    for (int id : elevi)
        nume << ParseExp(expresie, id, -1);
    dm.Tr.Rollback();
    return nume;
}

double Masoara(TDM &dm, const QString &expresie, QStringList &nume)
{
    QList<double> t;
    for (int r = 0; r < kRunde; ++r) {
        QElapsedTimer c;
        c.start();
        nume = Reincarca(dm, expresie);
        t << c.nsecsElapsed() / 1e6;
    }
    std::sort(t.begin(), t.end());
    return t.at(t.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        InregistreazaProfilulLX();
        if (!ServerDeTest::Disponibil()) {
            std::fprintf(stderr, "bench_server: %s\n", qUtf8Printable(ServerDeTest::Motiv()));
            return 1;
        }
        TBazaDeTest baza;
        baza.Start();
        Umple(baza.Dm());
        const QString expresie = TListaLiniiProfilLX::Clasa().ListaCampuriElev();
        QStringList numeLocal, numeServer;
        const double local = Masoara(baza.Dm(), expresie, numeLocal);
        baza.Stop();

        // The same file, now through the server.
        ServerDeTest::DeschideFolderulPentruServer(QFileInfo(baza.CaleBaza()).path());
        QFile::setPermissions(baza.CaleBaza(), QFile::permissions(baza.CaleBaza()) | QFile::ReadOther | QFile::WriteOther
                                                   | QFile::ReadGroup | QFile::WriteGroup);
        double server = 0;
        {
            TDM dm;
            dm.Conexiune = {ServerDeTest::NumeBaza(baza.CaleBaza()), ServerDeTest::Utilizator(), ServerDeTest::Parola()};
            dm.DataModuleCreate();
            server = Masoara(dm, expresie, numeServer);
        }
        if (numeServer != numeLocal || numeLocal.size() != kElevi) {
            std::fprintf(stderr, "bench_server: the server gave other names than the embedded engine\n");
            return 1;
        }
        std::printf("pupils: %d, rounds: %d (median), names by ParseExp of %s\n", kElevi, kRunde, qPrintable(expresie));
        std::printf("ours (reload over the loopback server): %.2f ms\n", server);
        std::printf("baseline (same reload, embedded engine): %.2f ms\n", local);
        std::printf("ratio: %.2f\n", server / local);
    } catch (const EZel &e) {
        std::fprintf(stderr, "bench_server: %s\n", e.what());
        return 1;
    }
    return 0;
}
