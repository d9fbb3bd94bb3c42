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
    connect(Timer, &QTimer::timeout, this, [this] {
        Timer->stop();
        Editor->LaAfisareToate();
    });
    connect(Ok, &QPushButton::clicked, this, [this] { RuleazaCuRaportare([this] { OkClick(); }); });
    connect(Renunt, &QPushButton::clicked, this, &QDialog::reject);
    connect(Ghiceste, &QCheckBox::clicked, this, [this](bool bifat) { Editor->SetGhicesteToate(bifat); });
    CentreazaSiRedimensioneazaForm(this);
}

void TAdaugaElev::PregatesteElevNou()
{
    ID_ELEVI = -1;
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
    if (!m_aratat) {
        m_aratat = true;
        Timer->start();
    }
}

void TAdaugaElev::OkClick()
{
    if (!Editor->PotSalvaToate())
        return;
    TDM &dm = DM();
    dm.Tr.StartTransaction();
    qint32 id = ID_ELEVI;
    try {
        if (id < 0) {
            dm.Q1.SetSQL(QStringLiteral("SELECT GEN_ID(G_ID_ELEVI,1) AS \"ID\" FROM RDB$DATABASE"));
            dm.Q1.Open();
            id = static_cast<qint32>(dm.Q1.AsInt(QStringLiteral("ID")));
            dm.Q1.Close();
            dm.Q1.SetSQL(QStringLiteral("insert into    ELEVI    (ID_ELEVI) values    (:id)"));
            dm.Q1.SetParamInt(QStringLiteral("id"), id);
            dm.Q1.ExecSQL();
        } else {
            // Another workstation may have deleted the pupil since the window opened, or
            // be saving it right now.
            BlocheazaInregistrarea(dm.Q1, kTabel, id, MesajElevModificat());
        }
        Editor->SalveazaInregistrare(id, -1, kTabel);
        dm.Tr.Commit();
    } catch (const std::exception &e) {
        dm.Q1.Close();
        if (dm.Tr.InTransaction())
            dm.Tr.Rollback();
        ConflictCaMesaj(e, MesajElevModificat());
        throw;
    } catch (...) {
        dm.Q1.Close();
        if (dm.Tr.InTransaction())
            dm.Tr.Rollback();
        throw;
    }
    if (dm.Tr.InTransaction())
        dm.Tr.Rollback();
    ID_ELEVI = id;
    accept();
}

bool ArataFereastraElev(QWidget *proprietar, qint32 idElev)
{
    TAdaugaElev w(proprietar);
    RuleazaCuRaportare([&] {
        if (idElev < 0)
            w.PregatesteElevNou();
        else
            w.PregatesteElev(idElev);
    });
    return w.exec() == QDialog::Accepted;
}
