/*
 * Runs the printer calibration wizard: a fixed-size dialog whose numbered pages sit on a stack and
 * are found by number in m_pagini. InainteClick picks the next page from the current page and the
 * chosen options, and records the page it came from in m_anterioara for Inapoi. On pages 5, 6 and
 * 8 it prints a test drawing on the selected printer and stays put if printing fails. Answers
 * gather in members across pages; page 5 sets the feed mode that pages 7 and 8 draw with. exec
 * restarts at page 0 and writes the answers to the printer settings only when the wizard is
 * accepted.
 */
#include "print/PrintWiz.h"

#include "device/DispozitivTiparire.h"
#include "print/AllStuffReg.h"
#include "print/DeseneImprimare.h"
#include "print/Imprimante.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"
#include "widgets/Plasare.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Captions double as keys, because Bifat and Alegere find a radio button by its text. The button
// and its lookup must therefore use the same constant.
const QString kAceeasiParte = QStringLiteral("Pe aceeasi parte");
const QString kParteaOpusa = QStringLiteral("Pe partea opusa");
const QString kSus = QStringLiteral("Alimentarea prin partea de sus");
const QString kFrontala = QStringLiteral("Alimentare frontala");
const QString kCaseta = QStringLiteral("Alimentare cu caseta interna sau alte modalitati");
const QString kNormala = QStringLiteral("Hartie in pozitia normala.");
const QString kRasturnata = QStringLiteral("Hartie rasturnata.");
// The order matters: entries 1 and 2 mean a line on the right, and entries 2 and 3 a line at the
// bottom. This holds both for the pictures on page 9 and for the answers read in InainteClick.
const QString kLinii[4] = {QStringLiteral("Linie orizontala sus si linie verticala la stanga"),
                           QStringLiteral("Linie orizontala sus si linie verticala la dreapta"),
                           QStringLiteral("Linie orizontala jos si linie verticala la dreapta"),
                           QStringLiteral("Linie orizontala jos si linie verticala la stanga")};

QLabel *Titlu(const QString &text)
{
    auto *l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.25);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

QLabel *Paragraf(const QString &text)
{
    auto *l = new QLabel(text);
    l->setWordWrap(true);
    return l;
}

QLabel *Poza(const QPixmap &p)
{
    auto *l = new QLabel;
    l->setPixmap(p);
    // Fixing the size to the picture's size stops the layout from stretching or squeezing it.
    l->setFixedSize(p.size());
    return l;
}

// A choice with its picture on the left and, optionally, an explanation under it.
QWidget *AlegereCuPoza(QButtonGroup *grup, const QString &text, const QPixmap &poza, const QString &explicatie = QString())
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Poza(poza));
    auto *v = new QVBoxLayout;
    auto *r = new QRadioButton(text);
    // The group makes the choices of one page exclusive.
    grup->addButton(r);
    v->addWidget(r);
    if (!explicatie.isEmpty())
        v->addWidget(Paragraf(explicatie));
    v->addStretch();
    h->addLayout(v, 1);
    return w;
}
} // namespace

TPrintWiz::TPrintWiz(QWidget *parinte)
    : QDialog(parinte, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PrintWiz"));
    setWindowTitle(QStringLiteral("Formular pentru pregatirea imprimantei"));
    setFixedSize(623, 475);

    auto *poza = new QLabel(this);
    poza->setGeometry(8, 8, 150, 330);
    poza->setPixmap(DesenTitluAsistent(QSize(150, 330)));
    auto *titlu = new QLabel(QStringLiteral("Formular pentru configurarea imprimantei"), this);
    titlu->setGeometry(8, 344, 150, 70);
    titlu->setWordWrap(true);
    titlu->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont ft = titlu->font();
    ft.setBold(true);
    ft.setPointSizeF(ft.pointSizeF() * 1.2);
    titlu->setFont(ft);

    m_stiva = new QStackedWidget(this);
    m_stiva->setGeometry(170, 8, 445, 418);

    // Each page is stored under its number, and InainteClick and Pagina go by these numbers, not
    // by stack positions.
    auto pagina = [this](int numar) {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("Pagina%1").arg(numar));
        auto *v = new QVBoxLayout(w);
        v->setContentsMargins(4, 4, 4, 4);
        v->setSpacing(10);
        m_pagini.insert(numar, w);
        m_stiva->addWidget(w);
        return v;
    };

    { // 0: the printer
        QVBoxLayout *v = pagina(0);
        v->addWidget(Titlu(QStringLiteral("Selectati imprimanta")));
        v->addWidget(Paragraf(
            QStringLiteral("Va rugam selectati, din lista de mai jos, imprimanta cu care doriti sa tipariti diplomele")));
        m_imprimante = new QListWidget;
        m_imprimante->setObjectName(QStringLiteral("ListaImprimante"));
        v->addWidget(m_imprimante, 1);
    }
    { // 1: how the printer takes paper
        QVBoxLayout *v = pagina(1);
        v->addWidget(Titlu(QStringLiteral("Selectati modul de alimentare cu hartie:")));
        auto *g = new QButtonGroup(this);
        const QSize m(96, 72);
        v->addWidget(AlegereCuPoza(g, kSus, DesenAlimentare(1, m),
                                   QStringLiteral("Coala se pune in fanta din partea de sus sau din spatele imprimantei "
                                                  "(imprimante cu jet de cerneala, imprimante matriciale).")));
        v->addWidget(AlegereCuPoza(g, kFrontala, DesenAlimentare(2, m),
                                   QStringLiteral("Coala se impinge in imprimanta prin partea din fata, pe o tava sau "
                                                  "o fanta frontala.")));
        v->addWidget(AlegereCuPoza(g, kCaseta, DesenAlimentare(5, m),
                                   QStringLiteral("Colile se aseaza in caseta de hartie a imprimantei (imprimante laser) "
                                                  "sau pe alta cale.")));
        // The first choice starts checked, so Bifat finds exactly one checked answer on this page;
        // pages 4, 7 and 9 do the same.
        g->buttons().first()->setChecked(true);
        v->addStretch();
    }
    { // 2
        QVBoxLayout *v = pagina(2);
        v->addWidget(Titlu(QStringLiteral("Ati selectat alimentare cu caseta frontala.")));
        v->addWidget(Paragraf(QStringLiteral(
            "Daca imprimanta are o iesire a hartiei prin spate, deschideti-o inainte de a tipari: coala trece atunci "
            "drept prin imprimanta, fara sa fie indoita, iar diploma nu se sifoneaza.")));
        v->addWidget(Poza(DesenAlimentare(2, QSize(200, 150))), 0, Qt::AlignHCenter);
        v->addStretch();
    }
    { // 3
        QVBoxLayout *v = pagina(3);
        v->addWidget(Titlu(QStringLiteral("Ati selectat alimentare cu caseta interna.")));
        v->addWidget(Paragraf(QStringLiteral(
            "Daca imprimanta permite alimentarea manuala (o fanta sau o tava pentru o singura coala), folositi-o: "
            "introduceti diplomele manual, una cate una, ca sa stiti sigur pe ce parte si in ce sens intra coala.")));
        v->addWidget(Poza(DesenAlimentare(5, QSize(200, 150))), 0, Qt::AlignHCenter);
        v->addStretch();
    }
    { // 4
        QVBoxLayout *v = pagina(4);
        v->addWidget(Titlu(QStringLiteral("Reprezentarea vizuala a modului de alimentare cu hartie")));
        v->addWidget(Paragraf(QStringLiteral("Care dintre urmatoarele reprezentari vi se pare mai intuitiva?")));
        auto *g = new QButtonGroup(this);
        v->addWidget(AlegereCuPoza(g, kNormala, DesenAlimentare(4, QSize(150, 112))));
        v->addWidget(AlegereCuPoza(g, kRasturnata, DesenAlimentare(3, QSize(150, 112))));
        g->buttons().first()->setChecked(true);
        v->addStretch();
    }
    { // 5
        QVBoxLayout *v = pagina(5);
        v->addWidget(Titlu(QStringLiteral("Stabilirea modului de manevrare a hartiei.")));
        v->addWidget(Paragraf(QStringLiteral("Introduceti o coala alba de hartie in imprimanta. Apasati butonul "
                                             "\"Inainte\" cand imprimanta este pregatita.")));
        v->addStretch();
    }
    { // 6
        QVBoxLayout *v = pagina(6);
        v->addWidget(Paragraf(QStringLiteral("Reintroduceti coala de hartie in imprimanta, cu sageata pe partea vizibila "
                                             "a paginii, asa cum se vede in imaginea alaturata.")));
        v->addWidget(Paragraf(QStringLiteral(
            "Programul va incerca sa tipareasca o sageata hasurata in interiorul sagetii deja tiparite.")));
        m_imagine6 = new QLabel;
        // The size is fixed because page 5 scales the feed picture to this label's size.
        m_imagine6->setFixedSize(240, 180);
        v->addWidget(m_imagine6, 0, Qt::AlignHCenter);
        v->addStretch();
    }
    { // 7
        QVBoxLayout *v = pagina(7);
        v->addWidget(Titlu(QStringLiteral("Sageata hasurata a fost tiparita pe aceeasi parte cu prima sageata, sau a "
                                          "fost tiparita pe partea opusa?")));
        auto *g = new QButtonGroup(this);
        for (const QString &t : {kAceeasiParte, kParteaOpusa}) {
            auto *r = new QRadioButton(t);
            g->addButton(r);
            v->addWidget(r);
        }
        g->buttons().first()->setChecked(true);
        v->addStretch();
    }
    { // 8
        QVBoxLayout *v = pagina(8);
        // This starts empty; page 7 fills it according to the side the hatched arrow came out on.
        m_text8 = Paragraf(QString());
        m_text8->setObjectName(QStringLiteral("Text8"));
        v->addWidget(m_text8);
        v->addWidget(Paragraf(QStringLiteral("Programul va afisa doua liniii în dreptul sagetii.")));
        m_imagine8 = new QLabel;
        m_imagine8->setFixedSize(240, 180);
        v->addWidget(m_imagine8, 0, Qt::AlignHCenter);
        v->addStretch();
    }
    { // 9
        QVBoxLayout *v = pagina(9);
        v->addWidget(Titlu(QStringLiteral("Cum arata imaginea obtinuta?")));
        auto *g = new QButtonGroup(this);
        for (int i = 0; i < 4; ++i)
            v->addWidget(AlegereCuPoza(g, kLinii[i], DesenLinii(i == 1 || i == 2, i >= 2, QSize(60, 76))));
        g->buttons().first()->setChecked(true);
        v->addStretch();
    }
    { // 13
        QVBoxLayout *v = pagina(13);
        v->addWidget(Titlu(QStringLiteral("Am finalizat")));
        v->addWidget(Paragraf(QStringLiteral("Toate informatiile necesare au fost obtinute. Ramane la aprecierea "
                                             "dumneavoastra daca precizia imprimantei este suficienta pentru a tipari "
                                             "diplome.")));
        v->addWidget(Paragraf(QStringLiteral("Pentru a inchide acest formular apasati butonul \"Inainte\"")));
        v->addStretch();
    }

    m_inapoi = new QPushButton(QStringLiteral("Inapoi"), this);
    m_inapoi->setGeometry(345, 437, 84, 28);
    connect(m_inapoi, &QPushButton::clicked, this, &TPrintWiz::InapoiClick);
    m_inainte = new QPushButton(QStringLiteral("Inainte"), this);
    m_inainte->setGeometry(435, 437, 84, 28);
    m_inainte->setDefault(true);
    connect(m_inainte, &QPushButton::clicked, this, &TPrintWiz::InainteClick);
    m_renunt = new QPushButton(QStringLiteral("Renunt"), this);
    m_renunt->setGeometry(531, 437, 84, 28);
    connect(m_renunt, &QPushButton::clicked, this, &QDialog::reject);

    // When the current printer is not in the list (index -1), nothing is selected, and page 0 then
    // selects the first row.
    m_imprimante->addItems(ListaImprimante());
    const int curenta = IndexImprimantaCurenta();
    if (curenta >= 0)
        m_imprimante->setCurrentRow(curenta);

    if (const QScreen *ecran = QGuiApplication::primaryScreen())
        move(PozitiaCentrata(ecran->availableGeometry(), MarimeaFerestrei(this)));
    Arata(0);
}

QRadioButton *TPrintWiz::Alegere(const QString &text) const
{
    // This looks only on the page now shown and gives null when no button there has this caption.
    for (QRadioButton *r : m_stiva->currentWidget()->findChildren<QRadioButton *>())
        if (r->text() == text)
            return r;
    return nullptr;
}

bool TPrintWiz::Bifat(int pagina, const QString &text) const
{
    // It also gives false when the page has no button with this caption.
    for (QRadioButton *r : Pagina(pagina)->findChildren<QRadioButton *>())
        if (r->text() == text)
            return r->isChecked();
    return false;
}

void TPrintWiz::Arata(int pagina)
{
    m_pagina = pagina;
    m_stiva->setCurrentWidget(Pagina(pagina));
    // Inapoi is enabled only on a page reached forward. No step ever leads to page 0, so it stays
    // disabled on the first page.
    m_inapoi->setEnabled(m_anterioara.contains(pagina));
}

int TPrintWiz::exec()
{
    // Each run starts over from page 0 with no back links.
    m_terminat = false;
    m_anterioara.clear();
    Arata(0);
    const int rezultat = QDialog::exec();
    if (rezultat == QDialog::Accepted) {
        // Every path to acceptance passes pages 5, 7 and 9, so all four answers come from this
        // run. A cancelled run writes nothing.
        TAllStuffReg s;
        s.Configured = true;
        s.PaperTurned = m_paperTurned;
        s.LineRight = m_lineRight;
        s.LineBottom = m_lineBottom;
        s.FeedMode = uint8_t(m_feedMode);
        // The current printer is read back here; it was last set by a test print from the list's
        // selection.
        s.PrinterIndex = IndexImprimantaCurenta();
        s.PrinterName = ImprimantaCurenta();
    }
    return rezultat;
}

void TPrintWiz::InapoiClick()
{
    // Links are keyed by the destination page and overwritten on each forward step, so Back
    // follows the latest route. For example, after 1→5, then Back, then 1→2→5, Back from page 5
    // goes to page 2.
    if (m_anterioara.contains(m_pagina))
        Arata(m_anterioara.value(m_pagina));
}

bool TPrintWiz::TiparesteTest(int desen, const QString &titlu)
{
    std::unique_ptr<TDispozitivTiparire> dc;
    try {
        // Before the surface opens, the selection becomes the current printer for the rest of the
        // run, so the test goes where the list points.
        if (QListWidgetItem *i = m_imprimante->currentItem())
            SeteazaImprimantaCurenta(i->text());
        // This opens in portrait. If it throws, dc is still empty and no Abort is attempted.
        dc = DispozitivPregatit(true);
        dc->BeginDoc(titlu);
        const TDesenTest d = TDesenTest(desen);
        // The drawing's rectangle is derived from the surface's printable width and height in
        // device units.
        const QRect r = DreptunghiDesenTest(dc->GetDeviceCaps(TDispozitivTiparire::HORZRES),
                                            dc->GetDeviceCaps(TDispozitivTiparire::VERTRES), d);
        dc->DeseneazaImagine(r, DesenTest(d));
        dc->EndDoc();
        return true;
    } catch (const EZel &e) {
        // A surface that was already opened is aborted before the error is shown.
        if (dc)
            dc->Abort();
        Mesaje::Eroare(e.Mesaj());
    } catch (const std::exception &e) {
        if (dc)
            dc->Abort();
        Mesaje::Eroare(QString::fromUtf8(e.what()));
    }
    // Returning false keeps the wizard on its page, and the user can retry with Inainte.
    return false;
}

void TPrintWiz::InainteClick()
{
    int urmatoarea = -1;
    switch (m_pagina) {
    case 0:
        // This also holds when tests have routed printing to their own surface.
        if (!ExistaImprimanta()) {
            Mesaje::Eroare(MesajFaraImprimanta());
            return;
        }
        // With nothing selected, the first printer is taken.
        if (!m_imprimante->currentItem())
            m_imprimante->setCurrentRow(0);
        urmatoarea = 1;
        break;
    case 1:
        // Top feed goes straight to page 5, front feed to the advice on page 2, and the cassette
        // to page 3, then to the picture choice on page 4.
        urmatoarea = Bifat(1, kSus) ? 5 : Bifat(1, kFrontala) ? 2 : 3;
        break;
    case 2:
        urmatoarea = 5;
        break;
    case 3:
        urmatoarea = 4;
        break;
    case 4:
        urmatoarea = 5;
        break;
    case 5: {
        // The feed mode is 1 for top feed and 2 for front feed; the cassette gives 4 with the
        // normal picture or 3 with the turned one. It is set before the print, so a failed print
        // still leaves it set.
        if (Bifat(1, kSus))
            m_feedMode = 1;
        else if (Bifat(1, kFrontala))
            m_feedMode = 2;
        else
            m_feedMode = Bifat(4, kNormala) ? 4 : 3;
        m_imagine6->setPixmap(DesenAlimentare(m_feedMode, m_imagine6->size()));
        // A failed print returns before the back link is recorded, so the wizard stays on this
        // page.
        if (!TiparesteTest(int(TDesenTest::PrimaSageata), QStringLiteral("Prima sageata")))
            return;
        urmatoarea = 6;
        break;
    }
    case 6:
        if (!TiparesteTest(int(TDesenTest::ADouaSageata), QStringLiteral("A doua sageata")))
            return;
        urmatoarea = 7;
        break;
    case 7:
        // The answer also picks which text page 8 shows.
        m_paperTurned = Bifat(7, kParteaOpusa);
        m_imagine8->setPixmap(DesenAlimentare(m_feedMode, m_imagine8->size()));
        m_text8->setText(m_paperTurned
                             ? QStringLiteral("Reintroduceti coala de hartie in imprimanta, cu sageata HASURATA pe partea "
                                              "vizibila a paginii, asa cum se vede in imaginea alaturata.")
                             : QStringLiteral("Reintroduceti coala de hartie in imprimanta, cu sagetile pe partea "
                                              "vizibila a paginii, asa cum se vede in imaginea alaturata."));
        urmatoarea = 8;
        break;
    case 8:
        if (!TiparesteTest(int(TDesenTest::Linii), QStringLiteral("Liniile orizonala si verticala")))
            return;
        urmatoarea = 9;
        break;
    case 9:
        // For example, the third choice (bottom and right) sets both flags, and the first choice
        // sets neither.
        m_lineRight = Bifat(9, kLinii[1]) || Bifat(9, kLinii[2]);
        m_lineBottom = Bifat(9, kLinii[2]) || Bifat(9, kLinii[3]);
        urmatoarea = 13;
        break;
    case 13:
        // m_terminat becomes true only here, when the last page is passed.
        m_terminat = true;
        accept();
        return;
    }
    // The link is recorded after the switch, and the early returns above skip it.
    m_anterioara.insert(urmatoarea, m_pagina);
    Arata(urmatoarea);
}

void CreeazaPrintWizLaPornire()
{
    // The static QPointer turns null if the wizard is deleted, so a later call builds a new one.
    static QPointer<TPrintWiz> w;
    if (w)
        return;
    w = new TPrintWiz;
    QPointer<TPrintWiz> f = w;
    // The wizard has no parent and is deleted on quit through a QPointer copy, so the delete does
    // nothing if it is already gone.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [f] { delete f.data(); });
}
