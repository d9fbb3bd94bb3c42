/*
 * Shows the columns of one read in a read-only grid so the user can pick a column by clicking any
 * of its cells. Load keeps a pointer to the caller's columns and builds one grid column per sheet
 * column and one grid line per row. The grid's callbacks then fetch texts and colours through that
 * pointer on demand. A click goes to SelecteazaColoana, which stores the column letters in
 * selected, repaints to highlight that column and shows the letters in the top label; Ok accepts
 * only once selected is set.
 */
#include "import/ExcelSelectieColoana.h"

#include "widgets/Plasare.h"
#include "widgets/ZelVirtualGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A grid line that knows its row in the columns.
class TLinieGrid : public TZelVirtualGridLine {
public:
    // id is the zero-based index into every column's texte, given by Load in row order.
    explicit TLinieGrid(int i) : id(i) {}
    int id;
};
} // namespace

TExcelSelectieColoana::TExcelSelectieColoana(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Selectie coloana EXCEL"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(701, 376);

    auto *sus = new QWidget(this);
    sus->setFixedHeight(33);
    auto *ls = new QHBoxLayout(sus);
    ls->setContentsMargins(8, 0, 8, 0);
    EtichetaSelectie = new QLabel(QStringLiteral("Ati selectat coloana "), sus);
    QFont arialBold(QStringLiteral("Arial"), 10);
    arialBold.setBold(true);
    EtichetaSelectie->setFont(arialBold);
    EtichetaSelectie->hide();
    EtichetaMasura = new QLabel(sus);
    QFont masura(QStringLiteral("Arial"));
    masura.setPixelSize(15);
    EtichetaMasura->setFont(masura);
    EtichetaMasura->hide();
    ls->addWidget(EtichetaSelectie);
    ls->addStretch();

    G = new TZelVirtualGrid(this);
    G->setObjectName(QStringLiteral("G"));
    G->SetHeaderHeight(48);
    G->SetNrColoaneFixe(0);
    G->SetOptiuni(0);
    // The grid stores no texts: each cell is read from m_coloane when drawn, and a missing list, a
    // column past the end or a row beyond that column's texts shows as empty.
    G->OnGetCellValue = [this](TZelVirtualGridLine *linie, int col, TZelValoareDate &v) {
        const int id = static_cast<TLinieGrid *>(linie)->id;
        if (m_coloane && col >= 0 && col < m_coloane->size() && id < m_coloane->at(col).texte.size())
            v.SetAsString(m_coloane->at(col).texte.at(id));
        else
            v.SetAsString(QString());
    };
    // Every cell refuses editing; the grid is only for choosing.
    G->OnPotEdita = [](TZelVirtualGridLine *, int, bool &poate) { poate = false; };
    // All cells of the chosen column get the palette's highlight colours, matched by letters, so
    // the whole column stands out after a click on any one cell.
    G->OnFormatCell = [this](TZelVirtualGridLine *, int col, QColor &fundal, TZelFont &font) {
        const QPalette pal = QApplication::palette();
        const bool ales = m_coloane && col >= 0 && col < m_coloane->size() && !selected.isEmpty()
                          && m_coloane->at(col).name == selected;
        fundal = pal.color(ales ? QPalette::Highlight : QPalette::Base);
        font.Culoare = pal.color(ales ? QPalette::HighlightedText : QPalette::Text);
    };
    G->OnSelectCell = [this](TZelCustomGrid *, int col, int, bool &) { SelecteazaColoana(col); };

    auto *jos = new QWidget(this);
    jos->setFixedHeight(33);
    auto *lj = new QHBoxLayout(jos);
    lj->setContentsMargins(8, 0, 8, 0);
    lj->addStretch();
    Ok = new QPushButton(QStringLiteral("Ok"), jos);
    Renunt = new QPushButton(QStringLiteral("Renunt"), jos);
    Ok->setDefault(true);
    lj->addWidget(Ok);
    lj->addWidget(Renunt);
    connect(Ok, &QPushButton::clicked, this, &TExcelSelectieColoana::OkClick);
    connect(Renunt, &QPushButton::clicked, this, &QDialog::reject);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(sus);
    l->addWidget(G, 1);
    l->addWidget(jos);

    CentreazaForm(this);
}

TExcelSelectieColoana::~TExcelSelectieColoana() = default;

void TExcelSelectieColoana::Load(const TListaColoaneExcel *coloane)
{
    m_coloane = coloane;
    G->BeginUpdate();
    G->Linii().Clear();
    G->Coloane().Clear();
    if (coloane) {
        // EtichetaMasura is never shown; only its 15-pixel Arial font is used to measure the
        // texts.
        const QFontMetrics fm(EtichetaMasura->font());
        for (const TColoanaExcel &c : *coloane) {
            int lat = 0;
            for (const QString &t : c.texte)
                lat = std::max(lat, fm.horizontalAdvance(t));
            TZelVirtualGridColumn *gc = G->Coloane().Add();
            gc->SetTipDeDate(atString);
            // Width is the widest text capped at 300 plus 12: a widest text of 450 px gives 312,
            // an empty column gives 12.
            gc->SetWidth(std::min(lat, 300) + 12);
            gc->SetNumeColoana(c.name);
        }
        // The line count comes from the first column because every column of a read has the same
        // number of texts.
        const int n = coloane->isEmpty() ? 0 : int(coloane->first().texte.size());
        for (int i = 0; i < n; ++i)
            G->Linii().Add(new TLinieGrid(i));
    }
    G->EndUpdate();
}

void TExcelSelectieColoana::SelecteazaColoana(int c)
{
    if (!m_coloane || c < 0 || c >= m_coloane->size())
        return;
    const QString litere = m_coloane->at(c).name;
    // Clicking the already chosen column again skips the repaint and label update.
    if (litere == selected)
        return;
    selected = litere;
    G->InvalidateGrid();
    EtichetaSelectie->setText(QStringLiteral("Ati selectat coloana ") + litere);
    EtichetaSelectie->show();
}

void TExcelSelectieColoana::OkClick()
{
    // With no column chosen, Ok leaves the dialog open.
    if (!selected.isEmpty())
        accept();
}
