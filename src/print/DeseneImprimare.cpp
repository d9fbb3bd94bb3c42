#include "print/DeseneImprimare.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace {
const QColor kGriInchis(64, 64, 64);
const QColor kHartie(252, 252, 246);
const QColor kCotor(214, 232, 214);
const QColor kVerso(222, 222, 222);

QPixmap Gol(QSize marime)
{
    QPixmap p(marime);
    p.fill(Qt::transparent);
    return p;
}

void Text(QPainter &g, const QRectF &r, const QString &t, double pct, bool bold = false, int aliniere = Qt::AlignCenter)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(std::max(7.0, pct)));
    f.setBold(bold);
    g.setFont(f);
    g.drawText(r, aliniere | Qt::TextWordWrap, t);
}

// An arrow from a to b with a solid head.
void Sageata(QPainter &g, QPointF a, QPointF b, double grosime, const QColor &c)
{
    g.save();
    g.setPen(QPen(c, grosime, Qt::SolidLine, Qt::RoundCap));
    const QLineF l(a, b);
    const double cap = grosime * 3.2;
    QLineF inapoi(b, a);
    inapoi.setLength(cap);
    g.drawLine(a, inapoi.p2());
    QLineF n = inapoi.normalVector();
    n.setLength(cap * 0.6);
    const QPointF stanga = inapoi.p2() + (n.p2() - n.p1());
    const QPointF dreapta = inapoi.p2() - (n.p2() - n.p1());
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    g.drawPolygon(QPolygonF({b, stanga, dreapta}));
    g.restore();
}

// The printer seen from above: a body with its paper slot along the bottom side.
QRectF Imprimanta(QPainter &g, const QRectF &r)
{
    g.save();
    g.setPen(QPen(kGriInchis, 1.5));
    g.setBrush(QColor(190, 196, 204));
    g.drawRoundedRect(r, 6, 6);
    const QRectF fanta(r.left() + r.width() * 0.12, r.bottom() - 9, r.width() * 0.76, 5);
    g.setBrush(QColor(40, 40, 40));
    g.drawRect(fanta);
    g.setPen(Qt::black);
    Text(g, r.adjusted(0, 2, 0, -12), QStringLiteral("IMPRIMANTA"), 11, true);
    g.restore();
    return fanta;
}

// A landscape certificate sheet seen upright: the stub on the left, the certificate
// right of the perforation. Face down only the plain back shows, the stub under it on
// the same side (the sheet was turned over along its long edge).
void Coala(QPainter &g, const QRectF &r, bool fataInSus)
{
    g.save();
    g.setPen(QPen(kGriInchis, 1.5));
    g.setBrush(fataInSus ? kHartie : kVerso);
    g.drawRect(r);
    const double cotor = r.width() * 104.0 / 297.0;
    if (fataInSus) {
        g.fillRect(QRectF(r.left() + 1, r.top() + 1, cotor - 1, r.height() - 2), kCotor);
        g.setPen(QPen(kGriInchis, 1, Qt::DashLine));
        g.drawLine(QPointF(r.left() + cotor, r.top()), QPointF(r.left() + cotor, r.bottom()));
        g.setPen(Qt::black);
        Text(g, QRectF(r.left(), r.top(), cotor, r.height()), QStringLiteral("COTOR"), r.height() * 0.13, true);
        Text(g, QRectF(r.left() + cotor, r.top() + r.height() * 0.1, r.width() - cotor, r.height() * 0.3),
             QStringLiteral("ROMANIA"), r.height() * 0.12, true);
        Text(g, QRectF(r.left() + cotor, r.top() + r.height() * 0.38, r.width() - cotor, r.height() * 0.3),
             QStringLiteral("DIPLOMA"), r.height() * 0.16, true);
        g.setPen(QPen(QColor(120, 120, 120), 1));
        for (int i = 0; i < 3; ++i) {
            const double y = r.top() + r.height() * (0.72 + i * 0.08);
            g.drawLine(QPointF(r.left() + cotor + 10, y), QPointF(r.right() - 10, y));
        }
    } else {
        g.setPen(QPen(QColor(110, 110, 110), 1, Qt::DotLine));
        g.drawLine(QPointF(r.left() + cotor, r.top()), QPointF(r.left() + cotor, r.bottom()));
        g.setPen(QColor(90, 90, 90));
        Text(g, QRectF(r.left(), r.top(), cotor, r.height()), QStringLiteral("cotorul\ndedesubt"), r.height() * 0.1, false);
        Text(g, QRectF(r.left() + cotor, r.top(), r.width() - cotor, r.height()), QStringLiteral("VERSO\n(spatele)"),
             r.height() * 0.13, true);
    }
    g.restore();
}
} // namespace

QPixmap DesenInserare(int numar)
{
    const QSize marime(200, 283);
    QPixmap pix = Gol(marime);
    if (numar < 1 || numar > 4)
        return pix;
    const bool fataInSus = numar == 1 || numar == 3;
    const bool cotorPrimul = numar == 1 || numar == 4;
    QPainter g(&pix);
    g.setRenderHint(QPainter::Antialiasing);
    g.fillRect(pix.rect(), Qt::white);
    // The corner mark of the dialog covers the top-left 30 x 68: nothing is drawn under it.
    const QRectF fanta = Imprimanta(g, QRectF(42, 6, 150, 46));
    // The sheet goes up into the slot, so its top edge on the picture enters first. A
    // landscape sheet goes in with a short side first: it stands turned by a quarter turn.
    const QRectF foaie(42, 82, 124, 175);
    g.save();
    g.translate(foaie.center());
    // Stub first: the stub (the sheet's left side when it lies upright) on top.
    g.rotate(cotorPrimul ? 90 : -90);
    Coala(g, QRectF(-foaie.height() / 2, -foaie.width() / 2, foaie.height(), foaie.width()), fataInSus);
    g.restore();
    // The arrow at the slot's left end, what goes in first to its right.
    const double xs = fanta.left() + 10;
    Sageata(g, QPointF(xs, 100), QPointF(xs, fanta.bottom() + 4), 4, QColor(200, 30, 30));
    g.setPen(Qt::black);
    Text(g, QRectF(xs + 8, 55, 200 - xs - 8, 26),
         cotorPrimul ? QStringLiteral("intra primul: COTORUL") : QStringLiteral("intra primul: DIPLOMA"), 11, true,
         Qt::AlignLeft | Qt::AlignVCenter);
    Text(g, QRectF(0, 261, 200, 20), fataInSus ? QStringLiteral("FATA diplomei in sus") : QStringLiteral("FATA diplomei in jos"), 12, true);
    return pix;
}

QPixmap DesenMarcaj(int numar)
{
    QPixmap pix = Gol(QSize(30, 68));
    if (numar != 5 && numar != 6)
        return pix;
    QPainter g(&pix);
    g.setRenderHint(QPainter::Antialiasing);
    // A little page with a letter: upright, or turned by half a turn.
    g.setPen(QPen(kGriInchis, 1.5));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(3, 3, 24, 34));
    g.save();
    g.translate(15, 20);
    if (numar == 5)
        g.rotate(180);
    g.setPen(QColor(200, 30, 30));
    Text(g, QRectF(-12, -14, 24, 28), QStringLiteral("A"), 22, true);
    g.restore();
    g.setPen(kGriInchis);
    Text(g, QRectF(0, 40, 30, 28), numar == 5 ? QStringLiteral("rotit") : QStringLiteral("drept"), 9, true);
    return pix;
}

QPixmap DesenTitluAsistent(QSize marime)
{
    QPixmap pix(marime);
    pix.fill(QColor(36, 64, 110));
    QPainter g(&pix);
    g.setRenderHint(QPainter::Antialiasing);
    const double w = marime.width();
    // A printer with a sheet coming out, over the program's name.
    Imprimanta(g, QRectF(w * 0.12, marime.height() * 0.28, w * 0.76, w * 0.42));
    g.setPen(QPen(kGriInchis, 1));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(w * 0.3, marime.height() * 0.28 + w * 0.42 - 4, w * 0.4, w * 0.5));
    Sageata(g, QPointF(w * 0.5, marime.height() * 0.28 + w * 0.5), QPointF(w * 0.5, marime.height() * 0.28 + w * 0.85), 3,
            QColor(200, 30, 30));
    g.setPen(Qt::white);
    Text(g, QRectF(0, marime.height() * 0.05, w, marime.height() * 0.18), QStringLiteral("Lauridex"), w * 0.16, true);
    Text(g, QRectF(4, marime.height() * 0.72, w - 8, marime.height() * 0.25),
         QStringLiteral("Pregatirea imprimantei pentru diplome"), w * 0.09, false);
    return pix;
}

QPixmap DesenAlimentare(int mod, QSize marime)
{
    QPixmap pix(marime);
    pix.fill(Qt::white);
    QPainter g(&pix);
    g.setRenderHint(QPainter::Antialiasing);
    const double w = marime.width(), h = marime.height();
    // The printer seen from its side: the sheet path and where the sheet goes in.
    const QRectF corp(w * 0.2, h * 0.38, w * 0.6, h * 0.34);
    g.setPen(QPen(kGriInchis, 2));
    g.setBrush(QColor(190, 196, 204));
    g.drawRoundedRect(corp, 5, 5);
    g.setPen(Qt::black);
    Text(g, corp, QStringLiteral("imprimanta"), h * 0.07);
    const QColor rosu(200, 30, 30);
    QString text;
    switch (mod) {
    case 1: // a sheet standing in the top slot at the back
        g.setPen(QPen(kGriInchis, 2));
        g.drawLine(QPointF(corp.right() - w * 0.12, corp.top()), QPointF(corp.right() + w * 0.02, h * 0.06));
        Sageata(g, QPointF(corp.right() + w * 0.08, h * 0.1), QPointF(corp.right() - w * 0.04, corp.top() - 2), 3, rosu);
        text = QStringLiteral("hartia intra pe sus");
        break;
    case 2: // a sheet pushed in at the front
        g.setPen(QPen(kGriInchis, 2));
        g.drawLine(QPointF(0, corp.bottom() - h * 0.08), QPointF(corp.left() + w * 0.08, corp.bottom() - h * 0.08));
        Sageata(g, QPointF(w * 0.02, corp.bottom() - h * 0.16), QPointF(corp.left() - 2, corp.bottom() - h * 0.16), 3, rosu);
        text = QStringLiteral("hartia intra prin fata");
        break;
    default: { // the tray under the printer, the sheet in it normal or turned over
        const QRectF caseta(corp.left() + w * 0.04, corp.bottom() + h * 0.03, corp.width() - w * 0.08, h * 0.12);
        g.setPen(QPen(kGriInchis, 2));
        g.setBrush(QColor(230, 230, 230));
        g.drawRect(caseta);
        g.setPen(Qt::black);
        if (mod == 3 || mod == 4) {
            g.save();
            g.translate(caseta.center().x(), caseta.top() - h * 0.02);
            if (mod == 3)
                g.rotate(180);
            Text(g, QRectF(-w * 0.1, -h * 0.16, w * 0.2, h * 0.16), QStringLiteral("A"), h * 0.14, true);
            g.restore();
        }
        Sageata(g, QPointF(caseta.right() + w * 0.1, caseta.center().y()), QPointF(caseta.right() + 2, caseta.center().y()), 3, rosu);
        text = mod == 3 ? QStringLiteral("caseta interna, hartie rasturnata")
                        : mod == 4 ? QStringLiteral("caseta interna, hartie normala")
                                   : QStringLiteral("caseta interna");
        break;
    }
    }
    g.setPen(Qt::black);
    // One line, made smaller when it is long: wrapped, it would run up into the tray.
    double marimeText = h * 0.075;
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    for (; marimeText > 7; marimeText -= 0.5) {
        f.setPixelSize(int(marimeText));
        if (QFontMetricsF(f).horizontalAdvance(text) <= w - 4)
            break;
    }
    f.setPixelSize(int(std::max(7.0, marimeText)));
    g.setFont(f);
    g.drawText(QRectF(0, h * 0.86, w, h * 0.14), Qt::AlignCenter | Qt::TextSingleLine, text);
    return pix;
}

QPixmap DesenLinii(bool dreapta, bool jos, QSize marime)
{
    QPixmap pix(marime);
    pix.fill(Qt::white);
    QPainter g(&pix);
    const QRectF foaie(marime.width() * 0.2, 3, marime.width() * 0.6, marime.height() - 6);
    g.setPen(QPen(kGriInchis, 1));
    g.drawRect(foaie);
    const double gros = std::max(4.0, marime.height() * 0.1);
    g.fillRect(QRectF(foaie.left(), jos ? foaie.bottom() - gros : foaie.top(), foaie.width(), gros), kGriInchis);
    g.fillRect(QRectF(dreapta ? foaie.right() - gros : foaie.left(), foaie.top(), gros, foaie.height()), kGriInchis);
    return pix;
}

QSize MarimeDesenTest(TDesenTest d)
{
    switch (d) {
    case TDesenTest::Coala:
        return QSize(677, 1073);
    case TDesenTest::PrimaSageata:
        return QSize(344, 661);
    case TDesenTest::ADouaSageata:
        return QSize(253, 584);
    case TDesenTest::Linii:
        return QSize(452, 736);
    }
    return QSize();
}

QPicture DesenTest(TDesenTest d)
{
    const QSize m = MarimeDesenTest(d);
    QPicture pic;
    QPainter g(&pic);
    g.setRenderHint(QPainter::Antialiasing);
    switch (d) {
    case TDesenTest::Coala:
        g.setPen(QPen(kGriInchis, 2));
        g.drawRect(QRectF(1, 1, m.width() - 2, m.height() - 2));
        break;
    case TDesenTest::PrimaSageata: {
        // Head 300 units tall over a shaft half as wide as the head.
        const QPolygonF s({{172, 4}, {340, 300}, {258, 300}, {258, 657}, {86, 657}, {86, 300}, {4, 300}});
        g.setPen(QPen(kGriInchis, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); // stays inside its size
        g.setBrush(Qt::NoBrush);
        g.drawPolygon(s);
        break;
    }
    case TDesenTest::ADouaSageata: {
        // On the first arrow's axis once both sit in the lower right corner of the sheet
        // (81 units from this drawing's left), inside its outline.
        const QPolygonF s({{81, 3}, {151, 200}, {116, 200}, {116, 582}, {46, 582}, {46, 200}, {11, 200}});
        g.setPen(QPen(kGriInchis, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.setBrush(QBrush(kGriInchis, Qt::BDiagPattern));
        g.drawPolygon(s);
        break;
    }
    case TDesenTest::Linii:
        g.fillRect(QRect(0, 0, m.width(), 48), kGriInchis);
        g.fillRect(QRect(0, 0, 48, m.height()), kGriInchis);
        break;
    }
    g.end();
    pic.setBoundingRect(QRect(QPoint(0, 0), m));
    return pic;
}

QRect DreptunghiDesenTest(int latime, int inaltime, TDesenTest d)
{
    const QSize coala = MarimeDesenTest(TDesenTest::Coala);
    const QSize m = MarimeDesenTest(d);
    const double x = latime * (double(coala.width() - m.width()) / coala.width());
    const double y = inaltime * (double(coala.height() - m.height()) / coala.height());
    const double w = latime * (double(m.width()) / coala.width());
    const double h = inaltime * (double(m.height()) / coala.height());
    return QRect(QPoint(int(std::trunc(x)), int(std::trunc(y))),
                 QPoint(int(std::trunc(x + w)) - 1, int(std::trunc(y + h)) - 1));
}
