/*
 * Text boxes that paint their own frame, text, selection and caret, plus a numeric box built on
 * them. A style repository holds one style per visual state, and controls look up their style by a
 * state number: 0..2 for the read-only family and 3..5 for the editable one. Hover ends either
 * through leaveEvent or through a background thread that polls the pointer against a copy of the
 * widget's screen rectangle, kept current by a guard object, and posts a custom event when the
 * pointer is outside. Every text change goes through Schimba, which asks AcceptaText first and
 * calls OnChange unless an ancestor window is marked as loading. Caret positions are 1-based
 * slots, and the selection is a signed length from the caret to the anchor.
 */
#include "widgets/UZelEditors.h"

#include "text/Ceas.h"
#include "text/Eroare.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutex>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

// ---------------------------------------------------------------------------------------
// Colours

namespace {
// Reads the active palette only when a GUI application exists. With a plain QCoreApplication, or
// with no application at all, the fixed fallback colour is returned instead.
QColor DinPaleta(QPalette::ColorRole rol, const QColor &implicit)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Active, rol);
    return implicit;
}

int Limitat255(int v)
{
    return std::clamp(v, 0, 255);
}

// Adds its own offset to each channel and clamps the result to 0..255, so (250,10,128) shifted by
// +20,-20,0 gives (255,0,128). Alpha is not carried over: the result is opaque.
QColor Deplasat(const QColor &c, int dr, int dg, int db)
{
    return QColor(Limitat255(c.red() + dr), Limitat255(c.green() + dg), Limitat255(c.blue() + db));
}
} // namespace

namespace CuloriSistem {
// Each system colour falls back to a fixed RGB value when no GUI application is running.
QColor Fereastra() { return DinPaleta(QPalette::Base, QColor(255, 255, 255)); }
QColor TextFereastra() { return DinPaleta(QPalette::Text, QColor(0, 0, 0)); }
QColor UmbraButon() { return DinPaleta(QPalette::Dark, QColor(160, 160, 160)); }
QColor FataButon() { return DinPaleta(QPalette::Button, QColor(240, 240, 240)); }
QColor Evidentiere() { return DinPaleta(QPalette::Highlight, QColor(0, 120, 215)); }
QColor TextEvidentiat() { return DinPaleta(QPalette::HighlightedText, QColor(255, 255, 255)); }
} // namespace CuloriSistem

// The base is the window colour; Variation keeps the value its declaration gives it.
TZelColorVariation::TZelColorVariation() : BaseColor(CuloriSistem::Fereastra()) {}

TZelColorVariation::TZelColorVariation(const QColor &baza, TZelColorVariationEnum variatie)
    : BaseColor(baza), Variation(variatie)
{
}

// The base is converted to RGB first, so that the channel offsets act on red, green and blue
// whatever spec the colour was given in. Each tinted variant lowers the other two channels and
// leaves its named channel alone; cvLite and cvLiteLite brighten all three. For example, white
// with cvLiteBlue gives (235,235,255).
QColor TZelColorVariation::Culoare() const
{
    const QColor c = BaseColor.toRgb();
    switch (Variation) {
    case cvNoVariation: return Deplasat(c, 0, 0, 0);
    case cvLiteBlue: return Deplasat(c, -20, -20, 0);
    case cvLiteGreen: return Deplasat(c, -20, 0, -20);
    case cvLiteRed: return Deplasat(c, 0, -20, -20);
    case cvLiteLiteBlue: return Deplasat(c, -10, -10, 0);
    case cvLiteLiteGreen: return Deplasat(c, -10, 0, -10);
    case cvLiteLiteRed: return Deplasat(c, 0, -10, -10);
    case cvLite: return Deplasat(c, 20, 20, 20);
    case cvLiteLite: return Deplasat(c, 10, 10, 10);
    }
    // Reached only for a Variation outside the listed enumerators, such as one produced by a cast.
    throw EZel(QStringLiteral("Don't know variation"));
}

// The border uses the button shadow and the text uses the window text colour. BkColor and
// BorderWidth keep their declared defaults.
TZelTextEditStyle::TZelTextEditStyle()
    : BorderColor(CuloriSistem::UmbraButon()), FontColor(CuloriSistem::TextFereastra()),
      Font(QStringLiteral("Arial"), 9)
{
}

// Builds the six state styles from the palette once, at construction. A repository that already
// exists does not follow later palette changes.
TZelTextEditStyleRepository::TZelTextEditStyleRepository()
{
    const QColor fereastra = CuloriSistem::Fereastra();
    const QColor umbra = CuloriSistem::UmbraButon();
    const QColor fata = CuloriSistem::FataButon();

    // The idle editable background is the window colour with blue lowered by 5 modulo 256. White
    // becomes (255,255,250), and a blue of 3 wraps to 254.
    Cold.BkColor = TZelColorVariation(
        QColor(fereastra.red(), fereastra.green(), (fereastra.blue() + 256 - 5) % 256));

    // Focused: a slightly blue background and a two-pixel black border.
    Hot.BkColor = TZelColorVariation(fereastra, cvLiteLiteBlue);
    Hot.BorderColor = TZelColorVariation(QColor(0, 0, 0));
    Hot.BorderWidth = 2;

    Hover.BkColor = TZelColorVariation(fereastra, cvLiteGreen);
    Hover.BorderColor = TZelColorVariation(umbra, cvLiteGreen);

    // The read-only family is based on the button face rather than the window colour, so it stands
    // apart from the editable boxes.
    ReadOnlyCold.BkColor = TZelColorVariation(fata, cvLite);
    ReadOnlyHot.BkColor = TZelColorVariation(fata, cvLiteLiteRed);
    ReadOnlyHover.BkColor = TZelColorVariation(fata, cvLiteRed);
    // A single assignment chain gives all three read-only states the same plain shadow border.
    ReadOnlyCold.BorderColor = ReadOnlyHot.BorderColor = ReadOnlyHover.BorderColor =
        TZelColorVariation(umbra);
}

namespace {
// An installed repository is borrowed and always wins. The default one is created on first use and
// owned here.
TZelTextEditStyleRepository *g_instalat = nullptr;
std::unique_ptr<TZelTextEditStyleRepository> g_implicit;
} // namespace

// Returns the installed repository if there is one; otherwise it builds the default repository on
// the first call and returns the same one afterwards.
TZelTextEditStyleRepository *ZelTextEditStyleRepository()
{
    if (g_instalat)
        return g_instalat;
    if (!g_implicit)
        g_implicit = std::make_unique<TZelTextEditStyleRepository>();
    return g_implicit.get();
}

// Passing nullptr falls back to the default repository. The caller keeps ownership and must keep
// the repository alive for as long as controls can paint with it.
void InstaleazaZelTextEditStyleRepository(TZelTextEditStyleRepository *repository)
{
    g_instalat = repository;
}

// ---------------------------------------------------------------------------------------
// Pointer watcher

struct TZelMouseInWindowThread::TStare {
    // Shared by the watcher thread and the guard object on the interface thread. Every field is
    // read and written under this lock, and the shared_ptr keeps the state alive for whichever
    // side ends last.
    QMutex lacat;
    QWidget *fereastra = nullptr; // valid only while !disparuta
    // Set once the widget is destroyed or was never given. The watcher stops at its next check.
    bool disparuta = false;
    // The widget's box in global screen coordinates.
    QRect dreptunghi;
};

namespace {
// Source of the pointer position for every watcher, guarded by its own lock because watcher
// threads read it while the interface thread may replace it.
QMutex g_lacatPointer;
std::function<QPoint()> g_pozitiePointer;

// Copies the function under the lock and calls it outside the lock, so a slow provider never holds
// g_lacatPointer. Without a provider, QCursor::pos() is used.
QPoint PozitiaPointerului()
{
    std::function<QPoint()> f;
    {
        QMutexLocker l(&g_lacatPointer);
        f = g_pozitiePointer;
    }
    return f ? f() : QCursor::pos();
}

// Lives on the watched widget (as its child, on the interface thread): keeps a copy of the
// widget's screen rectangle for the watcher, and tells it when the widget is destroyed.
// The watcher itself never touches the widget.
class TPazaFereastra : public QObject {
public:
    // Parented to the watched widget so that Qt destroys it together with the widget; that
    // destruction is what sets disparuta.
    TPazaFereastra(QWidget *w, std::shared_ptr<TZelMouseInWindowThread::TStare> stare)
        : QObject(w), m_w(w), m_stare(std::move(stare))
    {
        {
            QMutexLocker l(&m_stare->lacat);
            m_stare->fereastra = w;
        }
        // Moving any parent moves the box on the screen.
        for (QWidget *p = w; p; p = p->parentWidget())
            p->installEventFilter(this);
        // Stores the first rectangle before the watcher thread is started, so the thread's first
        // pass already has a real box.
        Actualizeaza();
    }
    // Runs either as a child of the dying widget or from the watcher's destructor. In both cases
    // it marks the state under the lock, so no event can be posted to the widget afterwards.
    ~TPazaFereastra() override
    {
        QMutexLocker l(&m_stare->lacat);
        m_stare->disparuta = true;
        m_stare->fereastra = nullptr;
    }

protected:
    // Always returns false, so the widget and its ancestors still receive every event they are
    // filtering.
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            Actualizeaza();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Actualizeaza()
    {
        // The global position of the widget's origin, together with its size, gives its box in
        // screen pixels.
        const QRect r(m_w->mapToGlobal(QPoint(0, 0)), m_w->size());
        QMutexLocker l(&m_stare->lacat);
        m_stare->dreptunghi = r;
    }

    QWidget *m_w;
    std::shared_ptr<TZelMouseInWindowThread::TStare> m_stare;
};
} // namespace

// Starts at once and deletes itself through deleteLater when run() ends. Given a null widget, it
// stops on its first pass with SaTerminat(false).
TZelMouseInWindowThread::TZelMouseInWindowThread(QWidget *fereastra, int mesaj)
    : m_stare(std::make_shared<TStare>()), m_mesaj(mesaj)
{
    if (fereastra)
        m_paza = new TPazaFereastra(fereastra, m_stare);
    else
        m_stare->disparuta = true;
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    start();
}

// The loop is stopped and joined before the guard is deleted; deleting the guard marks the shared
// state as gone.
TZelMouseInWindowThread::~TZelMouseInWindowThread()
{
    requestInterruption();
    wait();
    delete m_paza.data();
}

// The replacement applies to every watcher. An empty function restores QCursor::pos().
void TZelMouseInWindowThread::InlocuiestePozitiaPointerului(std::function<QPoint()> pozitie)
{
    QMutexLocker l(&g_lacatPointer);
    g_pozitiePointer = std::move(pozitie);
}

// Polls repeatedly, pausing between passes. It stops without posting when interruption is
// requested or the widget is gone. Otherwise, the first time the pointer is outside the box it
// posts event type m_mesaj to the widget and ends. SaTerminat reports whether the event was
// actually posted.
void TZelMouseInWindowThread::run()
{
    for (;;) {
        if (isInterruptionRequested()) {
            Q_EMIT SaTerminat(false);
            return;
        }
        QRect r;
        {
            QMutexLocker l(&m_stare->lacat);
            if (m_stare->disparuta) {
                // The lock is released before emitting, so a directly connected slot never runs
                // while lacat is held.
                l.unlock();
                Q_EMIT SaTerminat(false);
                return;
            }
            r = m_stare->dreptunghi;
        }
        const QPoint pt = PozitiaPointerului();
        // Points on the edges count as inside.
        const bool afara = pt.x() < r.left() || pt.x() > r.left() + r.width() || pt.y() < r.top() ||
                           pt.y() > r.top() + r.height();
        if (afara) {
            bool trimis = false;
            {
                // Posting under the lock: the widget cannot finish dying in between, and an
                // event posted to a dying widget is dropped with it.
                QMutexLocker l(&m_stare->lacat);
                if (!m_stare->disparuta) {
                    QCoreApplication::postEvent(m_stare->fereastra, new QEvent(QEvent::Type(m_mesaj)));
                    trimis = true;
                }
            }
            Q_EMIT SaTerminat(trimis);
            return;
        }
        Ceas::Dormi(100);
    }
}

// ---------------------------------------------------------------------------------------
// Controls

TZelBaseControl::TZelBaseControl(QWidget *parent) : QWidget(parent)
{
    // Tells Qt that paintEvent covers every pixel, so no background erase happens first;
    // DeseneazaCadru fills the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TZelFieldBasedControl::TZelFieldBasedControl(QWidget *parent) : TZelBaseControl(parent) {}

namespace {
[[noreturn]] void StareNecunoscuta()
{
    throw EZel(QStringLiteral("Don't know state"));
}
} // namespace

// Only 0..5 are valid, and anything else throws EZel. A repaint happens only when the state really
// changes.
void TZelFieldBasedControl::SetStareVizuala(int stare)
{
    if (stare < 0 || stare > 5)
        StareNecunoscuta();
    if (stare == m_stare)
        return;
    m_stare = stare;
    update();
}

TZelTextEditStyleRepository *TZelFieldBasedControl::Repository() const
{
    return ZelTextEditStyleRepository();
}

// Maps a state to its style in the current repository. The returned reference lives as long as
// that repository does.
const TZelTextEditStyle &TZelFieldBasedControl::StilPentruStare(int stare) const
{
    TZelTextEditStyleRepository *r = Repository();
    switch (stare) {
    case StareReadOnlyCold: return r->ReadOnlyCold;
    case StareReadOnlyHover: return r->ReadOnlyHover;
    case StareReadOnlyHot: return r->ReadOnlyHot;
    case StareCold: return r->Cold;
    case StareHover: return r->Hover;
    case StareHot: return r->Hot;
    default: break;
    }
    StareNecunoscuta();
}

// The box colour is the explicit Color when it is valid, otherwise the parent's background colour,
// otherwise the window colour.
QColor TZelFieldBasedControl::CuloareaCutiei() const
{
    if (Color.isValid())
        return Color;
    if (const QWidget *p = parentWidget())
        return p->palette().color(QPalette::Active, p->backgroundRole());
    return CuloriSistem::Fereastra();
}

// For a disabled box, the background becomes the button face when the surrounding colour already
// is the button face, so the box blends in. A valid CuloareDezactivat overrides both of these.
void TZelFieldBasedControl::DeseneazaCadru(QPainter &p, int stare)
{
    const TZelTextEditStyle &st = StilPentruStare(stare);
    QColor fundal = st.BkColor.Culoare();
    if (!isEnabled()) {
        const QColor fata = CuloriSistem::FataButon();
        if (CuloareaCutiei().rgb() == fata.rgb())
            fundal = fata;
        if (CuloareDezactivat.isValid())
            fundal = CuloareDezactivat;
    }
    p.fillRect(rect(), fundal);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(st.BorderColor.Culoare(), 1));
    // Draws BorderWidth nested one-pixel rectangles, each inset one pixel more than the last. The
    // 2*i bound stops before opposite sides cross: a box 3 pixels high allows only i = 0 and 1.
    for (int i = 0; i < st.BorderWidth && 2 * i < std::min(width(), height()); ++i)
        p.drawRect(rect().adjusted(i, i, -1 - i, -1 - i));
}

// Keeps the position within the family while switching families: state 5 becomes 2 when the box
// turns read-only, and 1 becomes 4 when it turns editable again.
void TZelFieldBasedControl::SetReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    // Same kind of state (idle, hover, focused) in the other family.
    const int fel = m_stare % 3;
    SetStareVizuala((readOnly ? 0 : 3) + fel);
}

// ---------------------------------------------------------------------------------------

TZelCustomTextEdit::TZelCustomTextEdit(QWidget *parent) : TZelFieldBasedControl(parent)
{
    // Mouse tracking delivers moves without a pressed button, which the hover logic needs. The
    // input-method attribute lets composed characters arrive through inputMethodEvent.
    resize(100, 24);
    setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled);
}

TZelCustomTextEdit::~TZelCustomTextEdit() = default;

// Slot 1 lies before the first character and slot n+1 after the last. The anchor is
// m_cursor+m_selectie, and the selection runs from the smaller of the two to the larger.
int TZelCustomTextEdit::InceputSelectie() const
{
    return std::min(m_cursor, m_cursor + m_selectie);
}

int TZelCustomTextEdit::SfarsitSelectie() const
{
    return std::max(m_cursor, m_cursor + m_selectie);
}

QString TZelCustomTextEdit::TextSelectat() const
{
    // Subtracting 1 turns a slot into a string index. With "abcd", caret 4 and m_selectie -2, the
    // selection spans slots 2..4, and mid(1,2) gives "bc".
    return m_text.mid(InceputSelectie() - 1, SfarsitSelectie() - InceputSelectie());
}

// Both ends are clamped into 1..n+1. With n = 5, the call (3,10) gives an anchor of 6 and
// m_selectie 3. The text is not touched, so neither AcceptaText nor OnChange runs.
void TZelCustomTextEdit::SeteazaSelectia(int pozitieCursor, int lungimeSelectie)
{
    const int n = int(m_text.size());
    m_cursor = std::clamp(pozitieCursor, 1, n + 1);
    const int ancora = std::clamp(m_cursor + lungimeSelectie, 1, n + 1);
    m_selectie = ancora - m_cursor;
    update();
}

// With this set, DeseneazaText still highlights the selection after the box loses focus.
void TZelCustomTextEdit::SetKeepSelection(bool v)
{
    m_keepSelection = v;
    update();
}

// Right alignment applies only while the box is not focused; see XText.
void TZelCustomTextEdit::SetRightAlignNonEdit(bool v)
{
    m_rightAlignNonEdit = v;
    update();
}

// The base rule is width only: the text fits when its advance plus 8 pixels (the 4-pixel margin on
// each side) is under the widget width. At width 100, text 91 pixels wide fits and 92 does not.
// m_faraLatime turns the check off while IncarcaText runs. The candidate is passed by reference so
// that an override can normalise it.
bool TZelCustomTextEdit::AcceptaText(QString &candidat)
{
    if (m_faraLatime)
        return true;
    const QFontMetrics fm(StilPentruStare(StareVizuala()).Font);
    const int latime = fm.horizontalAdvance(candidat);
    if (latime + 8 < width())
        return true;
    // A box made narrower than its text must still let the user shorten it.
    return latime <= fm.horizontalAdvance(m_text) && candidat.size() < m_text.size();
}

// All editing goes through here. It validates the text, stores the possibly normalised result,
// clamps the caret, clears the selection, and calls OnChange only when the text really changed and
// no ancestor window is loading. On refusal it returns false and changes nothing.
bool TZelCustomTextEdit::Schimba(const QString &candidat, int cursorNou)
{
    QString c = candidat;
    if (!AcceptaText(c))
        return false;
    const bool diferit = c != m_text;
    m_text = c;
    m_cursor = std::clamp(cursorNou, 1, int(m_text.size()) + 1);
    m_selectie = 0;
    update();
    if (diferit && OnChange && !TZelIncarcareFereastra::SeIncarca(this))
        OnChange(this);
    return true;
}

// After a real change, the caret goes to the end of the new text.
bool TZelCustomTextEdit::SetText(const QString &text)
{
    QString c = text;
    if (!AcceptaText(c))
        return false;
    // Setting the text it already holds leaves the caret and selection where the user has them.
    if (c == m_text)
        return true;
    return Schimba(c, int(c.size()) + 1);
}

// Sets the text with the width rule turned off, and always restores the rule afterwards.
bool TZelCustomTextEdit::IncarcaText(const QString &text)
{
    m_faraLatime = true;
    const bool luat = SetText(text);
    m_faraLatime = false;
    return luat;
}

// Replaces the selection, or inserts at the caret, and leaves the caret after the inserted text.
// For "abcd" with "bc" selected, inserting "X" gives "aXd" with the caret at 3.
bool TZelCustomTextEdit::InsereazaLaCursor(const QString &s)
{
    const int a = InceputSelectie(), b = SfarsitSelectie();
    return Schimba(m_text.left(a - 1) + s + m_text.mid(b - 1), a + int(s.size()));
}

bool TZelCustomTextEdit::PregatesteLipirea(QString &text) const
{
    // A cell copied from a spreadsheet ends in a line break; a single line takes none.
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return !text.isEmpty();
}

// Refusals are made audible and are also reported through the Refuzat signal.
void TZelCustomTextEdit::Refuza()
{
    QApplication::beep();
    Q_EMIT Refuzat();
}

void TZelCustomTextEdit::StergeSelectia()
{
    InsereazaLaCursor(QString());
}

// With extinde, the anchor stays fixed and only the caret moves. Caret 2 with anchor 5, moved to
// 7, gives m_selectie -2.
void TZelCustomTextEdit::MutaCursorul(int pozitie, bool extinde)
{
    const int n = int(m_text.size());
    pozitie = std::clamp(pozitie, 1, n + 1);
    if (extinde) {
        const int ancora = m_cursor + m_selectie;
        m_cursor = pozitie;
        m_selectie = ancora - m_cursor;
    } else {
        m_cursor = pozitie;
        m_selectie = 0;
    }
    update();
}

// An empty selection leaves the clipboard unchanged.
void TZelCustomTextEdit::Copiaza()
{
    const QString s = TextSelectat();
    if (!s.isEmpty())
        QGuiApplication::clipboard()->setText(s);
}

void TZelCustomTextEdit::Lipeste()
{
    if (ReadOnly())
        return;
    // An empty clipboard has nothing to paste; it must not wipe the selection.
    QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    if (!PregatesteLipirea(text) || !InsereazaLaCursor(text))
        Refuza();
}

// Copies before deleting, so the cut text reaches the clipboard even though the deletion itself
// goes through Schimba and may be refused.
void TZelCustomTextEdit::Taie()
{
    if (ReadOnly() || m_selectie == 0)
        return;
    Copiaza();
    StergeSelectia();
}

// Walks the window's focus chain once, starting from the window, and collects the visible, enabled
// widgets that accept Tab focus. It then focuses the widget that comes after this box in that
// list.
void TZelCustomTextEdit::MutaFocusulLaUrmatorul()
{
    // Only forward: the last control of the window keeps the focus.
    QList<QWidget *> ordine;
    QWidget *start = window();
    for (QWidget *w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            ordine.append(w);
    }
    const qsizetype eu = ordine.indexOf(this);
    if (eu >= 0 && eu + 1 < ordine.size())
        ordine[eu + 1]->setFocus(Qt::TabFocusReason);
}

namespace {
bool EsteSeparatorDeCuvinte(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ' || c == u',' || c == u'.';
}
} // namespace

// The event is accepted up front. Only keys that fall through to the end, unmodified and
// unhandled, are ignored and offered to OnKeyDown. Keys with Shift or Ctrl that match nothing are
// swallowed.
void TZelCustomTextEdit::keyPressEvent(QKeyEvent *e)
{
    const Qt::KeyboardModifiers m = e->modifiers();
    const bool shift = m.testFlag(Qt::ShiftModifier);
    const bool ctrl = m.testFlag(Qt::ControlModifier);
    const int n = int(m_text.size());
    const bool editabil = !ReadOnly();
    e->accept();

    // Skips separators to the left of the caret, then the word, and returns the slot before that
    // word. In "ab, cd", caret 7 moves to 5, just before "c".
    auto cuvantInapoi = [&] {
        int i = m_cursor - 1;
        while (i > 0 && EsteSeparatorDeCuvinte(m_text[i - 1]))
            --i;
        while (i > 0 && !EsteSeparatorDeCuvinte(m_text[i - 1]))
            --i;
        return i + 1;
    };
    // Skips separators, then the word, and returns the slot after it. In "ab, cd", caret 1 moves
    // to 3, just after "ab".
    auto cuvantInainte = [&] {
        int i = m_cursor - 1;
        while (i < n && EsteSeparatorDeCuvinte(m_text[i]))
            ++i;
        while (i < n && !EsteSeparatorDeCuvinte(m_text[i]))
            ++i;
        return i + 1;
    };

    switch (e->key()) {
    case Qt::Key_Home:
    case Qt::Key_End: {
        const int tinta = e->key() == Qt::Key_Home ? 1 : n + 1;
        if (shift && !ctrl) {
            // From the caret, not from the far end of an earlier selection.
            MutaCursorul(m_cursor, false);
            MutaCursorul(tinta, true);
        } else if (!shift && !ctrl) {
            MutaCursorul(tinta, false);
        }
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool stanga = e->key() == Qt::Key_Left;
        if (ctrl) {
            MutaCursorul(stanga ? cuvantInapoi() : cuvantInainte(), shift);
        } else if (shift) {
            MutaCursorul(m_cursor + (stanga ? -1 : 1), true);
        } else if (stanga) {
            // An existing selection collapses at the caret first. Only at slot 1 with nothing
            // selected does the key go to OnLeft, which lets the owner move on to another control.
            if (m_selectie != 0)
                MutaCursorul(m_cursor, false);
            else if (m_cursor > 1)
                MutaCursorul(m_cursor - 1, false);
            else if (OnLeft)
                OnLeft(this);
        } else {
            if (m_selectie != 0)
                MutaCursorul(m_cursor, false);
            else if (m_cursor <= n)
                MutaCursorul(m_cursor + 1, false);
            else if (OnRight)
                OnRight(this);
        }
        return;
    }
    // The owner's OnUp or OnDown runs first; then the caret still moves one slot as Left or Right
    // would, or an existing selection collapses.
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (shift || ctrl)
            return;
        const bool sus = e->key() == Qt::Key_Up;
        if (sus && OnUp)
            OnUp(this);
        else if (!sus && OnDown)
            OnDown(this);
        if (m_selectie != 0)
            MutaCursorul(m_cursor, false);
        else
            MutaCursorul(m_cursor + (sus ? -1 : 1), false);
        return;
    }
    case Qt::Key_Insert:
        if (shift && !ctrl) {
            Lipeste();
            return;
        }
        break; // a plain Insert belongs to the owner
    // Shift+Delete cuts and Ctrl+Delete copies. A plain Delete removes the selection, or else the
    // character after the caret.
    case Qt::Key_Delete:
        if (shift && !ctrl)
            Taie();
        else if (ctrl && !shift)
            Copiaza();
        else if (!shift && !ctrl && editabil) {
            if (m_selectie != 0)
                StergeSelectia();
            else if (m_cursor <= n)
                Schimba(m_text.left(m_cursor - 1) + m_text.mid(m_cursor), m_cursor);
        }
        return;
    case Qt::Key_Backspace:
        if (!shift && !ctrl && editabil) {
            if (m_selectie != 0)
                StergeSelectia();
            else if (m_cursor > 1)
                Schimba(m_text.left(m_cursor - 2) + m_text.mid(m_cursor - 1), m_cursor - 1);
        }
        return;
    // Enter moves the focus forward and never reaches OnKeyDown.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!shift && !ctrl)
            MutaFocusulLaUrmatorul();
        return;
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
        // Requiring no Alt lets AltGr with C, V or X fall through and type a character instead.
        if (ctrl && !shift && !m.testFlag(Qt::AltModifier)) {
            if (e->key() == Qt::Key_C)
                Copiaza();
            else if (e->key() == Qt::Key_V)
                Lipeste();
            else
                Taie();
            return;
        }
        break;
    default:
        break;
    }

    // A character typed without Ctrl (Shift only changes which character it is; Ctrl with
    // Alt is AltGr, which types the Romanian letters on some layouts).
    const QString t = e->text();
    const bool altGr = ctrl && m.testFlag(Qt::AltModifier);
    // The first character must be printable: code 32 or above, and not 127. A read-only box
    // swallows the key silently.
    if ((!ctrl || altGr) && !t.isEmpty() && t[0].unicode() >= 32 && t[0].unicode() != 127) {
        if (editabil && !InsereazaLaCursor(t))
            Refuza();
        return;
    }
    if (shift || ctrl)
        return;
    // Ignoring the event lets Qt pass it on to the parent after OnKeyDown has seen it.
    e->ignore();
    if (OnKeyDown)
        OnKeyDown(this, e);
}

// The left margin is 4 pixels. With right alignment on and the box unfocused, the text ends 4
// pixels from the right edge: at width 100, text 30 pixels wide starts at x 66.
int TZelCustomTextEdit::XText(int stare) const
{
    if (m_rightAlignNonEdit && !EsteFocalizata(stare)) {
        const QFontMetrics fm(StilPentruStare(stare).Font);
        return width() - 4 - fm.horizontalAdvance(m_text);
    }
    return 4;
}

// Finds the slot boundary nearest to x by trying every prefix length from 0 to n; a strict
// comparison sends ties to the left. If the prefix advances are 0, 7 and 14 and rel is 10, the
// distances are 10, 3 and 4, so slot 2 wins.
int TZelCustomTextEdit::PozitieLaX(int x) const
{
    const QFontMetrics fm(StilPentruStare(StareVizuala()).Font);
    const int rel = x - XText(StareVizuala());
    int best = 1, bestDist = std::numeric_limits<int>::max();
    for (int i = 0; i <= m_text.size(); ++i) {
        const int d = std::abs(fm.horizontalAdvance(m_text.left(i)) - rel);
        if (d < bestDist) {
            bestDist = d;
            best = i + 1;
        }
    }
    return best;
}

void TZelCustomTextEdit::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    // When this click is the one that gave the focus, it is used up here without moving the caret,
    // so a selection made by focusInEvent survives.
    if (!hasFocus() || m_focusDinClic) {
        // The first click only focuses (and the focus selects by AutoSelectOnEnter).
        m_focusDinClic = false;
        setFocus(Qt::MouseFocusReason);
        m_trage = false;
        return;
    }
    // A click in an already focused box places the caret and starts a drag selection from that
    // point.
    MutaCursorul(PozitieLaX(qRound(e->position().x())), false);
    m_trage = true;
}

void TZelCustomTextEdit::mouseMoveEvent(QMouseEvent *e)
{
    if (m_trage && (e->buttons() & Qt::LeftButton)) {
        MutaCursorul(PozitieLaX(qRound(e->position().x())), true);
        return;
    }
    const QPoint p = e->position().toPoint();
    // Leaving the box ends hover at once; moving inside it starts hover only from an idle state.
    if (!rect().contains(p)) {
        if (StareVizuala() == StareHover || StareVizuala() == StareReadOnlyHover)
            SetStareVizuala(StareInactiva());
        return;
    }
    IntraInHover();
}

// Works only from an idle state. It switches to the hover state of the current family and starts a
// watcher that posts ZelMesajPointerIesit once the pointer is outside the box.
void TZelCustomTextEdit::IntraInHover()
{
    if (StareVizuala() != StareCold && StareVizuala() != StareReadOnlyCold)
        return;
    SetStareVizuala(StareHoverCurenta());
    // One watcher at a time; one that has already posted may still wait for its deletion.
    if (!m_urmaritor || m_urmaritor->isFinished())
        m_urmaritor = new TZelMouseInWindowThread(this, ZelMesajPointerIesit);
}

void TZelCustomTextEdit::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_trage = false;
    QWidget::mouseReleaseEvent(e);
}

void TZelCustomTextEdit::focusInEvent(QFocusEvent *e)
{
    SetStareVizuala(StareActiva());
    // Qt focuses before it delivers the click that caused it.
    m_focusDinClic = e->reason() == Qt::MouseFocusReason;
    if (m_autoSelectOnEnter) {
        m_cursor = 1;
        m_selectie = int(m_text.size());
    } else {
        m_cursor = int(m_text.size()) + 1;
        m_selectie = 0;
    }
    update();
    QWidget::focusInEvent(e);
}

// Ends any drag and clears the click-focus flag before showing the idle state.
void TZelCustomTextEdit::focusOutEvent(QFocusEvent *e)
{
    m_trage = false;
    m_focusDinClic = false;
    SetStareVizuala(StareInactiva());
    update();
    QWidget::focusOutEvent(e);
}

void TZelCustomTextEdit::leaveEvent(QEvent *e)
{
    if (StareVizuala() == StareHover || StareVizuala() == StareReadOnlyHover)
        SetStareVizuala(StareInactiva());
    QWidget::leaveEvent(e);
}

// The frame and text depend on isEnabled, so an enable change needs a repaint.
void TZelCustomTextEdit::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(e);
}

// The watcher's message leaves hover and is consumed here. Losing a mouse grab resets the state to
// focused or idle, according to the focus.
bool TZelCustomTextEdit::event(QEvent *e)
{
    if (e->type() == QEvent::Type(ZelMesajPointerIesit)) {
        if (StareVizuala() == StareHover || StareVizuala() == StareReadOnlyHover)
            SetStareVizuala(StareInactiva());
        return true;
    }
    if (e->type() == QEvent::UngrabMouse)
        SetStareVizuala(hasFocus() ? StareActiva() : StareInactiva());
    return TZelFieldBasedControl::event(e);
}

// Inserts only the committed string with its control characters removed; preedit text is never
// shown. A refused insertion changes nothing and makes no beep.
void TZelCustomTextEdit::inputMethodEvent(QInputMethodEvent *e)
{
    QString s;
    for (const QChar c : e->commitString())
        if (c.unicode() >= 32 && c.unicode() != 127)
            s += c;
    if (!ReadOnly() && !s.isEmpty())
        InsereazaLaCursor(s);
    e->accept();
}

// Reports positions as 0-based, as the input method expects: slot s becomes index s - 1. The
// cursor rectangle matches the caret that paintEvent draws.
QVariant TZelCustomTextEdit::inputMethodQuery(Qt::InputMethodQuery q) const
{
    switch (q) {
    case Qt::ImEnabled:
        return !ReadOnly();
    case Qt::ImCursorRectangle: {
        const QFontMetrics fm(StilPentruStare(StareVizuala()).Font);
        const int x = XText(StareVizuala()) + fm.horizontalAdvance(m_text.left(m_cursor - 1));
        return QRect(x, 3, 2, std::max(0, height() - 6));
    }
    case Qt::ImSurroundingText:
        return m_text;
    case Qt::ImCursorPosition:
        return m_cursor - 1;
    case Qt::ImAnchorPosition:
        return m_cursor - 1 + m_selectie;
    case Qt::ImCurrentSelection:
        return TextSelectat();
    default:
        return QWidget::inputMethodQuery(q);
    }
}

// Text outside the selection uses the style's font colour; selected text uses the highlighted-text
// colour.
void TZelCustomTextEdit::PregatesteFont(QPainter &p, bool inAfaraSelectiei)
{
    const TZelTextEditStyle &st = StilPentruStare(StareVizuala());
    p.setFont(st.Font);
    p.setPen(inAfaraSelectiei ? st.FontColor.Culoare() : CuloriSistem::TextEvidentiat());
}

// Centres the text vertically. It is drawn in one run when there is no selection, or when the box
// is unfocused and KeepSelection is off. Otherwise it is drawn in three runs, with the selected
// part on the highlight colour, darkened in red and green by 20 when the box is unfocused.
void TZelCustomTextEdit::DeseneazaText(QPainter &p, int stare)
{
    const TZelTextEditStyle &st = StilPentruStare(stare);
    const QFontMetrics fm(st.Font);
    int x = XText(stare);
    const int sus = (height() - fm.height()) / 2;
    const int linieBaza = sus + fm.ascent();
    const int a = InceputSelectie(), b = SfarsitSelectie();
    const bool focalizata = EsteFocalizata(stare);
    if (a == b || !(focalizata || m_keepSelection)) {
        PregatesteFont(p, true);
        p.drawText(x, linieBaza, m_text);
        return;
    }
    const QString inainte = m_text.left(a - 1);
    const QString selectat = m_text.mid(a - 1, b - a);
    const QString dupa = m_text.mid(b - 1);

    PregatesteFont(p, true);
    p.drawText(x, linieBaza, inainte);
    x += fm.horizontalAdvance(inainte);

    QColor fundal = CuloriSistem::Evidentiere();
    if (!focalizata)
        fundal = Deplasat(fundal, -20, -20, 0);
    const int w = fm.horizontalAdvance(selectat);
    p.fillRect(QRect(x, sus, w, fm.height()), fundal);
    PregatesteFont(p, false);
    p.drawText(x, linieBaza, selectat);
    x += w;

    PregatesteFont(p, true);
    p.drawText(x, linieBaza, dupa);
}

void TZelCustomTextEdit::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int stare = StareVizuala();
    DeseneazaCadru(p, stare);
    // The text never scrolls; what does not fit stays inside the frame.
    const int bw = std::max(0, StilPentruStare(stare).BorderWidth);
    // Clipping to the inside of the border keeps long text from painting over the frame.
    p.setClipRect(rect().adjusted(bw, bw, -bw, -bw));
    // With AscundeTextulCandEDezactivat set, a disabled box shows only its frame.
    if (!(AscundeTextulCandEDezactivat && !isEnabled()))
        DeseneazaText(p, stare);
    // A steady caret: where it stands is visible at every moment.
    if (hasFocus() && EsteFocalizata(stare)) {
        const QFontMetrics fm(StilPentruStare(stare).Font);
        const int x = XText(stare) + fm.horizontalAdvance(m_text.left(m_cursor - 1));
        // Inverted like a system caret, so the letter under it stays readable.
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.fillRect(QRect(x, 3, 2, std::max(0, height() - 6)), QColor(255, 255, 255));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

// ---------------------------------------------------------------------------------------

namespace {
const char *const ProprietateIncarcare = "lxZelSeIncarca";
} // namespace

// Counts nested loads in a dynamic property on the window. With two live guards the count is 2,
// and OnChange stays silent until both are destroyed.
TZelIncarcareFereastra::TZelIncarcareFereastra(QWidget *fereastra) : m_fereastra(fereastra)
{
    if (fereastra)
        fereastra->setProperty(ProprietateIncarcare, fereastra->property(ProprietateIncarcare).toInt() + 1);
}

TZelIncarcareFereastra::~TZelIncarcareFereastra()
{
    // Decrements without going below 0, even if the property was changed elsewhere.
    if (m_fereastra)
        m_fereastra->setProperty(ProprietateIncarcare,
                                 std::max(0, m_fereastra->property(ProprietateIncarcare).toInt() - 1));
}

// Checks the widget itself and every ancestor; any one with a positive count means loading.
bool TZelIncarcareFereastra::SeIncarca(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (w->property(ProprietateIncarcare).toInt() > 0)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------

TZelTextEdit::TZelTextEdit(QWidget *parent) : TZelCustomTextEdit(parent) {}

TZelNumEdit::TZelNumEdit(QWidget *parent) : TZelTextEdit(parent)
{
    // Numbers align right while not being edited.
    SetRightAlignNonEdit(true);
}

void TZelNumEdit::SetNoDots(bool v)
{
    m_noDots = v;
    update();
}

// Accepts an optional leading minus, digits, at most one separator (comma or dot), and at most
// nrCifreDupaVirgula digits after it. The length without the separator, counting the minus, must
// stay under 18. On success a dot becomes a comma. With 2 decimals, "-12.5" becomes "-12,5" and
// "1,234" is refused; an empty text and a lone "-" pass.
bool TZelNumEdit::EsteTextNumeric(QString &candidat, int nrCifreDupaVirgula)
{
    int minus = 0, separatori = 0, dupaSeparator = 0;
    for (qsizetype i = 0; i < candidat.size(); ++i) {
        const QChar c = candidat[i];
        if (c == u'-') {
            if (i != 0 || ++minus > 1)
                return false;
        } else if (c == u',' || c == u'.') {
            if (++separatori > 1)
                return false;
        } else if (c >= u'0' && c <= u'9') {
            if (separatori)
                ++dupaSeparator;
        } else {
            return false;
        }
    }
    if (dupaSeparator > nrCifreDupaVirgula)
        return false;
    if (candidat.size() - separatori >= 18)
        return false;
    candidat.replace(u'.', u',');
    return true;
}

// Examples: "1.234,56" contains a comma, so its dots group thousands and it becomes "1234,56".
// "1.234" stays as it is in a box that takes 3 decimals, and becomes "1234" in a box that takes 2.
bool TZelNumEdit::PregatesteLipirea(QString &text) const
{
    // " 9,63", "9,63" with the line break a spreadsheet cell ends in, "1.234,56": blanks and
    // line breaks go, and dots that group thousands (never a decimal dot: 1.5 stays 1.5).
    text = text.trimmed();
    // An optional minus, 1 to 3 digits, one or more groups of a dot and 3 digits, and an optional
    // comma part.
    static const QRegularExpression mii(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})+(,\\d*)?$"));
    if (mii.match(text).hasMatch()) {
        // One dot and no comma ("1.234") is a decimal dot when the box takes it as one.
        QString caZecimal = text;
        const bool zecimal = text.count(u'.') == 1 && !text.contains(u',')
                             && EsteTextNumeric(caZecimal, m_nrCifreDupaVirgula);
        if (!zecimal)
            text.remove(u'.');
    }
    return !text.isEmpty();
}

// Both checks run on a copy, and the copy is written back only when both pass, so the stored text
// always uses a comma.
bool TZelNumEdit::AcceptaText(QString &candidat)
{
    QString c = candidat;
    if (!EsteTextNumeric(c, m_nrCifreDupaVirgula))
        return false;
    if (!TZelTextEdit::AcceptaText(c))
        return false;
    candidat = c;
    return true;
}

namespace {
[[noreturn]] void NuEsteIntreg(const QString &s)
{
    throw EZel(QStringLiteral("'%1' is not a valid integer value").arg(s));
}

// A whole number; an empty text or a lone sign reads as 0.
qint64 CaIntreg(const QString &s)
{
    if (s.isEmpty() || s == u"-")
        return 0;
    bool ok = false;
    const qint64 v = s.toLongLong(&ok, 10);
    if (!ok)
        NuEsteIntreg(s);
    return v;
}

// Works in unsigned arithmetic, so the smallest qint64 gives 2^63 without signed overflow.
quint64 Modul(qint64 v)
{
    return v < 0 ? quint64(0) - quint64(v) : quint64(v);
}

// Where the whole part of a number's text ends: at its decimal separator, or its end.
qsizetype SfarsitulParteiIntregi(const QString &t)
{
    qsizetype i = 0;
    while (i < t.size() && t[i] != u',' && t[i] != u'.')
        ++i;
    return i;
}

// Repeated multiplication: 4 gives 10000.
qint64 Putere10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}
} // namespace

// Keeps the whole part only, truncated: "-12,9" gives -12, and a whole part that does not parse,
// such as "" or "-", gives 0.
qint64 TZelNumEdit::FaraZecimale() const
{
    const QString t = Text();
    const qsizetype i = SfarsitulParteiIntregi(t);
    bool ok = false;
    const qint64 v = t.left(i).toLongLong(&ok, 10);
    return ok ? v : 0;
}

void TZelNumEdit::SetFaraZecimale(qint64 v)
{
    SetText(QString::number(v));
}

// Pads or cuts the fraction to the given number of digits and reads sign, whole part and fraction
// as one integer. With 2 decimals, "12,5" is read as "1250", and "-0,125" as "-012", which is -12
// (cut, not rounded).
qint64 TZelNumEdit::CuZecimale(int zecimale) const
{
    const QString t = Text();
    const qsizetype i = SfarsitulParteiIntregi(t);
    QString fractie = t.mid(i + 1).left(zecimale);
    while (fractie.size() < zecimale)
        fractie += u'0';
    return CaIntreg(t.left(i) + fractie);
}

// The inverse: with 2 decimals, 1250 gives "12,50", 1200 gives "12" because a zero fraction is
// left out, and -5 gives "-0,05".
void TZelNumEdit::SetCuZecimale(qint64 v, int zecimale)
{
    const quint64 modul = Modul(v);
    const quint64 p = quint64(Putere10(zecimale));
    QString s = QString::number(modul / p);
    if (const quint64 f = modul % p)
        s += u',' + QStringLiteral("%1").arg(f, zecimale, 10, QChar(u'0'));
    if (v < 0)
        s.prepend(u'-');
    SetText(s);
}

qint64 TZelNumEdit::CuDouaZecimale() const { return CuZecimale(2); }
void TZelNumEdit::SetCuDouaZecimale(qint64 v) { SetCuZecimale(v, 2); }
qint64 TZelNumEdit::CuPatruZecimale() const { return CuZecimale(4); }
void TZelNumEdit::SetCuPatruZecimale(qint64 v) { SetCuZecimale(v, 4); }

// Reads two decimals and scales to four; throws when multiplying by 100 would overflow.
qint64 TZelNumEdit::CuDoiPatruZecimale() const
{
    const qint64 v = CuDouaZecimale();
    if (v > std::numeric_limits<qint64>::max() / 100 || v < std::numeric_limits<qint64>::min() / 100)
        NuEsteIntreg(Text());
    return v * 100;
}

// Drops the last two of the four decimals, truncating toward zero: 12345 (1,2345) shows as "1,23".
void TZelNumEdit::SetCuDoiPatruZecimale(qint64 v)
{
    SetCuDouaZecimale(v / 100);
}

// Always four decimals. "-12,5" gives whole part 12 and fraction 5000, so 125000, which is then
// negated. Extra fraction digits are cut off, and an empty whole part reads as 0. The minus is
// removed from the front, where EsteTextNumeric allows it.
qint64 TZelNumEdit::AsCurrency() const
{
    QString t = Text();
    const bool negativ = t.contains(u'-');
    if (negativ)
        t.remove(0, 1);
    const qsizetype virgula = t.indexOf(u',');
    QString intreg = virgula < 0 ? t : t.left(virgula);
    if (intreg.isEmpty())
        intreg = QStringLiteral("0");
    QString fractie = virgula < 0 ? QString() : t.mid(virgula + 1);
    while (fractie.size() < 4)
        fractie += u'0';
    fractie.truncate(4);
    bool ok1 = false, ok2 = false;
    const qint64 w = intreg.toLongLong(&ok1, 10);
    const qint64 f = fractie.toLongLong(&ok2, 10);
    if (!ok1 || !ok2 || w > (std::numeric_limits<qint64>::max() - f) / 10000)
        NuEsteIntreg(Text());
    const qint64 v = w * 10000 + f;
    return negativ ? -v : v;
}

// Always shows two decimals, cutting the last two of the four: 125000 gives "12,50" and 123456
// gives "12,34".
void TZelNumEdit::SetAsCurrency(qint64 v)
{
    const quint64 modul = Modul(v);
    QString s = QString::number(modul / 10000) + u',' +
                QStringLiteral("%1").arg((modul % 10000) / 100, 2, 10, QChar(u'0'));
    if (v < 0)
        s.prepend(u'-');
    SetText(s);
}

void TZelNumEdit::PregatesteFont(QPainter &p, bool inAfaraSelectiei)
{
    TZelTextEdit::PregatesteFont(p, inAfaraSelectiei);
    // Negative numbers are drawn in red outside the selection; selected text keeps the highlight
    // colour.
    if (inAfaraSelectiei && Text().contains(u'-'))
        p.setPen(QColor(255, 0, 0));
}

// Draws a small blue hook under each digit that closes a group of three, counted from the right of
// the whole part, and a red bar through the middle of the comma. For "1234567" the hooks fall
// after "1" and after "1234"; for "-1234", after "-1".
void TZelNumEdit::DeseneazaText(QPainter &p, int stare)
{
    TZelTextEdit::DeseneazaText(p, stare);
    if (m_noDots)
        return;
    const QString t = Text();
    const QFontMetrics fm(StilPentruStare(stare).Font);
    const int x0 = XText(stare);
    const int sus = (height() - fm.height()) / 2;
    const int jos = sus + fm.height() - 1;

    const qsizetype virgula = t.indexOf(u',');
    const qsizetype sfarsitIntreg = virgula < 0 ? t.size() : virgula;
    const qsizetype primaCifra = t.startsWith(u'-') ? 1 : 0;
    const qsizetype nrCifre = sfarsitIntreg - primaCifra;

    p.setPen(QPen(QColor(0, 0, 255), 1));
    for (qsizetype k = 0; k < nrCifre; ++k) {
        const qsizetype urmeaza = nrCifre - 1 - k;
        if (urmeaza == 0 || urmeaza % 3 != 0)
            continue;
        // A small hook under the end of the digit.
        const int x = x0 + fm.horizontalAdvance(t.left(primaCifra + k + 1)) - 1;
        p.drawLine(x, jos - 1, x, jos);
        p.drawPoint(x - 1, jos);
    }
    if (virgula >= 0) {
        const int x = x0 + fm.horizontalAdvance(t.left(virgula)) + fm.horizontalAdvance(u',') / 2;
        p.setPen(QPen(QColor(255, 0, 0), 1));
        p.drawLine(x, height() / 2, x, height() - 4);
    }
}
