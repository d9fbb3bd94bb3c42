/*
 * Builds the certificate's preview window and registers its document type. TTemplate sizes the
 * window and centres it on the screen. TPrintLauridex lays out a button bar, a tab with a scroll
 * box holding the page from CreeazaFormularDePrintat1, and an Exit bar, then wires up zoom, PDF
 * export and the print command. The print command is one static function shared by every preview,
 * so the Tipareste button is re-enabled at each show. ActualizeazaArieTiparibila runs at each show
 * and after each print to outline the areas the current printer would cut.
 */
#include "print/PrintLauridex.h"

#include "device/DispozitivTiparire.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "form/Macheta.h"
#include "print/AllStuffReg.h"
#include "print/ArieTiparibila.h"
#include "print/ExportPdf.h"
#include "print/Imprimante.h"
#include "widgets/Plasare.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

TTemplate::TTemplate(QWidget *proprietar, QSize marime) : QDialog(proprietar)
{
    resize(marime);
    if (QScreen *ecran = QGuiApplication::primaryScreen()) {
        const QRect zona = ecran->availableGeometry();
        // This centres the window in the available area; for example, a 900×600 window in a
        // 1920×1040 area at (0,0) lands at (510, 220).
        move(zona.left() + (zona.width() - width()) / 2, zona.top() + (zona.height() - height()) / 2);
    }
}

namespace {
QPushButton *Buton(const QString &text, QWidget *parinte)
{
    auto *b = new QPushButton(text, parinte);
    // The object name is the caption, so each button can be found by its text.
    b->setObjectName(text);
    // With no default or auto-default button, Enter presses none of print, PDF or zoom.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}
} // namespace

TPrintLauridex::TPrintLauridex(QWidget *proprietar) : TTemplate(proprietar, QSize(900, 600))
{
    setObjectName(QStringLiteral("PrintLauridex"));
    setWindowTitle(QStringLiteral("Vizualizare inaintea imprimarii"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // Maximised; where no window manager applies that state, it still covers the work area.
    if (QScreen *ecran = QGuiApplication::primaryScreen())
        setGeometry(ecran->availableGeometry());
    setWindowState(Qt::WindowMaximized);

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);

    auto *bara = new QWidget(this);
    bara->setObjectName(QStringLiteral("ToolBar1"));
    bara->setFixedHeight(28);
    auto *lb = new QHBoxLayout(bara);
    lb->setContentsMargins(2, 2, 2, 2);
    lb->setSpacing(2);
    m_tipareste = Buton(QStringLiteral("Tipareste"), bara);
    m_salveazaPdf = Buton(QStringLiteral("Salveaza PDF"), bara);
    m_mareste = Buton(QStringLiteral("Mareste"), bara);
    m_micsoreaza = Buton(QStringLiteral("Micsoreaza"), bara);
    for (QPushButton *b : {m_tipareste, m_salveazaPdf, m_mareste, m_micsoreaza})
        lb->addWidget(b);
    lb->addStretch(1);
    principal->addWidget(bara);

    m_pagini = new QTabWidget(this);
    m_pagini->setObjectName(QStringLiteral("PageControl1"));
    auto *fata = new QWidget;
    fata->setObjectName(QStringLiteral("Fata"));
    auto *lf = new QVBoxLayout(fata);
    lf->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(fata);
    m_scroll->setObjectName(QStringLiteral("ScrollBox1"));
    // The scroll area is not resizable, so the page keeps the size its zoom gives and the scroll
    // bars follow it.
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lf->addWidget(m_scroll);
    m_pagini->addTab(fata, QStringLiteral("Fata"));
    principal->addWidget(m_pagini, 1);

    auto *jos = new QWidget(this);
    jos->setObjectName(QStringLiteral("Panel1"));
    jos->setFixedHeight(28);
    auto *lj = new QHBoxLayout(jos);
    lj->setContentsMargins(2, 2, 2, 2);
    lj->addStretch(1);
    m_exit = Buton(QStringLiteral("Exit"), jos);
    lj->addWidget(m_exit);
    principal->addWidget(jos);

    // The page and its twelve fonts belong to this window; the scroll box shows the page.
    m_pagina = CreeazaFormularDePrintat1(this, nullptr);
    m_scroll->setWidget(m_pagina);

    connect(m_mareste, &QPushButton::clicked, this, &TPrintLauridex::MaresteClick);
    connect(m_micsoreaza, &QPushButton::clicked, this, &TPrintLauridex::MicsoreazaClick);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_salveazaPdf, &QPushButton::clicked, this, [this] { ::SalveazaPdf(this); });
    connect(m_tipareste, &QPushButton::clicked, this, [this] {
        // When no command is set, the click only refreshes the marks.
        if (ComandaTiparire())
            ComandaTiparire()(this);
        // The margins confirmed for this print are the ones offered next time.
        ActualizeazaArieTiparibila();
    });
    // This is set again in showEvent, because the static command can be set or cleared after the
    // window is built.
    m_tipareste->setEnabled(bool(ComandaTiparire()));
}

TPrintLauridex::~TPrintLauridex() = default;

TPrintLauridex::TComandaTiparire &TPrintLauridex::ComandaTiparire()
{
    // A function-local static holds one command for every preview window of the run.
    static TComandaTiparire c;
    return c;
}

void TPrintLauridex::MaresteClick()
{
    m_pagina->SetZoom(m_pagina->Zoom() * 1.1);
}

void TPrintLauridex::MicsoreazaClick()
{
    // The factor is 1/1.1, so one Mareste followed by one Micsoreaza returns to the same zoom, up
    // to rounding.
    m_pagina->SetZoom(m_pagina->Zoom() * 0.9090909090909091);
}

void TPrintLauridex::ActualizeazaArieTiparibila()
{
    QList<TZonaTaiata> zone;
    try {
        double X = 0;
        double Y = 0;
        bool mirror = false;
        {
            TAllStuffReg s;
            X = s.LeftFront;
            Y = s.TopFront;
            // Feed modes 1 and 3 count as mirrored; these are the same modes that show mark 5 in
            // the insert-paper dialog.
            mirror = s.FeedMode == 1 || s.FeedMode == 3;
        }
        // This opens a landscape surface on the current printer. It throws when there is none, and
        // the catch below absorbs that with no zones.
        const std::unique_ptr<TDispozitivTiparire> dc = DispozitivPregatit(false);
        if (dc)
            zone = ZoneTaiate(*m_pagina, *dc, mirror, X, Y);
    } catch (...) {
        // No printer or unreadable settings: printing says so; the preview marks nothing.
    }
    // Every area is visited, so an area that is no longer cut loses its outline and its tooltip.
    for (TFormularTextArea *a : m_pagina->TextAreas()) {
        const auto z = std::find_if(zone.cbegin(), zone.cend(), [a](const TZonaTaiata &t) { return t.Zona == a; });
        a->SeteazaMarcajTaiere(z != zone.cend());
        // The cut is rounded up to a tenth of a millimetre and shown with a decimal comma: 2.31
        // gives 23.1, ceil gives 24, shown as "2,4". The 1e-9 keeps a value already on a tenth,
        // such as 2.3, whose product may come out just above 23, at "2,3".
        a->setToolTip(z == zone.cend() ? QString()
                                       : QStringLiteral("Imprimanta va taia aceasta valoare cu %1 mm")
                                             .arg(QString::number(std::ceil(z->Maxim() * 10 - 1e-9) / 10, 'f', 1)
                                                      .replace(QLatin1Char('.'), QLatin1Char(','))));
    }
}

void TPrintLauridex::showEvent(QShowEvent *e)
{
    // Marks and the button state are refreshed before the window appears.
    ActualizeazaArieTiparibila();
    m_tipareste->setEnabled(bool(ComandaTiparire()));
    TTemplate::showEvent(e);
}

THandlerLauridex::THandlerLauridex() : THandlerFormularDePrintat(QStringLiteral("Lauridex")) {}

QDialog *THandlerLauridex::CreeazaFereastra(QWidget *proprietar)
{
    return new TPrintLauridex(proprietar);
}

void InregistreazaHandlerLauridex()
{
    // A second call returns at once, so this function adds the Lauridex handler to the list only
    // once.
    static bool inregistrat = false;
    if (inregistrat)
        return;
    inregistrat = true;
    ListaHandlerFormularDePrintat().Inregistreaza(std::make_unique<THandlerLauridex>());
}
