/*
 * Implements the generic list dialog for the entity table named by Tabel. IncarcaLista reads every
 * id of that table and each record's display text, then fills Linii and the tree rows in the same
 * order, so row index i maps to Linii[i]. Adding and modifying go through the
 * FereastraInregistrare hook, and deleting goes through StergeInregistrarea; each success reloads
 * the list. Tabel must be set before IncarcaLista runs. Its name is checked with
 * VerificaNumeTabelEntitate each time before it is put into SQL text.
 */
#include "app/ListaGenerica.h"

#include "app/EroareGenerala.h"
#include "app/StilButon.h"
#include "db/Concurenta.h"
#include "db/DM.h"
#include "db/TabeleEntitati.h"
#include "db/ValoriCampuri.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"
#include "widgets/Plasare.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kSelectatiLinie = QStringLiteral("Va rog selectati o linie!");
} // namespace

TListaGenerica::TFereastraInregistrare &TListaGenerica::FereastraInregistrare()
{
    // One hook for every generic list. It is read once in the constructor to enable "Adauga" and
    // "Modifica", and again on each open.
    static TFereastraInregistrare f;
    return f;
}

TListaGenerica::TListaGenerica(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Lista generica"));
    resize(784, 446);
    auto *vertical = new QVBoxLayout(this);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);
    Grid = new QTreeWidget(this);
    Grid->setColumnCount(1);
    Grid->setHeaderLabels({QStringLiteral("Denumire")});
    Grid->setRootIsDecorated(false);
    Grid->setUniformRowHeights(true);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->header()->setSectionsMovable(true);
    Grid->header()->setSectionResizeMode(QHeaderView::Interactive);
    Grid->header()->setStretchLastSection(false);
    Grid->header()->resizeSection(0, 512);
    vertical->addWidget(Grid, 1);
    auto *jos = new QWidget(this);
    jos->setFixedHeight(33);
    Adauga = new QPushButton(QStringLiteral("Adauga"), jos);
    Modifica = new QPushButton(QStringLiteral("Modifica"), jos);
    Sterge = new QPushButton(QStringLiteral("Sterge"), jos);
    int stanga = 8;
    for (QPushButton *b : {Adauga, Modifica, Sterge}) {
        b->setGeometry(stanga, 4, 75, 25);
        // In a QDialog an auto-default button can become the default and be triggered by Enter.
        // Turning this off leaves Enter to the grid's filter.
        b->setAutoDefault(false);
        AplicaStilButon(b);
        stanga += 80;
    }
    vertical->addWidget(jos);
    Adauga->setEnabled(bool(FereastraInregistrare()));
    Modifica->setEnabled(bool(FereastraInregistrare()));
    connect(Adauga, &QPushButton::clicked, this, [this] { RuleazaCuRaportare([this] { AdaugaClick(); }); });
    connect(Modifica, &QPushButton::clicked, this, [this] { RuleazaCuRaportare([this] { ModificaClick(); }); });
    connect(Sterge, &QPushButton::clicked, this, [this] { RuleazaCuRaportare([this] { StergeClick(); }); });
    // A double click, or Enter, opens the record as "Modifica" does.
    connect(Grid, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (Modifica->isEnabled())
            RuleazaCuRaportare([this] { ModificaClick(); });
    });
    Grid->installEventFilter(this);
    CentreazaForm(this);
}

void TListaGenerica::IncarcaLista()
{
    // The selected id is read before the rows are cleared, so it can be reselected after the
    // reload.
    const qint32 selectat = LiniaSelectata();
    // Rows and lines are cleared before reading, so a failed read leaves the dialog empty.
    Grid->clear();
    Linii.clear();
    // The name goes into the statement: only an entity table's name may.
    VerificaNumeTabelEntitate(Tabel);
    TDM &dm = DM();
    dm.Tr.StartTransaction();
    try {
        const QString expresie = ListaCampuriOnorate(Tabel);
        // For Tabel "SCOALA" this gives: select id_SCOALA as "ID" from SCOALA. The alias lets the
        // next line read the column by one fixed name.
        dm.Q_GENERIC_LIST.SetSQL(QStringLiteral("select id_%1 as \"ID\" from %1 ").arg(Tabel));
        for (dm.Q_GENERIC_LIST.Open(); !dm.Q_GENERIC_LIST.Eof(); dm.Q_GENERIC_LIST.Next()) {
            TLinieGenerica l;
            l.ID = static_cast<qint32>(dm.Q_GENERIC_LIST.AsInt(QStringLiteral("ID")));
            // The record id goes in the third argument of ParseExp and -1 in the second, the
            // reverse of the pupil list.
            l.Text = ParseExp(expresie, -1, l.ID);
            Linii.push_back(l);
        }
        dm.Q_GENERIC_LIST.Close();
        // Read-only, so the transaction is rolled back once the rows are read.
        dm.Tr.Rollback();
    } catch (...) {
        dm.Q_GENERIC_LIST.Close();
        if (dm.Tr.InTransaction())
            dm.Tr.Rollback();
        throw;
    }
    QList<QTreeWidgetItem *> randuri;
    for (const TLinieGenerica &l : Linii)
        randuri << new QTreeWidgetItem(QStringList{l.Text});
    // Items are added in Linii order; LiniaSelectata relies on that to map a row index to an id.
    Grid->addTopLevelItems(randuri);
    // The previously selected record is reselected if it still exists; a deleted one leaves no
    // selection.
    for (std::size_t i = 0; i < Linii.size(); ++i)
        if (Linii[i].ID == selectat)
            Grid->setCurrentItem(randuri.at(static_cast<int>(i)));
}

qint32 TListaGenerica::LiniaSelectata() const
{
    const QList<QTreeWidgetItem *> sel = Grid->selectedItems();
    if (sel.isEmpty())
        return -1;
    const int i = Grid->indexOfTopLevelItem(sel.first());
    // A row index outside Linii gives -1, the same as no selection.
    return i >= 0 && i < static_cast<int>(Linii.size()) ? Linii[static_cast<std::size_t>(i)].ID : -1;
}

void TListaGenerica::AdaugaClick()
{
    const TFereastraInregistrare &f = FereastraInregistrare();
    // The list is reloaded only when the record window closed with "Ok"; an empty hook shows
    // nothing.
    if (f && f(this, Tabel, -1))
        IncarcaLista();
}

void TListaGenerica::ModificaClick()
{
    const qint32 id = LiniaSelectata();
    if (id < 0) {
        Mesaje::Informatie(kSelectatiLinie);
        return;
    }
    const TFereastraInregistrare &f = FereastraInregistrare();
    if (f && f(this, Tabel, id))
        IncarcaLista();
}

void TListaGenerica::StergeClick()
{
    const qint32 id = LiniaSelectata();
    if (id < 0) {
        Mesaje::Informatie(kSelectatiLinie);
        return;
    }
    if (!Mesaje::Intreaba(QStringLiteral("Doriti sa stergeti linia: ")))
        return;
    VerificaNumeTabelEntitate(Tabel);
    // For SCOALA the statement is: delete from SCOALA where ID_SCOALA = :ID, with the selected id
    // bound to :ID.
    StergeInregistrarea(DM(), QStringLiteral("delete from %1 where ID_%1 = :ID").arg(Tabel), QStringLiteral("ID"), id,
                        MesajInregistrareModificata());
    IncarcaLista();
}

bool TListaGenerica::eventFilter(QObject *obiect, QEvent *e)
{
    if (obiect == Grid && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            if (Modifica->isEnabled())
                RuleazaCuRaportare([this] { ModificaClick(); });
            // Enter is consumed even when "Modifica" is disabled, so neither the tree nor the
            // dialog acts on it.
            return true;
        }
    }
    return QDialog::eventFilter(obiect, e);
}
