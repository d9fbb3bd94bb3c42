/*
 * One field page of the Excel import wizard. It lets the user choose how one field's value is
 * produced for each sheet row: copied from a column, a constant, chosen by the first CNP digit, or
 * the first or second part of a name taken from a column. Setup binds the page to a field key. The
 * mode combo switches the inner stacked pages. PaginaOk's Verifica runs Valideaza, which throws
 * EZel when a column-based mode has no column. Apply computes the row's value through Valoare and
 * writes it to the DATE table with the shared DM().Q2 query.
 */
#include "import/ZelExcelImportFrame.h"

#include "db/DM.h"
#include "db/ValoriCampuri.h"
#include "import/ExcelSelectieColoana.h"
#include "profile/ProfilDiploma.h"
#include "text/Eroare.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Kept hidden, so it takes no room in the layout; the frame sets its Verifica to run Valideaza.
TButonPaginaOk::TButonPaginaOk(QWidget *parent) : QPushButton(parent)
{
    setObjectName(QStringLiteral("PaginaOk"));
    hide();
}

namespace {
// Builds the bold, maroon, word-wrapped Arial 10 heading used for the three title lines.
QLabel *EtichetaTitlu(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"), 10);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: maroon"));
    l->setWordWrap(true);
    return l;
}
} // namespace

TZelExcelImportFrame::TZelExcelImportFrame(QWidget *parent) : QWidget(parent)
{
    resize(620, 379);
    Titlu = EtichetaTitlu(QStringLiteral("Va rugam specificati coloana de pe care se va prelua:"), this);
    LiniaCheie = EtichetaTitlu(QString(), this);
    LiniaEticheta = EtichetaTitlu(QString(), this);
    auto *cum = new QLabel(QStringLiteral("Cum generez date pentru aceasta coloana:"), this);
    Moduri = new QComboBox(this);
    // The item order is the mode number: currentIndex is compared with DinColoana, Constanta,
    // DinCnp, PrimaParte and ADouaParte. Reordering these items changes what each mode means.
    Moduri->addItems({QStringLiteral("Preiau direct dintr-o coloana Excel"),
                      QStringLiteral("Valoare constanta pentru toate diplomele"),
                      QStringLiteral("Valoare derivata din CNP-ul elevului"),
                      QStringLiteral("Preiau prima parte a numelui din coloana Excel"),
                      QStringLiteral("Preiau a doua parte a numelui din coloana Excel")});
    NuImport = new QCheckBox(QStringLiteral("NU import date pentru aceasta coloana"), this);

    Pagini = new QStackedWidget(this);
    // Inner page 0: a column.
    auto *p0 = new QWidget(Pagini);
    auto *l0 = new QVBoxLayout(p0);
    l0->setContentsMargins(0, 0, 0, 0);
    l0->addWidget(new QLabel(QStringLiteral("Coloana pentru preluarea acestui camp de date:"), p0));
    auto *rand0 = new QHBoxLayout;
    rand0->setSpacing(0);
    Coloana = new QLineEdit(p0);
    Coloana->setReadOnly(true);
    ButonColoana = new QToolButton(p0);
    ButonColoana->setArrowType(Qt::DownArrow);
    rand0->addWidget(Coloana);
    rand0->addWidget(ButonColoana);
    rand0->addStretch();
    Coloana->setFixedWidth(200);
    l0->addLayout(rand0);
    l0->addStretch();
    // Inner page 1: a constant.
    auto *p1 = new QWidget(Pagini);
    auto *l1 = new QVBoxLayout(p1);
    l1->setContentsMargins(0, 0, 0, 0);
    l1->addWidget(new QLabel(QStringLiteral("Ce scriu in aceasta coloana:"), p1));
    Constant = new QLineEdit(p1);
    l1->addWidget(Constant);
    l1->addStretch();
    // Inner page 2: by the pupil's sex.
    auto *p2 = new QWidget(Pagini);
    auto *l2 = new QVBoxLayout(p2);
    l2->setContentsMargins(0, 0, 0, 0);
    l2->addWidget(new QLabel(QStringLiteral("Ce scriu pentru fete (prima cifra din CNP=2)"), p2));
    PentruFete = new QLineEdit(p2);
    l2->addWidget(PentruFete);
    l2->addWidget(new QLabel(QStringLiteral("Ce scriu pentru baieti (prima cifra din CNP=1)"), p2));
    PentruBaieti = new QLineEdit(p2);
    l2->addWidget(PentruBaieti);
    l2->addStretch();
    // The pages are added in this order so that their indices 0, 1 and 2 match the indices
    // ModSchimbat picks.
    Pagini->addWidget(p0);
    Pagini->addWidget(p1);
    Pagini->addWidget(p2);
    // Hidden by "NU import ...", its room stays: the headings above must not spread out.
    QSizePolicy politica = Pagini->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    Pagini->setSizePolicy(politica);

    PaginaOk = new TButonPaginaOk(this);
    PaginaOk->Verifica = [this] { Valideaza(); };

    auto *l = new QVBoxLayout(this);
    l->addWidget(Titlu);
    l->addWidget(LiniaCheie);
    l->addWidget(LiniaEticheta);
    l->addSpacing(10);
    l->addWidget(cum);
    l->addWidget(Moduri);
    l->addWidget(NuImport);
    l->addSpacing(6);
    l->addWidget(Pagini, 1);

    // The column box is read-only, so ButonColoana's chooser is the only way to fill it.
    connect(Moduri, &QComboBox::currentIndexChanged, this, &TZelExcelImportFrame::ModSchimbat);
    connect(NuImport, &QCheckBox::toggled, this, &TZelExcelImportFrame::NuImportSchimbat);
    connect(ButonColoana, &QToolButton::clicked, this, &TZelExcelImportFrame::AlegeColoana);
}

// Setting the mode to DinColoana emits no change signal if that mode is already selected. The
// inner page is therefore reset to 0 explicitly as well.
void TZelExcelImportFrame::Setup(const QString &cheie, const QString &eticheta)
{
    key = cheie;
    form = DescompuneCheie(cheie).COD_FORMULAR;
    LiniaCheie->setText(DespartePeCuvinte(cheie));
    LiniaEticheta->setText(eticheta);
    Moduri->setCurrentIndex(DinColoana);
    Pagini->setCurrentIndex(0);
}

void TZelExcelImportFrame::ModSchimbat(int mod)
{
    // PrimaParte and ADouaParte also read a column, so they share page 0 with DinColoana.
    Pagini->setCurrentIndex(mod == Constanta ? 1 : mod == DinCnp ? 2 : 0);
}

void TZelExcelImportFrame::NuImportSchimbat(bool bifat)
{
    // Ticking "NU import" hides the inner pages, keeping their space, and locks the mode choice.
    Pagini->setVisible(!bifat);
    Moduri->setEnabled(!bifat);
}

void TZelExcelImportFrame::AlegeColoana()
{
    // Does nothing if no chooser callback is set, if it returns null, or if the dialog is
    // cancelled. Otherwise the chosen column letters replace the box's text.
    TExcelSelectieColoana *s = SelectieCurenta ? SelectieCurenta() : nullptr;
    if (s && s->exec() == QDialog::Accepted)
        Coloana->setText(s->selected);
}

void TZelExcelImportFrame::Valideaza() const
{
    const int mod = Moduri->currentIndex();
    // Only the three column-based modes need a column. A constant or CNP mode passes even with
    // empty texts.
    if (!NuImport->isChecked() && (mod == DinColoana || mod == PrimaParte || mod == ADouaParte)
        && Coloana->text().isEmpty())
        throw EZel(QStringLiteral("Va rog selectati coloana din care voi prelua datele"));
}

// For example, "  Ion  Maria Pop " is trimmed to "Ion  Maria Pop" with the first blank at 3. The
// first part is "Ion"; the second is "Maria Pop", trimmed again to drop the extra space. Without a
// blank, the whole text is the first part and the second part is empty.
QString TZelExcelImportFrame::ParteANumelui(const QString &text, bool prima)
{
    const QString t = text.trimmed();
    const qsizetype blanc = t.indexOf(u' ');
    if (blanc < 0)
        return prima ? t : QString();
    return (prima ? t.left(blanc) : t.mid(blanc + 1)).trimmed();
}

QString TZelExcelImportFrame::Valoare(const TListaColoaneExcel &coloane, int rand, const QString &cnp) const
{
    const int mod = Moduri->currentIndex();
    if (mod == Constanta)
        return Constant->text();
    if (mod == DinCnp)
        return cnp.startsWith(u'1') ? PentruBaieti->text() : PentruFete->text();
    const TColoanaExcel *c = ColoanaCuLiterele(coloane, Coloana->text());
    // An unknown column, or a row index outside that column's texts, yields an empty value instead
    // of failing.
    const QString sursa = c ? c->texte.value(rand) : QString();
    if (mod == PrimaParte)
        return ParteANumelui(sursa, true);
    if (mod == ADouaParte)
        return ParteANumelui(sursa, false);
    return sursa;
}

void TZelExcelImportFrame::Apply(const TListaColoaneExcel &coloane, int rand, int candidat, const QString &cnp) const
{
    // Ticked "NU import" leaves the field as it is, rather than blanking it.
    if (NuImport->isChecked())
        return;
    const QString valoare = Valoare(coloane, rand, cnp);
    const TCheieCamp k = DescompuneCheie(key);
    TQuery &q = DM().Q2;
    // This is an UPDATE, so it only changes a DATE row that already exists for this candidate,
    // form, page and field. If no such row exists, nothing is written. Q2 is shared, so its SQL
    // and parameters are reset on every call.
    q.SetSQL(QStringLiteral("UPDATE \"DATE\" SET VALOARE_TEXT=:VAL WHERE (ID_ELEVI=:ID_ELEVI) AND "
                            "(COD_FORMULAR=:FORMULAR) AND (COD_PAGINA=:PAGINA) AND (COD_CAMP=:CAMP)"));
    q.SetParamText(QStringLiteral("VAL"), valoare);
    q.SetParamInt(QStringLiteral("ID_ELEVI"), candidat);
    q.SetParamText(QStringLiteral("FORMULAR"), k.COD_FORMULAR);
    q.SetParamText(QStringLiteral("PAGINA"), k.COD_PAGINA);
    q.SetParamText(QStringLiteral("CAMP"), k.COD_CAMP);
    q.ExecSQL();
}
