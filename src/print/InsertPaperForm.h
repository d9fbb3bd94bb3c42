#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Shown before every print: how the pre-printed sheet goes into the printer, and the
// left and top margins in millimetres. One instance serves the whole run
// (InsertPaperForm()); it remembers the mirror box per page in the current printer
// settings.
class TInsertPaperForm : public QDialog {
    Q_OBJECT
public:
    explicit TInsertPaperForm(QWidget *parinte = nullptr);

    // Shows the dialog for page p (0 front, 1 back) with the margins X and Y (mm) and
    // gives the modal result; X and Y become what the boxes hold, whatever the result
    // (throws EZel when a box does not hold a number). The box's final state goes to
    // *oglinda when given.
    int ArataDialog(int p, double &X, double &Y, bool *oglinda = nullptr);

    // Margins the dialog accepts, in millimetres either way: beyond them the text would
    // leave the sheet.
    static constexpr double MargineMaxima = 50.0;

    // Pictures 1 to 4 (insertion) and 5, 6 (marks); the picture numbers of this show.
    QLabel *Imagine(int numar) const;
    int ImagineNebifat() const { return m_nebifat; }
    int ImagineBifat() const { return m_bifat; }
    // The one insertion picture shown (1..4), 0 for none.
    int ImagineVizibila() const;

    QLineEdit *MargineStanga() const { return m_stanga; }
    QLineEdit *MargineSus() const { return m_sus; }
    QCheckBox *Oglinda() const { return m_oglinda; }
    QPushButton *ButonOk() const { return m_ok; }
    QPushButton *ButonRenunt() const { return m_renunt; }

private:
    void OkClick();
    void OglindaSchimbata();

    QLabel *m_imagini[6] = {};
    QLineEdit *m_stanga;
    QLineEdit *m_sus;
    QCheckBox *m_oglinda;
    QPushButton *m_ok;
    QPushButton *m_renunt;
    int m_nebifat = -1;
    int m_bifat = -1;
};

// The run's dialog, created when missing (the start-up creates it hidden).
TInsertPaperForm *InsertPaperForm();
// Start-up: creates the run's dialog, hidden; it ends with the application.
void CreeazaInsertPaperForm();
