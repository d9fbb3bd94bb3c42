/*
 * Draws frameless picture windows (splash, about, print warning) whose shape follows the
 * non-transparent pixels of their picture. Pregateste decides whether the system offers per-pixel
 * transparency and grabs one desktop snapshot shared by every window. With per-pixel transparency,
 * the picture is drawn translucent and each "hidepanel" frame is moved into its own
 * TeXpertSuportForm tool window, which moves, shows and hides with the main window. Without it,
 * the snapshot under the window is blended with the picture, so the picture still looks cut out.
 * ShowModal runs a local loop that only done ends.
 */
#include "app/Splash.h"

#include "app/Plasare.h"
#include "app/SplashVersiune.h"
#include "form/ResurseExterne.h"
#include "widgets/Culori.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#ifdef LX_CU_XCB
#include <xcb/xcb.h>
#endif

#include <cstdlib>

namespace {

// A value set here overrides platform detection in SistemulOferaTransparentaPerPixel; an empty
// optional means it detects again.
std::optional<bool> &TransparentaFortata()
{
    static std::optional<bool> v;
    return v;
}

struct TInstantaneu {
    QImage imagine;
    QPoint origine;
};
TInstantaneu &Instantaneu()
{
    static TInstantaneu s;
    return s;
}

void IaInstantaneu()
{
    TInstantaneu &s = Instantaneu();
    // The desktop is grabbed only once per process. Later windows reuse the first snapshot, even
    // if the desktop has changed since.
    if (!s.imagine.isNull())
        return;
    QRect desktop(0, 0, 1, 1);
    QImage imagine;
    if (QScreen *ecran = QGuiApplication::primaryScreen()) {
        desktop = ecran->virtualGeometry();
        // grabWindow(0) takes coordinates relative to the primary screen, so the virtual desktop's
        // corner is shifted by that screen's origin.
        imagine = ecran->grabWindow(0, desktop.x() - ecran->geometry().x(), desktop.y() - ecran->geometry().y(),
                                    desktop.width(), desktop.height())
                      .toImage();
    }
    if (imagine.isNull() || imagine.size().isEmpty()) {
        // Nothing to copy (a headless window system): a plain desktop colour stands in.
        imagine = QImage(std::max(desktop.width(), 1), std::max(desktop.height(), 1), QImage::Format_RGB32);
        imagine.fill(QColor(58, 110, 165));
    }
    // Window positions are in logical pixels; a scaled screen grabs more than that.
    if (imagine.size() != desktop.size() && !desktop.isEmpty())
        imagine = imagine.scaled(desktop.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Kept as RGB32, so blending it under the picture in Pregateste needs no alpha.
    s.imagine = imagine.convertToFormat(QImage::Format_RGB32);
    s.origine = desktop.topLeft();
}

#ifdef LX_CU_XCB
// On X11 top-level windows are only see-through while a compositing manager runs.
bool CompozitorX11()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    int ecran = 0;
    // Checks screen 0 only. Under the freedesktop window-manager convention, a compositing manager
    // owns the _NET_WM_CM_S<screen> selection.
    const QByteArray nume = "_NET_WM_CM_S" + QByteArray::number(ecran);
    // only_if_exists is 1: when no client has ever created the atom, the reply holds XCB_ATOM_NONE
    // and no compositor is assumed.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(nume.size()), nume.constData()), nullptr);
    if (!atom)
        return false;
    bool exista = false;
    if (atom->atom != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t *p =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
        exista = p && p->owner != XCB_WINDOW_NONE;
        // xcb replies are allocated with malloc and are released with free; p may be null, which
        // free accepts.
        std::free(p);
    }
    std::free(atom);
    return exista;
}
#endif

} // namespace

// ---------------------------------------------------------------------------------------

TEtichetaInfundata::TEtichetaInfundata(QWidget *parinte) : QWidget(parinte)
{
    // The widget paints only its text, so the parent panel shows through around the letters.
    setAttribute(Qt::WA_TranslucentBackground);
    CuloareText = QColor(Qt::black);
    CuloareEvidentiere = QColor(Qt::white);
}

void TEtichetaInfundata::SeteazaText(const QString &text)
{
    m_text = text;
    update();
}

void TEtichetaInfundata::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    const QRect r = rect().adjusted(4, 0, 0, 0);
    p.setPen(CuloareEvidentiere);
    // The highlight is drawn first, one pixel right and down, with the text on top, which gives
    // the embossed look. The text starts 4 pixels from the left edge.
    p.drawText(r.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    p.setPen(CuloareText);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

TButonImagine::TButonImagine(QWidget *parinte) : QAbstractButton(parinte)
{
    setCursor(Qt::PointingHandCursor);
}

void TButonImagine::paintEvent(QPaintEvent *)
{
    // Pressed wins over hover, and hover wins over normal. A missing picture for the current state
    // leaves the button unpainted.
    const QImage &i = isDown() ? ImagineJos : m_sub ? ImagineSus : ImagineNormal;
    if (i.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), i);
}

void TButonImagine::enterEvent(QEnterEvent *e)
{
    m_sub = true;
    update();
    QAbstractButton::enterEvent(e);
}

void TButonImagine::leaveEvent(QEvent *e)
{
    m_sub = false;
    update();
    QAbstractButton::leaveEvent(e);
}

// ---------------------------------------------------------------------------------------

TeXpertSuportForm::TeXpertSuportForm(TGenericSplashForm *fereastra, QFrame *panou)
    : QWidget(fereastra, Qt::Tool | Qt::FramelessWindowHint), m_fereastra(fereastra), m_panou(panou),
      m_loc(panou->geometry())
{
    // The tool window must not end the program when closed, must not take focus from the picture
    // window, and keeps the panel's own transparency.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    // m_loc is the panel's place inside the picture window, so the tool window sits at that
    // window's position plus that offset. AsazaFerestreleSuport keeps it there after each move.
    setGeometry(QRect(fereastra->pos() + m_loc.topLeft(), m_loc.size()));
    // The panel is reparented into this window, so the picture window no longer paints it.
    panou->setParent(this);
    panou->move(0, 0);
    panou->show();
}

void TeXpertSuportForm::closeEvent(QCloseEvent *e)
{
    e->accept();
    // Closing a panel window, for example with the close key while it has focus, closes the
    // picture window as well.
    if (m_fereastra->isVisible())
        m_fereastra->close();
}

// ---------------------------------------------------------------------------------------

QRegion RegiuneaImaginii(const QImage &imagine)
{
    if (imagine.isNull())
        return QRegion();
    QImage peCheie(imagine.size(), QImage::Format_RGB32);
    // Pixels the picture leaves transparent end up in this key colour, which the test below then
    // treats as see-through.
    peCheie.fill(QColor(0, 128, 0));
    {
        QPainter p(&peCheie);
        p.drawImage(0, 0, imagine);
    }
    auto pastrat = [](QRgb c) {
        const int r = qRed(c), g = qGreen(c), b = qBlue(c);
        // A pixel counts as see-through when red and blue are at most 16 and green is between 128
        // and 144. An opaque pixel of such a colour in the picture is dropped from the shape too.
        return !(r <= 16 && g >= 128 && g <= 144 && b <= 16);
    };
    QList<QRect> siruri;
    for (int y = 0; y < peCheie.height(); ++y) {
        const auto *linie = reinterpret_cast<const QRgb *>(peCheie.constScanLine(y));
        int x = 0;
        while (x < peCheie.width()) {
            while (x < peCheie.width() && !pastrat(linie[x]))
                ++x;
            const int inceput = x;
            // Each row is cut into runs of kept pixels. A row of 3 see-through, 5 kept and 2
            // see-through pixels gives the single rectangle (3, y, 5, 1).
            while (x < peCheie.width() && pastrat(linie[x]))
                ++x;
            if (x > inceput)
                siruri.append(QRect(inceput, y, x - inceput, 1));
        }
    }
    QRegion r;
    // Runs of one row each, left to right, rows top to bottom: already banded.
    r.setRects(siruri.constData(), int(siruri.size()));
    return r;
}

bool TGenericSplashForm::SistemulOferaTransparentaPerPixel()
{
    // A forced value wins over any detection.
    if (TransparentaFortata())
        return *TransparentaFortata();
    const QString p = QGuiApplication::platformName();
    // These platforms are treated as always able to show translucent top-level windows; any other
    // platform, such as offscreen, gets the blended picture instead.
    if (p == QLatin1String("windows") || p == QLatin1String("cocoa") || p.startsWith(QLatin1String("wayland")))
        return true;
#ifdef LX_CU_XCB
    if (p == QLatin1String("xcb"))
        return CompozitorX11();
#endif
    return false;
}

void TGenericSplashForm::ForteazaTransparentaPerPixel(std::optional<bool> valoare)
{
    TransparentaFortata() = valoare;
}

const QImage &TGenericSplashForm::InstantaneuDesktop() { return Instantaneu().imagine; }
QPoint TGenericSplashForm::OriginiInstantaneu() { return Instantaneu().origine; }

void TGenericSplashForm::SeteazaInstantaneuDesktop(const QImage &imagine, QPoint origine)
{
    // After this, IaInstantaneu keeps this image and grabs nothing, because it only grabs while
    // the stored image is null.
    Instantaneu().imagine = imagine.isNull() ? QImage() : imagine.convertToFormat(QImage::Format_RGB32);
    Instantaneu().origine = origine;
}

TGenericSplashForm::TGenericSplashForm(const QString &indicativER, QSize marimeProiectata, QWidget *parinte)
    : QDialog(parinte, Qt::Dialog | Qt::FramelessWindowHint), m_indicativ(indicativER),
      m_marimeProiectata(marimeProiectata)
{
    // A picture window never ends the program, even when the main window is hidden.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The designed size holds until Pregateste resizes the window to its picture.
    resize(marimeProiectata);

    m_imagine = new TERImage(this);
    m_imagine->setObjectName(QStringLiteral("ERImage"));
    m_imagine->SetStretch(true);
    m_imagine->SetAutoSize(true);

    m_panouVersiune = new QFrame(this);
    m_panouVersiune->setObjectName(QStringLiteral("HidePanel_VerBox"));
    m_panouVersiune->setFrameShape(QFrame::StyledPanel);
    m_panouVersiune->setGeometry(0, 0, 289, 25);
    m_panouVersiune->setAutoFillBackground(true);
    QPalette pal = m_panouVersiune->palette();
    pal.setColor(QPalette::Window, ZelCuloareDinTColor(4210816));
    m_panouVersiune->setPalette(pal);

    m_etichetaVersiune = new TEtichetaInfundata(m_panouVersiune);
    m_etichetaVersiune->setObjectName(QStringLiteral("LabelVersiune"));
    m_etichetaVersiune->setGeometry(0, 0, 289, 25);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(true);
    m_etichetaVersiune->setFont(f);
    m_etichetaVersiune->CuloareEvidentiere = ZelCuloareDinTColor(10530556);
    // This text is replaced by the real version in Pregateste.
    m_etichetaVersiune->SeteazaText(QStringLiteral("ver 2007.1.2.3"));
}

TGenericSplashForm::~TGenericSplashForm() = default;

void TGenericSplashForm::Pregateste()
{
    // The version label.
    try {
        // If the version cannot be read, the label is left empty rather than stopping the window.
        m_etichetaVersiune->SeteazaText(QStringLiteral("Ver ") + VersiuneProgram());
    } catch (...) {
        m_etichetaVersiune->SeteazaText(QString());
    }

    // Pictures, labels and panels move the window when dragged.
    AgataTragerea(this);

    // Must run before the snapshot and the blend: it decides whether the blend or the translucent
    // picture is shown.
    m_perPixel = SistemulOferaTransparentaPerPixel();
    IaInstantaneu();

    // The picture, centred, blended onto the desktop under it.
    m_imagine->SetIndicativER(m_indicativ);
    // Premultiplied ARGB keeps the picture's alpha for both the shape and painting over the
    // snapshot.
    m_png = m_imagine->Imagine().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Without its picture the window keeps its designed size, so its controls stay
    // reachable instead of a window nobody can see waiting for a click.
    const QSize marime = m_png.isNull() ? m_marimeProiectata : m_png.size();
    resize(marime);
    // Centring must come before the blend, because pos() picks which part of the snapshot lies
    // under the window.
    CentreazaForm(this);

    QImage amestec(marime, QImage::Format_RGB32);
    {
        QPainter p(&amestec);
        // The snapshot's origin minus the window's position lines the desktop up under the window.
        // A window at (100, 50) on a desktop starting at (0, 0) draws the snapshot at (-100, -50).
        p.drawImage(Instantaneu().origine - pos(), Instantaneu().imagine);
        if (!m_png.isNull())
            p.drawImage(0, 0, m_png);
    }
    if (m_png.isNull()) {
        // With no picture, the window shows a plain colour at its designed size, and
        // RegiuneaImaginii gives an empty shape, so no mask is set.
        amestec.fill(palette().color(QPalette::Window));
        m_imagine->SeteazaImagine(QImage());
        m_imagine->resize(marime);
    } else if (!m_perPixel) {
        m_imagine->SeteazaImagine(amestec);
    }

    // Hide panels: every visible panel directly on the window named "hidepanel...".
    m_panouri.clear();
    for (QObject *o : children()) {
        auto *panou = qobject_cast<QFrame *>(o);
        // The version panel "HidePanel_VerBox" matches here, since the prefix test ignores case. A
        // panel hidden before Pregateste, like the warning window's version panel, stays out of
        // the list.
        if (panou && !panou->isWindow() && !panou->isHidden() &&
            panou->objectName().startsWith(QLatin1String("hidepanel"), Qt::CaseInsensitive))
            m_panouri.append(panou);
    }
    // Each panel gets the picture under it as its background, so it looks transparent.
    for (QFrame *panou : std::as_const(m_panouri)) {
        panou->setFrameShape(QFrame::NoFrame);
        if (m_png.isNull())
            continue;
        QLabel *fundal = panou->findChild<QLabel *>(QStringLiteral("FundalPanou"), Qt::FindDirectChildrenOnly);
        // The background label is created only once and reused if Pregateste runs again. Its
        // filter lets a drag that starts on it move the window, since AgataTragerea has already
        // run.
        if (!fundal) {
            fundal = new QLabel(panou);
            fundal->setObjectName(QStringLiteral("FundalPanou"));
            fundal->installEventFilter(this);
        }
        // The panel's own rectangle in window coordinates: a 289x25 panel at (24, 528) copies the
        // picture's (24, 528, 289, 25).
        const QImage sub = (m_perPixel ? m_png : amestec).copy(QRect(QPoint(0, 0), panou->size()).translated(panou->pos()));
        fundal->setGeometry(0, 0, panou->width(), panou->height());
        fundal->setPixmap(QPixmap::fromImage(sub));
        // Lowered so the panel's own controls stay on top of the background.
        fundal->lower();
        panou->setAutoFillBackground(false);
    }

    // The shape: every pixel that is not see-through.
    m_forma = RegiuneaImaginii(m_png);
    if (m_perPixel && !m_png.isNull()) {
        // The panels live in their own windows over the picture: out of its shape.
        for (QFrame *panou : std::as_const(m_panouri))
            m_forma -= QRegion(panou->geometry());
        setAttribute(Qt::WA_TranslucentBackground);
        for (QFrame *panou : std::as_const(m_panouri))
            m_suport.append(new TeXpertSuportForm(this, panou));
    }
    if (!m_forma.isEmpty())
        setMask(m_forma);

    // The window was sized and centred before the blend, which depends on where it stands.
    m_imagine->move(0, 0);
    AsazaFerestreleSuport();
}

void TGenericSplashForm::AgataTragerea(QWidget *radacina)
{
    for (QWidget *w : radacina->findChildren<QWidget *>()) {
        // Only passive widgets get the drag filter; buttons keep their clicks.
        if (qobject_cast<TERImage *>(w) || qobject_cast<QLabel *>(w) || qobject_cast<TEtichetaInfundata *>(w) ||
            (qobject_cast<QFrame *>(w) && !qobject_cast<QAbstractButton *>(w)))
            w->installEventFilter(this);
    }
}

bool TGenericSplashForm::eventFilter(QObject *obiect, QEvent *e)
{
    // Dragging is handled only in per-pixel mode. With the blended picture, a moved window would
    // show a desktop that is no longer under it.
    if (m_perPixel) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() == Qt::LeftButton) {
                // Global coordinates are used, because the window itself moves between events. A
                // press at (100, 100) followed by a move to (110, 95) shifts the window by (+10,
                // -5).
                m_ultimaPozitie = m->globalPosition().toPoint();
                m_trage = true;
                // The press is consumed, so the widget under the mouse never sees it.
                return true;
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m_trage && (m->buttons() & Qt::LeftButton)) {
                const QPoint acum = m->globalPosition().toPoint();
                move(pos() + (acum - m_ultimaPozitie));
                m_ultimaPozitie = acum;
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            m_trage = false;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(obiect, e);
}

void TGenericSplashForm::AsazaFerestreleSuport()
{
    for (TeXpertSuportForm *s : std::as_const(m_suport))
        s->move(pos() + s->LocPeFereastra().topLeft());
}

void TGenericSplashForm::moveEvent(QMoveEvent *e)
{
    QDialog::moveEvent(e);
    // Each move of the picture window carries its panel windows with it.
    AsazaFerestreleSuport();
}

void TGenericSplashForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    AsazaFerestreleSuport();
    // The panel windows appear only after the picture window, and hide before it.
    for (TeXpertSuportForm *s : std::as_const(m_suport))
        s->show();
}

void TGenericSplashForm::hideEvent(QHideEvent *e)
{
    for (TeXpertSuportForm *s : std::as_const(m_suport))
        s->hide();
    QDialog::hideEvent(e);
}

void TGenericSplashForm::closeEvent(QCloseEvent *e)
{
    // Closed by the window system (the close key): the result is Abort.
    e->accept();
    // A result already chosen, such as Ok, is kept.
    if (m_rezultat == FaraRezultat)
        done(RezultatAbort);
}

void TGenericSplashForm::done(int rezultat)
{
    m_rezultat = rezultat;
    setResult(rezultat);
    // FaraRezultat never ends the loop; any other value does, once ShowModal has a loop running.
    if (rezultat != FaraRezultat && m_bucla)
        m_bucla->quit();
}

int TGenericSplashForm::ShowModal()
{
    // The guard clears the loop pointer and hides the window on every way out of ShowModal,
    // including an exception, so a later done never touches a destroyed loop.
    struct Ascunde {
        TGenericSplashForm *f;
        QEventLoop *&bucla;
        ~Ascunde()
        {
            bucla = nullptr;
            f->hide();
        }
    };
    QEventLoop bucla;
    Ascunde ascunde{this, m_bucla};
    m_rezultat = FaraRezultat;
    setResult(FaraRezultat);
    show();
    // Take the keyboard, so the close key reaches this window even where no window
    // manager hands focus to a newly shown window.
    activateWindow();
    // The loop pointer is set only after show. A done called while showing cannot quit a loop, so
    // the check below skips exec when a result already exists.
    m_bucla = &bucla;
    if (m_rezultat == FaraRezultat)
        bucla.exec();
    // The loop also ends when the whole program is asked to end: that is no OK.
    if (m_rezultat == FaraRezultat)
        done(RezultatAbort);
    return m_rezultat;
}

// ---------------------------------------------------------------------------------------

TSplashLX::TSplashLX(QWidget *parinte) : TGenericSplashForm(QStringLiteral("LX.re:Splash"), QSize(448, 575), parinte)
{
    // Moved onto the place the splash picture keeps for the version.
    PanouVersiune()->move(24, 528);
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TSplashLX::TimerTick);
    Pregateste();
    m_timer->start();
}

void TSplashLX::TimerTick()
{
    --m_tag;
    if (m_tag <= 0)
        m_timer->stop();
    // Every tick calls done with Ok, so the first tick, one second after start, already ends a
    // running modal loop.
    done(RezultatOk);
}

TAboutSplash::TAboutSplash(QWidget *parinte) : TGenericSplashForm(QStringLiteral("Comun.re:About"), QSize(448, 575), parinte)
{
    PanouVersiune()->move(24, 526);
    auto *panou = new QFrame(this);
    // The "HidePanel" prefix makes Pregateste treat the button's panel like the version panel:
    // given a background, or moved into its own window in per-pixel mode.
    panou->setObjectName(QStringLiteral("HidePanel_Button"));
    panou->setGeometry(344, 520, 81, 33);
    auto *ok = new QPushButton(QStringLiteral("Ok"), panou);
    ok->setObjectName(QStringLiteral("ButonOk"));
    ok->setGeometry(4, 4, 73, 25);
    ok->setDefault(true);
    ok->setStyleSheet(QStringLiteral("QPushButton { background: #F4F4F0; border: 1px solid #6A8BA0; border-radius: 3px; }"
                                     "QPushButton:hover { background: #FFC83C; }"
                                     "QPushButton:pressed { background: #6AACF4; }"));
    connect(ok, &QPushButton::clicked, this, [this] { done(RezultatOk); });
    m_ok = ok;
    Pregateste();
}

namespace {
// The warning button's three pictures, drawn rather than shipped.
QImage ImagineButon(QSize marime, QColor fata, QColor margine, int apasat)
{
    QImage i(marime, QImage::Format_ARGB32_Premultiplied);
    i.fill(Qt::transparent);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    // The rounded rectangle is inset 2 pixels on each side, so the 2-pixel pen is not cut off. The
    // pressed picture shifts it by apasat pixels, 1 for the pressed state.
    const QRectF r = QRectF(QPointF(2, 2), QSizeF(marime) - QSizeF(4, 4)).translated(apasat, apasat);
    p.setPen(QPen(margine, 2));
    p.setBrush(fata);
    p.drawRoundedRect(r, 10, 10);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(40, 40, 60));
    p.drawText(r, Qt::AlignCenter, QStringLiteral("Am înţeles"));
    return i;
}
} // namespace

TWarningPrintSplash::TWarningPrintSplash(QWidget *parinte)
    : TGenericSplashForm(QStringLiteral("Comun.re:Warning"), QSize(591, 262), parinte)
{
    // Hidden before Pregateste, so the version panel is not among the warning window's hide
    // panels.
    PanouVersiune()->hide();
    auto *panou = new QFrame(this);
    panou->setObjectName(QStringLiteral("HidePanel_Warning"));
    panou->setGeometry(176, 201, 217, 50);
    panou->setAutoFillBackground(true);
    QPalette pal = panou->palette();
    pal.setColor(QPalette::Window, ZelCuloareDinTColor(14605532));
    panou->setPalette(pal);
    m_buton = new TButonImagine(panou);
    m_buton->setObjectName(QStringLiteral("ButonAmInteles"));
    m_buton->setGeometry(0, 0, 217, 50);
    const QSize m(217, 50);
    m_buton->ImagineNormal = ImagineButon(m, QColor(236, 236, 240), QColor(106, 139, 160), 0);
    m_buton->ImagineSus = ImagineButon(m, QColor(255, 200, 60), QColor(60, 200, 244), 0);
    m_buton->ImagineJos = ImagineButon(m, QColor(106, 172, 244), QColor(60, 90, 140), 1);
    connect(m_buton, &QAbstractButton::clicked, this, [this] { done(RezultatOk); });
    Pregateste();
}
