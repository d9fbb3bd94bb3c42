/*
 * Stores the user's server connection (server, user, password) as three text values under one
 * per-user key, and provides a dialog to edit, test and clear it. Citeste and Scrie work directly
 * on the stored values. The dialog reads them once at construction and sets the stored password
 * aside in m_parolaSalvata. ConexiuneaDinFereastra builds a TConexiuneBaza from the boxes, and Ok
 * writes that through Scrie. Testeaza opens and closes a TBazaDeDate with the boxes' values; the
 * Sterge button only empties the boxes, and the store changes at Ok.
 */
#include "app/ConfigurareBaza.h"

#include "app/Plasare.h"
#include "db/ConexiuneServer.h"
#include "settings/Registru.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ConexiuneaUtilizatorului {

// Key path in the per-user store; each function below opens a TCheieRegistru by this name.
const char *const CheieRegistru = "Software\\Zelmora SOFT\\Brevia\\2008\\Lauridex\\Baza";

namespace {
// Yields an empty string when the value is absent or not of text type, so Citeste does not fail on
// a missing or mistyped value.
QString Text(const TCheieRegistru &k, const char *nume)
{
    const QString n = QString::fromLatin1(nume);
    return k.TipValoare(n) == TCheieRegistru::Tip::Text ? k.CitesteText(n) : QString();
}
} // namespace

TConexiuneBaza Citeste()
{
    const TCheieRegistru k(QString::fromLatin1(CheieRegistru));
    // Server and user are trimmed, but the password is not, so leading or trailing spaces stay
    // part of it.
    return {Text(k, "Server").trimmed(), Text(k, "Utilizator").trimmed(), Text(k, "Parola")};
}

void Scrie(const TConexiuneBaza &c)
{
    // No server means the embedded database, so the three values are removed rather than an empty
    // Server being written.
    if (!c.PeServer()) {
        Sterge();
        return;
    }
    TCheieRegistru k(QString::fromLatin1(CheieRegistru));
    k.ScrieText(QStringLiteral("Server"), c.Server.trimmed());
    k.ScrieText(QStringLiteral("Utilizator"), c.Utilizator.trimmed());
    k.ScrieText(QStringLiteral("Parola"), c.Parola);
}

void Sterge()
{
    TCheieRegistru k(QString::fromLatin1(CheieRegistru));
    // Each value is removed only if it exists, so clearing an already empty key changes nothing.
    for (const char *n : {"Server", "Utilizator", "Parola"})
        if (k.ExistaValoare(QString::fromLatin1(n)))
            k.StergeValoare(QString::fromLatin1(n));
}

} // namespace ConexiuneaUtilizatorului


TConfigurareBazaDeDate::TConfigurareBazaDeDate(QWidget *parinte) : QDialog(parinte)
{
    setObjectName(QStringLiteral("ConfigurareBazaDeDate"));
    setWindowTitle(QStringLiteral("Configurare baza de date"));

    const TConexiuneBaza c = ConexiuneaUtilizatorului::Citeste();
    // Kept here and never put into the box; an empty box stands for this password (see
    // ConexiuneaDinFereastra).
    m_parolaSalvata = c.Parola;

    auto *explicatie = new QLabel(
        QStringLiteral("Lasati \"Server\" gol pentru baza de date de pe acest calculator (implicit).\n"
                       "Ca mai multe calculatoare sa lucreze pe aceeasi baza de date, scrieti serverul Firebird "
                       "si baza de date de pe el, sub forma  server[/port]:cale-sau-alias\n"
                       "de exemplu:  secretariat:/var/lib/firebird/3.0/data/lauridex.fdb"),
        this);
    explicatie->setWordWrap(true);

    Server = new QLineEdit(c.Server, this);
    Server->setObjectName(QStringLiteral("Server"));
    Server->setMinimumWidth(460);
    Utilizator = new QLineEdit(c.Utilizator, this);
    Utilizator->setObjectName(QStringLiteral("Utilizator"));
    Parola = new QLineEdit(this);
    Parola->setObjectName(QStringLiteral("Parola"));
    Parola->setEchoMode(QLineEdit::Password);
    // The hint appears only when a password is stored, telling the user that leaving the box empty
    // keeps it.
    if (!m_parolaSalvata.isEmpty())
        Parola->setPlaceholderText(QStringLiteral("(parola salvata ramane neschimbata)"));

    auto *campuri = new QFormLayout;
    campuri->addRow(QStringLiteral("Server:"), Server);
    campuri->addRow(QStringLiteral("Utilizator:"), Utilizator);
    campuri->addRow(QStringLiteral("Parola:"), Parola);

    m_stare = new QLabel(this);
    m_stare->setObjectName(QStringLiteral("Stare"));
    m_stare->setWordWrap(true);
    m_stare->setTextInteractionFlags(Qt::TextSelectableByMouse);

    TesteazaConexiunea = new QPushButton(QStringLiteral("Testeaza conexiunea"), this);
    Sterge = new QPushButton(QStringLiteral("Sterge"), this);
    Sterge->setToolTip(QStringLiteral("Inapoi la baza de date de pe acest calculator"));
    Ok = new QPushButton(QStringLiteral("Ok"), this);
    Ok->setDefault(true);
    Renunta = new QPushButton(QStringLiteral("Renunta"), this);

    auto *butoane = new QHBoxLayout;
    butoane->addWidget(TesteazaConexiunea);
    butoane->addWidget(Sterge);
    butoane->addStretch();
    butoane->addWidget(Ok);
    butoane->addWidget(Renunta);

    // Each button is made 16 pixels wider than its size hint.
    for (QPushButton *b : {TesteazaConexiunea, Sterge, Ok, Renunta})
        b->setMinimumWidth(b->sizeHint().width() + 16);
    setMinimumWidth(600);

    auto *tot = new QVBoxLayout(this);
    tot->addWidget(explicatie);
    tot->addLayout(campuri);
    tot->addWidget(m_stare);
    tot->addLayout(butoane);

    connect(TesteazaConexiunea, &QPushButton::clicked, this, [this] { Testeaza(); });
    connect(Sterge, &QPushButton::clicked, this, &TConfigurareBazaDeDate::StergeClick);
    connect(Ok, &QPushButton::clicked, this, &TConfigurareBazaDeDate::OkClick);
    connect(Renunta, &QPushButton::clicked, this, &QDialog::reject);

    adjustSize();
    CentreazaForm(this);
}

TConexiuneBaza TConfigurareBazaDeDate::ConexiuneaDinFereastra() const
{
    // An empty box yields the stored password, so pressing Ok without retyping keeps it; after
    // StergeClick m_parolaSalvata is empty and the result carries no password.
    return {Server->text().trimmed(), Utilizator->text().trimmed(),
            Parola->text().isEmpty() ? m_parolaSalvata : Parola->text()};
}

bool TConfigurareBazaDeDate::Testeaza()
{
    const TConexiuneBaza c = ConexiuneaDinFereastra();
    // Without a server there is nothing to reach, so this counts as success.
    if (!c.PeServer()) {
        ArataStarea(QStringLiteral("Fara server: programul lucreaza cu baza de date de pe acest calculator."));
        return true;
    }
    const QString server = NumeServer(c);
    QString raspuns;
    bool reusit = false;
    try {
        TBazaDeDate db;
        db.DatabaseName = c.Server;
        // The server text serves as the database name, with user and password as parameters;
        // opening and closing at once only checks that the server accepts them.
        db.Params = {QStringLiteral("USER_NAME=") + c.Utilizator, QStringLiteral("password=") + c.Parola};
        db.Open();
        db.Close();
        raspuns = QStringLiteral("Conexiunea la serverul %1 reuseste.").arg(server);
        reusit = true;
    } catch (const EZel &e) {
        // A server that answers but lacks the database still sets reusit, as a successful open
        // does; any other error is described by MesajEsecServer.
        if (ProblemaConexiune(e.Mesaj()) == TProblemaServer::BazaLipsa) {
            raspuns = QStringLiteral("Serverul %1 raspunde, dar baza de date nu exista inca pe el; programul o "
                                     "creeaza la urmatoarea pornire, dupa ce confirmati.").arg(server);
            reusit = true;
        } else {
            raspuns = MesajEsecServer(c, e.Mesaj());
        }
    }
    ArataStarea(raspuns);
    // The same answer appears in the status line and in a message box: information on success,
    // error otherwise.
    if (reusit)
        Mesaje::Informatie(raspuns);
    else
        Mesaje::Eroare(raspuns);
    return reusit;
}

void TConfigurareBazaDeDate::ArataStarea(const QString &text)
{
    m_stare->setText(text);
    // A failure names the server and the database and adds the server's own words: several
    // wrapped lines, more than the window was laid out for. It grows (never shrinks) to the
    // height its layout needs at the present width, so nothing of the text is cut off.
    QLayout *l = layout();
    if (!l)
        return;
    l->activate();
    // Word-wrapped labels make the height depend on width, so totalHeightForWidth gives the height
    // at the current width; otherwise the size hint's height is used.
    const int inaltime = l->hasHeightForWidth() ? l->totalHeightForWidth(width()) : l->totalSizeHint().height();
    // The window only grows; a shorter answer leaves its size unchanged.
    if (inaltime > height())
        resize(width(), inaltime);
}

void TConfigurareBazaDeDate::StergeClick()
{
    Server->clear();
    Utilizator->clear();
    Parola->clear();
    // The hint is cleared along with m_parolaSalvata, so an empty box now means no password.
    Parola->setPlaceholderText(QString());
    m_parolaSalvata.clear();
    ArataStarea(QStringLiteral("Dupa Ok programul va lucra cu baza de date de pe acest calculator."));
}

void TConfigurareBazaDeDate::OkClick()
{
    // The stored values are read before Scrie, so the notice appears only when something changed;
    // Citeste trims server and user just as ConexiuneaDinFereastra does, so the comparison is like
    // for like.
    const TConexiuneBaza inainte = ConexiuneaUtilizatorului::Citeste();
    const TConexiuneBaza acum = ConexiuneaDinFereastra();
    ConexiuneaUtilizatorului::Scrie(acum);
    if (inainte.Server != acum.Server || inainte.Utilizator != acum.Utilizator || inainte.Parola != acum.Parola)
        Mesaje::Informatie(QStringLiteral("Noua setare a bazei de date se aplica la urmatoarea pornire a programului."));
    accept();
}
