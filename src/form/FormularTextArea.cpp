/*
 * Implements the form text area: a rectangle kept in millimetres, shown as a widget whose pixel
 * geometry follows those millimetres at the page's zoom, and printed onto a device sized from its
 * reported capabilities. Two guard flags keep PlaceFromMm (millimetres to pixels) and Resize
 * (pixels to millimetres) from feeding back into each other. Both the preview and printing take
 * the effective style from StilEfectiv, where an adjustment may override the font, face, weight,
 * italics, alignment, text and shift. Each then shrinks the font until the text fits the width and
 * bottom-aligns it in the area.
 */
#include "form/FormularTextArea.h"

#include "form/FontFormular.h"
#include "form/FormularDePrintat.h"
#include "form/Particularizari.h"
#include "text/Eroare.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Clears a guard flag however the guarded step ends.
class TGarda {
public:
    // Sets the bit on construction and clears it in the destructor, so the flag drops even when
    // the guarded step returns early or throws.
    TGarda(int &stare, int flag) : m_stare(stare), m_flag(flag) { m_stare |= m_flag; }
    ~TGarda() { m_stare &= ~m_flag; }

private:
    int &m_stare;
    int m_flag;
};

// Nearest integer, ties to the even one.
int Nearest(double v)
{
    // Under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

// Shrinks the font one pixel at a time while the text is wider than the room, never
// below 2 (a start of 1 stays 1). Returns the height of the last font measured.
//
// At printer resolution the glyphs are not hinted and widths grow with the height, so
// the pixel-by-pixel walk ends at the largest height that fits. Walking it there means
// dozens of font sizes per area; the
// width at the start height predicts the answer almost exactly, and two more
// measurements around the prediction confirm it.
template <typename Masoara>
int Potriveste(int h, int latime, Masoara masoara, int &latimeText)
{
    latimeText = masoara(h);
    // Returning here when h <= 2 also guarantees start >= 3 below, so the clamp range [2, start -
    // 1] is never empty.
    if (latimeText <= latime || h <= 2)
        return h;
    const int start = h;
    // Scales the start height by how much too wide the text is. Example: h = 100, room 800, width
    // 1000 gives g = 80. A zero width falls back to start - 1.
    int g = std::clamp(latimeText > 0 ? int(double(start) * latime / latimeText) : start - 1, 2, start - 1);
    int l = masoara(g);
    if (l <= latime) {
        // Climb while one pixel more still fits; the start height is known not to.
        while (g + 1 < start) {
            // The height above g is measured before g is raised, so l always belongs to the final
            // g.
            const int urmator = masoara(g + 1);
            if (urmator > latime)
                break;
            ++g;
            l = urmator;
        }
    } else {
        // Descend as the plain walk would, never below 2.
        while (l > latime && g > 2) {
            // Each step re-measures, so l stays the width at g when the loop ends at 2 without
            // fitting.
            --g;
            l = masoara(g);
        }
    }
    // Reports the width of the returned height, which the caller uses for alignment.
    latimeText = l;
    return g;
}

// The plain walk: one pixel less while the text is wider than the room, no font
// created below 2. Screen heights are a few dozen pixels at most, and hinted screen
// widths need not grow with every pixel, so the preview walks it as it is.
template <typename Masoara>
int PotrivestePasCuPas(int h, int latime, Masoara masoara, int &latimeText)
{
    latimeText = masoara(h);
    // With a start of 1 or 2 the loop never runs, and heights below 2 are never measured.
    while (latimeText > latime && h - 1 >= 2) {
        --h;
        latimeText = masoara(h);
    }
    return h;
}

// For text wider than the room, right and centre alignment give an x left of stanga. Example: room
// 10, text 13, centre gives stanga + (-3)/2 = stanga - 1.
int PozitieX(TAlignment a, int stanga, int latime, int latimeText)
{
    switch (a) {
    case taRightJustify:
        return stanga + latime - latimeText;
    case taCenter:
        return stanga + (latime - latimeText) / 2; // C++ division truncates towards zero
    case taLeftJustify:
        break;
    }
    return stanga;
}

// A point of the device turned by half a turn about the centre of the sheet.
QPoint IntoarcePunct(const TDispozitivTiparire &dc, int x, int y)
{
    // Device coordinates start at the printable area, which is offset by PHYSICALOFFSET from the
    // sheet edge.
    const int pw = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALWIDTH);
    const int ph = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALHEIGHT);
    const int ox = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALOFFSETX);
    const int oy = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALOFFSETY);
    // Turning x + ox about the sheet centre gives pw - x - ox on the sheet, and subtracting ox
    // again returns to device coordinates. Example: pw 5000, ox 100, x 0 gives 4800.
    return QPoint(pw - x - 2 * ox, ph - y - 2 * oy);
}

TDreptunghiDispozitiv Intoarce(const TDispozitivTiparire &dc, const TDreptunghiDispozitiv &r)
{
    // The turned bottom-right corner becomes the new top-left, so Left <= Right and Top <= Bottom
    // still hold.
    const QPoint a = IntoarcePunct(dc, r.Right, r.Bottom);
    const QPoint b = IntoarcePunct(dc, r.Left, r.Top);
    return TDreptunghiDispozitiv{a.x(), a.y(), b.x(), b.y()};
}

QColor CuloareDelphi(int c)
{
    // The stored integer keeps red in the low byte and blue in the high byte: 255 gives red,
    // 16711680 gives blue.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
} // namespace

TFormularTextArea::TFormularTextArea(QWidget *parinte, const QString &nume) : QWidget(parinte)
{
    setObjectName(nume);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

TFormularTextArea::~TFormularTextArea()
{
    // Undoes the AdaugaUtilizator registration made in SetFont.
    if (m_font)
        m_font->ScoateUtilizator(this);
}

void TFormularTextArea::Set_Width(double v)
{
    // Ignored while Resize is writing the millimetres from the pixels (fisSizing). The same holds
    // for the three setters below.
    if (!(m_stare & fisSizing))
        m_width = v;
}

void TFormularTextArea::Set_Height(double v)
{
    if (!(m_stare & fisSizing))
        m_height = v;
}

void TFormularTextArea::Set_Left(double v)
{
    if (!(m_stare & fisSizing))
        m_left = v;
}

void TFormularTextArea::Set_Top(double v)
{
    if (!(m_stare & fisSizing))
        m_top = v;
}

void TFormularTextArea::SetText(const QString &v)
{
    m_text = v;
    Repicteaza();
}

void TFormularTextArea::SetFont(TFontFormular *f)
{
    // Moves the registration from the old font to the new one. Either may be null.
    if (m_font)
        m_font->ScoateUtilizator(this);
    m_font = f;
    if (m_font)
        m_font->AdaugaUtilizator(this);
    Repicteaza();
}

void TFormularTextArea::MemoreazaTopInitial()
{
    // Only the first call records the top; later calls keep that first value.
    if (m_origTopMemorat)
        return;
    m_origTop = m_top;
    m_origTopMemorat = true;
}

QObject *TFormularTextArea::Proprietar() const
{
    // Precedence: an owner set on the area, then the page's owner, then the top window. An area
    // that is itself a top window gets null.
    if (m_proprietar)
        return m_proprietar.data();
    if (TFormularDePrintat *p = Pagina())
        if (p->Proprietar())
            return p->Proprietar();
    return window() == this ? nullptr : window();
}

TFormularDePrintat *TFormularTextArea::Pagina() const
{
    return qobject_cast<TFormularDePrintat *>(parentWidget());
}

double TFormularTextArea::p_zoom() const
{
    const TFormularDePrintat *p = Pagina();
    return p ? p->Zoom() : 100.0;
}

void TFormularTextArea::Setp_zoom(double v)
{
    if (TFormularDePrintat *p = Pagina())
        p->SetZoom(v);
}

double TFormularTextArea::p_dpi() const
{
    const TFormularDePrintat *p = Pagina();
    return p ? p->ScreenDpi() : 96.0;
}

void TFormularTextArea::FontChanged()
{
    Repicteaza();
}

void TFormularTextArea::FontDestroyed()
{
    m_font = nullptr;
}

void TFormularTextArea::ZoomChanged()
{
    PlaceFromMm();
    Repicteaza();
}

void TFormularTextArea::PlaceFromMm()
{
    // While fisZooming is set, the Resize triggered by setGeometry keeps the millimetres, so the
    // truncation done by MmToPixels never flows back into them.
    TGarda g(m_stare, fisZooming);
    const double dpi = p_dpi();
    const QRect r(TFormularDePrintat::MmToPixels(dpi, m_left), TFormularDePrintat::MmToPixels(dpi, m_top),
                  TFormularDePrintat::MmToPixels(dpi, m_width), TFormularDePrintat::MmToPixels(dpi, m_height));
    // Unchanged geometry skips Resize, so no repaint and no Redimensionat signal.
    if (r == geometry())
        return;
    setGeometry(r);
    Resize(); // with fisZooming set: the millimetres stay, only the notification goes out
}

void TFormularTextArea::SetBounds(const QRect &r)
{
    if (r == geometry())
        return;
    setGeometry(r);
    Resize();
}

void TFormularTextArea::Resize()
{
    // Zooming and loading both leave the millimetres as they are; only the repaint and the signal
    // run.
    if (!(m_stare & fisZooming) && !m_incarcare) {
        const double zoom = p_zoom();
        // The page zoom differs from the zoom the millimetres were last read at, so the pixels are
        // stale and are rebuilt from millimetres instead. A zoom lock of 0 means none was
        // recorded, so the pixels are read.
        if (zoom != m_zoomLock && m_zoomLock != 0) {
            PlaceFromMm();
        } else {
            // fisSizing makes the Set_ setters ignore calls while these fields are rewritten.
            TGarda g(m_stare, fisSizing);
            const double dpi = p_dpi();
            m_top = TFormularDePrintat::PixelsToMm(y(), dpi);
            m_left = TFormularDePrintat::PixelsToMm(x(), dpi);
            m_width = TFormularDePrintat::PixelsToMm(width(), dpi);
            m_height = TFormularDePrintat::PixelsToMm(height(), dpi);
            // Records the zoom these millimetres were read at, for the test above.
            m_zoomLock = zoom;
        }
    }
    Repicteaza();
    // Also sent during loading and zooming, since it sits outside the condition.
    Q_EMIT Redimensionat();
}

void TFormularTextArea::SeteazaMarcajTaiere(bool v)
{
    // An unchanged value does not repaint.
    if (v == m_marcajTaiere)
        return;
    m_marcajTaiere = v;
    Repicteaza();
}

void TFormularTextArea::Repicteaza()
{
    // Counts repaint requests, not actual paints: update() may merge several requests into one
    // paint.
    ++m_repictari;
    update();
}

QString TFormularTextArea::EffectiveText() const
{
    const TParticularizareTextArea *adj = AdjustmentFor(this, false);
    // A text of exactly one character keeps its own text even when an override exists. StilEfectiv
    // applies the same rule.
    if (adj && !adj->TextOverride.isEmpty() && m_text.size() != 1)
        return adj->TextOverride;
    return m_text;
}

TStilEfectiv TFormularTextArea::StilEfectiv() const
{
    const TParticularizareTextArea *adj = AdjustmentFor(this, false);
    TStilEfectiv s;
    // A font named by the adjustment wins over the area's own font.
    s.Font = adj && adj->Font() ? adj->Font() : m_font;
    s.Alinere = m_alignment;
    s.Text = m_text;
    if (s.Font) {
        s.Fata = s.Font->FontName();
        s.Greutate = s.Font->Bold() ? 700 : 400;
        s.Italic = s.Font->Italic();
    }
    if (adj) {
        if (!adj->FaceOverride.isEmpty())
            s.Fata = adj->FaceOverride;
        // 1 forces bold, 2 forces regular, and any other value keeps the font's weight.
        // ItalicOverride below follows the same scheme.
        if (adj->BoldOverride == 1)
            s.Greutate = 700;
        else if (adj->BoldOverride == 2)
            s.Greutate = 400;
        if (adj->ItalicOverride == 1)
            s.Italic = true;
        else if (adj->ItalicOverride == 2)
            s.Italic = false;
        // 1, 2 and 3 choose left, centre and right. Other values keep the area's alignment.
        switch (adj->AlignmentOverride) {
        case 1:
            s.Alinere = taLeftJustify;
            break;
        case 2:
            s.Alinere = taCenter;
            break;
        case 3:
            s.Alinere = taRightJustify;
            break;
        default:
            break;
        }
        if (!adj->TextOverride.isEmpty() && m_text.size() != 1)
            s.Text = adj->TextOverride;
        s.ShiftX = adj->ShiftX;
        s.ShiftY = adj->ShiftY;
    }
    return s;
}

TAsezareText TFormularTextArea::AsezarePreview(int dpiLogic) const
{
    const TStilEfectiv s = StilEfectiv();
    TAsezareText a;
    if (!s.Font)
        return a;
    a.Deseneaza = true;
    a.Font.Fata = s.Fata;
    a.Font.Greutate = s.Greutate;
    a.Font.Italic = s.Italic;
    a.Font.CharSet = s.Font->CharSet();
    // The font size is converted at the page's screen dpi, never below 1 pixel, and is not capped
    // at the area's height.
    const int h0 = std::max(1, TFormularDePrintat::MmToPixels(p_dpi(), s.Font->Size()));
    auto masoara = [&](int h) {
        TFontDispozitiv f = a.Font;
        f.Inaltime = h;
        const QFontMetricsF m(FontPentruCelula(f, dpiLogic));
        // Rounded up so a fractional advance never counts as fitting.
        return int(std::ceil(m.horizontalAdvance(s.Text)));
    };
    a.Font.Inaltime = PotrivestePasCuPas(h0, width(), masoara, a.Latime);
    // The text is bottom-aligned. Y is negative when the fitted cell is taller than the area.
    a.Y = height() - a.Font.Inaltime;
    a.X = PozitieX(s.Alinere, 0, width(), a.Latime);
    return a;
}

void TFormularTextArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const TFormularDePrintat *pagina = Pagina();
    try {
        // Without a page the area is always filled.
        if (!pagina || !pagina->TextAreaTransparent())
            p.fillRect(rect(), palette().color(QPalette::Window));
        if (m_hovered)
            p.fillRect(rect(), palette().color(QPalette::Highlight));
        const int dpi = p.device()->logicalDpiY();
        const TAsezareText a = AsezarePreview(dpi);
        if (a.Deseneaza) {
            p.setFont(FontPentruCelula(a.Font, dpi));
            p.setPen(m_hovered ? palette().color(QPalette::HighlightedText) : QColor(Qt::black));
            p.setClipRect(rect());
            // The text is drawn at the top of the cell plus the font's ascent, which is the
            // baseline.
            p.drawText(QPointF(a.X, a.Y + UrcareFont(a.Font)), EffectiveText());
            p.setClipping(false);
        }
        p.setPen(QColor(Qt::black));
        if (pagina && pagina->TextAreaWithBorder())
            p.drawRect(0, 0, width() - 1, height() - 1);
        if (m_marcajTaiere) {
            // Screen only: printing goes through PrintTo, which never paints the widget.
            p.setPen(QPen(QColor(220, 0, 0), 2));
            p.drawRect(QRectF(1, 1, width() - 2, height() - 2));
            p.setPen(QColor(Qt::black));
        }
        if (pagina && a.Deseneaza) {
            // The baseline sits the font's descent above the bottom. Example: height 40, cell 30,
            // ascent 24 gives b = 40 - 6 = 34.
            const int b = height() - int(std::lround(a.Font.Inaltime - UrcareFont(a.Font)));
            if (pagina->TextAreaBaseLine1()) {
                p.setPen(CuloareDelphi(pagina->TextAreaBaseLine1_color()));
                p.drawLine(0, b, width() - 1, b);
            }
            if (pagina->TextAreaBaseLine2()) {
                // The second baseline lies the page's delta, in millimetres at screen dpi, below
                // the first.
                const int d = TFormularDePrintat::MmToPixels(pagina->ScreenDpi(), pagina->TextAreaBaseLine2_delta());
                p.setPen(CuloareDelphi(pagina->TextAreaBaseLine2_color()));
                p.drawLine(0, b + d, width() - 1, b + d);
            }
        }
    } catch (const EZel &e) {
        // A damaged adjustments file: the areas stay blank until it is repaired; painting
        // must not throw through the event loop.
        static QString ultima;
        // The static value is shared by every area, so a repeated message is written once until a
        // different one appears.
        if (ultima != e.Mesaj()) {
            ultima = e.Mesaj();
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
}

TDreptunghiDispozitiv TFormularTextArea::PrinterRect(const TDispozitivTiparire &dc, double X, double Y) const
{
    const int horzSize = dc.GetDeviceCaps(TDispozitivTiparire::HORZSIZE);
    const int vertSize = dc.GetDeviceCaps(TDispozitivTiparire::VERTSIZE);
    // Checked before the divisions below, so a zero size cannot divide by zero.
    if (horzSize <= 0 || vertSize <= 0)
        throw EZel(QStringLiteral("Imprimanta nu raporteaza dimensiunile paginii"));
    // Device pixels per millimetre. Example: 4960 px over 210 mm gives about 23.62.
    const double kx = double(dc.GetDeviceCaps(TDispozitivTiparire::HORZRES)) / horzSize;
    const double ky = double(dc.GetDeviceCaps(TDispozitivTiparire::VERTRES)) / vertSize;
    const int ox = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALOFFSETX);
    const int oy = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALOFFSETY);
    const TParticularizareTextArea *adj = AdjustmentFor(this, false);
    // Each shift unit moves the area half a millimetre.
    const double sx = adj ? adj->ShiftX * 0.5 : 0.0;
    const double sy = adj ? adj->ShiftY * 0.5 : 0.0;
    TDreptunghiDispozitiv r;
    // The millimetres are measured from the sheet edge, so the physical offset is removed.
    // Example: (20 + 5) * 23.62 = 590.5 rounds to 590, and with ox 100 Left is 490.
    r.Left = Nearest((m_left + X + sx) * kx) - ox;
    r.Top = Nearest((m_top + Y + sy) * ky) - oy;
    // The size is rounded on its own, so an area's device width does not depend on where it sits.
    r.Right = r.Left + Nearest(m_width * kx);
    r.Bottom = r.Top + Nearest(m_height * ky);
    return r;
}

void TFormularTextArea::PrintTo(TDispozitivTiparire &dc, bool mirror, double X, double Y)
{
    const TStilEfectiv s = StilEfectiv();
    if (!s.Font)
        return;
    const TDreptunghiDispozitiv r = PrinterRect(dc, X, Y);
    const int w = r.Right - r.Left + 1;
    const int hgt = r.Bottom - r.Top + 1;
    const double k = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALHEIGHT) / 8.26771653543307;
    int h = std::max(1, TFormularDePrintat::MmToPixels(k, s.Font->Size()));
    // The start height is never taller than the area, measured in the same units.
    h = std::min(h, TFormularDePrintat::MmToPixels(k, m_height));

    TFontDispozitiv f;
    f.Fata = s.Fata;
    f.Greutate = s.Greutate;
    f.Italic = s.Italic;
    f.CharSet = s.Font->CharSet();
    // Set only when mirror, when the text's position below is also turned by half a turn.
    f.Escapare = mirror ? 1800 : 0;
    int latimeText = 0;
    QSize marime;
    // Each measurement selects the font on the device and keeps the full extent in marime.
    auto masoara = [&](int inaltime) {
        f.Inaltime = inaltime;
        dc.SeteazaFont(f);
        marime = dc.TextExtent(s.Text);
        return marime.width();
    };
    h = Potriveste(h, w, masoara, latimeText);
    // Potriveste may have measured a taller candidate last (for example 81 when the answer is 80).
    // Measuring h again makes the device font and marime match h.
    if (f.Inaltime != h)
        masoara(h); // the last font created is the one written with
    const int inaltimeText = marime.height();

    // Bottom-aligned: the text's top is the area's bottom minus the measured text height.
    int y = r.Top + hgt - inaltimeText;
    int x = PozitieX(s.Alinere, r.Left, w, latimeText);
    if (mirror) {
        const QPoint p = IntoarcePunct(dc, x, y);
        x = p.x();
        y = p.y();
    }
    // The clipping rectangle is turned together with the text's position.
    const TDreptunghiDispozitiv c = mirror ? Intoarce(dc, r) : r;
    dc.TextRect(QRect(c.Left, c.Top, c.Right - c.Left, c.Bottom - c.Top), x, y, s.Text);
}

TDreptunghiDispozitiv TFormularTextArea::DreptunghiPeDispozitiv(const TDispozitivTiparire &dc, bool mirror, double X,
                                                                double Y) const
{
    const TDreptunghiDispozitiv r = PrinterRect(dc, X, Y);
    return mirror ? Intoarce(dc, r) : r;
}

void TFormularTextArea::enterEvent(QEnterEvent *e)
{
    m_hovered = true;
    Repicteaza();
    QWidget::enterEvent(e);
}

void TFormularTextArea::leaveEvent(QEvent *e)
{
    m_hovered = false;
    Repicteaza();
    QWidget::leaveEvent(e);
}

void TFormularTextArea::mouseReleaseEvent(QMouseEvent *e)
{
    // Fires only for a left-button release inside the area, and only when a handler is set.
    // Calling an empty std::function would throw.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && LaClic())
        LaClic()(this);
    QWidget::mouseReleaseEvent(e);
}

std::function<void(TFormularTextArea *)> &TFormularTextArea::LaClic()
{
    // A single handler shared by all areas, empty until assigned. The two edit hooks below work
    // the same way.
    static std::function<void(TFormularTextArea *)> f;
    return f;
}

std::function<void(QDialog *, TFormularTextArea *)> &TFormularTextArea::OnBeforeEditTextArea()
{
    static std::function<void(QDialog *, TFormularTextArea *)> f;
    return f;
}

std::function<void(QDialog *, TFormularTextArea *)> &TFormularTextArea::OnAfterEditTextArea()
{
    static std::function<void(QDialog *, TFormularTextArea *)> f;
    return f;
}
