#include "editors/EditoareCampuri.h"

#include "db/DM.h"
#include "editors/InchideInterogarea.h"
#include "editors/ValidareCampuri.h"
#include "profile/ProfilDiploma.h"
#include "text/Mesaje.h"
#include "text/TextRo.h"
#include "widgets/UZelEditors.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

// ---------------------------------------------------------------------------------------
// Text

TEditorCampText::TEditorCampText(QWidget *parent) : TEditorGeneric(parent)
{
    m_lista = new QComboBox(this);
    m_lista->setEditable(true);
    // The list offers what was typed before; it never grows by itself.
    m_lista->setInsertPolicy(QComboBox::NoInsert);
    m_lista->setMaxVisibleItems(20);
    QFont f(QStringLiteral("Arial"), 8);
    m_lista->setFont(f);
    m_lista->lineEdit()->setMaxLength(32767);
    SeteazaControlIntrare(m_lista);
    SetGhiceste(true);
}

void TEditorCampText::Incarca(const QString &formular, const QString &pagina, const QString &camp,
                              const QString &tabel, int idElev, int idAlt)
{
    TEditorGeneric::Incarca(formular, pagina, camp, tabel, idElev, idAlt);
    QStringList sugestii;
    {
        TQuery &q = DM().Q5;
        TInchideInterogarea inchide(q);
        q.SetSQL(QStringLiteral("select DISTINCT(VALOARE_TEXT) from \"DATE\" where (COD_FORMULAR=:COD_FORMULAR) and "
                                "(COD_PAGINA=:COD_PAGINA) and (COD_CAMP=:COD_CAMP)"));
        q.SetParamText(QStringLiteral("COD_FORMULAR"), formular);
        q.SetParamText(QStringLiteral("COD_PAGINA"), pagina);
        q.SetParamText(QStringLiteral("COD_CAMP"), camp);
        q.Open();
        for (; !q.Eof(); q.Next())
            sugestii.append(q.AsText(QStringLiteral("VALOARE_TEXT")));
    }
    m_lista->addItems(sugestii);
    QString valoare;
    const bool are = CitesteValoarea(valoare);
    // Filling the list selects its first item; the field shows only its own value.
    m_lista->setCurrentIndex(-1);
    m_lista->setEditText(are ? valoare : QString());
    m_lista->lineEdit()->setCursorPosition(m_lista->lineEdit()->text().size());
    m_lista->lineEdit()->deselect();
}

bool TEditorCampText::PotSalva()
{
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
    m_lista->lineEdit()->deselect();
    m_lista->lineEdit()->setCursorPosition(0);
}

void TEditorCampText::SetGhiceste(bool activ)
{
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
    if (EsteCNPValid(TaieSpatiile(Text())))
        return true;
    return Mesaje::Intreaba(QStringLiteral("Codul numeric personal este eronat! Sigur doriti sa continuati?"));
}

bool TEditorGenericNotaSauCalificativ::PotSalva()
{
    const QString text = Text();
    bool cifre = false;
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
    if (TaieSpatiile(m_cutie->Text()).isEmpty())
        return true;
    const qint64 nota = m_cutie->AsCurrency();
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
    return nullptr;
}
