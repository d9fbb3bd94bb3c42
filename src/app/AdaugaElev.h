#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class TEditorGenericComplex;

// The pupil window ("Adauga elev", for a new pupil and for an existing one): the record
// editor generated from the profile, and "Ok", "Renunt" and "Ghiceste" on the right.
class TAdaugaElev : public QDialog {
    Q_OBJECT
public:
    explicit TAdaugaElev(QWidget *parent = nullptr);

    void PregatesteElevNou();
    void PregatesteElev(qint32 idElev);
    // Checks every value, then saves them in one transaction (a new pupil is inserted
    // first) and closes with Ok. A value refused leaves the window open; a database error
    // is rolled back and thrown (the caller reports it), the window keeps what was typed.
    void OkClick();

    qint32 ID_ELEVI = -1;
    TEditorGenericComplex *Editor = nullptr;
    QWidget *PanelButoane = nullptr;
    QPushButton *Ok = nullptr;
    QPushButton *Renunt = nullptr;
    QCheckBox *Ghiceste = nullptr;
    QLabel *EtichetaText = nullptr;
    // Runs the editors' after-show step once, 200 ms after the window is first shown.
    QTimer *Timer = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_aratat = false;
};

// Shows the pupil window modally for a pupil (-1: a new one) and frees it; true when it
// closed with "Ok". An error while loading is reported and the window shows what it built.
bool ArataFereastraElev(QWidget *proprietar, qint32 idElev);
