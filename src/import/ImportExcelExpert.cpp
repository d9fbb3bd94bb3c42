/*
 * A wizard dialog that imports student data from a spreadsheet into the database. Five fixed pages
 * on a stacked widget (welcome, file and sheet, CNP column, final page, form checklist) are
 * followed by one page per profile field from PROFIL_DIPLOMA, each holding a TZelExcelImportFrame.
 * "Inainte" walks 0, 4, 1, 2, the field pages, then 3. Reading the sheet fills m_coloane, keeps
 * only rows holding a 13-digit CNP and builds the column picker that the frames reach through
 * SelectieCurenta. Importa then finds or creates a student per kept row by its CNP and lets every
 * frame write its field, one transaction per row, while m_lucreaza blocks navigation and closing.
 */
#include "import/ImportExcelExpert.h"

#include "db/DM.h"
#include "db/ValoriCampuri.h"
#include "import/ExcelSelectieColoana.h"
#include "import/ZelExcelImportFrame.h"
#include "text/CodePage1250.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"
#include "widgets/Plasare.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Indices 0 to 4 are the fixed pages made in the constructor; field pages start here, so
// m_cadre[i] sits on page PaginiFixe + i.
constexpr int PaginiFixe = 5;
// A last row reaching this value makes CitesteFoaia warn that only the first 999 rows are taken.
constexpr int UltimulRandCitit = 999;

QLabel *Titlu(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"), 10);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: maroon"));
    l->setWordWrap(true);
    return l;
}

QLabel *Text(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// The first page-check button under the widget, depth first in child order.
TButonPaginaOk *CautaPaginaOk(QWidget *w)
{
    // Only a button with the object name "PaginaOk" counts; InainteClick runs its Verifica before
    // leaving the page.
    for (QObject *o : w->children()) {
        if (auto *b = qobject_cast<TButonPaginaOk *>(o); b && b->objectName() == QStringLiteral("PaginaOk"))
            return b;
        if (auto *c = qobject_cast<QWidget *>(o))
            if (TButonPaginaOk *b = CautaPaginaOk(c))
                return b;
    }
    return nullptr;
}

// The hourglass while the sheet is read; the cursor before it comes back even on error.
struct TCursorAsteptare {
    TCursorAsteptare() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursorAsteptare() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TImportExcelExpert::TImportExcelExpert(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Import de date din Excel"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    setFixedSize(665, 453);
    // Kept in a member so the file prompt can be replaced; CautaClick takes an empty path as a
    // cancel.
    AlegeFisierul = [](QWidget *p) {
        return QFileDialog::getOpenFileName(p, QStringLiteral("Deschide"), QString(),
                                            QStringLiteral("Foi de calcul Excel (*.xls *.xlsx *.ods *.csv)"));
    };

    // Header band.
    auto *antet = new QWidget(this);
    antet->setAutoFillBackground(true);
    QPalette pa = antet->palette();
    pa.setColor(QPalette::Window, Qt::white);
    antet->setPalette(pa);
    antet->setFixedHeight(64);
    auto *la = new QHBoxLayout(antet);
    auto *poza = new QLabel(antet);
    poza->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(40, 40));
    auto *titlu = new QLabel(QStringLiteral("Formular pentru preluarea datelor dintr-o foaie de calcul Excel"), antet);
    QFont ft(QStringLiteral("Arial"), 11);
    ft.setBold(true);
    titlu->setFont(ft);
    titlu->setStyleSheet(QStringLiteral("color: navy"));
    titlu->setWordWrap(true);
    la->addWidget(poza);
    la->addWidget(titlu, 1);

    Pagini = new QStackedWidget(this);
    // Each call appends a page to Pagini, so the order of the blocks below fixes the indices that
    // InainteClick and InapoiClick switch on.
    auto pagina = [this](const QString &titlu) {
        auto *p = new QWidget(Pagini);
        auto *l = new QVBoxLayout(p);
        l->setContentsMargins(16, 12, 16, 12);
        l->addWidget(Titlu(titlu, p));
        l->addSpacing(8);
        Pagini->addWidget(p);
        return std::make_pair(p, l);
    };
    {   // 0
        auto [p, l] = pagina(QStringLiteral("Formular pentru preluarea datelor dintr-o foaie de calcul Excel"));
        l->addWidget(Text(QStringLiteral("Acesta este un formular (sau expert) pentru preluarea datelor dintr-o foaie de "
                                         "calcul Excel. Preluarea datelor este un proces care necesita un minim de "
                                         "cunostinte de specialitate si se poate face cu inlocuirea datelor existente "
                                         "sau in completare."), p));
        l->addSpacing(8);
        l->addWidget(Text(QStringLiteral("Va rugam apasati butonul \"Inainte\" pentru a ajunge la pagina in care alegeti "
                                         "fisierul XLS si foaia de calcul din care se preiau datele."), p));
        l->addStretch();
    }
    {   // 1
        auto [p, l] = pagina(QStringLiteral("Va rugam specificati numele fisierului din care se va face preluarea:"));
        l->addWidget(new QLabel(QStringLiteral("Numele fisierului:"), p));
        auto *r = new QHBoxLayout;
        NumeFisier = new QLineEdit(p);
        // Filled only by DeschideFisier with the chosen path.
        NumeFisier->setReadOnly(true);
        Cauta = new QPushButton(QStringLiteral("Cauta ..."), p);
        r->addWidget(NumeFisier, 1);
        r->addWidget(Cauta);
        l->addLayout(r);
        l->addSpacing(8);
        l->addWidget(new QLabel(QStringLiteral("Numele foii de calcul de pe care se va face preluarea:"), p));
        Foi = new QComboBox(p);
        // Stays disabled until a file has opened and its sheet names are listed.
        Foi->setEnabled(false);
        l->addWidget(Foi);
        l->addStretch();
        connect(Cauta, &QPushButton::clicked, this, &TImportExcelExpert::CautaClick);
    }
    {   // 2
        auto [p, l] = pagina(QStringLiteral("Va rugam specificati coloana de pe care se va prelua CNP-ul"));
        l->addWidget(new QLabel(QStringLiteral("Coloana pentru selectia CNP:"), p));
        auto *r = new QHBoxLayout;
        r->setSpacing(0);
        ColoanaCnp = new QLineEdit(p);
        // Set only from the column picker, so page 2's check below is what stops the wizard
        // without a CNP column.
        ColoanaCnp->setReadOnly(true);
        ColoanaCnp->setFixedWidth(200);
        ButonCnp = new QToolButton(p);
        ButonCnp->setArrowType(Qt::DownArrow);
        r->addWidget(ColoanaCnp);
        r->addWidget(ButonCnp);
        r->addStretch();
        l->addLayout(r);
        l->addStretch();
        auto *ok = new TButonPaginaOk(p);
        // A thrown EZel makes InainteClick show the message and stay on this page.
        ok->Verifica = [this] {
            if (ColoanaCnp->text().isEmpty())
                throw EZel(QStringLiteral("Va rugam selectati coloana de pe care se vor prelua date pentru CNP"));
        };
        connect(ButonCnp, &QToolButton::clicked, this, &TImportExcelExpert::AlegeColoanaCnp);
    }
    {   // 3
        auto [p, l] = pagina(QStringLiteral("Toate datele necesare au fost identificate"));
        l->addStretch();
    }
    {   // 4
        auto [p, l] = pagina(QStringLiteral("Bifati formularele (diplomele) pentru care preluati date"));
        l->addWidget(Text(QStringLiteral("Acest program este capabil sa tipareasca mai multe formate de diplome. Va rugam "
                                         "bifati in lista de mai jos numai diplomele pentru care doriti sa preluati "
                                         "efectiv date!"), p));
        Formulare = new QListWidget(p);
        l->addWidget(Formulare, 1);
    }

    // Bottom band.
    auto *jos = new QWidget(this);
    auto *lj = new QHBoxLayout(jos);
    lj->setContentsMargins(8, 4, 8, 8);
    Progres = new QProgressBar(jos);
    Progres->setFormat(QStringLiteral("%v din %m"));
    Progres->hide();
    // Hidden until Importa runs; it sets m_oprit, which the import loop reads after each row.
    ButonOpreste = new QPushButton(QStringLiteral("Opreste"), jos);
    ButonOpreste->hide();
    Inapoi = new QPushButton(QStringLiteral("< Inapoi"), jos);
    Inainte = new QPushButton(QStringLiteral("Inainte >"), jos);
    Renunt = new QPushButton(QStringLiteral("Renunt"), jos);
    Inapoi->setEnabled(false);
    lj->addWidget(Progres, 1);
    lj->addWidget(ButonOpreste);
    lj->addStretch();
    lj->addWidget(Inapoi);
    lj->addWidget(Inainte);
    lj->addSpacing(16);
    lj->addWidget(Renunt);
    connect(Inapoi, &QPushButton::clicked, this, &TImportExcelExpert::InapoiClick);
    connect(Inainte, &QPushButton::clicked, this, &TImportExcelExpert::InainteClick);
    connect(Renunt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButonOpreste, &QPushButton::clicked, this, &TImportExcelExpert::Opreste);

    auto *linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(antet);
    l->addWidget(Pagini, 1);
    l->addWidget(linie);
    l->addWidget(jos);

    CentreazaForm(this);
    // Must run after the five fixed pages are added so the field pages start at PaginiFixe; a
    // database error here leaves the constructor by exception.
    ConstruiestePaginileCampurilor();
    Arata(0);
}

TImportExcelExpert::~TImportExcelExpert() = default;

void TImportExcelExpert::reject()
{
    // Closing while an import runs would end the wizard under its own loop: stop instead.
    if (m_lucreaza) {
        // The cancel button is disabled while working, but the title bar and Escape still reach
        // reject; the flag set here stops Importa after the current row.
        m_oprit = true;
        return;
    }
    QDialog::reject();
}

QString TImportExcelExpert::FaraParanteze(const QString &text)
{
    QString r;
    // Depth starts at 1 and each opening bracket raises it, so only text outside every [] or {}
    // pair is kept: "Nume [intern] elev" gives "Nume  elev".
    int adancime = 1;
    for (QChar c : text) {
        if (c == u'[' || c == u'{')
            ++adancime;
        else if (c == u']' || c == u'}')
            --adancime;
        else if (adancime == 1)
            r += c;
    }
    return r;
}

void TImportExcelExpert::ConstruiestePaginileCampurilor()
{
    TDM &dm = DM();
    struct TCamp {
        QString cheie, eticheta, formular;
    };
    QList<TCamp> campuri;
    // The transaction only reads, so it is rolled back on success as well; nothing is written.
    dm.Tr.StartTransaction();
    try {
        TQuery &q = dm.Q1;
        // Only student fields without a SIMILAR_CU link, in ORDINE order; the CNP field is skipped
        // here since page 2 chooses its column.
        q.SetSQL(QStringLiteral("SELECT * FROM PROFIL_DIPLOMA WHERE (ASOCIAT_CU = 'ELEVI') AND (SIMILAR_CU = '') "
                                "ORDER BY ORDINE"));
        q.Open();
        while (!q.Eof()) {
            if (q.AsText(QStringLiteral("TIP_DE_DATE")) != QStringLiteral("CNP")) {
                const QString f = q.AsText(QStringLiteral("COD_FORMULAR")).trimmed();
                // The key joins the trimmed form, page and field codes as "form.page.field".
                campuri.append({f + u'.' + q.AsText(QStringLiteral("COD_PAGINA")).trimmed() + u'.'
                                    + q.AsText(QStringLiteral("COD_CAMP")).trimmed(),
                                FaraParanteze(q.AsText(QStringLiteral("ETICHETA_EDITOR"))), f});
            }
            q.Next();
        }
        q.Close();
        dm.Tr.Rollback();
    } catch (...) {
        if (dm.Tr.InTransaction())
            dm.Tr.Rollback();
        throw;
    }
    for (const TCamp &c : std::as_const(campuri)) {
        auto *p = new QWidget(Pagini);
        p->setWindowTitle(c.eticheta);
        auto *l = new QVBoxLayout(p);
        l->setContentsMargins(8, 4, 8, 4);
        auto *cadru = new TZelExcelImportFrame(p);
        cadru->Setup(c.cheie, c.eticheta);
        // A lambda rather than the pointer itself, because m_selectie is only created once a sheet
        // has been read.
        cadru->SelectieCurenta = [this] { return m_selectie; };
        l->addWidget(cadru);
        Pagini->addWidget(p);
        m_cadre.append(cadru);
        // One checklist entry per distinct form in first-seen order, so row i of Formulare matches
        // m_toateFormularele[i], which case 4 of InainteClick relies on.
        if (!m_toateFormularele.contains(c.formular)) {
            m_toateFormularele.append(c.formular);
            auto *item = new QListWidgetItem(DespartePeCuvinte(c.formular).trimmed(), Formulare);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
}

int TImportExcelExpert::PaginaCurenta() const
{
    return Pagini->currentIndex();
}

int TImportExcelExpert::NumarPagini() const
{
    return Pagini->count();
}

void TImportExcelExpert::Arata(int pagina)
{
    Pagini->setCurrentIndex(pagina);
}

void TImportExcelExpert::MutaPePaginaCamp(int pagina)
{
    Arata(pagina);
    // value() gives nullptr for a page with no frame, such as a fixed page.
    TZelExcelImportFrame *cadru = m_cadre.value(pagina - PaginiFixe);
    // A field of a form not checked on page 4 is marked not to import and passed over by calling
    // InainteClick again, which lands here for the next field page; a run of such pages is skipped
    // through nested calls.
    if (cadru && !m_formulareAlese.contains(cadru->form)) {
        cadru->NuImport->setChecked(true);
        InainteClick();
    }
}

void TImportExcelExpert::InainteClick()
{
    if (m_lucreaza)
        return;
    const int pagina = PaginaCurenta();
    // A failing check on the current page keeps the wizard where it is.
    if (TButonPaginaOk *ok = CautaPaginaOk(Pagini->currentWidget()); ok && ok->Verifica) {
        try {
            ok->Verifica();
        } catch (const EZel &e) {
            Mesaje::Eroare(e.Mesaj());
            return;
        }
    }
    // Page order for the user is 0, 4, 1, 2, the field pages, then 3, where "Inainte" starts the
    // import.
    switch (pagina) {
    case 0:
        Arata(4);
        break;
    case 4: {
        m_formulareAlese.clear();
        for (int i = 0; i < Formulare->count(); ++i)
            if (Formulare->item(i)->checkState() == Qt::Checked)
                m_formulareAlese.append(m_toateFormularele.value(i));
        if (m_formulareAlese.isEmpty()) {
            Mesaje::Avertisment(QStringLiteral("Va rugam bifati cel putin un formular"));
            return;
        }
        // The chosen forms are kept sorted by code.
        m_formulareAlese.sort();
        Arata(1);
        break;
    }
    case 1:
        // The sheet box has no current item right after a file opens, so the user must pick a
        // sheet explicitly.
        if (Foi->currentIndex() < 0 || !m_foaie) {
            Mesaje::Avertisment(QStringLiteral("Va rugam deschideti un fisier XLS si alegeti foaia de calcul de pe care "
                                               "se va face importul"));
            return;
        }
        try {
            TCursorAsteptare cursor;
            CitesteFoaia();
        } catch (const EZel &e) {
            // CitesteFoaia turned the busy state on; after a throw it must be turned off here.
            Lucreaza(false);
            Mesaje::Eroare(e.Mesaj());
            return;
        }
        // Nothing to choose from on the next pages: say so here instead of an empty grid.
        if (m_randuriFoaie.isEmpty()) {
            Mesaje::Avertisment(QStringLiteral("In foaia de calcul aleasa nu am gasit nici un rand cu un CNP (13 cifre). "
                                               "Alegeti alta foaie de calcul sau alt fisier."));
            return;
        }
        Arata(2);
        break;
    case 2:
        // Without field pages the wizard goes straight to the final page.
        if (Pagini->count() > PaginiFixe)
            MutaPePaginaCamp(PaginiFixe);
        else
            Arata(3);
        break;
    case 3:
        Importa();
        break;
    default:
        // After the last field page comes the final page 3; otherwise the next field page,
        // skipping those of forms not checked.
        if (pagina == Pagini->count() - 1)
            Arata(3);
        else
            MutaPePaginaCamp(pagina + 1);
        break;
    }
    // "Inapoi" is enabled only on pages with index above 2: the final page, the checklist and the
    // field pages.
    Inapoi->setEnabled(PaginaCurenta() > 2);
}

void TImportExcelExpert::InapoiClick()
{
    if (m_lucreaza)
        return;
    const int pagina = PaginaCurenta();
    // Each case reverses the step "Inainte" makes into that page; field pages step back one index.
    switch (pagina) {
    case 0:
        break;
    case 1:
        Arata(4);
        break;
    case 2:
        Arata(1);
        break;
    case 3:
        Arata(2);
        break;
    case 4:
        Arata(0);
        break;
    default:
        Arata(pagina - 1);
        break;
    }
}

void TImportExcelExpert::CautaClick()
{
    // An empty path, from a cancelled dialog or a missing prompt, changes nothing.
    const QString cale = AlegeFisierul ? AlegeFisierul(this) : QString();
    if (!cale.isEmpty())
        DeschideFisier(cale);
}

void TImportExcelExpert::DeschideFisier(const QString &cale)
{
    // State is reset before opening, so a failed open leaves no workbook and page 1 refuses to go
    // on.
    NumeFisier->setText(cale);
    Foi->clear();
    Foi->setEnabled(false);
    m_foaie.reset();
    try {
        TCursorAsteptare cursor;
        m_foaie = DeschideFoaieDeCalcul(cale);
    } catch (const EZel &e) {
        Mesaje::Eroare(e.Mesaj());
        return;
    }
    Foi->addItems(m_foaie->Foi());
    // No sheet is preselected; page 1 insists on a choice.
    Foi->setCurrentIndex(-1);
    Foi->setEnabled(true);
}

void TImportExcelExpert::AlegeColoanaCnp()
{
    // The picker exists only after a sheet is read; a cancel keeps the previous column text.
    if (m_selectie && m_selectie->exec() == QDialog::Accepted)
        ColoanaCnp->setText(m_selectie->selected);
}

// "A" gives "B", "AZ" gives "BA", "AB" gives "AC", "ZZ" gives "AAA"; a three-letter input comes
// back unchanged.
QString TImportExcelExpert::ColoanaUrmatoare(const QString &litere)
{
    auto urmatoarea = [](QChar c) { return QChar(char16_t(c.unicode() + 1)); };
    if (litere == QStringLiteral("Z"))
        return QStringLiteral("AA");
    if (litere == QStringLiteral("ZZ"))
        return QStringLiteral("AAA");
    if (litere.size() == 1)
        return QString(urmatoarea(litere.at(0)));
    if (litere.size() == 2 && litere.at(1) == u'Z')
        return QString(urmatoarea(litere.at(0))) + u'A';
    if (litere.size() == 2)
        return QString(litere.at(0)) + urmatoarea(litere.at(1));
    return litere;
}

bool TImportExcelExpert::AreFormaDeCnp(const QString &text)
{
    // Exactly 13 characters, each an ASCII digit; texts arrive already trimmed from TextCelula.
    if (text.size() != 13)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString TImportExcelExpert::TextCelula(const TElementExcel &e)
{
    // Empty and null cells both read as an empty text.
    switch (e.tip) {
    case TElementExcel::Gol:
    case TElementExcel::Null:
        return QString();
    case TElementExcel::Eroare:
        return QStringLiteral("#Eroare");
    case TElementExcel::Valoare:
        break;
    }
    try {
        // What the database will hold: ș becomes ş, a character the code page lacks is an error.
        return Cp1250::PliazaText(e.text).trimmed();
    } catch (const EZel &) {
        return QStringLiteral("#Erroare(2)");
    }
}

void TImportExcelExpert::Lucreaza(bool da)
{
    // Busy state: shows the progress bar and locks "Inainte", "Renunt" and "Inapoi"; leaving it
    // restores "Inapoi" by the same page rule as InainteClick.
    m_lucreaza = da;
    Progres->setVisible(da);
    Inainte->setEnabled(!da);
    Renunt->setEnabled(!da);
    if (da)
        Inapoi->setEnabled(false);
    else
        Inapoi->setEnabled(PaginaCurenta() > 2);
}

void TImportExcelExpert::CitesteFoaia()
{
    Lucreaza(true);
    // A 0 to 0 range shows a busy bar; processing events without user input paints it and keeps
    // clicks from starting another step while the sheet is read.
    Progres->setRange(0, 0);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // May throw EZel; InainteClick catches it and shows the message.
    m_foaie->AlegeFoaia(Foi->currentIndex());

    // The last column: along row 1 while it is in the used area, at most ZZ.
    QString candidat = QStringLiteral("A"), ultimaColoana = QStringLiteral("A");
    // InZonaFolosita tests the used rectangle, not the cell itself; the length check stops the
    // walk after ZZ, the last column the sheet keeps.
    while (m_foaie->InZonaFolosita(candidat + u'1') && candidat.size() < 3) {
        ultimaColoana = candidat;
        candidat = ColoanaUrmatoare(candidat);
    }
    // The last row: down column A while it is in the used area, at most 999.
    int curent = 1, ultimulRand = 1;
    // The walk down column A ends at the first row outside the used rectangle or at row 999.
    while (curent < ultimulRand + 20 && curent < 1000) {
        if (!m_foaie->InZonaFolosita(QStringLiteral("A") + QString::number(curent)))
            break;
        ultimulRand = curent;
        ++curent;
    }
    // The last row reaches 999 only when the walk hit its cap, so more rows may exist.
    if (ultimulRand >= UltimulRandCitit)
        Mesaje::Avertisment(QStringLiteral("Fisierul Excel din care se face import pare sa aiba mai mult de 1000 de linii "
                                           "de date. Nu se vor prelua date decat din primele 999 de linii!"));

    const int nrColoane = FoaieExcel::NumarColoana(ultimaColoana);
    // One step per cell read: after column c the bar stands at c times the row count.
    Progres->setRange(0, ultimulRand * nrColoane);
    Progres->setFormat(QStringLiteral("Citesc foaia de calcul: %v din %m celule"));
    m_coloane.clear();
    m_randuriFoaie.clear();
    for (int c = 1; c <= nrColoane; ++c) {
        TColoanaExcel col;
        col.name = FoaieExcel::LitereColoana(c);
        // Every column is read with the same row count, keeping all columns of m_coloane the same
        // length.
        const QList<TElementExcel> bloc = m_foaie->CitesteColoana(col.name, ultimulRand);
        col.texte.reserve(ultimulRand);
        for (const TElementExcel &e : bloc)
            col.texte.append(TextCelula(e));
        m_coloane.append(std::move(col));
        Progres->setValue(c * ultimulRand);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // m_randuriFoaie maps each kept index to its 1-based sheet row, used in the import error
    // message.
    for (int r = 1; r <= ultimulRand; ++r)
        m_randuriFoaie.append(r);

    // Keep the rows that hold a CNP-shaped text somewhere: headers and empty rows fall out.
    for (int r = 0; r < m_randuriFoaie.size();) {
        bool pastreaza = false;
        for (const TColoanaExcel &col : std::as_const(m_coloane))
            if (AreFormaDeCnp(col.texte.at(r))) {
                pastreaza = true;
                break;
            }
        if (pastreaza) {
            ++r;
            continue;
        }
        for (TColoanaExcel &col : m_coloane)
            col.texte.removeAt(r);
        m_randuriFoaie.removeAt(r);
    }

    // A new picker is made for each read, parented to the wizard and pointing at m_coloane, which
    // keeps its contents until the next read.
    m_selectie = new TExcelSelectieColoana(this);
    m_selectie->Load(&m_coloane);
    Lucreaza(false);
}

void TImportExcelExpert::Importa()
{
    TDM &dm = DM();
    QString cnpFormular, cnpPagina, cnpCamp;
    try {
        dm.Tr.StartTransaction();
        TQuery &q = dm.Q1;
        // The first CNP-type profile row gives the form, page and field codes under which CNPs are
        // stored in DATE.
        q.SetSQL(QStringLiteral("SELECT * FROM PROFIL_DIPLOMA WHERE TIP_DE_DATE = 'CNP'"));
        q.Open();
        if (q.Eof())
            throw EZel(QStringLiteral("NU exista CNP in profil diploma!"));
        cnpFormular = q.AsText(QStringLiteral("COD_FORMULAR"));
        cnpPagina = q.AsText(QStringLiteral("COD_PAGINA"));
        cnpCamp = q.AsText(QStringLiteral("COD_CAMP"));
        q.Close();
        // Only read, so rolled back.
        dm.Tr.Rollback();
    } catch (const EZel &e) {
        if (dm.Tr.InTransaction())
            dm.Tr.Rollback();
        Mesaje::Eroare(e.Mesaj());
        return;
    }
    // Looked up by the letters chosen on page 2; nullptr if that column is not in this read.
    const TColoanaExcel *coloanaCnp = ColoanaCuLiterele(m_coloane, ColoanaCnp->text());
    if (!coloanaCnp) {
        Mesaje::Eroare(QStringLiteral("UPS: nu pot identifica CNP-ul"));
        return;
    }

    const int total = int(coloanaCnp->texte.size());
    m_preluate = 0;
    m_oprit = false;
    Lucreaza(true);
    ButonOpreste->show();
    Progres->setRange(0, total);
    Progres->setValue(0);
    Progres->setFormat(QStringLiteral("Preiau randul %v din %m"));
    // Lets the progress bar and "Opreste" appear before the first row is written.
    QCoreApplication::processEvents();

    for (int r = 0; r < total; ++r) {
        const QString cnp = coloanaCnp->texte.at(r);
        try {
            // Each row has its own transaction, committed after all frames applied it, so a
            // failing row undoes only itself.
            dm.Tr.StartTransaction();
            TQuery &q = dm.Q1;
            q.SetSQL(QStringLiteral("SELECT ID_ELEVI FROM \"DATE\" WHERE (VALOARE_TEXT=:CNP) AND (COD_FORMULAR=:FORMULAR) "
                                    "AND (COD_PAGINA=:PAGINA) AND (COD_CAMP=:CAMP)"));
            q.SetParamText(QStringLiteral("CNP"), cnp);
            q.SetParamText(QStringLiteral("FORMULAR"), cnpFormular);
            q.SetParamText(QStringLiteral("PAGINA"), cnpPagina);
            q.SetParamText(QStringLiteral("CAMP"), cnpCamp);
            q.Open();
            // A student already holding this CNP in the CNP field is reused; -1 means none was
            // found.
            qint64 candidat = -1;
            if (!q.Eof())
                candidat = q.AsInt(QStringLiteral("ID_ELEVI"));
            q.Close();
            if (candidat < 0) {
                // A new id from the G_ID_ELEVI generator; the student row is inserted first, then
                // one empty DATE row for every student field.
                q.SetSQL(QStringLiteral("SELECT GEN_ID(G_ID_ELEVI, 1) AS \"ID\" FROM RDB$DATABASE"));
                q.Open();
                candidat = q.AsInt(QStringLiteral("ID"));
                q.Close();
                TQuery &ins = dm.Q4;
                ins.SetSQL(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (:ID_ELEVI)"));
                ins.SetParamInt(QStringLiteral("ID_ELEVI"), candidat);
                ins.ExecSQL();
                TQuery &profil = dm.Q3;
                profil.SetSQL(QStringLiteral("SELECT * FROM PROFIL_DIPLOMA WHERE ASOCIAT_CU = 'ELEVI'"));
                profil.Open();
                ins.SetSQL(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, "
                                          "VALOARE_NUM, ID_ELEVI) VALUES (:COD_FORMULAR, :COD_PAGINA, :COD_CAMP, "
                                          ":VALOARE_TEXT, :VALOARE_NUM, :ID_ELEVI)"));
                while (!profil.Eof()) {
                    ins.SetParamText(QStringLiteral("COD_FORMULAR"), profil.AsText(QStringLiteral("COD_FORMULAR")));
                    ins.SetParamText(QStringLiteral("COD_PAGINA"), profil.AsText(QStringLiteral("COD_PAGINA")));
                    ins.SetParamText(QStringLiteral("COD_CAMP"), profil.AsText(QStringLiteral("COD_CAMP")));
                    ins.SetParamText(QStringLiteral("VALOARE_TEXT"), QString());
                    ins.SetParamInt(QStringLiteral("VALOARE_NUM"), 0);
                    ins.SetParamInt(QStringLiteral("ID_ELEVI"), candidat);
                    ins.ExecSQL();
                    profil.Next();
                }
                profil.Close();
                // The CNP goes into the row just made for the CNP field, so later lookups by CNP
                // find this student.
                ins.SetSQL(QStringLiteral("UPDATE \"DATE\" SET VALOARE_TEXT=:CNP WHERE (COD_FORMULAR=:COD_FORMULAR) AND "
                                          "(COD_PAGINA=:COD_PAGINA) AND (COD_CAMP=:COD_CAMP) AND (ID_ELEVI=:ID_ELEVI)"));
                ins.SetParamText(QStringLiteral("CNP"), cnp);
                ins.SetParamText(QStringLiteral("COD_FORMULAR"), cnpFormular);
                ins.SetParamText(QStringLiteral("COD_PAGINA"), cnpPagina);
                ins.SetParamText(QStringLiteral("COD_CAMP"), cnpCamp);
                ins.SetParamInt(QStringLiteral("ID_ELEVI"), candidat);
                ins.ExecSQL();
            }
            // Every frame gets the columns, the row index, the student id and the CNP; what each
            // writes is decided inside the frame.
            for (TZelExcelImportFrame *cadru : std::as_const(m_cadre))
                cadru->Apply(m_coloane, r, int(candidat), cnp);
            dm.Tr.Commit();
        } catch (const EZel &e) {
            if (dm.Tr.InTransaction())
                dm.Tr.Rollback();
            // The failing row's transaction is undone; rows committed before it stay, and the
            // count shown is m_preluate.
            ButonOpreste->hide();
            Lucreaza(false);
            // A wrong column taken for the CNP may hold a long text: quote only its start.
            const QString cnpAratat = cnp.size() > 40 ? cnp.left(40) + QStringLiteral("...") : cnp;
            Mesaje::Eroare(QStringLiteral("Eroare la preluarea randului %1 din foaia de calcul (CNP \"%2\"):\n%3\n\n"
                                          "Randul acesta nu a fost preluat. Cele %4 randuri preluate inaintea lui raman "
                                          "in baza de date; randurile de dupa el nu au fost preluate.")
                               .arg(m_randuriFoaie.value(r))
                               .arg(cnpAratat, e.Mesaj())
                               .arg(m_preluate));
            return;
        }
        ++m_preluate;
        Progres->setValue(m_preluate);
        if (DupaRand)
            DupaRand(m_preluate, total);
        QCoreApplication::processEvents();
        // A stop request is honoured only while rows remain; if it comes during the last row, the
        // import ends as a success.
        if (m_oprit && m_preluate < total) {
            ButonOpreste->hide();
            Lucreaza(false);
            Mesaje::Avertisment(QStringLiteral("Preluarea a fost oprita dupa %1 din %2 randuri. Randurile preluate pana "
                                               "acum raman in baza de date; celelalte nu au fost preluate.")
                                    .arg(m_preluate)
                                    .arg(total));
            return;
        }
    }
    ButonOpreste->hide();
    Lucreaza(false);
    Mesaje::Informatie(QStringLiteral("Am finalizat preluarea din Excel cu succes"));
    // Closing with Accepted follows a complete import only.
    accept();
}
