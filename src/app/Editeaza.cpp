/*
 * A generic record window for an entity table that the caller names through Tabel: a
 * TEditorGenericComplex with Ok and Renunt on the right. ArataFereastraInregistrare sets Tabel,
 * loads a new or existing record, and shows the window modally. OkClick checks the values and the
 * table name, then writes through ScrieInregistrarea with an insert built from that name.
 */
#include "app/Editeaza.h"

#include "app/EroareGenerala.h"
#include "app/StilButon.h"
#include "db/Concurenta.h"
#include "db/DM.h"
#include "db/TabeleEntitati.h"
#include "editors/EditorGenericComplex.h"
#include "text/Eroare.h"
#include "widgets/Plasare.h"

#include <QHBoxLayout>
#include <QPushButton>

TEditeaza::TEditeaza(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Editeaza"));
    resize(640, 480);
    auto *orizontal = new QHBoxLayout(this);
    orizontal->setContentsMargins(0, 0, 0, 0);
    orizontal->setSpacing(0);
    Editor = new TEditorGenericComplex(this);
    orizontal->addWidget(Editor, 1);
    auto *dreapta = new QWidget(this);
    dreapta->setFixedWidth(79);
    Ok = new QPushButton(QStringLiteral("Ok"), dreapta);
    Ok->setGeometry(2, 8, 73, 25);
    Renunt = new QPushButton(QStringLiteral("Renunt"), dreapta);
    Renunt->setGeometry(2, 36, 73, 25);
    for (QPushButton *b : {Ok, Renunt}) {
        b->setAutoDefault(false);
        AplicaStilButon(b);
    }
    orizontal->addWidget(dreapta);
    connect(Ok, &QPushButton::clicked, this, [this] { RuleazaCuRaportare([this] { OkClick(); }); });
    connect(Renunt, &QPushButton::clicked, this, &QDialog::reject);
    CentreazaForm(this);
}

void TEditeaza::PregatesteInregistrareNoua()
{
    ID = -1;
    Editor->IncarcaInregistrare(-1, -1, Tabel);
}

void TEditeaza::PregatesteInregistrare(qint32 id)
{
    ID = id;
    // The record id goes in the second argument; the first stays -1 (the pupil window passes its
    // id there instead).
    Editor->IncarcaInregistrare(-1, id, Tabel);
}

void TEditeaza::OkClick()
{
    if (!Editor->PotSalvaToate())
        return;
    // The name goes into the statements: only an entity table's name may.
    VerificaNumeTabelEntitate(Tabel);
    // For Tabel X the insert reads "insert into X (ID_X) values (:id)"; the name was checked on
    // the line just above.
    ID = ScrieInregistrarea(DM(), Tabel, ID, QStringLiteral("insert into %1 (ID_%1) values (:id)").arg(Tabel),
                            MesajInregistrareModificata(), [&](qint32 id) { Editor->SalveazaInregistrare(-1, id, Tabel); });
    accept();
}

bool ArataFereastraInregistrare(QWidget *proprietar, const QString &tabel, qint32 id)
{
    TEditeaza w(proprietar);
    // Tabel must be set before either Pregateste call, because both pass it to the editor.
    w.Tabel = tabel;
    // A loading error is reported here and exec still runs, showing whatever the editor built.
    RuleazaCuRaportare([&] {
        if (id < 0)
            w.PregatesteInregistrareNoua();
        else
            w.PregatesteInregistrare(id);
    });
    return w.exec() == QDialog::Accepted;
}
