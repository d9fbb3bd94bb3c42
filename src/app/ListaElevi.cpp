/*
 * Implements the pupil list frame. Reincarca reads every ELEVI id in a read-only transaction and
 * builds each pupil's display text from the profile expression. It places the results in a
 * TListaLiniiElevi, whose heap-allocated lines keep their addresses. Filtreaza collects pointers
 * to the lines that match the search text and hands them to TModelListaElevi, which the tree view
 * shows. Because the model holds raw pointers into Elevi, its rows must be emptied before Elevi is
 * replaced or destroyed. The selection is remembered by ID_ELEVI, so it survives reloads and
 * filtering. Document buttons, add, modify and delete all act on the selected pupil, and every
 * change that succeeds ends in a reload.
 */
#include "app/ListaElevi.h"

#include "app/EroareGenerala.h"
#include "app/StilButon.h"
#include "db/Concurenta.h"
#include "db/DM.h"
#include "db/ValoriCampuri.h"
#include "form/FormularDePrintat.h"
#include "print/HandlerFormular.h"
#include "profile/ClasaProfil.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// Each document button is 128 wide and the next starts 132 further on, leaving a 4-pixel gap.
// Button i sits at x = 4 + 132*i, so the third (i = 2) is at 268.
constexpr int kLatimeButon = 128;
constexpr int kPasButon = 132;
const QString kSelectatiElev = QStringLiteral("Va rog selectati un elev!");
} // namespace

// ---- list and model ---------------------------------------------------------------------

TLinieElev &TListaLiniiElevi::Adauga(qint32 id, const QString &text)
{
    // Each line lives in its own unique_ptr, so growing the vector never moves a TLinieElev. The
    // model's pointers stay valid for as long as the list keeps the line.
    auto l = std::make_unique<TLinieElev>();
    l->ID_ELEVI = id;
    l->Text = text;
    m_linii.push_back(std::move(l));
    return *m_linii.back();
}

void TModelListaElevi::SeteazaRanduri(std::vector<const TLinieElev *> randuri)
{
    // The reset makes attached views drop their indexes and selection before the old pointers are
    // swapped out. This is why callers read the selected id before calling this.
    beginResetModel();
    m_randuri = std::move(randuri);
    endResetModel();
}

const TLinieElev *TModelListaElevi::Linie(int rand) const
{
    // An out-of-range row gives nullptr, which every caller treats as no pupil.
    return rand >= 0 && rand < static_cast<int>(m_randuri.size()) ? m_randuri[static_cast<std::size_t>(rand)] : nullptr;
}

int TModelListaElevi::RandulElevului(qint32 id) const
{
    // A linear scan over the shown rows that returns the first row with this id. A pupil hidden by
    // the search gives -1.
    for (std::size_t i = 0; i < m_randuri.size(); ++i)
        if (m_randuri[i]->ID_ELEVI == id)
            return static_cast<int>(i);
    return -1;
}

int TModelListaElevi::rowCount(const QModelIndex &parinte) const
{
    // A flat table, so a valid parent has no children.
    return parinte.isValid() ? 0 : static_cast<int>(m_randuri.size());
}

int TModelListaElevi::columnCount(const QModelIndex &parinte) const
{
    return parinte.isValid() ? 0 : 1;
}

QVariant TModelListaElevi::data(const QModelIndex &index, int rol) const
{
    // Only the display role carries the pupil's text; every other role is empty.
    if (rol != Qt::DisplayRole || !index.isValid())
        return {};
    const TLinieElev *l = Linie(index.row());
    return l ? QVariant(l->Text) : QVariant();
}

QVariant TModelListaElevi::headerData(int sectiune, Qt::Orientation o, int rol) const
{
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && sectiune == 0)
        return QStringLiteral("Nume si prenume");
    return QAbstractTableModel::headerData(sectiune, o, rol);
}

// ---- document button --------------------------------------------------------------------

TButonFormular::TButonFormular(THandlerFormularDePrintat &handler, QTreeView *grid, QWidget *parent)
    : QPushButton(parent), m_handler(handler), m_grid(grid)
{
    setText(handler.Caption());
    AplicaStilButon(this);
    // The click runs through the error reporter, so an exception from Apasat is reported instead
    // of escaping the signal.
    connect(this, &QPushButton::clicked, this, [this] { RuleazaCuRaportare([this] { Apasat(); }); });
}

std::function<void(QDialog *)> &TButonFormular::Completeaza()
{
    // One hook shared by every document button. While it is empty, Apasat shows the window without
    // filling it.
    static std::function<void(QDialog *)> f;
    return f;
}

void TButonFormular::Apasat()
{
    // This cast relies on the grid's model being a TModelListaElevi, which the TListaElevi
    // constructor sets.
    const auto *model = static_cast<const TModelListaElevi *>(m_grid->model());
    const QModelIndexList selectate = m_grid->selectionModel()->selectedRows();
    // The grid is in single-selection mode, so the first selected row is the only one.
    const TLinieElev *elev = selectate.isEmpty() ? nullptr : model->Linie(selectate.first().row());
    if (!elev) {
        Mesaje::Informatie(kSelectatiElev);
        return;
    }
    // Made on the first press and kept: the next press refills the same window.
    if (!m_fereastra) {
        // m_fereastra is a QPointer, so if the window is deleted elsewhere it reads as null and
        // the next press creates a new window. A null result from the handler shows nothing.
        m_fereastra = m_handler.CreeazaFereastra(this);
        if (!m_fereastra)
            return;
        // The zoom is set to 100 only when the window is created; later presses leave it as it is.
        for (TFormularDePrintat *f : m_fereastra->findChildren<TFormularDePrintat *>())
            f->SetZoom(100);
    }
    // The pupil id is written on every press, before filling, so a reused window is refilled for
    // the pupil selected now.
    VariabileFormular(m_fereastra, true)->IdElev = elev->ID_ELEVI;
    if (const auto &completeaza = Completeaza())
        completeaza(m_fereastra);
    m_fereastra->exec();
}

// ---- the list frame ---------------------------------------------------------------------

TListaElevi::TFereastraElev &TListaElevi::FereastraElev()
{
    // One hook shared by every pupil list. It is read in the constructor to enable "Adauga" and
    // "Modifica", and again on each open.
    static TFereastraElev f;
    return f;
}

TListaElevi::TListaElevi(QWidget *parent) : QFrame(parent)
{
    auto *vertical = new QVBoxLayout(this);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);

    Model = new TModelListaElevi(this);
    Grid = new QTreeView(this);
    Grid->setModel(Model);
    Grid->setRootIsDecorated(false);
    Grid->setItemsExpandable(false);
    Grid->setUniformRowHeights(true); // 10,000 rows are laid out without measuring each
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setAllColumnsShowFocus(true);
    Grid->header()->setSectionsMovable(true);
    Grid->header()->setSectionResizeMode(QHeaderView::Interactive);
    Grid->header()->setStretchLastSection(false);
    Grid->header()->resizeSection(0, 512);
    // The filter catches Enter on the grid; see eventFilter.
    Grid->installEventFilter(this);

    // Top strip: the document buttons, then the search box under its label.
    PanelSus = new QWidget(this);
    PanelSus->setFixedHeight(49);
    PanelButoane = new QWidget(PanelSus);
    const TListaHandlerFormularDePrintat &handleri = ListaHandlerFormularDePrintat();
    for (int i = 0; i < handleri.Count(); ++i) {
        auto *b = new TButonFormular(handleri.Handler(i), Grid, PanelButoane);
        // The top is 4 and the height 40, so each button fits inside the 49-high top strip.
        b->setGeometry(4 + kPasButon * i, 4, kLatimeButon, 40);
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        ButoaneFormular.push_back(b);
    }
    // The panel is 8 + 132*n wide. With three handlers that gives 404, and the series button
    // starts right at that edge.
    PanelButoane->setGeometry(0, 0, 8 + kPasButon * handleri.Count(), 49);
    int x = PanelButoane->width();
    // The series button is created only when there is at least one handler, because it prints with
    // handler 0.
    if (handleri.Count() > 0) {
        TiparireInSerie = new QPushButton(QStringLiteral("Tiparire in serie"), PanelSus);
        TiparireInSerie->setObjectName(QStringLiteral("TiparireInSerie"));
        TiparireInSerie->setGeometry(x, 4, kLatimeButon, 40);
        TiparireInSerie->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
        AplicaStilButon(TiparireInSerie);
        connect(TiparireInSerie, &QPushButton::clicked, this,
                [this] { RuleazaCuRaportare([this] { TiparireInSerieClick(); }); });
        // Moves past the series button plus a 4-pixel gap, so the search label and box begin
        // there.
        x += kPasButon + 4;
    }
    EtichetaCauta = new QLabel(QStringLiteral("Cauta:"), PanelSus);
    EtichetaCauta->move(x, 4);
    EtichetaCauta->adjustSize();
    Cauta = new QLineEdit(PanelSus);
    Cauta->setGeometry(x, 22, 257, 21);
    EtichetaCauta->setBuddy(Cauta);
    vertical->addWidget(PanelSus);

    vertical->addWidget(Grid, 1);

    PanelJos = new QWidget(this);
    PanelJos->setFixedHeight(30);
    Adauga = new QPushButton(QStringLiteral("Adauga"), PanelJos);
    Modifica = new QPushButton(QStringLiteral("Modifica"), PanelJos);
    Sterge = new QPushButton(QStringLiteral("Sterge"), PanelJos);
    ButonReincarca = new QPushButton(QStringLiteral("Reincarca"), PanelJos);
    ButonReincarca->setShortcut(QKeySequence(Qt::Key_F5));
    ButonReincarca->setToolTip(QStringLiteral("Citeste din nou lista elevilor din baza de date, cu modificarile facute "
                                              "intre timp pe alte calculatoare (F5)"));
    int stanga = 4;
    for (QPushButton *b : {Adauga, Modifica, Sterge, ButonReincarca}) {
        b->setGeometry(stanga, 4, 75, 23);
        AplicaStilButon(b);
        stanga += 80;
    }
    vertical->addWidget(PanelJos);

    // Without the pupil window there is nothing to add or modify with.
    Adauga->setEnabled(bool(FereastraElev()));
    Modifica->setEnabled(bool(FereastraElev()));

    connect(Cauta, &QLineEdit::textChanged, this, [this] { Filtreaza(); });
    connect(Adauga, &QPushButton::clicked, this, [this] { RuleazaCuRaportare([this] { AdaugaClick(); }); });
    connect(Modifica, &QPushButton::clicked, this, [this] { RuleazaCuRaportare([this] { ModificaClick(); }); });
    connect(Sterge, &QPushButton::clicked, this, [this] { RuleazaCuRaportare([this] { StergeClick(); }); });
    connect(ButonReincarca, &QPushButton::clicked, this, [this] { RuleazaCuRaportare([this] { Reincarca(); }); });
    // Double-clicking a pupil opens it, as Enter does.
    connect(Grid, &QTreeView::doubleClicked, this, [this](const QModelIndex &i) {
        // The double click follows the same rule as Enter: nothing happens while "Modifica" is
        // disabled.
        if (i.isValid() && Modifica->isEnabled())
            RuleazaCuRaportare([this] { ModificaClick(); });
    });
}

TListaElevi::~TListaElevi()
{
    // The grid's rows point into Elevi, which goes before the child widgets do; a shown
    // grid still lays its rows out while it is hidden on the way, so it must hold none.
    Model->SeteazaRanduri({});
}

void TListaElevi::Reincarca()
{
    const qint32 selectat = ElevSelectat();
    TDM &dm = DM();
    const TClasaProfilDiploma *profil = ProfilInregistrat();
    // Read into a new list: a failure half-way (a lost connection) leaves the rows shown.
    TListaLiniiElevi noi;
    // The transaction only reads. It is rolled back on success as well as on failure, since
    // nothing is written.
    dm.Tr.StartTransaction();
    try {
        // Without a registered profile, an empty expression is passed to ParseExp for every pupil.
        const QString expresie = profil ? profil->ListaCampuriElev() : QString();
        dm.Q5.SetSQL(QStringLiteral("select    ID_ELEVI  from    ELEVI"));
        for (dm.Q5.Open(); !dm.Q5.Eof(); dm.Q5.Next()) {
            const auto id = static_cast<qint32>(dm.Q5.AsInt(QStringLiteral("ID_ELEVI")));
            // The pupil's id goes in the second argument of ParseExp and -1 in the third, the
            // reverse of the generic list's call.
            noi.Adauga(id, ParseExp(expresie, id, -1));
        }
        dm.Q5.Close();
        dm.Tr.Rollback();
    } catch (...) {
        // On failure the query is closed and any open transaction is rolled back, then the
        // exception is rethrown to the caller's reporter. Elevi and the shown rows are not
        // touched.
        dm.Q5.Close();
        if (dm.Tr.InTransaction())
            dm.Tr.Rollback();
        throw;
    }
    // The grid's rows point into the list: they go first.
    Model->SeteazaRanduri({});
    Elevi = std::move(noi);
    Filtreaza();
    SelecteazaElev(selectat);
}

void TListaElevi::Filtreaza()
{
    // The selected id is read before the model reset clears the selection, so it can be restored
    // afterwards.
    const qint32 selectat = ElevSelectat();
    const QString cauta = Cauta->text();
    // A search made only of spaces shows everyone. Otherwise the untrimmed text must appear with
    // matching case: "ana" does not match "Ana Pop", and "Ana " matches only when a space follows.
    const bool toti = cauta.trimmed().isEmpty();
    std::vector<const TLinieElev *> randuri;
    // Reserves room for the case where every pupil matches.
    randuri.reserve(static_cast<std::size_t>(Elevi.Count()));
    for (int i = 0; i < Elevi.Count(); ++i)
        if (toti || Elevi[i].Text.contains(cauta, Qt::CaseSensitive))
            randuri.push_back(&Elevi[i]);
    Model->SeteazaRanduri(std::move(randuri));
    SelecteazaElev(selectat);
}

qint32 TListaElevi::ElevSelectat() const
{
    if (!Grid || !Grid->selectionModel())
        return -1;
    const QModelIndexList randuri = Grid->selectionModel()->selectedRows();
    if (randuri.isEmpty())
        return -1;
    const TLinieElev *l = Model->Linie(randuri.first().row());
    return l ? l->ID_ELEVI : -1;
}

void TListaElevi::SelecteazaElev(qint32 id)
{
    // -1 means nothing was selected, so there is nothing to restore.
    if (id < 0)
        return;
    const int rand = Model->RandulElevului(id);
    if (rand < 0)
        return;
    const QModelIndex i = Model->index(rand, 0);
    // Makes the row current and selects the whole row, replacing any earlier selection, then
    // scrolls so it is visible.
    Grid->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Grid->scrollTo(i);
}

QList<TElevSerie> TListaElevi::EleviAfisati() const
{
    QList<TElevSerie> l;
    // Walks the model's rows, so only pupils the search lets through are included, in list order.
    l.reserve(Model->rowCount());
    for (int i = 0; i < Model->rowCount(); ++i)
        if (const TLinieElev *e = Model->Linie(i))
            l.append({e->ID_ELEVI, e->Text});
    return l;
}

void TListaElevi::TiparireInSerieClick()
{
    const TListaHandlerFormularDePrintat &handleri = ListaHandlerFormularDePrintat();
    // A guard: the button that calls this exists only when there are handlers.
    if (handleri.Count() == 0)
        return;
    const QList<TElevSerie> elevi = EleviAfisati();
    if (elevi.isEmpty()) {
        Mesaje::Informatie(QStringLiteral("Cautarea nu a gasit nici un elev de tiparit."));
        return;
    }
    // The whole series uses the first document type only.
    TTiparireInSerie serie(elevi, handleri.Handler(0), this);
    serie.exec();
}

bool TListaElevi::DeschideElev(qint32 id)
{
    const TFereastraElev &f = FereastraElev();
    // An empty hook gives false, so callers skip the reload.
    return f && f(this, id);
}

void TListaElevi::AdaugaClick()
{
    // The list is reloaded only when the pupil window closed with "Ok".
    if (DeschideElev(-1))
        Reincarca();
}

void TListaElevi::ModificaClick()
{
    const qint32 id = ElevSelectat();
    if (id < 0) {
        Mesaje::Informatie(kSelectatiElev);
        return;
    }
    if (DeschideElev(id))
        Reincarca();
}

void TListaElevi::StergeClick()
{
    const qint32 id = ElevSelectat();
    if (id < 0) {
        Mesaje::Informatie(kSelectatiElev);
        return;
    }
    if (!Mesaje::Intreaba(QStringLiteral("Doriti sa stergeti elevul: ")))
        return;
    // The id is bound as the :ID_ELEVI parameter. If the delete throws, the reload below is
    // skipped and the reporter receives the error.
    StergeInregistrarea(DM(), QStringLiteral("delete from ELEVI where ID_ELEVI = :ID_ELEVI"), QStringLiteral("ID_ELEVI"), id,
                        MesajElevModificat());
    Reincarca();
}

bool TListaElevi::eventFilter(QObject *obiect, QEvent *e)
{
    if (obiect == Grid && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // Only Enter with no modifiers opens the pupil; any other key, or Enter with modifiers,
        // goes on to the tree.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            if (Modifica->isEnabled())
                RuleazaCuRaportare([this] { ModificaClick(); });
            // Enter is consumed even when "Modifica" is disabled, so the tree never acts on it.
            return true;
        }
    }
    return QFrame::eventFilter(obiect, e);
}
