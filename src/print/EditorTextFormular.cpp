/*
 * Edits one text area of a printed form in a tabbed dialog: its font, italic and bold, face,
 * manual text, alignment and half-millimetre nudges, plus a value editor for fields that take
 * their data from a pupil's records. EditeazaTextArea copies the area's adjustment record into the
 * dialog, calls the before-edit hook, runs the dialog, and on acceptance writes the choices back
 * and calls the after-edit hook. It then saves the adjustments list whether or not anything threw,
 * and rethrows the first error. InstaleazaEditareaCampurilor installs the click handler and sets
 * PregatesteEditareCamp and SalveazaEditareCamp as the hooks. The first follows SIMILAR_CU links
 * in PROFIL_DIPLOMA to find the source table and build a value editor; the second saves that value
 * and the link flag in one transaction, then refills the form.
 */
#include "print/EditorTextFormular.h"
#include "print/PrintLauridex.h"

#include "db/Concurenta.h"
#include "db/DM.h"
#include "editors/EditoareCampuri.h"
#include "form/FontFormular.h"
#include "form/FormularTextArea.h"
#include "form/Particularizari.h"
#include "print/CompleteazaFormular.h"
#include "print/HandlerFormular.h"
#include "profile/ProfilDiploma.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"
#include "widgets/Plasare.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

// The Asociere tab shows kFaraAsociere by default. PregatesteEditareCamp replaces it with
// kCuAsociere when the clicked field's own profile line has a non-empty SIMILAR_CU.
const QString kFaraAsociere = QStringLiteral("Acest camp nu este asociat cu nici un alt camp.");
const QString kCuAsociere = QStringLiteral(
    "Acest camp este programat sa-si preia valoarea dintr-un alt camp de date, pentru a simplifica editarea "
    "diplomelor. Daca doriti ca acest camp sa permita introducerea directa a datelor, va rugam eliminati bifa de la "
    "\"Respect asocierea textului\" - veti putea apoi stabili textul pentru acest camp in mod distinct.");

// The new label is owned by its parent and placed at an absolute rectangle; most callers ignore
// the returned pointer.
QLabel *Eticheta(const QString &text, QWidget *parinte, const QRect &r)
{
    auto *l = new QLabel(text, parinte);
    l->setGeometry(r);
    return l;
}

// A combo box filled with the given items, owned by its parent and placed at an absolute
// rectangle.
QComboBox *Lista(const QStringList &elemente, QWidget *parinte, const QRect &r)
{
    auto *c = new QComboBox(parinte);
    c->addItems(elemente);
    c->setGeometry(r);
    return c;
}

// Splits an editor label: "[group]label{unused}" -> label and group; after "}" nothing counts.
void DescompuneEticheta(const QString &eticheta, QString &text, QString &grup)
{
    // Both outputs are cleared first, so strings reused by the caller hold only this label's
    // parts. Example: "[Note]Media{x}" gives text "Media" and group "Note"; "a}b" gives text "a".
    text.clear();
    grup.clear();
    int stare = 0; // 0 label, 1 inside [], 2 inside {}
    for (QChar c : eticheta) {
        if (stare == 0) {
            if (c == u'[')
                stare = 1;
            else if (c == u'{')
                stare = 2;
            else if (c == u'}')
                break;
            else
                text += c;
        } else if (stare == 1) {
            // Inside brackets only ']' is special; a '[' or '{' met there is kept as group text,
            // and an unclosed '[' puts the rest of the label into the group.
            if (c == u']')
                stare = 0;
            else
                grup += c;
        } else if (c == u'}') {
            // Inside braces every character is skipped until '}', which ends the whole scan.
            break;
        }
    }
}

// An entity table name goes into SQL text: only a plain identifier is accepted.
bool EsteIdentificator(const QString &nume)
{
    // An empty name is rejected, so no empty table name is spliced into the query.
    if (nume.isEmpty())
        return false;
    // Each character must be an ASCII letter or digit, '_' or '$'. Example: "NOTE_2" passes; "NOTE
    // 2", a quote or an accented letter fails.
    for (QChar c : nume)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'$')
            return false;
    return true;
}

// Maps a TIP_DE_DATE value to a new, unparented value editor. An unknown type gives nullptr, and
// the dialog then shows no editor.
TEditorGeneric *EditorPentruTip(const QString &tip, QWidget *parinte)
{
    if (tip == TipDeDate::Text)
        return new TEditorCampText(parinte);
    if (tip == TipDeDate::CNP)
        return new TEditorCampCNP(parinte);
    if (tip == TipDeDate::Nota)
        return new TEditorCampNota(parinte);
    if (tip == TipDeDate::Calificativ)
        return new TEditorCampCalificativ(parinte);
    if (tip == TipDeDate::NotaSauCalificativ)
        return new TEditorGenericNotaSauCalificativ(parinte);
    return nullptr;
}

// The window that holds the area (owner of its fonts, its variables and its adjustments).
QObject *FereastraAriei(const TFormularTextArea *area)
{
    // Its direct children supply the font list, and it is also passed to VariabileFormular and
    // CompleteazaFormular.
    return area->Proprietar();
}

} // namespace

// ---------------------------------------------------------------------------------------

TGrupOptiuni::TGrupOptiuni(const QString &titlu, const QStringList &optiuni, QWidget *parinte)
    : QWidget(parinte), m_grup(new QButtonGroup(this))
{
    // Lays out a bold title followed by one radio button per option. The title label is added even
    // when empty, as for AlegereFont.
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    auto *t = new QLabel(titlu, this);
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    l->addWidget(t);
    for (int i = 0; i < optiuni.size(); ++i) {
        auto *b = new QRadioButton(optiuni[i], this);
        // The button id is the option's position, so ItemIndex and SetItemIndex work with plain
        // indexes.
        m_grup->addButton(b, i);
        l->addWidget(b);
    }
    l->addStretch(1);
    // A new group starts with its first option checked.
    SetItemIndex(0);
}

// Returns -1 when nothing is checked. Callers clamp that to 0 or map it to no shift.
int TGrupOptiuni::ItemIndex() const
{
    return m_grup->checkedId();
}

// An index with no button clears the choice. Exclusivity is turned off for a moment because an
// exclusive group will not let its checked button be unchecked. Example: a stored shift of 5 maps
// to index -1, which leaves no option checked.
void TGrupOptiuni::SetItemIndex(int i)
{
    if (QAbstractButton *b = m_grup->button(i)) {
        b->setChecked(true);
    } else if (QAbstractButton *c = m_grup->checkedButton()) {
        m_grup->setExclusive(false);
        c->setChecked(false);
        m_grup->setExclusive(true);
    }
}

// Returns nullptr for an index with no button.
QRadioButton *TGrupOptiuni::Optiune(int i) const
{
    return qobject_cast<QRadioButton *>(m_grup->button(i));
}

int TGrupOptiuni::Count() const
{
    return int(m_grup->buttons().size());
}

// ---------------------------------------------------------------------------------------

TEditorTextFormular::TEditorTextFormular(QWidget *proprietar) : QDialog(proprietar)
{
    setObjectName(QStringLiteral("EditorTextFormular"));
    setWindowTitle(QStringLiteral("Informatii camp"));
    // A fixed dialog without title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The size is fixed, and every child below is placed with absolute coordinates that depend on
    // it.
    setFixedSize(597, 375);

    Taburi = new QTabWidget(this);
    Taburi->setGeometry(6, 6, 585, 330);

    // "Informatii despre acest camp"
    auto *t1 = new QWidget;
    Eticheta(QStringLiteral("De unde preia acest camp datele:"), t1, QRect(8, 6, 560, 16));
    SursaMemo = new QPlainTextEdit(t1);
    SursaMemo->setReadOnly(true);
    SursaMemo->setGeometry(8, 24, 561, 92);
    // Remembers the memo's full rectangle so SeteazaEditorValoare always shrinks it from this
    // size, never from an already shrunk one.
    m_sursaInitiala = SursaMemo->geometry();
    Eticheta(QStringLiteral("Fontul utilizat pentru acest formular"), t1, QRect(8, 124, 240, 16));
    // Stays empty until EditeazaTextArea adds the owner window's fonts through AdaugaFont.
    ListaFonturi = Lista({}, t1, QRect(8, 142, 240, 24));
    Eticheta(QStringLiteral("Italic"), t1, QRect(260, 124, 150, 16));
    // The index (0 Implicit, 1 on, 2 off) is stored as ItalicOverride as it stands; Bold works the
    // same way.
    Italic = Lista({QStringLiteral("Implicit"), QStringLiteral("Italic"), QStringLiteral("non-Italic")}, t1,
                   QRect(260, 142, 150, 24));
    Eticheta(QStringLiteral("Bold"), t1, QRect(420, 124, 149, 16));
    Bold = Lista({QStringLiteral("Implicit"), QStringLiteral("Bold"), QStringLiteral("non-Bold")}, t1,
                 QRect(420, 142, 149, 24));
    // Option 1 means the face chosen in ListaFete. EditeazaTextArea keeps FaceOverride only when
    // option 1 is checked and a face row is current.
    AlegereFont = new TGrupOptiuni(QString(),
                                   {QStringLiteral("Folosesc fontul implicit"),
                                    QStringLiteral("Folosesc fontul specificat mai jos")},
                                   t1);
    AlegereFont->setGeometry(8, 170, 260, 60);
    ListaFete = new QListWidget(t1);
    // Lists every font family installed on the system.
    ListaFete->addItems(QFontDatabase::families());
    ListaFete->setGeometry(8, 228, 260, 68);
    ExempluFont = new QLabel(QStringLiteral("Text informativ pentru aspectul fontului"), t1);
    ExempluFont->setGeometry(276, 176, 293, 120);
    ExempluFont->setAlignment(Qt::AlignCenter);
    ExempluFont->setWordWrap(true);
    ExempluFont->setFrameShape(QFrame::StyledPanel);
    Taburi->addTab(t1, QStringLiteral("Informatii despre acest camp"));

    // "Redefinire text"
    auto *t2 = new QWidget;
    auto *l2 = new QVBoxLayout(t2);
    l2->setContentsMargins(12, 12, 12, 12);
    auto *e1 = new QLabel(QStringLiteral("Daca nu sunteti multumiti cu textul care apare in acest camp puteti stabili "
                                         "aici, MANUAL, un alt text:"),
                          t2);
    e1->setWordWrap(true);
    auto *e2 = new QLabel(QStringLiteral("Textul definit aici manual o sa apara pe absolut toate diplomele, indiferent "
                                         "de levul selectat, scoala selectata, etc."),
                          t2);
    e2->setWordWrap(true);
    auto *atentie = new QLabel(QStringLiteral("Atentie"), t2);
    QFont fa = atentie->font();
    fa.setBold(true);
    atentie->setFont(fa);
    atentie->setStyleSheet(QStringLiteral("color: #c00000;"));
    auto *e3 = new QLabel(QStringLiteral("Va rugam utilizati aceasta metoda de modificare a textului cu foarte mare "
                                         "atentie!"),
                          t2);
    e3->setWordWrap(true);
    auto *eticheta = new QLabel(QStringLiteral("Text \"redefinit\":"), t2);
    TextRedefinit = new QLineEdit(t2);
    eticheta->setBuddy(TextRedefinit);
    for (QWidget *w : {static_cast<QWidget *>(e1), static_cast<QWidget *>(e2)})
        l2->addWidget(w);
    l2->addSpacing(8);
    l2->addWidget(atentie);
    l2->addWidget(e3);
    l2->addSpacing(12);
    l2->addWidget(eticheta);
    l2->addWidget(TextRedefinit);
    l2->addStretch(1);
    Taburi->addTab(t2, QStringLiteral("Redefinire text"));

    // "Asociere"
    auto *t3 = new QWidget;
    Eticheta(QStringLiteral("Asociere text"), t3, QRect(8, 6, 560, 16));
    AsociereMemo = new QPlainTextEdit(t3);
    AsociereMemo->setReadOnly(true);
    AsociereMemo->setPlainText(kFaraAsociere);
    AsociereMemo->setGeometry(8, 24, 561, 200);
    RespectAsocierea = new QCheckBox(QStringLiteral("Respect asocierea textului"), t3);
    RespectAsocierea->setGeometry(8, 232, 561, 22);
    // Hidden until PregatesteEditareCamp finds a link. SalveazaEditareCamp writes ONOREZ_SIMILAR
    // only while the box is not hidden.
    RespectAsocierea->setVisible(false);
    Taburi->addTab(t3, QStringLiteral("Asociere"));

    // "Asezare in pagina"
    auto *t4 = new QWidget;
    // The chosen index is stored directly as AlignmentOverride.
    Aliniere = new TGrupOptiuni(QStringLiteral("Aliniere orizontala:"),
                                {QStringLiteral("Implicit"), QStringLiteral("Aliniere la stanga"), QStringLiteral("Centru"),
                                 QStringLiteral("Dreapta")},
                                t4);
    Aliniere->setGeometry(12, 10, 170, 130);
    // The index is turned into a shift of -1, 0 or 1 by DeplasareDinIndex; PozVerticala works the
    // same way.
    PozOrizontala = new TGrupOptiuni(QStringLiteral("Pozitionarea orizontala"),
                                     {QStringLiteral("Implicit"), QStringLiteral("Mai la stanga cu 0,5 mm"),
                                      QStringLiteral("Mai la dreapta cu 0,5 mm")},
                                     t4);
    PozOrizontala->setGeometry(196, 10, 180, 110);
    PozVerticala = new TGrupOptiuni(QStringLiteral("Pozitionarea verticala"),
                                    {QStringLiteral("Implicit"), QStringLiteral("Mai sus cu 0,5 mm"),
                                     QStringLiteral("Mai jos cu 0,5 mm")},
                                    t4);
    PozVerticala->setGeometry(390, 10, 180, 110);
    Taburi->addTab(t4, QStringLiteral("Asezare in pagina"));

    Ok = new QPushButton(QStringLiteral("Ok"), this);
    Ok->setGeometry(428, 342, 78, 26);
    // Enter triggers Ok; Renunt is kept from becoming the default button when it has focus.
    Ok->setDefault(true);
    Renunt = new QPushButton(QStringLiteral("Renunt"), this);
    Renunt->setGeometry(512, 342, 78, 26);
    Renunt->setAutoDefault(false);
    // Ok goes through OkClick so a value editor can refuse; Renunt rejects straight away.
    connect(Ok, &QPushButton::clicked, this, &TEditorTextFormular::OkClick);
    connect(Renunt, &QPushButton::clicked, this, &QDialog::reject);

    // The preview label follows the face list's current row.
    connect(ListaFete, &QListWidget::currentRowChanged, this, &TEditorTextFormular::ActualizeazaExemplu);

    // This single-shot timer runs 200 ms after each show and then hands focus to the value editor,
    // once the dialog is on screen.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, &TEditorTextFormular::LaTimer);

    CentreazaForm(this);
}

TEditorTextFormular::~TEditorTextFormular() = default;

void TEditorTextFormular::SeteazaEditorValoare(TEditorGeneric *editor)
{
    // Installing a different editor deletes the old one and gives the memo back its full height.
    // Passing the same editor again keeps it; nullptr leaves no editor.
    if (m_editor && m_editor.data() != editor) {
        delete m_editor.data();
        SursaMemo->setGeometry(m_sursaInitiala);
    }
    m_editor = editor;
    if (!editor)
        return;
    // Under the source memo, which gives up the room.
    QWidget *tab = SursaMemo->parentWidget();
    editor->setParent(tab);
    const QRect m = m_sursaInitiala;
    // An editor with no height yet takes TEditorGeneric::Inaltime.
    const int h = editor->height() > 0 ? editor->height() : TEditorGeneric::Inaltime;
    // Example: memo at 8,24, size 561x92, with h = 30. The memo shrinks to a height of 54 and ends
    // at y 77, so the editor is placed at y 86 (77 + 1 + 8), with width 569 and height 30.
    SursaMemo->setGeometry(m.x(), m.y(), m.width(), m.height() - (h + 8));
    editor->setGeometry(8, SursaMemo->geometry().bottom() + 1 + 8, SursaMemo->width() + 8, h);
    editor->show();
}

// Index 1 gives -1 (left or up) and index 2 gives +1. Anything else, including -1 for no choice,
// gives 0.
int TEditorTextFormular::DeplasareDinIndex(int index)
{
    switch (index) {
    case 1:
        return -1;
    case 2:
        return 1;
    default:
        return 0;
    }
}

// Inverse of DeplasareDinIndex. A stored shift other than -1, 0 or 1 gives -1, which clears the
// group. Example: a shift of 1 maps to index 2, and back to 1.
int TEditorTextFormular::IndexDinDeplasare(int deplasare)
{
    switch (deplasare) {
    case -1:
        return 1;
    case 1:
        return 2;
    case 0:
        return 0;
    default:
        return -1;
    }
}

void TEditorTextFormular::AdaugaFont(TFontFormular *font)
{
    // The font travels as a QObject pointer in the item's data; FontSelectat casts it back.
    ListaFonturi->addItem(font->Eticheta(), QVariant::fromValue(static_cast<QObject *>(font)));
}

TFontFormular *TEditorTextFormular::FontSelectat() const
{
    // With no current item it returns nullptr, so an accepted dialog keeps the area's previous
    // font.
    if (ListaFonturi->currentIndex() < 0)
        return nullptr;
    return qobject_cast<TFontFormular *>(ListaFonturi->currentData().value<QObject *>());
}

void TEditorTextFormular::OkClick()
{
    // Without a value editor the dialog is accepted straight away.
    if (m_editor && !m_editor->PotSalva())
        return; // the editor said why; what was typed stays
    accept();
}

void TEditorTextFormular::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The timer is restarted on every show, so focus is handed over again each time the dialog
    // appears.
    m_timer->start();
}

void TEditorTextFormular::LaTimer()
{
    // Lets the editor prepare itself, then focuses its focus proxy, or else its first line edit,
    // or else its first combo box.
    if (!m_editor)
        return;
    m_editor->LaAfisare();
    m_editor->setFocus();
    if (QWidget *w = m_editor->focusProxy())
        w->setFocus();
    else if (QWidget *c = m_editor->findChild<QLineEdit *>())
        c->setFocus();
    else if (QWidget *c2 = m_editor->findChild<QComboBox *>())
        c2->setFocus();
}

void TEditorTextFormular::ActualizeazaExemplu()
{
    // Previews the selected family at 12 points. With no current row the preview keeps its last
    // font.
    if (QListWidgetItem *i = ListaFete->currentItem()) {
        QFont f(i->text());
        f.setPointSize(12);
        ExempluFont->setFont(f);
    }
}

// ---------------------------------------------------------------------------------------

void EditeazaTextArea(TFormularTextArea *area)
{
    // A null area does nothing, not even a save.
    if (!area)
        return;
    // A damaged adjustments file stops here with its message; it is never overwritten.
    TListaParticularizareTextArea &lista = TListaParticularizareTextArea::Lista();
    // Holds the first error so that Save still runs. An error from Save is reported only when the
    // dialog part succeeded.
    std::exception_ptr eroare;
    try {
        TParticularizareTextArea *adj = AdjustmentFor(area, true);
        TEditorTextFormular d(area->window());
        d.Italic->setCurrentIndex(adj->ItalicOverride);
        d.Bold->setCurrentIndex(adj->BoldOverride);
        // The face option is 1 only when FaceOverride is set. A face that is not installed gives
        // no current row, so accepting with option 1 still checked stores an empty face.
        d.AlegereFont->SetItemIndex(adj->FaceOverride.isEmpty() ? 0 : 1);
        const QList<QListWidgetItem *> fete = d.ListaFete->findItems(adj->FaceOverride, Qt::MatchExactly);
        d.ListaFete->setCurrentItem(adj->FaceOverride.isEmpty() || fete.isEmpty() ? nullptr : fete.first());
        // Shows the area's own source lines, one per row. The before-edit hook may replace this
        // text with the field's table source.
        d.SursaMemo->setPlainText(area->SursaText().join(QLatin1Char('\n')));
        d.TextRedefinit->setText(adj->TextOverride);
        d.Aliniere->SetItemIndex(adj->AlignmentOverride);
        d.PozOrizontala->SetItemIndex(TEditorTextFormular::IndexDinDeplasare(adj->ShiftX));
        d.PozVerticala->SetItemIndex(TEditorTextFormular::IndexDinDeplasare(adj->ShiftY));

        // Offers every TFontFormular that is a direct child of the owner window. The last one
        // equal to the area's font or the adjustment's font is selected; if none matches, the
        // index stays -1 and no font is selected.
        int selectat = -1;
        if (QObject *fereastra = FereastraAriei(area)) {
            for (QObject *c : fereastra->children()) {
                auto *f = qobject_cast<TFontFormular *>(c);
                if (!f)
                    continue;
                d.AdaugaFont(f);
                if (f == area->Font() || f == adj->Font())
                    selectat = d.ListaFonturi->count() - 1;
            }
        }
        d.ListaFonturi->setCurrentIndex(selectat);

        area->StergeEvidentierea();
        // The before-edit hook receives the dialog and the area while they are filled but not yet
        // shown.
        if (TFormularTextArea::OnBeforeEditTextArea())
            TFormularTextArea::OnBeforeEditTextArea()(&d, area);
        if (d.exec() == QDialog::Accepted) {
            // std::max turns a missing choice (-1) into 0, Implicit; the same clamp is used for
            // italic and bold.
            adj->AlignmentOverride = std::max(0, d.Aliniere->ItemIndex());
            adj->ShiftX = TEditorTextFormular::DeplasareDinIndex(d.PozOrizontala->ItemIndex());
            adj->ShiftY = TEditorTextFormular::DeplasareDinIndex(d.PozVerticala->ItemIndex());
            // The font changes only when one is selected in the list.
            if (TFontFormular *f = d.FontSelectat()) {
                adj->SeteazaFont(f);
                adj->FontComponent = f->objectName();
            }
            adj->TextOverride = d.TextRedefinit->text();
            adj->ItalicOverride = std::max(0, d.Italic->currentIndex());
            adj->BoldOverride = std::max(0, d.Bold->currentIndex());
            QListWidgetItem *fata = d.ListaFete->currentItem();
            // The face is kept only when option 1 is checked and a face row is current; otherwise
            // it is cleared.
            adj->FaceOverride = d.AlegereFont->ItemIndex() != 1 || !fata ? QString() : fata->text();
            // The after-edit hook runs only on acceptance and before the repaint. If it throws,
            // the repaint is skipped, but the list is still saved.
            if (TFormularTextArea::OnAfterEditTextArea())
                TFormularTextArea::OnAfterEditTextArea()(&d, area);
            area->update();
        }
    } catch (...) {
        eroare = std::current_exception();
    }
    // Runs after acceptance, cancellation or an error alike.
    try {
        lista.Save();
    } catch (...) {
        if (!eroare)
            eroare = std::current_exception();
    }
    if (eroare)
        std::rethrow_exception(eroare);
}

void PregatesteEditareCamp(QDialog *dialog, TFormularTextArea *area)
{
    // Acts only when the dialog is a TEditorTextFormular.
    auto *d = qobject_cast<TEditorTextFormular *>(dialog);
    if (!d || !area)
        return;
    // The clicked field's codes are kept on the dialog, so the link flag is later saved on this
    // row even when the search moves to a linked field.
    TCheieCamp k = DescompuneCheie(area->Denumire1());
    d->CodFormular = k.COD_FORMULAR;
    d->CodPagina = k.COD_PAGINA;
    d->CodCamp = k.COD_CAMP;

    TDM &dm = DM();
    // Starts a transaction only if none is active, and later undoes only that one, because this
    // function only reads.
    const bool pornita = !dm.Tr.Active();
    if (pornita)
        dm.Tr.StartTransaction();
    try {
        TQuery &q = dm.Q7;
        QString tabel, tip, etichetaEditor;
        bool gasit = false;
        QSet<QString> vizitate;
        // Follows SIMILAR_CU while ONOREZ_SIMILAR is "DA", reading the linked key's row each time.
        // Example: A links to B and B links back to A. The keys met are A, B, then A again, so the
        // loop stops with no source.
        for (bool prima = true;; prima = false) {
            // A link that comes back to a field already met ends the search: no line.
            const QString cheie = CompuneCheie(k.COD_FORMULAR, k.COD_PAGINA, k.COD_CAMP);
            if (vizitate.contains(cheie))
                break;
            vizitate.insert(cheie);
            q.SetSQL(QStringLiteral("SELECT * FROM PROFIL_DIPLOMA WHERE (COD_FORMULAR=:COD_FORMULAR) AND "
                                    "(COD_PAGINA=:COD_PAGINA) AND (COD_CAMP=:COD_CAMP)"));
            q.SetParamText(QStringLiteral("COD_FORMULAR"), k.COD_FORMULAR);
            q.SetParamText(QStringLiteral("COD_PAGINA"), k.COD_PAGINA);
            q.SetParamText(QStringLiteral("COD_CAMP"), k.COD_CAMP);
            q.Open();
            // A key with no profile row ends the search with no source and no editor.
            if (q.Eof()) {
                q.Close();
                break;
            }
            const QString similar = q.AsText(QStringLiteral("SIMILAR_CU")).trimmed();
            const QString onorez = q.AsText(QStringLiteral("ONOREZ_SIMILAR"));
            // Only the clicked field's own row decides the Asociere tab and the box's initial
            // tick.
            if (prima && !similar.isEmpty()) {
                d->AsociereMemo->setPlainText(kCuAsociere);
                d->RespectAsocierea->setVisible(true);
                d->RespectAsocierea->setChecked(onorez == QLatin1String("DA"));
            }
            if (!similar.isEmpty() && onorez == QLatin1String("DA")) {
                q.Close();
                k = DescompuneCheie(similar);
                continue;
            }
            tabel = q.AsText(QStringLiteral("ASOCIAT_CU"));
            tip = q.AsText(QStringLiteral("TIP_DE_DATE"));
            etichetaEditor = q.AsText(QStringLiteral("ETICHETA_EDITOR"));
            q.Close();
            // A line that belongs to no table has no source and no editor.
            gasit = !tabel.trimmed().isEmpty();
            break;
        }

        if (gasit) {
            QString eticheta, grup;
            DescompuneEticheta(etichetaEditor, eticheta, grup);
            d->SursaMemo->setPlainText(QStringLiteral("Datele pentru acest camp sunt preluate din formularul pentru editat ")
                                       + tabel.toUpper() + QStringLiteral(", campul cu numele \"") + eticheta
                                       + QStringLiteral("\" (grupul de campuri \"") + grup + QStringLiteral("\")"));
            // Removes any editor left over before a new one may be built.
            d->SeteazaEditorValoare(nullptr);
            TVariabileFormular *v = VariabileFormular(FereastraAriei(area), false);
            // A pupil id of -1 means no pupil is loaded, so no value editor is offered.
            const int elev = v ? v->IdElev : -1;
            if (v && elev != -1) {
                // ELEVI is edited directly through the pupil's id. Any other table needs exactly
                // one distinct non-null IDF_ link in DATE for that pupil; with none or several,
                // the link stays -1 and no editor is made.
                const bool elevi = tabel == QLatin1String("ELEVI");
                int legat = -1;
                if (!elevi && EsteIdentificator(tabel)) {
                    // The table name enters the SQL text only after EsteIdentificator has accepted
                    // it.
                    q.SetSQL(QStringLiteral("SELECT DISTINCT IDF_") + tabel + QStringLiteral(" AS \"ID\" FROM \"DATE\" "
                                                                                           "WHERE (ID_ELEVI=:ID) AND "
                                                                                           "(NOT (IDF_")
                             + tabel + QStringLiteral(" IS NULL))"));
                    q.SetParamInt(QStringLiteral("ID"), elev);
                    q.Open();
                    if (!q.Eof()) {
                        const int primul = int(q.AsInt(QStringLiteral("ID")));
                        // A second row means several linked records, so the field is left without
                        // an editor.
                        q.Next();
                        if (q.Eof())
                            legat = primul;
                    }
                    q.Close();
                }
                if (elevi || legat != -1) {
                    if (TEditorGeneric *e = EditorPentruTip(tip, nullptr)) {
                        e->SeteazaEticheta(eticheta);
                        e->SetIdLegat(legat);
                        e->SetIdElev(elev);
                        e->SetTabel(tabel);
                        d->SeteazaEditorValoare(e);
                        // Loads the value through the resolved key, which after links may differ
                        // from the clicked field's codes.
                        e->Incarca(k.COD_FORMULAR, k.COD_PAGINA, k.COD_CAMP, tabel, elev, legat);
                        // IdElev is set only when an editor was actually made.
                        d->IdElev = elev;
                    }
                }
            }
        }
    } catch (...) {
        // On error only a transaction started here is rolled back, and the error is passed on.
        if (pornita && dm.Tr.Active())
            dm.Tr.Rollback();
        throw;
    }
    // Success also rolls back, because nothing here was written.
    if (pornita && dm.Tr.Active())
        dm.Tr.Rollback();
}

void SalveazaEditareCamp(QDialog *dialog, TFormularTextArea *area)
{
    auto *d = qobject_cast<TEditorTextFormular *>(dialog);
    // Without a value editor there is nothing to save.
    if (!d || !area || !d->EditorValoare())
        return;
    TEditorGeneric *e = d->EditorValoare();
    TDM &dm = DM();
    try {
        dm.Tr.StartTransaction();
        // The pupil may have been deleted, or be being saved, on another workstation.
        if (d->IdElev >= 0)
            BlocheazaInregistrarea(dm.Q7, QStringLiteral("ELEVI"), d->IdElev, MesajElevModificat());
        // A link of -1 means the editor was built for ELEVI, so the value is saved against the
        // pupil's own row.
        if (e->IdLegat() == -1)
            e->Salveaza(d->IdElev, -1, QStringLiteral("ELEVI"));
        else
            e->Salveaza(d->IdElev, e->IdLegat(), e->Tabel());
        // Updates the clicked field's own row, with "DA" when the box is ticked and "NU"
        // otherwise.
        if (!d->RespectAsocierea->isHidden()) {
            TQuery &q = dm.Q7;
            q.SetSQL(QStringLiteral("UPDATE PROFIL_DIPLOMA SET ONOREZ_SIMILAR=:OS WHERE (COD_FORMULAR=:COD_FORMULAR) "
                                    "AND (COD_PAGINA=:COD_PAGINA) AND (COD_CAMP=:COD_CAMP)"));
            q.SetParamText(QStringLiteral("OS"),
                           d->RespectAsocierea->isChecked() ? QStringLiteral("DA") : QStringLiteral("NU"));
            q.SetParamText(QStringLiteral("COD_FORMULAR"), d->CodFormular);
            q.SetParamText(QStringLiteral("COD_PAGINA"), d->CodPagina);
            q.SetParamText(QStringLiteral("COD_CAMP"), d->CodCamp);
            q.ExecSQL();
        }
        dm.Tr.Commit();
    } catch (const std::exception &x) {
        if (dm.Tr.Active())
            dm.Tr.Rollback();
        ConflictCaMesaj(x, MesajElevModificat());
        throw;
    } catch (...) {
        if (dm.Tr.Active())
            dm.Tr.Rollback();
        throw;
    }
    // The form is refilled for the pupil only after the commit has succeeded.
    CompleteazaFormular(FereastraAriei(area), d->IdElev);
}

void InstaleazaEditareaCampurilor()
{
    TFormularTextArea::LaClic() = [](TFormularTextArea *area) {
        // A click comes from the event loop: the error is shown here, not thrown through it.
        try {
            EditeazaTextArea(area);
        } catch (const std::exception &e) {
            // An EZel supplies its own message; any other std::exception shows what() decoded from
            // the local 8-bit encoding.
            const auto *z = dynamic_cast<const EZel *>(&e);
            Mesaje::Eroare(z ? z->Mesaj() : QString::fromLocal8Bit(e.what()));
        }
        // A nudge or a new value may take the area past the printer's reach, or back.
        if (auto *previzualizare = qobject_cast<TPrintLauridex *>(area->window()))
            previzualizare->ActualizeazaArieTiparibila();
    };
    // These hooks make every area edit also handle the field's data value and its link flag.
    TFormularTextArea::OnBeforeEditTextArea() = PregatesteEditareCamp;
    TFormularTextArea::OnAfterEditTextArea() = SalveazaEditareCamp;
}
