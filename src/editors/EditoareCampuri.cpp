/*
 * Field editors for form data, each bound by form, page and field codes to values stored in the
 * DATE table. The generic base reads a value in Incarca, checks it in PotSalva (which may warn or
 * ask the user) and writes it in Salveaza, cut to LungimeMaxima by TextDeSalvat. The text editor
 * is an editable combo box whose suggestions are earlier values of the same field. These are read
 * at most once per Incarca, when the list opens or gets focus, and feed inline completion.
 * CreeazaEditorCamp maps a data type to its editor.
 */
#include "editors/EditoareCampuri.h"

#include "db/DM.h"
#include "editors/InchideInterogarea.h"
#include "editors/ValidareCampuri.h"
#include "profile/ProfilDiploma.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"
#include "text/TextRo.h"
#include "widgets/UZelEditors.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>

// ---------------------------------------------------------------------------------------
// Text

namespace {

// The drop-down list of a text field: its items (the suggestions) are read the first time
// they are needed, when the list is opened or the field gets the focus.
class TListaSugestii : public QComboBox {
public:
    TListaSugestii(TEditorCampText *editor, QWidget *parent) : QComboBox(parent), m_editor(editor) {}
    // Suggestions are loaded before the popup is shown, so the popup already contains them.
    void showPopup() override
    {
        m_editor->IncarcaSugestiile();
        QComboBox::showPopup();
    }

private:
    TEditorCampText *m_editor;
};

} // namespace

TEditorCampText::TEditorCampText(QWidget *parent) : TEditorGeneric(parent)
{
    m_lista = new TListaSugestii(this, this);
    m_lista->setEditable(true);
    // The list offers what was typed before; it never grows by itself.
    m_lista->setInsertPolicy(QComboBox::NoInsert);
    m_lista->setMaxVisibleItems(20);
    QFont f(QStringLiteral("Arial"), 8);
    m_lista->setFont(f);
    // Typing is allowed up to 32767 characters; saving still cuts the text to LungimeMaxima.
    m_lista->lineEdit()->setMaxLength(32767);
    // The edit box hands its focus to the list, so the list is the one entered.
    m_lista->installEventFilter(this);
    SeteazaControlIntrare(m_lista);
    SetGhiceste(true);
}

void TEditorCampText::Incarca(const QString &formular, const QString &pagina, const QString &camp,
                              const QString &tabel, int idElev, int idAlt)
{
    TEditorGeneric::Incarca(formular, pagina, camp, tabel, idElev, idAlt);
    // Marks the suggestions as not yet read for this field.
    m_sugestiiIncarcate = false;
    QString valoare;
    const bool are = CitesteValoarea(valoare);
    // No item is selected; the edit text is the stored value, or empty when none was read.
    m_lista->setCurrentIndex(-1);
    m_lista->setEditText(are ? valoare : QString());
    // The caret goes to the end with nothing selected.
    m_lista->lineEdit()->setCursorPosition(m_lista->lineEdit()->text().size());
    m_lista->lineEdit()->deselect();
}

void TEditorCampText::IncarcaSugestiile()
{
    // With an empty field code there is nothing to query, and the flag stays false.
    if (m_sugestiiIncarcate || CodCamp().isEmpty())
        return;
    m_sugestiiIncarcate = true;
    QStringList sugestii;
    TDM &dm = DM();
    // A transaction is opened only if none is running, and it is always rolled back: the read
    // commits nothing and leaves an outer transaction alone.
    const bool amPornit = !dm.Tr.InTransaction();
    if (amPornit)
        dm.Tr.StartTransaction();
    try {
        TQuery &q = dm.Q5;
        TInchideInterogarea inchide(q);
        q.SetSQL(QStringLiteral("select DISTINCT(VALOARE_TEXT) from \"DATE\" where (COD_FORMULAR=:COD_FORMULAR) and "
                                "(COD_PAGINA=:COD_PAGINA) and (COD_CAMP=:COD_CAMP)"));
        q.SetParamText(QStringLiteral("COD_FORMULAR"), CodFormular());
        q.SetParamText(QStringLiteral("COD_PAGINA"), CodPagina());
        q.SetParamText(QStringLiteral("COD_CAMP"), CodCamp());
        q.Open();
        // DISTINCT makes each earlier value appear once.
        for (; !q.Eof(); q.Next())
            sugestii.append(q.AsText(QStringLiteral("VALOARE_TEXT")));
    } catch (...) {
        if (amPornit && dm.Tr.InTransaction())
            dm.Tr.Rollback();
        throw;
    }
    if (amPornit)
        dm.Tr.Rollback();
    // Adding items must not change what the field shows or where the caret is.
    QLineEdit *linie = m_lista->lineEdit();
    // Example: with "Ion" typed and the caret at 2, the same text and caret return after the items
    // are added; the blocker suppresses the combo's signals meanwhile.
    const QString text = linie->text();
    const int cursor = linie->cursorPosition();
    const int inceput = linie->selectionStart();
    const int lungime = linie->selectedText().size();
    const QSignalBlocker blocare(m_lista);
    m_lista->addItems(sugestii);
    m_lista->setCurrentIndex(-1);
    linie->setText(text);
    // selectionStart is -1 when nothing is selected, so only the caret is restored.
    if (inceput >= 0 && lungime > 0)
        linie->setSelection(inceput, lungime);
    else
        linie->setCursorPosition(cursor);
}

bool TEditorCampText::eventFilter(QObject *obiect, QEvent *e)
{
    // Only focus entering the list triggers a load, and only while it has not yet happened.
    if (obiect == m_lista && e->type() == QEvent::FocusIn && !m_sugestiiIncarcate) {
        // An event handler cannot let a database error through: it is reported here.
        try {
            IncarcaSugestiile();
        } catch (const EZel &eroare) {
            Mesaje::Eroare(eroare.Mesaj());
        } catch (const std::exception &eroare) {
            Mesaje::Eroare(QString::fromLocal8Bit(eroare.what()));
        }
    }
    // Every event, handled or not, still passes to the base filter.
    return TEditorGeneric::eventFilter(obiect, e);
}

bool TEditorCampText::PotSalva()
{
    // Never refuses: it only decodes diacritics and puts the result back in the field when it
    // differs.
    const QString decodat = DecodeazaDiacritice(Text());
    if (decodat != Text())
        SetText(decodat);
    return true;
}

void TEditorCampText::Salveaza(int idElev, int idAlt, const QString &tabel)
{
    ScrieValoarea(idElev, idAlt, tabel, TextDeSalvat(Text(), LungimeMaxima));
}

void TEditorCampText::LaAfisare()
{
    // When shown, a long value displays from its start.
    m_lista->lineEdit()->deselect();
    m_lista->lineEdit()->setCursorPosition(0);
}

void TEditorCampText::SetGhiceste(bool activ)
{
    // Ghiceste is true exactly when a completer exists, so a repeated call changes nothing.
    if (activ == Ghiceste())
        return;
    if (!activ) {
        m_lista->setCompleter(nullptr);
        return;
    }
    // Completion from the list's own items, in place: the proposed rest is selected, so
    // the next key typed replaces it and any other text can still be written.
    auto *completare = new QCompleter(m_lista->model(), m_lista);
    completare->setCompletionMode(QCompleter::InlineCompletion);
    completare->setCaseSensitivity(Qt::CaseInsensitive);
    completare->setModelSorting(QCompleter::UnsortedModel);
    m_lista->setCompleter(completare);
}

bool TEditorCampText::Ghiceste() const { return m_lista->completer() != nullptr; }

void TEditorCampText::Goleste()
{
    // The flag is set so the emptied list is not filled again until the next Incarca.
    m_sugestiiIncarcate = true;
    m_lista->clear();
    m_lista->clearEditText();
}

QString TEditorCampText::Text() const { return m_lista->currentText(); }

void TEditorCampText::SetText(const QString &text) { m_lista->setEditText(text); }

// ---------------------------------------------------------------------------------------
// One-line editors

TEditorCampLinie::TEditorCampLinie(QWidget *parent) : TEditorGeneric(parent)
{
    m_linie = new QLineEdit(this);
    SeteazaControlIntrare(m_linie);
}

void TEditorCampLinie::Incarca(const QString &formular, const QString &pagina, const QString &camp,
                               const QString &tabel, int idElev, int idAlt)
{
    TEditorGeneric::Incarca(formular, pagina, camp, tabel, idElev, idAlt);
    QString valoare;
    if (CitesteValoarea(valoare))
        m_linie->setText(valoare);
}

void TEditorCampLinie::Salveaza(int idElev, int idAlt, const QString &tabel)
{
    ScrieValoarea(idElev, idAlt, tabel, TextDeSalvat(Text(), LungimeMaxima));
}

void TEditorCampLinie::Goleste() { m_linie->clear(); }

QString TEditorCampLinie::Text() const { return m_linie->text(); }

void TEditorCampLinie::SetText(const QString &text) { m_linie->setText(text); }

bool TEditorCampCNP::PotSalva()
{
    // Spaces are removed before the check; an invalid code is saved only if the user confirms.
    if (EsteCNPValid(TaieSpatiile(Text())))
        return true;
    return Mesaje::Intreaba(QStringLiteral("Codul numeric personal este eronat! Sigur doriti sa continuati?"));
}

bool TEditorGenericNotaSauCalificativ::PotSalva()
{
    const QString text = Text();
    bool cifre = false;
    // Text without digits, or text that is a grade, passes at once; otherwise the user decides.
    for (const QChar c : text)
        cifre = cifre || (c >= u'0' && c <= u'9');
    if (!cifre || ::EsteTextNota(text))
        return true;
    return Mesaje::Intreaba(QStringLiteral("Textul introdus ar putea fi o nota (include cifre) dar va fi tiparit ca "
                                           "un calfiicativ!\r\nContinuati?"));
}

// ---------------------------------------------------------------------------------------
// Grade

TEditorCampNota::TEditorCampNota(QWidget *parent) : TEditorGeneric(parent)
{
    m_cutie = new TZelNumEdit(this);
    m_cutie->SetNoDots(true);
    m_cutie->SetAutoSelectOnEnter(true);
    SeteazaControlIntrare(m_cutie);
}

void TEditorCampNota::Incarca(const QString &formular, const QString &pagina, const QString &camp,
                              const QString &tabel, int idElev, int idAlt)
{
    TEditorGeneric::Incarca(formular, pagina, camp, tabel, idElev, idAlt);
    QString valoare;
    if (CitesteValoarea(valoare))
        m_cutie->SetAsCurrency(::TextInNota(valoare));
    if (m_cutie->CuDouaZecimale() == 0)
        m_cutie->SetText(QString());
}

bool TEditorCampNota::PotSalva()
{
    // A blank or space-only grade is accepted and saved empty.
    if (TaieSpatiile(m_cutie->Text()).isEmpty())
        return true;
    const qint64 nota = m_cutie->AsCurrency();
    // The accepted range is 5*10000 to 10*10000, both ends included.
    if (nota < 5 * 10000) {
        Mesaje::Avertisment(QStringLiteral("Nota este prea mica"));
        return false;
    }
    if (nota > 10 * 10000) {
        Mesaje::Avertisment(QStringLiteral("Nota este prea mare"));
        return false;
    }
    return true;
}

void TEditorCampNota::Salveaza(int idElev, int idAlt, const QString &tabel)
{
    ScrieValoarea(idElev, idAlt, tabel, TextDeSalvat(Text(), LungimeMaxima));
}

void TEditorCampNota::Goleste() { m_cutie->SetText(QString()); }

// These static members forward to the free functions of the same names.
qint64 TEditorCampNota::TextInNota(const QString &text) { return ::TextInNota(text); }

bool TEditorCampNota::EsteTextNota(const QString &text) { return ::EsteTextNota(text); }

QString TEditorCampNota::Text() const { return m_cutie->Text(); }

// ---------------------------------------------------------------------------------------

TEditorGeneric *CreeazaEditorCamp(const QString &tipDeDate, QWidget *parent)
{
    if (tipDeDate == TipDeDate::Text)
        return new TEditorCampText(parent);
    if (tipDeDate == TipDeDate::CNP)
        return new TEditorCampCNP(parent);
    if (tipDeDate == TipDeDate::Nota)
        return new TEditorCampNota(parent);
    if (tipDeDate == TipDeDate::Calificativ)
        return new TEditorCampCalificativ(parent);
    if (tipDeDate == TipDeDate::CF)
        return new TEditorCampCF(parent);
    if (tipDeDate == TipDeDate::Sirues)
        return new TEditorCampSirues(parent);
    if (tipDeDate == TipDeDate::NotaSauCalificativ)
        return new TEditorGenericNotaSauCalificativ(parent);
    // An unknown data type yields nullptr.
    return nullptr;
}
