/*
 * Builds the pupil window: a TEditorGenericComplex fills the left side, and a fixed 81-pixel
 * column on the right holds Ok, Renunt and the Ghiceste switch. Before exec, the caller picks
 * PregatesteElevNou or PregatesteElev, which loads the editor for table ELEVI with that id. The
 * first showEvent then starts a 200 ms timer whose single firing calls the editor's
 * LaAfisareToate. OkClick validates the values, writes them through ScrieInregistrarea and
 * accepts. ArataFereastraElev wraps this whole sequence for one modal use.
 */
#include "app/AdaugaElev.h"

#include "app/EroareGenerala.h"
#include "app/Plasare.h"
#include "app/StilButon.h"
#include "db/Concurenta.h"
#include "db/DM.h"
#include "editors/EditorGenericComplex.h"
#include "text/Eroare.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
// Table name passed to every IncarcaInregistrare, SalveazaInregistrare and ScrieInregistrarea call
// in this file.
const QString kTabel = QStringLiteral("ELEVI");
} // namespace

TAdaugaElev::TAdaugaElev(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Adauga elev"));
    resize(640, 480);
    auto *orizontal = new QHBoxLayout(this);
    orizontal->setContentsMargins(0, 0, 0, 0);
    orizontal->setSpacing(0);
    Editor = new TEditorGenericComplex(this);
    orizontal->addWidget(Editor, 1);

    PanelButoane = new QWidget(this);
    PanelButoane->setFixedWidth(81);
    Ok = new QPushButton(QStringLiteral("Ok"), PanelButoane);
    Ok->setGeometry(5, 4, 71, 25);
    Renunt = new QPushButton(QStringLiteral("Renunt"), PanelButoane);
    Renunt->setGeometry(5, 32, 71, 25);
    for (QPushButton *b : {Ok, Renunt}) {
        // With autoDefault off, pressing Enter in an editor field does not trigger Ok or Renunt.
        b->setAutoDefault(false);
        AplicaStilButon(b);
    }
    Ghiceste = new QCheckBox(QStringLiteral("Ghiceste"), PanelButoane);
    Ghiceste->setGeometry(5, 68, 76, 17);
    Ghiceste->setChecked(true);
    EtichetaText = new QLabel(QStringLiteral("text"), PanelButoane);
    EtichetaText->setGeometry(23, 84, 50, 13);
    QFont mic = EtichetaText->font();
    mic.setPointSizeF(mic.pointSizeF() * 0.85);
    EtichetaText->setFont(mic);
    const QString indiciu = QStringLiteral(
        "Aceasta optiune va ajuta sa scrieti foarte rapid textul atunci cand textul se repeta (ex: cand trebuie ales "
        "intre Istorie, Matematica si Geografie).\n\nDezactivati aceasta optiune atunci cand, din cauza selectiei "
        "automate, nu puteti corecta un text scris gresit.");
    Ghiceste->setToolTip(indiciu);
    EtichetaText->setToolTip(indiciu);
    orizontal->addWidget(PanelButoane);

    Timer = new QTimer(this);
    Timer->setInterval(200);
    // The timer stops itself on its first timeout, so LaAfisareToate runs once per start, and
    // showEvent starts it only once.
    connect(Timer, &QTimer::timeout, this, [this] {
        Timer->stop();
        Editor->LaAfisareToate();
    });
    connect(Ok, &QPushButton::clicked, this, [this] { RuleazaCuRaportare([this] { OkClick(); }); });
    connect(Renunt, &QPushButton::clicked, this, &QDialog::reject);
    // Only user clicks reach the editor; the setChecked(true) above emits no clicked signal.
    connect(Ghiceste, &QCheckBox::clicked, this, [this](bool bifat) { Editor->SetGhicesteToate(bifat); });
    CentreazaSiRedimensioneazaForm(this);
}

void TAdaugaElev::PregatesteElevNou()
{
    // -1 marks a new pupil; OkClick hands it to ScrieInregistrarea, whose returned id replaces it.
    ID_ELEVI = -1;
    // The pupil's id goes in the first argument; TEditeaza passes its record id in the second
    // instead.
    Editor->IncarcaInregistrare(-1, -1, kTabel);
}

void TAdaugaElev::PregatesteElev(qint32 idElev)
{
    ID_ELEVI = idElev;
    Editor->IncarcaInregistrare(idElev, -1, kTabel);
}

void TAdaugaElev::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // showEvent runs again each time the window is re-shown; m_aratat limits the timer start to
    // the first showing.
    if (!m_aratat) {
        m_aratat = true;
        Timer->start();
    }
}

void TAdaugaElev::OkClick()
{
    if (!Editor->PotSalvaToate())
        return;
    // Another workstation may have deleted the pupil since the window opened, or be saving
    // it right now: the write then fails whole with the message.
    ID_ELEVI = ScrieInregistrarea(DM(), kTabel, ID_ELEVI, QStringLiteral("insert into    ELEVI    (ID_ELEVI) values    (:id)"),
                                  MesajElevModificat(), [&](qint32 id) { Editor->SalveazaInregistrare(id, -1, kTabel); });
    // Reached only when ScrieInregistrarea returns; a thrown error skips accept and is reported by
    // RuleazaCuRaportare in the Ok handler, leaving the window open.
    accept();
}

bool ArataFereastraElev(QWidget *proprietar, qint32 idElev)
{
    // Created on the stack, so the window is destroyed when this function returns.
    TAdaugaElev w(proprietar);
    // A loading error is reported here and exec still runs, so the window opens with whatever the
    // editor managed to build.
    RuleazaCuRaportare([&] {
        if (idElev < 0)
            w.PregatesteElevNou();
        else
            w.PregatesteElev(idElev);
    });
    return w.exec() == QDialog::Accepted;
}
