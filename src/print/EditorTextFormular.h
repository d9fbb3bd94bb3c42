#pragma once
#include "editors/EditorGeneric.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class TFontFormular;
class TFormularTextArea;

// A titled group of exclusive choices, read and set by the position of the choice.
class TGrupOptiuni : public QWidget {
    Q_OBJECT
public:
    TGrupOptiuni(const QString &titlu, const QStringList &optiuni, QWidget *parinte);
    int ItemIndex() const;
    void SetItemIndex(int i);
    QRadioButton *Optiune(int i) const;
    int Count() const;

private:
    QButtonGroup *m_grup;
};

// "Informatii camp": where a field's value comes from, how its area is printed (the
// adjustment: font, slant, weight, face, replacement text, alignment, half-millimetre
// moves) and, when the field belongs to the pupil or to a record linked to it, an editor
// of the value itself.
class TEditorTextFormular : public QDialog {
    Q_OBJECT
public:
    explicit TEditorTextFormular(QWidget *proprietar = nullptr);
    ~TEditorTextFormular() override;

    QTabWidget *Taburi = nullptr;
    // "Informatii despre acest camp"
    QPlainTextEdit *SursaMemo = nullptr;
    QComboBox *ListaFonturi = nullptr; // item data: the TFontFormular
    QComboBox *Italic = nullptr;       // "Implicit", "Italic", "non-Italic"
    QComboBox *Bold = nullptr;         // "Implicit", "Bold", "non-Bold"
    TGrupOptiuni *AlegereFont = nullptr; // 0 "Folosesc fontul implicit", 1 "...specificat mai jos"
    QListWidget *ListaFete = nullptr;    // installed font faces
    QLabel *ExempluFont = nullptr;
    // "Redefinire text"
    QLineEdit *TextRedefinit = nullptr;
    // "Asociere"
    QPlainTextEdit *AsociereMemo = nullptr;
    QCheckBox *RespectAsocierea = nullptr;
    // "Asezare in pagina"
    TGrupOptiuni *Aliniere = nullptr;     // 0 keep, 1 left, 2 centre, 3 right
    TGrupOptiuni *PozOrizontala = nullptr; // 0, -1 left, 1 right
    TGrupOptiuni *PozVerticala = nullptr;  // 0, -1 up, 1 down
    QPushButton *Ok = nullptr;
    QPushButton *Renunt = nullptr;

    // The value editor on the first tab, or none; replacing it frees the previous one.
    TEditorGeneric *EditorValoare() const { return m_editor.data(); }
    void SeteazaEditorValoare(TEditorGeneric *editor);

    // The pupil, and the codes of the clicked area's field.
    int IdElev = -1;
    QString CodFormular;
    QString CodPagina;
    QString CodCamp;

    // The horizontal and vertical moves as stored (-1, 0, 1) from the choices, and back.
    static int DeplasareDinIndex(int index);
    static int IndexDinDeplasare(int deplasare);

    // Adds a form font to the font list.
    void AdaugaFont(TFontFormular *font);
    TFontFormular *FontSelectat() const;

    // "Ok": confirms unless the value editor refuses its input.
    void OkClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void LaTimer();
    void ActualizeazaExemplu();

    QPointer<TEditorGeneric> m_editor;
    QTimer *m_timer = nullptr;
    QRect m_sursaInitiala;
};

// The click on a text area in the preview: the area's adjustment loaded into a new
// dialog, the before-hook, the dialog, the adjustment written back on "Ok", the
// after-hook. The adjustments file is saved however the flow ends.
void EditeazaTextArea(TFormularTextArea *area);

// Before the dialog shows: the field's source, its link and its value editor.
void PregatesteEditareCamp(QDialog *dialog, TFormularTextArea *area);
// After "Ok": the value and the link switch saved in one transaction, then the window
// refilled. A failed save is rolled back and the window is not refilled.
void SalveazaEditareCamp(QDialog *dialog, TFormularTextArea *area);

// Installs the click flow and its two hooks (start-up).
void InstaleazaEditareaCampurilor();
