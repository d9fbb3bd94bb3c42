/*
 * Two dialogs over table PROFIL_DIPLOMA. TConfigurareDiploma lists every row in a read-only grid,
 * and TModificaLinieProfil edits the ONOREZ_SIMILAR and ASOCIAT_CU of one row, identified by
 * COD_FORMULAR, COD_PAGINA and COD_CAMP. Every read goes through CitesteInTranzactie, which starts
 * the shared transaction of DM() and rolls it back afterwards. The one write, the line window's
 * OkClick, runs its own transaction and commits. The list keeps its rows in Linii, parallel to the
 * grid rows, so a selected grid row indexes Linii; after an accepted edit the list reloads.
 */
#include "app/ConfigurareDiploma.h"

#include "app/EroareGenerala.h"
#include "app/StilButon.h"
#include "db/DM.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"
#include "widgets/Plasare.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Runs read-only work in the shared transaction and rolls it back, also on failure.
template <class F>
void CitesteInTranzactie(F &&lucru)
{
    // The work and the rollback both use the single shared transaction Tr, so nothing read here is
    // ever committed.
    TDM &dm = DM();
    dm.Tr.StartTransaction();
    try {
        lucru(dm);
        dm.Tr.Rollback();
    } catch (...) {
        // The rollback runs only if the transaction is still open; the original exception is then
        // passed on to the caller.
        if (dm.Tr.InTransaction())
            dm.Tr.Rollback();
        throw;
    }
}

} // namespace

// ---- the list window --------------------------------------------------------------------

TConfigurareDiploma::TConfigurareDiploma(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Configurare Diploma"));
    resize(640, 480);
    auto *vertical = new QVBoxLayout(this);
    vertical->setContentsMargins(5, 5, 5, 0);
    vertical->setSpacing(0);
    // Starts with three columns and no rows; the rows are added after loading.
    Grid = new QTableWidget(0, 3, this);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Eticheta editor"), QStringLiteral("Onorez similar"),
                                     QStringLiteral("Asociat cu")});
    Grid->setColumnWidth(0, 256);
    Grid->setColumnWidth(1, 128);
    Grid->setColumnWidth(2, 128);
    Grid->horizontalHeader()->setSectionsMovable(true);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid->verticalHeader()->hide();
    // Row height is the font height plus 6 pixels.
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    Grid->setShowGrid(true);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // No in-place editing: changes go only through the line window.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setWordWrap(false);
    vertical->addWidget(Grid, 1);
    auto *jos = new QWidget(this);
    jos->setFixedHeight(31);
    Modifica = new QPushButton(QStringLiteral("Modifica"), jos);
    Modifica->setGeometry(8, 4, 75, 23);
    AplicaStilButon(Modifica);
    vertical->addWidget(jos);
    connect(Modifica, &QPushButton::clicked, this, [this] { RuleazaCuRaportare([this] { ModificaClick(); }); });
    // A double click does the same as Modifica, acting on the row selection that ModificaClick
    // reads.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { RuleazaCuRaportare([this] { ModificaClick(); }); });
    CentreazaForm(this);
    // Called from the constructor, so a read failure throws out of it.
    IncarcaLiniiProfil();
}

void TConfigurareDiploma::IncarcaLiniiProfil()
{
    // Saved before the grid is emptied, because setRowCount(0) drops the current row.
    const int randAles = Grid->currentRow();
    Grid->setRowCount(0);
    // Linii is rebuilt in query order, and grid row i shows Linii[i]; ModificaClick depends on
    // this match.
    Linii.clear();
    CitesteInTranzactie([this](TDM &dm) {
        dm.Q1.SetSQL(QStringLiteral("select    COD_FORMULAR, COD_PAGINA, COD_CAMP, ASOCIAT_CU, ONOREZ_SIMILAR, ETICHETA_EDITOR "
                                    "from    PROFIL_DIPLOMA "));
        for (dm.Q1.Open(); !dm.Q1.Eof(); dm.Q1.Next()) {
            TLinieProfil l;
            l.COD_FORMULAR = dm.Q1.AsText(QStringLiteral("COD_FORMULAR"));
            l.COD_PAGINA = dm.Q1.AsText(QStringLiteral("COD_PAGINA"));
            l.COD_CAMP = dm.Q1.AsText(QStringLiteral("COD_CAMP"));
            l.ETICHETA_EDITOR = dm.Q1.AsText(QStringLiteral("ETICHETA_EDITOR"));
            l.ONOREZ_SIMILAR = dm.Q1.AsText(QStringLiteral("ONOREZ_SIMILAR"));
            l.ASOCIAT_CU = dm.Q1.AsText(QStringLiteral("ASOCIAT_CU"));
            Linii.push_back(l);
        }
        dm.Q1.Close();
    });
    Grid->setRowCount(static_cast<int>(Linii.size()));
    for (int i = 0; i < static_cast<int>(Linii.size()); ++i) {
        const TLinieProfil &l = Linii[static_cast<std::size_t>(i)];
        int c = 0;
        // The column order here matches the header labels: editor label, link switch, owning
        // table.
        for (const QString *t : {&l.ETICHETA_EDITOR, &l.ONOREZ_SIMILAR, &l.ASOCIAT_CU})
            Grid->setItem(i, c++, new QTableWidgetItem(*t));
    }
    // The line just changed stays selected.
    if (randAles >= 0 && randAles < Grid->rowCount())
        Grid->selectRow(randAles);
}

void TConfigurareDiploma::ModificaClick()
{
    const QList<QTableWidgetSelectionRange> sel = Grid->selectedRanges();
    // With nothing selected there is nothing to edit, so a message is shown and the method
    // returns.
    if (sel.isEmpty()) {
        Mesaje::Informatie(QStringLiteral("Va rog selectati o linie pentru a o modifica!"));
        return;
    }
    // Whole-row single selection yields one range, whose top row indexes Linii; the row is copied
    // because IncarcaLiniiProfil later clears Linii.
    const TLinieProfil l = Linii.at(static_cast<std::size_t>(sel.first().topRow()));
    TModificaLinieProfil m(this);
    m.PregatesteLinie(l.COD_FORMULAR, l.COD_PAGINA, l.COD_CAMP);
    // Only an Ok reloads the list; Renunt leaves it as it was.
    if (m.exec() == QDialog::Accepted)
        IncarcaLiniiProfil();
}

// ---- the line window --------------------------------------------------------------------

TModificaLinieProfil::TModificaLinieProfil(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Modifica linie profil"));
    // The fixed 310×129 size is the base that resizeEvent measures the button positions from.
    setFixedSize(310, 129);
    EtichetaOnorez = new QLabel(QStringLiteral("Onorez similar"), this);
    EtichetaOnorez->move(16, 8);
    OnorezSimilar = new QComboBox(this);
    OnorezSimilar->addItems({QStringLiteral("DA"), QStringLiteral("SELECTIV"), QStringLiteral("NU")});
    OnorezSimilar->setGeometry(32, 24, 257, 21);
    EtichetaOnorez->setBuddy(OnorezSimilar);
    EtichetaAsociat = new QLabel(QStringLiteral("Asociat cu"), this);
    EtichetaAsociat->move(16, 56);
    AsociatCu = new QComboBox(this);
    AsociatCu->setGeometry(32, 72, 257, 21);
    EtichetaAsociat->setBuddy(AsociatCu);
    Ok = new QPushButton(QStringLiteral("Ok"), this);
    Renunt = new QPushButton(QStringLiteral("Renunt"), this);
    for (QPushButton *b : {Ok, Renunt}) {
        b->resize(75, 25);
        AplicaStilButon(b);
    }
    Ok->move(152, 99);
    Renunt->move(232, 99);
    Ok->setDefault(true);
    connect(Ok, &QPushButton::clicked, this, [this] { RuleazaCuRaportare([this] { OkClick(); }); });
    connect(Renunt, &QPushButton::clicked, this, &QDialog::reject);
    CentreazaForm(this);
    // Fills "Asociat cu" with every NUME_TABEL from TABELE; a read failure throws out of the
    // constructor.
    CitesteInTranzactie([this](TDM &dm) {
        dm.Q1.SetSQL(QStringLiteral("select NUME_TABEL from TABELE"));
        for (dm.Q1.Open(); !dm.Q1.Eof(); dm.Q1.Next())
            AsociatCu->addItem(dm.Q1.AsText(QStringLiteral("NUME_TABEL")));
        dm.Q1.Close();
    });
    // No table is preselected; PregatesteLinie selects the stored one.
    AsociatCu->setCurrentIndex(-1);
}

void TModificaLinieProfil::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // Both buttons keep their distance from the bottom right corner.
    Ok->move(width() - 310 + 152, height() - 129 + 99);
    Renunt->move(width() - 310 + 232, height() - 129 + 99);
}

void TModificaLinieProfil::PregatesteLinie(const QString &formular, const QString &pagina, const QString &camp)
{
    COD_FORMULAR = formular;
    COD_PAGINA = pagina;
    COD_CAMP = camp;
    CitesteInTranzactie([&](TDM &dm) {
        dm.Q1.SetSQL(QStringLiteral("select    ONOREZ_SIMILAR, ASOCIAT_CU from    PROFIL_DIPLOMA where    "
                                    "(COD_FORMULAR = :COD_FORMULAR) and (COD_PAGINA = :COD_PAGINA) and (COD_CAMP = :COD_CAMP)"));
        dm.Q1.SetParamText(QStringLiteral("COD_FORMULAR"), formular);
        dm.Q1.SetParamText(QStringLiteral("COD_PAGINA"), pagina);
        dm.Q1.SetParamText(QStringLiteral("COD_CAMP"), camp);
        dm.Q1.Open();
        // When no row matches, both strings are empty, which selects NU and no table below.
        const QString onorez = dm.Q1.Eof() ? QString() : dm.Q1.AsText(QStringLiteral("ONOREZ_SIMILAR"));
        const QString asociat = dm.Q1.Eof() ? QString() : dm.Q1.AsText(QStringLiteral("ASOCIAT_CU"));
        dm.Q1.Close();
        // DA maps to 0 and SELECTIV to 1; anything else, empty included, maps to 2, which is NU.
        OnorezSimilar->setCurrentIndex(onorez == QLatin1String("DA") ? 0 : onorez == QLatin1String("SELECTIV") ? 1 : 2);
        int ales = -1;
        // If several items match, the last one wins; no match leaves -1, an empty choice.
        for (int i = 0; i < AsociatCu->count(); ++i)
            if (AsociatCu->itemText(i) == asociat)
                ales = i;
        AsociatCu->setCurrentIndex(ales);
    });
}

void TModificaLinieProfil::OkClick()
{
    TDM &dm = DM();
    dm.Tr.StartTransaction();
    try {
        // The check sits inside the try, so the transaction just started is rolled back before the
        // EZel leaves.
        if (AsociatCu->currentIndex() < 0)
            throw EZel(QStringLiteral("Alegeti tabelul cu care este asociat campul (\"Asociat cu\")"));
        dm.Q1.SetSQL(QStringLiteral("update    PROFIL_DIPLOMA set    ONOREZ_SIMILAR = :ONOREZ_SIMILAR, ASOCIAT_CU = :ASOCIAT_CU "
                                    "where    (COD_FORMULAR = :COD_FORMULAR)    and    (COD_PAGINA = :COD_PAGINA)    and    "
                                    "(COD_CAMP = :COD_CAMP)"));
        // The combo text (DA, SELECTIV or NU) is written exactly as shown.
        dm.Q1.SetParamText(QStringLiteral("ONOREZ_SIMILAR"), OnorezSimilar->currentText());
        dm.Q1.SetParamText(QStringLiteral("ASOCIAT_CU"), AsociatCu->currentText());
        dm.Q1.SetParamText(QStringLiteral("COD_FORMULAR"), COD_FORMULAR);
        dm.Q1.SetParamText(QStringLiteral("COD_PAGINA"), COD_PAGINA);
        dm.Q1.SetParamText(QStringLiteral("COD_CAMP"), COD_CAMP);
        dm.Q1.ExecSQL();
        dm.Tr.Commit();
    } catch (...) {
        if (dm.Tr.InTransaction())
            dm.Tr.Rollback();
        throw;
    }
    // Reached only after the commit; an exception skips accept, so the window stays open and
    // RuleazaCuRaportare in the Ok handler reports the error.
    accept();
}
