/*
 * Lets the user tick the pupils found by a search, then prints each ticked pupil's certificate in
 * list order, one per sheet within a single print job, or saves them as PDF. One hidden form
 * window, made by FereastraFormular through the handler, is filled for each pupil by
 * CompleteazaFormular. TVerificareSerie checks the printable area for the series, and the first
 * form page is printed through TLucrareTiparire. The running flag m_ruleaza is shared by all of
 * them: SeteazaRulare greys the controls, and Opreste, reject and closeEvent only set m_oprire,
 * which the loops read between sheets after processEvents. When a series ends, printed rows are
 * marked and unticked, skipped rows are marked, and the count is reported.
 */
#include "print/TiparireInSerie.h"

#include "form/FormularDePrintat.h"
#include "print/ArieTiparibila.h"
#include "print/CompleteazaFormular.h"
#include "print/ExportPdf.h"
#include "print/HandlerFormular.h"
#include "print/PrintLauridex.h"
#include "print/Tiparire.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"
#include "widgets/Plasare.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The status column; column 0 holds the name and the tick.
constexpr int kColoanaStare = 1;
// The item data role in column 0 that keeps the pupil's id, which Elev reads back.
constexpr int kRolId = Qt::UserRole;

// Status texts written into the status column after a series.
const QString kTiparit = QStringLiteral("Tiparit");
const QString kSarit = QStringLiteral("Sarit");
} // namespace

QString NumarDiplome(int n)
{
    if (n == 1)
        return QStringLiteral("o diploma");
    // Romanian puts "de" before 20..99 and before any number ending in 00 or 20..99.
    const int rest = n % 100;
    // Worked cases: 5 gives "5 diplome", 20 "20 de diplome", 101 (rest 1) "101 diplome", 120 (rest
    // 20) and 200 (rest 0) take "de", and 0 gives "0 diplome" because n < 20.
    const bool cuDe = n >= 20 && (rest == 0 || rest >= 20);
    return QStringLiteral("%1 %2diplome").arg(n).arg(cuDe ? QStringLiteral("de ") : QString());
}

TTiparireInSerie::TTiparireInSerie(const QList<TElevSerie> &elevi, THandlerFormularDePrintat &handler,
                                   QWidget *proprietar)
    : QDialog(proprietar), m_handler(handler)
{
    setObjectName(QStringLiteral("TiparireInSerie"));
    setWindowTitle(QStringLiteral("Tiparire in serie"));
    resize(560, 520);

    auto *principal = new QVBoxLayout(this);
    auto *explicatie = new QLabel(QStringLiteral("Elevii gasiti de cautarea din lista. Se tiparesc cei bifati, in ordinea "
                                                 "listei, cate o diploma pe fiecare foaie, intr-o singura lucrare."),
                                  this);
    explicatie->setWordWrap(true);
    principal->addWidget(explicatie);

    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("ListaElevi"));
    m_lista->setColumnCount(2);
    m_lista->setHeaderLabels({QStringLiteral("Elev"), QStringLiteral("Stare")});
    m_lista->setRootIsDecorated(false);
    m_lista->setUniformRowHeights(true);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->header()->setStretchLastSection(false);
    m_lista->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_lista->header()->setSectionResizeMode(kColoanaStare, QHeaderView::ResizeToContents);
    QList<QTreeWidgetItem *> randuri;
    randuri.reserve(elevi.size());
    for (const TElevSerie &e : elevi) {
        // Every row starts ticked and keeps its pupil's id under kRolId.
        auto *r = new QTreeWidgetItem({e.Nume, QString()});
        r->setData(0, kRolId, e.Id);
        r->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren);
        r->setCheckState(0, Qt::Checked);
        randuri.append(r);
    }
    // The rows are added before itemChanged is connected, so building the list never runs the
    // count handler.
    m_lista->addTopLevelItems(randuri);
    principal->addWidget(m_lista, 1);

    auto *randBife = new QHBoxLayout;
    m_toti = new QPushButton(QStringLiteral("Toti"), this);
    m_niciunul = new QPushButton(QStringLiteral("Niciunul"), this);
    m_bifati = new QLabel(this);
    randBife->addWidget(m_toti);
    randBife->addWidget(m_niciunul);
    randBife->addSpacing(8);
    randBife->addWidget(m_bifati, 1);
    principal->addLayout(randBife);

    m_etichetaProgres = new QLabel(this);
    m_etichetaProgres->setObjectName(QStringLiteral("EtichetaProgres"));
    principal->addWidget(m_etichetaProgres);
    auto *randProgres = new QHBoxLayout;
    m_progres = new QProgressBar(this);
    // Shows "value din maximum" once made visible by ArataProgres; hidden text keeps the empty
    // 0..1 bar unlabelled until then.
    m_progres->setFormat(QStringLiteral("%v din %m"));
    m_progres->setRange(0, 1);
    m_progres->setValue(0);
    m_progres->setTextVisible(false); // no count before the first series
    m_opreste = new QPushButton(QStringLiteral("Opreste"), this);
    randProgres->addWidget(m_progres, 1);
    randProgres->addWidget(m_opreste);
    principal->addLayout(randProgres);

    auto *jos = new QHBoxLayout;
    m_panouComenzi = new QWidget(this);
    m_comenzi = new QHBoxLayout(m_panouComenzi);
    m_comenzi->setContentsMargins(0, 0, 0, 0);
    m_salveazaPdf = new QPushButton(QStringLiteral("Salveaza PDF"), m_panouComenzi);
    m_salveazaPdf->setObjectName(QStringLiteral("Salveaza PDF"));
    m_salveazaPdf->setAutoDefault(false);
    m_comenzi->addWidget(m_salveazaPdf);
    jos->addWidget(m_panouComenzi);
    jos->addStretch(1);
    m_tipareste = new QPushButton(QStringLiteral("Tipareste"), this);
    m_inchide = new QPushButton(QStringLiteral("Inchide"), this);
    jos->addWidget(m_tipareste);
    jos->addWidget(m_inchide);
    principal->addLayout(jos);
    // Each button's object name is its caption; with autoDefault off, no button becomes the
    // dialog's default when it gets focus.
    for (QPushButton *b : {m_toti, m_niciunul, m_opreste, m_tipareste, m_inchide}) {
        b->setObjectName(b->text());
        b->setAutoDefault(false);
    }

    connect(m_toti, &QPushButton::clicked, this, &TTiparireInSerie::TotiClick);
    connect(m_niciunul, &QPushButton::clicked, this, &TTiparireInSerie::NiciunulClick);
    // The int results of TiparesteClick and SalveazaPdfClick are dropped when they run from the
    // buttons.
    connect(m_tipareste, &QPushButton::clicked, this, [this] { TiparesteClick(); });
    connect(m_opreste, &QPushButton::clicked, this, &TTiparireInSerie::OpresteClick);
    connect(m_salveazaPdf, &QPushButton::clicked, this, [this] { SalveazaPdfClick(); });
    connect(m_inchide, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lista, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int coloana) {
        // SeteazaStare also fires itemChanged, with the status column, which does not need a
        // recount.
        if (coloana == 0)
            ActualizeazaBifati();
    });

    // Starts idle: Opreste off, and Tipareste on only when some row is ticked.
    SeteazaRulare(false);
    ActualizeazaBifati();
    CentreazaForm(this);
}

TTiparireInSerie::~TTiparireInSerie() = default;

int TTiparireInSerie::Count() const
{
    return m_lista->topLevelItemCount();
}

TElevSerie TTiparireInSerie::Elev(int rand) const
{
    // Out-of-range rows give a default TElevSerie, an unticked state or an empty status.
    const QTreeWidgetItem *r = m_lista->topLevelItem(rand);
    if (!r)
        return {};
    return {r->data(0, kRolId).toInt(), r->text(0)};
}

bool TTiparireInSerie::Bifat(int rand) const
{
    const QTreeWidgetItem *r = m_lista->topLevelItem(rand);
    return r && r->checkState(0) == Qt::Checked;
}

void TTiparireInSerie::SeteazaBifat(int rand, bool bifat)
{
    if (QTreeWidgetItem *r = m_lista->topLevelItem(rand))
        r->setCheckState(0, bifat ? Qt::Checked : Qt::Unchecked);
}

QList<TElevSerie> TTiparireInSerie::Bifati() const
{
    QList<TElevSerie> l;
    for (int i = 0; i < Count(); ++i)
        if (Bifat(i))
            l.append(Elev(i));
    return l;
}

QString TTiparireInSerie::Stare(int rand) const
{
    const QTreeWidgetItem *r = m_lista->topLevelItem(rand);
    return r ? r->text(kColoanaStare) : QString();
}

void TTiparireInSerie::SeteazaStare(int rand, const QString &stare)
{
    if (QTreeWidgetItem *r = m_lista->topLevelItem(rand))
        r->setText(kColoanaStare, stare);
}

void TTiparireInSerie::TotiClick()
{
    // Without the blocker, each setCheckState would fire itemChanged and recount the whole list
    // once per row.
    const QSignalBlocker b(m_lista); // one count at the end, not one per row
    for (int i = 0; i < Count(); ++i)
        SeteazaBifat(i, true);
    ActualizeazaBifati();
}

void TTiparireInSerie::NiciunulClick()
{
    const QSignalBlocker b(m_lista);
    for (int i = 0; i < Count(); ++i)
        SeteazaBifat(i, false);
    ActualizeazaBifati();
}

void TTiparireInSerie::ActualizeazaBifati()
{
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        n += Bifat(i) ? 1 : 0;
    m_bifati->setText(QStringLiteral("Bifati: %1 din %2").arg(n).arg(Count()));
    // Tipareste stays off while a run is going, whatever is ticked.
    m_tipareste->setEnabled(!m_ruleaza && n > 0);
}

void TTiparireInSerie::SeteazaRulare(bool ruleaza)
{
    m_ruleaza = ruleaza;
    m_lista->setEnabled(!ruleaza);
    m_toti->setEnabled(!ruleaza);
    m_niciunul->setEnabled(!ruleaza);
    m_panouComenzi->setEnabled(!ruleaza);
    m_inchide->setEnabled(!ruleaza);
    // Off even when the run starts; each run turns it on only once sheets or pages really begin.
    m_opreste->setEnabled(false); // enabled once the sheets are being printed
    ActualizeazaBifati();
}

void TTiparireInSerie::TerminaRularea()
{
    // The bar keeps the count reached.
    SeteazaRulare(false);
    m_etichetaProgres->clear();
}

void TTiparireInSerie::ArataProgres(int facute, int total, const QString &nume)
{
    m_progres->setTextVisible(true);
    // std::max keeps the range non-empty; a 0..0 range would make QProgressBar show a busy
    // indicator.
    m_progres->setRange(0, std::max(1, total));
    m_progres->setValue(facute);
    m_etichetaProgres->setText(nume.isEmpty() ? QString() : QStringLiteral("Se tipareste: %1").arg(nume));
}

QDialog *TTiparireInSerie::FereastraFormular()
{
    // Made once per dialog and reused for every pupil and for the PDF; a handler that gives no
    // window makes every series fail with this EZel.
    if (!m_fereastra) {
        m_fereastra = m_handler.CreeazaFereastra(this);
        if (!m_fereastra)
            throw EZel(QStringLiteral("Documentul \"%1\" nu are fereastra de tiparire").arg(m_handler.Caption()));
        // Kept hidden so each pupil's filling is not shown.
        m_fereastra->hide();
    }
    return m_fereastra;
}

TFormularDePrintat *TTiparireInSerie::PaginaFormular()
{
    const QList<TFormularDePrintat *> pagini = FereastraFormular()->findChildren<TFormularDePrintat *>();
    if (pagini.isEmpty())
        throw EZel(QStringLiteral("Documentul \"%1\" nu are nici o pagina de tiparit").arg(m_handler.Caption()));
    // The first form page found among the window's children is the one printed.
    return pagini.first();
}

bool TTiparireInSerie::Completeaza(const TElevSerie &elev, bool *opreste)
{
    QDialog *f = FereastraFormular();
    // The pupil's id is set on the window before filling; the same window carries the previous
    // pupil's values until then.
    VariabileFormular(f, true)->IdElev = elev.Id;
    QString eroare;
    try {
        CompleteazaFormular(f, elev.Id);
        return true;
    } catch (const EZel &e) {
        eroare = e.Mesaj();
    } catch (const std::exception &e) {
        eroare = QString::fromUtf8(e.what());
    }
    // The page of this pupil is not printed at all, not printed half filled.
    const bool sari = Mesaje::Intreaba(QStringLiteral("Diploma elevului %1 nu poate fi completata:\n%2\n\nSar peste acest "
                                                      "elev si continui seria? (\"Nu\" opreste seria.)")
                                           .arg(elev.Nume, eroare),
                                       true);
    if (!sari && opreste)
        *opreste = true;
    return false;
}

int TTiparireInSerie::SalveazaPdfClick()
{
    if (m_ruleaza)
        return 0;
    const QList<TElevSerie> bifati = Bifati();
    if (bifati.isEmpty()) {
        Mesaje::Informatie(QStringLiteral("Va rog bifati cel putin un elev!"));
        return 0;
    }
    TPrintLauridex *fereastra = nullptr;
    try {
        fereastra = qobject_cast<TPrintLauridex *>(FereastraFormular());
    } catch (const EZel &e) {
        Mesaje::Eroare(e.Mesaj());
        return 0;
    }
    if (!fereastra) {
        Mesaje::Eroare(QStringLiteral("Documentul \"%1\" nu poate fi salvat ca PDF").arg(m_handler.Caption()));
        return 0;
    }
    QList<TElevPdf> elevi;
    for (const TElevSerie &e : bifati)
        elevi.append({e.Id, e.Nume});
    m_oprire = false;
    // The guard clears the running state on every return and on exceptions from SalveazaPdfElevi.
    const auto sfarsit = qScopeGuard([this] { TerminaRularea(); });
    // Returning false from the callback asks SalveazaPdfElevi to stop before the next page.
    return SalveazaPdfElevi(this, *fereastra, elevi, [this](int i, int total, const TElevPdf &e) {
        // Running from the first page on, once the file was chosen.
        if (!m_ruleaza) {
            SeteazaRulare(true);
            m_opreste->setEnabled(true);
        }
        // Between two pages: the stop button and the window stay alive.
        QCoreApplication::processEvents();
        if (m_oprire)
            return false;
        // An empty name clears the label, which the next line fills with the saving text.
        ArataProgres(i, total, QString());
        m_etichetaProgres->setText(QStringLiteral("Se salveaza: %1").arg(e.Nume));
        return true;
    });
}

int TTiparireInSerie::TiparesteClick()
{
    if (m_ruleaza)
        return 0;
    // The ticks are captured now; the list is disabled for the run, so they cannot change under
    // it.
    QList<int> randuri;
    for (int i = 0; i < Count(); ++i)
        if (Bifat(i))
            randuri.append(i);
    if (randuri.isEmpty()) {
        Mesaje::Informatie(QStringLiteral("Va rog bifati cel putin un elev!"));
        return 0;
    }

    SeteazaRulare(true);
    m_oprire = false;
    // It runs after the explicit TerminaRularea below as well; a second SeteazaRulare(false)
    // changes nothing.
    const auto sfarsit = qScopeGuard([this] { TerminaRularea(); });

    QList<int> tiparite;
    QList<int> sarite;
    bool oprita = false;
    try {
        TFormularDePrintat *pagina = PaginaFormular();
        // Hidden while the print warning shows, as the preview is (see setVisible).
        TLucrareTiparire lucrare(this, 0);
        if (!lucrare.Pregateste()) {
            // Run even after a false Pregateste, so any settings it read are released.
            lucrare.Termina();
            return 0;
        }
        m_opreste->setEnabled(true);
        // Values the printer would cut: asked about once for the whole series.
        TVerificareSerie verificare;
        bool renuntat = false;
        try {
            for (int k = 0; k < randuri.size(); ++k) {
                // Between two sheets: the stop button and the window stay alive.
                QCoreApplication::processEvents();
                if (m_oprire) {
                    oprita = true;
                    break;
                }
                const int rand = randuri[k];
                const TElevSerie elev = Elev(rand);
                ArataProgres(k, randuri.size(), elev.Nume);
                bool opreste = false;
                // A skipped pupil keeps its tick and gets the "Sarit" status; a "Nu" answer stops
                // the series as if Opreste were pressed.
                if (!Completeaza(elev, &opreste)) {
                    if (opreste) {
                        oprita = true;
                        break;
                    }
                    sarite.append(rand);
                    continue;
                }
                // Checked after filling, since the values that might be cut are this pupil's.
                if (!verificare.Confirma(*pagina, *lucrare.Dispozitiv(), lucrare.Mirror(), lucrare.X(), lucrare.Y(),
                                         elev.Nume)) {
                    renuntat = true;
                    break;
                }
                // The job begins at the first sheet that passes the check, so a series where every
                // pupil is skipped never begins one.
                if (!lucrare.Inceputa())
                    lucrare.Incepe();
                lucrare.TiparesteFoaia(pagina);
                tiparite.append(rand);
                ArataProgres(k + 1, randuri.size(), elev.Nume);
                // Foi already counts this sheet: 1 for the first pupil printed.
                Q_EMIT FoaieTiparita(lucrare.Foi(), elev);
            }
            // "Nu" to the cut values: no sheet of the series reaches the printer.
            if (renuntat) {
                // Sheets already placed in the job are dropped along with it.
                lucrare.Abandoneaza();
                lucrare.Termina();
                return 0;
            }
            // The sheets done go out as a proper job; a job without sheets is not sent.
            if (lucrare.Foi() > 0)
                lucrare.Incheie();
            else
                lucrare.Abandoneaza();
        } catch (...) {
            // An exception from a sheet or from Incheie drops the whole job; the outer handlers
            // then report that nothing was printed.
            lucrare.Abandoneaza();
            throw;
        }
        lucrare.Termina();
    } catch (const EZel &e) {
        // Returning here skips the marking below, so rows already put into the job stay ticked
        // with no status.
        Mesaje::Eroare(QStringLiteral("%1\n\nNu a fost tiparita nici o diploma.").arg(e.Mesaj()));
        return 0;
    } catch (const std::exception &e) {
        Mesaje::Eroare(QStringLiteral("%1\n\nNu a fost tiparita nici o diploma.").arg(QString::fromUtf8(e.what())));
        return 0;
    }

    {
        // Blocked so that unticking each printed row does not recount; one ActualizeazaBifati
        // follows.
        const QSignalBlocker b(m_lista);
        for (int rand : tiparite) {
            SeteazaStare(rand, kTiparit);
            SeteazaBifat(rand, false);
        }
        for (int rand : sarite)
            SeteazaStare(rand, kSarit);
    }
    ActualizeazaBifati();

    const int n = int(tiparite.size());
    // With 3 ticked and 2 printed: "Am tiparit 2 din 3 diplome."; with 20 of 20: "Am tiparit 20 de
    // diplome."
    QString mesaj = n == randuri.size() ? QStringLiteral("Am tiparit %1.").arg(NumarDiplome(n))
                                        : QStringLiteral("Am tiparit %1 din %2.").arg(n).arg(NumarDiplome(int(randuri.size())));
    if (oprita)
        mesaj = QStringLiteral("Seria a fost oprita. ") + mesaj +
                QStringLiteral(" Elevii netipariti au ramas bifati; apasati \"Tipareste\" pentru a continua.");
    if (!sarite.isEmpty())
        mesaj += QStringLiteral(" Elevi sariti: %1.").arg(sarite.size());
    // The window shows the series as ended while the user reads the count.
    TerminaRularea();
    Mesaje::Informatie(mesaj);
    return n;
}

void TTiparireInSerie::OpresteClick()
{
    // Only sets the flag; the loops stop at their next check between sheets or pages.
    if (m_ruleaza)
        m_oprire = true;
}

void TTiparireInSerie::setVisible(bool vizibil)
{
    // While a series runs the window only steps aside for the print warning (which is not
    // modal itself, so a modal window left showing would take its clicks): the dialog's own
    // hiding would end its modal loop, closing it once the series is done.
    if (m_ruleaza) {
        // QWidget::setVisible skips QDialog's own show and hide handling.
        QWidget::setVisible(vizibil);
        return;
    }
    QDialog::setVisible(vizibil);
}

void TTiparireInSerie::reject()
{
    // Closing while a series runs stops it; the window goes when it has stopped.
    if (m_ruleaza) {
        // The dialog stays open; the flag stops the loop, and the user can close it once the
        // series is done.
        OpresteClick();
        return;
    }
    QDialog::reject();
}

void TTiparireInSerie::closeEvent(QCloseEvent *e)
{
    if (m_ruleaza) {
        OpresteClick();
        // Ignored so the window stays while the series stops at its next check.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
