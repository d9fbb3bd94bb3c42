// Draws the blank pre-printed certificate sheet (stub on the left, certificate on the
// right) at 300 dpi and writes it as a background file: JPEG, combined with the key.
// The value lines are drawn under the text areas of the compiled-in layout, so the
// picture and the layout always agree.
#include "form/CodecJpeg.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "form/Macheta.h"
#include "text/Eroare.h"
#include "text/FluxValori.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {
// The sheet size in mm is turned into pixels by P() at kPxMm = 300 / 25.4 ≈ 11.811 px per mm, so
// the 293.116 × 210.4 mm sheet becomes an image of about 3462 × 2485 px.
constexpr double kLatimeMm = 293.116;
constexpr double kInaltimeMm = 210.4;
constexpr int kDpi = 300;
constexpr double kPxMm = kDpi / 25.4;
// Positions left of this x belong to the stub and positions right of it belong to the certificate;
// the caption placement below uses this to pick a left margin.
constexpr double kCotorMm = 104.0; // the perforation between stub and certificate

double P(double mm) { return mm * kPxMm; }

QFont Font(double inaltimeMm, bool bold = false, bool italic = false, bool serif = true)
{
    QFont f(serif ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Sans"));
    // The pixel size is rounded to a whole pixel, so a 3.2 mm height becomes lround(37.8) = 38 px.
    f.setPixelSize(int(std::lround(P(inaltimeMm))));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void TextCentrat(QPainter &p, double cxMm, double yMm, const QString &t, const QFont &f)
{
    p.setFont(f);
    const QFontMetricsF m(f);
    // The x position is the centre minus half the rendered width of the text. yMm is the baseline,
    // not the top.
    p.drawText(QPointF(P(cxMm) - m.horizontalAdvance(t) / 2, P(yMm)), t);
}

void TextLa(QPainter &p, double xMm, double yMm, const QString &t, const QFont &f)
{
    p.setFont(f);
    // xMm is the left edge of the text and yMm is its baseline.
    p.drawText(QPointF(P(xMm), P(yMm)), t);
}

// A guilloche band: interlaced sine curves along a rectangle's edges.
void Chenar(QPainter &p, const QRectF &mm, const QColor &c)
{
    // The whole band is computed in pixels: mm has its corners converted one by one, and the later
    // offsets are pixels (the ±1 terms are one pixel).
    const QRectF r(P(mm.left()), P(mm.top()), P(mm.width()), P(mm.height()));
    p.setPen(QPen(c, P(0.5)));
    p.drawRect(r);
    p.setPen(QPen(c, P(0.12)));
    // The band is 3 mm (about 35 px) deep, so each curve swings ±1.5 mm around the middle of the
    // band.
    const double banda = P(3.0);
    for (int k = 0; k < 3; ++k) {
        // Three curves offset by 2.1 rad each (0, 2.1, 4.2) cross one another and give the
        // interlaced look; each has a period of 2π·2.2 ≈ 13.8 mm.
        const double faza = k * 2.1;
        QPainterPath sus, jos, st, dr;
        const double pas = P(0.5);
        // Sampling every 0.5 mm keeps the polyline smooth. The first sample falls exactly on
        // r.left(), so the equality test below starts each path with moveTo.
        for (double x = r.left(); x <= r.right(); x += pas) {
            const double y = std::sin(x / P(2.2) + faza) * banda / 2;
            // The bottom curve uses -y, so it mirrors the top curve rather than repeating it.
            QPointF a(x, r.top() + banda / 2 + 1 + y), b(x, r.bottom() - banda / 2 - 1 - y);
            if (x == r.left()) {
                sus.moveTo(a);
                jos.moveTo(b);
            } else {
                sus.lineTo(a);
                jos.lineTo(b);
            }
        }
        for (double y = r.top(); y <= r.bottom(); y += pas) {
            const double x = std::sin(y / P(2.2) + faza) * banda / 2;
            QPointF a(r.left() + banda / 2 + 1 + x, y), b(r.right() - banda / 2 - 1 - x, y);
            if (y == r.top()) {
                st.moveTo(a);
                dr.moveTo(b);
            } else {
                st.lineTo(a);
                dr.lineTo(b);
            }
        }
        p.drawPath(sus);
        p.drawPath(jos);
        p.drawPath(st);
        p.drawPath(dr);
    }
    p.setPen(QPen(c, P(0.25)));
    // The inner rule sits one band width plus 2 px inside the outer rectangle, closing the band
    // from the inside.
    p.drawRect(r.adjusted(banda + 2, banda + 2, -banda - 2, -banda - 2));
}

// A simple emblem where the sheet has its coat of arms: a crowned shield in three vertical
// bands (muted blue, gold, red) with a cross over the middle one. `sus` is its top in mm.
void Stema(QPainter &p, double cxMm, double susMm, const QColor &contur)
{
    const double l = 8.0, h = 10.0; // mm
    // The shield starts 2.2 mm below susMm, which leaves room for the crown drawn above y0; the
    // crown's middle point rises 2.8 mm above y0.
    const double x0 = cxMm - l / 2, y0 = susMm + 2.2;
    QPainterPath scut;
    scut.moveTo(P(x0), P(y0));
    scut.lineTo(P(x0 + l), P(y0));
    scut.lineTo(P(x0 + l), P(y0 + h * 0.55));
    scut.quadTo(P(x0 + l), P(y0 + h * 0.9), P(cxMm), P(y0 + h));
    scut.quadTo(P(x0), P(y0 + h * 0.9), P(x0), P(y0 + h * 0.55));
    scut.closeSubpath();
    p.save();
    // Clipping to the shield outline cuts the three square bands to the rounded shield shape.
    // save/restore removes the clip before the cross and the outline are drawn.
    p.setClipPath(scut);
    const QColor benzi[] = {QColor(92, 120, 170), QColor(222, 190, 96), QColor(186, 82, 72)};
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRectF(P(x0 + i * l / 3), P(y0), P(l / 3) + 1, P(h)), benzi[i]);
    p.restore();
    // The cross.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 246, 232));
    p.drawRect(QRectF(P(cxMm - 0.45), P(y0 + 1.6), P(0.9), P(5.2)));
    p.drawRect(QRectF(P(cxMm - 1.8), P(y0 + 3.0), P(3.6), P(0.9)));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(contur, P(0.35)));
    p.drawPath(scut);
    // The crown: a band with three points.
    QPainterPath coroana;
    const double cy = y0 - 0.4;
    coroana.moveTo(P(x0 + 1.2), P(cy));
    coroana.lineTo(P(x0 + 0.9), P(cy - 1.9));
    coroana.lineTo(P(x0 + 2.4), P(cy - 1.0));
    coroana.lineTo(P(cxMm), P(cy - 2.4));
    coroana.lineTo(P(x0 + l - 2.4), P(cy - 1.0));
    coroana.lineTo(P(x0 + l - 0.9), P(cy - 1.9));
    coroana.lineTo(P(x0 + l - 1.2), P(cy));
    coroana.closeSubpath();
    p.setBrush(QColor(222, 190, 96));
    p.drawPath(coroana);
    p.setBrush(Qt::NoBrush);
}

// Short printed captions in front of some value lines.
QHash<QString, QString> Etichete()
{
    // Keys are the field names taken from the third dot-separated part of a text area's Denumire1.
    // Captions ending in a comma are centred above their line, and all others go to its left.
    return {
        {QStringLiteral("C_INSTITUTIA_2"), QStringLiteral("de la")},
        {QStringLiteral("C_SESIUNEA"), QStringLiteral("sesiunea")},
        {QStringLiteral("C_MEDIA_GEN"), QStringLiteral("media")},
        {QStringLiteral("C_ORDIN_NR"), QStringLiteral("O.M. nr.")},
        {QStringLiteral("C_ORDIN_DATA"), QStringLiteral("din")},
        {QStringLiteral("C_REGISTRU_NR"), QStringLiteral("Nr.")},
        {QStringLiteral("C_REGISTRU_DATA"), QStringLiteral("din")},
        {QStringLiteral("D_FCT_DIDACTICA"), QStringLiteral("funcţia didactică")},
        {QStringLiteral("D_SPECIALITATEA"), QStringLiteral("specialitatea")},
        {QStringLiteral("D_SESIUNEA"), QStringLiteral("în sesiunea")},
        {QStringLiteral("D_MEDIA_GEN"), QStringLiteral("cu media")},
        {QStringLiteral("D_ORDIN_NR"), QStringLiteral("O.M. nr.")},
        {QStringLiteral("D_ORDIN_DATA"), QStringLiteral("din")},
        {QStringLiteral("D_DATA_VIGOARE"), QStringLiteral("valabil de la")},
        {QStringLiteral("D_REGISTRU_NR"), QStringLiteral("Nr.")},
        {QStringLiteral("D_REGISTRU_DATA"), QStringLiteral("din")},
        {QStringLiteral("D_RECTOR"), QStringLiteral("RECTOR,")},
        {QStringLiteral("D_DECAN/DIRECTOR"), QStringLiteral("DECAN/DIRECTOR,")},
        {QStringLiteral("C_RECTOR"), QStringLiteral("RECTOR,")},
        {QStringLiteral("C_DECAN/DIRECTOR"), QStringLiteral("DECAN/DIRECTOR,")},
        {QStringLiteral("C_SECRETAR_SEF"), QStringLiteral("SECRETAR ŞEF,")},
        {QStringLiteral("D_SECRETAR_SEF"), QStringLiteral("SECRETAR ŞEF,")},
    };
}

QImage Deseneaza()
{
    const int w = int(std::lround(P(kLatimeMm)));
    const int h = int(std::lround(P(kInaltimeMm)));
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(250, 246, 232));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QColor verde(46, 110, 92);
    const QColor gri(70, 70, 70);
    // Left frame: x 8–98 mm, 8 mm from the sheet edge and 6 mm short of the perforation. The right
    // frame below runs 110–285.116 mm, again ending 8 mm from the edge.
    Chenar(p, QRectF(8, 8, kCotorMm - 14, kInaltimeMm - 16), verde);
    Chenar(p, QRectF(kCotorMm + 6, 8, kLatimeMm - kCotorMm - 14, kInaltimeMm - 16), verde);

    // Perforation between the stub and the certificate.
    QPen perforatie(gri, P(0.3), Qt::DashLine);
    p.setPen(perforatie);
    p.drawLine(QPointF(P(kCotorMm), P(4)), QPointF(P(kCotorMm), P(kInaltimeMm - 4)));

    p.setPen(gri);
    TextCentrat(p, 53, 19, QStringLiteral("ROMÂNIA"), Font(3.2, true));
    TextCentrat(p, 53, 24, QStringLiteral("MINISTERUL EDUCAŢIEI"), Font(2.4, true));
    TextCentrat(p, 53, 41, QStringLiteral("CERTIFICAT"), Font(3.6, true));
    TextCentrat(p, 53, 46, QStringLiteral("de acordare a gradului didactic"), Font(2.4, false, true));
    TextCentrat(p, 53, 137, QStringLiteral("Semnături"), Font(2.2, false, true));
    TextCentrat(p, 53, 158, QStringLiteral("Am primit certificatul"), Font(2.2, false, true));
    TextCentrat(p, 53, 192, QStringLiteral("COTOR"), Font(2.0, true, false, false));

    // This is the midpoint of the right frame: (110 + 285.116) / 2 = 197.558 mm.
    const double cx = (kCotorMm + 6 + kLatimeMm - 8) / 2;
    TextCentrat(p, cx, 20, QStringLiteral("ROMÂNIA"), Font(4.2, true));
    TextCentrat(p, cx, 27, QStringLiteral("MINISTERUL EDUCAŢIEI"), Font(3.2, true));
    TextCentrat(p, cx, 60, QStringLiteral("CERTIFICAT DE ACORDARE A GRADULUI DIDACTIC"), Font(4.6, true));
    TextCentrat(p, cx, 150, QStringLiteral("L.S."), Font(3.0, false, true));
    Stema(p, cx, 29.5, verde);
    p.setPen(gri);

    // Value lines under every text area of the layout, with their captions.
    QObject proprietar;
    proprietar.setObjectName(QStringLiteral("PrintLauridex"));
    // Only the first page is used; the unique_ptr deletes it when drawing ends.
    const TMachetaIncarcata m = IncarcaMacheta(MachetaCertificat(), &proprietar, nullptr);
    std::unique_ptr<TFormularDePrintat> pagina(m.Pagini.value(0));
    const QHash<QString, QString> etichete = Etichete();
    QPen punctat(QColor(110, 110, 110), P(0.15), Qt::DotLine);
    for (TFormularTextArea *a : pagina->TextAreas()) {
        // Area coordinates are in mm. The dotted value line runs along the area's full width, 0.4
        // mm below its bottom edge.
        const double y = a->_Top() + a->_Height() + 0.4;
        p.setPen(punctat);
        p.drawLine(QPointF(P(a->_Left()), P(y)), QPointF(P(a->_Left() + a->_Width()), P(y)));
        // section('.', 2) keeps the text from the third field on, so "x.y.C_SESIUNEA" gives
        // "C_SESIUNEA". A name with fewer dots gives an empty string, which matches no caption.
        const QString camp = a->Denumire1().section(QLatin1Char('.'), 2);
        QString eticheta = etichete.value(camp);
        // Areas whose Denumire2 is "litere" keep their line but get no caption, even if their
        // field has one.
        if (a->Denumire2() == QLatin1String("litere"))
            eticheta.clear();
        if (eticheta.isEmpty())
            continue;
        p.setPen(gri);
        // Captions of D_ fields are 2.6 mm high and all others 2.0 mm, italic serif.
        const QFont f = Font(camp.startsWith(QLatin1String("D_")) ? 2.6 : 2.0, false, true);
        const QFontMetricsF fm(f);
        // The width is converted back to mm and includes a trailing space, so the caption ends one
        // space before the line starts.
        const double latime = fm.horizontalAdvance(eticheta + QLatin1Char(' ')) / kPxMm;
        // A left-hand caption is drawn only if its start stays right of 11 mm past the sheet edge
        // or past the perforation. Otherwise it is silently dropped. Example: an area at 30 mm
        // with a 12 mm caption starts at 18 > 11 and is drawn; an area at 115 mm starts at 103 <
        // 115 and is skipped.
        if (eticheta.endsWith(QLatin1Char(',')))
            TextCentrat(p, a->_Left() + a->_Width() / 2, a->_Top() - 0.8, eticheta, f);
        else if (a->_Left() - latime > (a->_Left() > kCotorMm ? kCotorMm + 11 : 11))
            TextLa(p, a->_Left() - latime, a->_Top() + a->_Height(), eticheta, f);
    }
    p.end();
    return img;
}
} // namespace

int main(int argc, char **argv)
{
    // The application object is created before any painting so that fonts and text drawing are
    // available; it is created even when the arguments are wrong.
    QApplication app(argc, argv);
    // Exit code 2 means bad usage, 1 means an EZel error while encoding or writing, and 0 means
    // success. Other exception types are not caught here.
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkbackground OUTPUT\n");
        return 2;
    }
    try {
        const QByteArray jpeg = CodecJpeg::Codifica(Deseneaza(), 88, kDpi);
        ScrieFisierAtomic(QString::fromLocal8Bit(argv[1]), TFormularDePrintat::CombinaCuCheia(jpeg));
    } catch (const EZel &e) {
        std::fprintf(stderr, "mkbackground: %s\n", e.what());
        return 1;
    }
    return 0;
}
