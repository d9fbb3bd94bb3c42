/*
 * Builds the main window and routes its menu items to dialogs taken from the process-wide
 * TFerestreLauridex registry. Each configuration, import and about item is enabled once, in the
 * constructor, by whether its factory is set, and its slot hands that factory to ArataModal.
 * ArataModal builds the dialog, runs it modally and deletes it, with errors going to the general
 * error display. The central widget is the pupil list that the ListaElevi factory builds. The list
 * is reloaded through ReincarcaListaElevi after an import and after a successful restore. The
 * registry must be filled before the window is constructed.
 */
#include "app/LauridexMain.h"

#include "app/EroareGenerala.h"
#include "app/MeniuBazaDeDate.h"
#include "app/Plasare.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

TFerestreLauridex &FerestreLauridex()
{
    // A function-local static, so there is one registry for the whole process and it is built on
    // first use. Every caller, start-up code and tests alike, fills this same object.
    static TFerestreLauridex f;
    return f;
}

TLauridexMain::TLauridexMain(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Lauridex"));
    resize(1142, 656);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    // The registry is read once here, so whether an item is enabled is fixed at construction. The
    // click slots look up the registry again each time they run.
    const TFerestreLauridex &f = FerestreLauridex();
    // Adds one item, enables it or not, connects it to its member slot, and returns the action so
    // it can be kept in the matching field.
    auto adauga = [this](QMenu *meniu, const char *text, bool disponibil, void (TLauridexMain::*h)()) {
        QAction *a = meniu->addAction(QString::fromLatin1(text));
        a->setEnabled(disponibil);
        connect(a, &QAction::triggered, this, h);
        return a;
    };
    MeniuConfigurare = menuBar()->addMenu(QStringLiteral("Configurare"));
    ConfigurareDiploma = adauga(MeniuConfigurare, "Configurare diploma", bool(f.ConfigurareDiploma),
                                &TLauridexMain::ConfigurareDiplomaClick);
    ConfigurareScoala = adauga(MeniuConfigurare, "Configurare scoala", bool(f.ConfigurareScoala),
                               &TLauridexMain::ConfigurareScoalaClick);
    MeniuConfigurare->addSeparator();
    ConfigurareNota = adauga(MeniuConfigurare, "Configurare nota", bool(f.ConfigurareNota),
                             &TLauridexMain::ConfigurareNotaClick);
    ConfigurareImprimanta = adauga(MeniuConfigurare, "Configurare imprimanta", bool(f.ConfigurareImprimanta),
                                   &TLauridexMain::ConfigurareImprimantaClick);
    ConfigurareBazaDeDate = adauga(MeniuConfigurare, "Configurare baza de date", bool(f.ConfigurareBazaDeDate),
                                   &TLauridexMain::ConfigurareBazaDeDateClick);
    MeniuPreluareDate = menuBar()->addMenu(QStringLiteral("Preluare date"));
    ImportDinExcel = adauga(MeniuPreluareDate, "Import din Excel", bool(f.ImportDinExcel),
                            &TLauridexMain::ImportDinExcelClick);
    MeniuBazaDeDate = menuBar()->addMenu(QStringLiteral("Baza de date"));
    // The backup and restore items call MeniuBazaDeDate directly rather than a factory, so they
    // are always enabled.
    SalvareBaza = adauga(MeniuBazaDeDate, "Salvare (backup)...", true, &TLauridexMain::SalvareBazaClick);
    RestaurareBaza = adauga(MeniuBazaDeDate, "Restaurare...", true, &TLauridexMain::RestaurareBazaClick);
    MeniuAjutor = menuBar()->addMenu(QStringLiteral("Ajutor"));
    DespreNoi = adauga(MeniuAjutor, "Despre noi", bool(f.DespreNoi), &TLauridexMain::DespreNoiClick);

    CentreazaSiRedimensioneazaForm(this);

    // The pupil list fills the whole client area and loads itself from the database.
    if (f.ListaElevi) {
        // The list factory runs under the error reporter, so a failure while building or loading
        // the list is reported and construction goes on. m_listaElevi stays null if the failure
        // happens before it is assigned.
        RuleazaCuRaportare([&] {
            m_listaElevi = f.ListaElevi(this);
            if (m_listaElevi) {
                m_listaElevi->setObjectName(QString());
                setCentralWidget(m_listaElevi);
            }
        });
    }
    // The window gets an empty central widget when there is no factory, when the factory returned
    // null, or when it failed.
    if (!m_listaElevi)
        setCentralWidget(new QWidget(this));
}

TLauridexMain::~TLauridexMain() = default;

void TLauridexMain::ArataModal(const TFerestreLauridex::TFabricaDialog &fabrica)
{
    if (!fabrica)
        return;
    RuleazaCuRaportare([&] {
        // The unique_ptr deletes the dialog when the lambda ends, whether exec returns normally or
        // an exception passes through.
        std::unique_ptr<QDialog> d = fabrica(this);
        if (d)
            d->exec();
    });
}

void TLauridexMain::ConfigurareDiplomaClick()
{
    ArataModal(FerestreLauridex().ConfigurareDiploma);
}

void TLauridexMain::ConfigurareScoalaClick()
{
    ArataModal(FerestreLauridex().ConfigurareScoala);
}

void TLauridexMain::ConfigurareNotaClick()
{
    ArataModal(FerestreLauridex().ConfigurareNota);
}

void TLauridexMain::ConfigurareImprimantaClick()
{
    ArataModal(FerestreLauridex().ConfigurareImprimanta);
}

void TLauridexMain::ConfigurareBazaDeDateClick()
{
    ArataModal(FerestreLauridex().ConfigurareBazaDeDate);
}

void TLauridexMain::ImportDinExcelClick()
{
    ArataModal(FerestreLauridex().ImportDinExcel);
    // Whatever the wizard's result, the list shows what the database now holds.
    const TFerestreLauridex &f = FerestreLauridex();
    if (m_listaElevi && f.ReincarcaListaElevi)
        RuleazaCuRaportare([&] { f.ReincarcaListaElevi(m_listaElevi); });
}

void TLauridexMain::DespreNoiClick()
{
    // The main window is hidden while the about window is open. Because ArataModal reports errors
    // itself instead of letting them out, show is reached in every case.
    hide();
    ArataModal(FerestreLauridex().DespreNoi);
    show();
}

void TLauridexMain::SalvareBazaClick()
{
    MeniuBazaDeDate::Salvare(this);
}

void TLauridexMain::RestaurareBazaClick()
{
    // The list shows the restored database.
    const TFerestreLauridex &f = FerestreLauridex();
    // The list is reloaded only when Restaurare returns true and both the list and its reload hook
    // exist.
    if (MeniuBazaDeDate::Restaurare(this) && m_listaElevi && f.ReincarcaListaElevi)
        RuleazaCuRaportare([&] { f.ReincarcaListaElevi(m_listaElevi); });
}
