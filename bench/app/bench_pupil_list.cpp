// bench_pupil_list: the pupil list's Reincarca of 10,000 pupils, every profile field of each
// filled, into the list and the grid, against the least the engine must do for the same
// names: one plain SELECT of them into a string list. Same process, same temporary
// database, median of several rounds.
#include "app/ListaElevi.h"
#include "db/DM.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "support/PopulareElevi.h"
#include "text/Eroare.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kElevi = 10000;
constexpr int kRunde = 7;

QStringList NumeleMotorului(TDM &dm)
{
    QStringList r;
    r.reserve(kElevi);
    dm.Tr.StartTransaction();
    dm.Q5.SetSQL(QStringLiteral("SELECT VALOARE_TEXT FROM \"DATE\" WHERE COD_FORMULAR='Lauridex' AND COD_PAGINA='FATA' "
                                "AND COD_CAMP='C_NUME' AND ID_ELEVI IS NOT NULL"));
    for (dm.Q5.Open(); !dm.Q5.Eof(); dm.Q5.Next())
        r << dm.Q5.AsText(QStringLiteral("VALOARE_TEXT"));
    dm.Q5.Close();
    dm.Tr.Rollback();
    return r;
}

double Mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    try {
        InregistreazaProfilulLX();
        TBazaDeTest baza;
        baza.Start();
        TDM &dm = baza.Dm();
        QElapsedTimer t;
        t.start();
        const TPopulare p = PopuleazaElevi(dm, kElevi);
        std::printf("database: %d pupils, %d values, made in %.0f ms\n", kElevi, p.randuri, t.nsecsElapsed() / 1e6);

        TListaElevi lista;
        lista.resize(1142, 600);
        lista.show();
        QList<double> noi, motor;
        QStringList nume;
        for (int runda = 0; runda < kRunde; ++runda) {
            t.restart();
            lista.Reincarca();
            noi << t.nsecsElapsed() / 1e6;
            t.restart();
            nume = NumeleMotorului(dm);
            motor << t.nsecsElapsed() / 1e6;
        }
        // Both found the same names, and the grid shows every pupil.
        QStringList dinLista;
        for (int i = 0; i < lista.Elevi.Count(); ++i)
            dinLista << lista.Elevi[i].Text;
        std::sort(nume.begin(), nume.end());
        std::sort(dinLista.begin(), dinLista.end());
        if (dinLista != nume || lista.Model->rowCount() != kElevi) {
            std::fprintf(stderr, "the list does not show the pupils' names\n");
            return 1;
        }
        const double a = Mediana(noi), b = Mediana(motor);
        std::printf("pupils: %d, rounds: %d (median)\n", kElevi, kRunde);
        std::printf("ours (TListaElevi::Reincarca into the list and the grid): %.2f ms\n", a);
        std::printf("baseline (one SELECT of the %d names into a string list): %.2f ms\n", kElevi, b);
        std::printf("ratio: %.2f\n", a / b);
    } catch (const EZel &e) {
        std::fprintf(stderr, "bench_pupil_list: %s\n", qUtf8Printable(e.Mesaj()));
        return 1;
    }
    return 0;
}
