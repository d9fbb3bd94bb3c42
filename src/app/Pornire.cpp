#include "app/Pornire.h"

#include "app/ConfigurareBaza.h"
#include "app/EroareGenerala.h"
#include "app/LauridexMain.h"
#include "app/AdaugaElev.h"
#include "app/Editeaza.h"
#include "app/ListaElevi.h"
#include "app/ListaGenerica.h"
#include "app/ConfigurareDiploma.h"
#include "app/MeniuBazaDeDate.h"
#include "app/Plasare.h"
#include "app/PrezentatorMesaje.h"
#include "app/Splash.h"
#include "db/DM.h"
#include "import/ExcelSelectieColoana.h"
#include "import/ImportExcelExpert.h"
#include "print/CompleteazaFormular.h"
#include "print/EditorTextFormular.h"
#include "print/HandlerFormular.h"
#include "print/InsertPaperForm.h"
#include "print/PrintLauridex.h"
#include "print/PrintWiz.h"
#include "print/Tiparire.h"
#include "profile/ProfilLX.h"
#include "settings/EditorConfigGlobal.h"
#include "text/Conventii.h"
#include "text/Mesaje.h"

#include <QDialog>
#include <QPointer>
#include <QTabWidget>
#include <QSocketNotifier>

#ifndef Q_OS_WIN
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Set once an end was requested: a request that ended the splash's loop must not be
// forgotten by the main loop that starts afterwards.
bool g_incheiereCeruta = false;

#ifndef Q_OS_WIN
int g_teava[2] = {-1, -1};

void LaSemnal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_teava[1], &c, 1);
}

// A request to end (log-out, kill) closes the main window's loop so the database is
// closed properly. The embedded engine installs its own handlers when it attaches and
// would otherwise swallow the request, so ours are set again after the data module.
void InstaleazaSemnalele()
{
    if (g_teava[0] < 0) {
        if (::pipe(g_teava) != 0)
            return;
        ::fcntl(g_teava[0], F_SETFL, O_NONBLOCK);
        ::fcntl(g_teava[1], F_SETFL, O_NONBLOCK);
        auto *n = new QSocketNotifier(g_teava[0], QSocketNotifier::Read, qApp);
        QObject::connect(n, &QSocketNotifier::activated, qApp, [] {
            char c[16];
            while (::read(g_teava[0], c, sizeof c) > 0) {
            }
            g_incheiereCeruta = true;
            QApplication::quit();
        });
    }
    struct sigaction sa = {};
    sa.sa_handler = LaSemnal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &sa, nullptr);
}
#else
void InstaleazaSemnalele() {}
#endif

// A start-up window lives hidden until the program ends.
void PastreazaPanaLaSfarsit(QWidget *fereastra)
{
    QPointer<QWidget> p = fereastra;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [p] { delete p.data(); });
}

} // namespace

void InitializeazaModulele()
{
    InregistreazaProfilulLX();
    InregistreazaHandlerLauridex();
    Conventii::AplicaConventiileRomanesti();
    // A click on a text area of a preview opens its field information dialog.
    InstaleazaEditareaCampurilor();
    // A document button fills its window for the pupil it was given before showing it.
    TButonFormular::Completeaza() = [](QDialog *fereastra) {
        if (const TVariabileFormular *v = VariabileFormular(fereastra, false))
            CompleteazaFormular(fereastra, v->IdElev);
    };
}

void InregistreazaFerestrele()
{
    // Each window module adds its factory here as it arrives (TFerestreLauridex).
    TFerestreLauridex &f = FerestreLauridex();
    f.Splash = [] { return std::make_unique<TSplashLX>(); };
    // Not owned by the main window: it stays hidden while the about window shows.
    f.DespreNoi = [](QWidget *) { return std::make_unique<TAboutSplash>(); };
    f.ConfigurareNota = [](QWidget *proprietar) { return std::make_unique<TEditorConfigGlobal>(proprietar); };
    f.ConfigurareImprimanta = [](QWidget *proprietar) { return std::make_unique<TPrintWiz>(proprietar); };
    SeteazaAvertismentTiparire([] {
        TWarningPrintSplash avertisment;
        avertisment.exec();
    });
    // "Tipareste" prints the page of the active tab.
    TPrintLauridex::ComandaTiparire() = [](TPrintLauridex *f) {
        Button1Click(f, f->FormularDePrintat1(), f->Pagini()->currentIndex());
    };
    // The printing windows come first among the hidden start-up windows.
    f.FerestreLaPornire.append(CreeazaInsertPaperForm);
    f.FerestreLaPornire.append(CreeazaPrintWizLaPornire);
    f.ConfigurareDiploma = [](QWidget *proprietar) { return std::make_unique<TConfigurareDiploma>(proprietar); };
    // A table that cannot be listed reports its error and the window is not shown.
    f.ConfigurareScoala = [](QWidget *proprietar) -> std::unique_ptr<QDialog> {
        auto l = std::make_unique<TListaGenerica>(proprietar);
        l->setWindowTitle(QStringLiteral("Configurare scoala"));
        l->Tabel = QStringLiteral("SCOALA");
        l->IncarcaLista();
        return l;
    };
    // The record windows the lists open for adding and modifying.
    TListaElevi::FereastraElev() = ArataFereastraElev;
    TListaGenerica::FereastraInregistrare() = ArataFereastraInregistrare;
    // The pupil list fills the main window, loaded from the database.
    f.ListaElevi = [](TLauridexMain *proprietar) -> QWidget * {
        auto *l = new TListaElevi(proprietar);
        // A database that cannot be read leaves the list empty, but in its place.
        RuleazaCuRaportare([l] { l->Reincarca(); });
        return l;
    };
    f.ReincarcaListaElevi = [](QWidget *lista) {
        if (auto *l = qobject_cast<TListaElevi *>(lista))
            l->Reincarca();
    };
    f.ConfigurareBazaDeDate = [](QWidget *proprietar) { return std::make_unique<TConfigurareBazaDeDate>(proprietar); };
    // Hidden start-up windows, in their order (TEditorConfigGlobal comes after the
    // printing windows). Creating the settings editor stores the grade-format defaults,
    // so every start has them before anything is printed.
    f.FerestreLaPornire.append([] { PastreazaPanaLaSfarsit(new TTemplate); });
    f.FerestreLaPornire.append([] { PastreazaPanaLaSfarsit(new TEditorTextFormular); });
    f.FerestreLaPornire.append([] {
        QPointer<TEditorConfigGlobal> e = new TEditorConfigGlobal;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [e] { delete e.data(); });
    });
    // The spreadsheet import: the menu opens a new wizard each time; the hidden ones made
    // here follow the settings editor.
    f.ImportDinExcel = [](QWidget *proprietar) { return std::make_unique<TImportExcelExpert>(proprietar); };
    f.FerestreLaPornire.append([] {
        QPointer<TImportExcelExpert> e = new TImportExcelExpert;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [e] { delete e.data(); });
    });
    f.FerestreLaPornire.append([] {
        QPointer<TExcelSelectieColoana> e = new TExcelSelectieColoana;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [e] { delete e.data(); });
    });
}

void CreeazaModululDeDate(TDM &dm)
{
    RuleazaCuRaportare([&] { dm.Conexiune = ConexiuneaUtilizatorului::Citeste(); });
    if (!dm.Conexiune.PeServer()) {
        RuleazaCuRaportare([&] { dm.DataModuleCreate(); });
        return;
    }
    QString eroare;
    try {
        dm.DataModuleCreate();
        return;
    } catch (const std::exception &e) {
        eroare = QString::fromUtf8(e.what());
    }
    // The server's setting stays: the user may only be away from the network today.
    if (Mesaje::Intreaba(eroare + QStringLiteral("\n\nLucrati acum cu baza de date de pe acest calculator? "
                                                 "(Setarea serverului ramane; o schimbati din Configurare - "
                                                 "Configurare baza de date.)"),
                         true)) {
        dm.Conexiune = {};
        RuleazaCuRaportare([&] { dm.DataModuleCreate(); });
    }
}

void NumesteAplicatia()
{
    // Only the name: a display name would be added to every window's title by the window
    // system's plug-in ("Editor informatii globale — Lauridex"), and the titles must read
    // exactly as the windows set them.
    QApplication::setApplicationName(QStringLiteral("Lauridex"));
}

int PornesteLauridex(int argc, char **argv)
{
    InitializeazaModulele();

    TAplicatie app(argc, argv);
    NumesteAplicatia();
    TPrezentatorMesaje prezentator;
    Mesaje::SeteazaPrezentator(&prezentator);

    InstaleazaSemnalele();
    int cod;
    {
        TDM dm;
        CreeazaModululDeDate(dm);
        InstaleazaSemnalele();
        MeniuBazaDeDate::CopiaZilnicaLaPornire();

        InregistreazaFerestrele();
        TLauridexMain principal;
        for (const auto &creeaza : std::as_const(FerestreLauridex().FerestreLaPornire))
            RuleazaCuRaportare(creeaza);

        if (FerestreLauridex().Splash) {
            RuleazaCuRaportare([] {
                std::unique_ptr<QDialog> s = FerestreLauridex().Splash();
                if (s)
                    s->exec();
            });
        }

        principal.show();
        cod = g_incheiereCeruta ? 0 : app.exec();
    }
    // A maximising thread whose window never showed has been told to stop by the window's
    // end; let it finish before the process tears down what it uses.
    for (int i = 0; i < 300 && TCentreazaSiRedimensioneazaFormThread::Active() > 0; ++i)
        QThread::msleep(10);
    Mesaje::SeteazaPrezentator(nullptr);
    return cod;
}
