// Draws the program's icon: a rolled certificate with a red seal and ribbons, on a
// rounded blue tile, written as PNG files at the sizes the desktop's icon theme uses.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

// Drawn on a 256-unit square and scaled, so every size is the same picture.
void Deseneaza(QPainter &p)
{
    // All coordinates below are in the 256-unit space; the caller's scale maps them to the real
    // size.
    p.setRenderHint(QPainter::Antialiasing);

    // Tile.
    QLinearGradient fond(0, 0, 0, 256);
    fond.setColorAt(0, QColor(0x2f, 0x6d, 0xb5));
    fond.setColorAt(1, QColor(0x1b, 0x3f, 0x73));
    p.setPen(Qt::NoPen);
    p.setBrush(fond);
    // The tile leaves an 8-unit transparent margin and has 44-unit corner radii.
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);

    // The sheet, slightly turned.
    p.save();
    // The sheet is drawn around (128, 118) and turned 8° counter-clockwise; save/restore keeps the
    // rotation away from the ribbons and the seal.
    p.translate(128, 118);
    p.rotate(-8);
    const QRectF foaie(-78, -64, 156, 128);
    p.setBrush(QColor(0xfb, 0xf6, 0xe6));
    p.setPen(QPen(QColor(0xb8, 0x9a, 0x5a), 3));
    p.drawRect(foaie);
    // Rolled ends.
    for (double x : {foaie.left(), foaie.right()}) {
        // Each roll is 18 units wide and centred on a vertical edge of the sheet. Its gradient is
        // light in the middle and darker at both sides, which gives the cylinder shading; it
        // reaches 6 units past the top and bottom.
        QLinearGradient rulou(x - 9, 0, x + 9, 0);
        rulou.setColorAt(0, QColor(0xd9, 0xc6, 0x94));
        rulou.setColorAt(0.5, QColor(0xff, 0xfb, 0xee));
        rulou.setColorAt(1, QColor(0xc4, 0xab, 0x6e));
        p.setBrush(rulou);
        p.drawRoundedRect(QRectF(x - 9, foaie.top() - 6, 18, foaie.height() + 12), 8, 8);
    }
    // Lines of text.
    p.setPen(QPen(QColor(0x3a, 0x4a, 0x6a), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-44, -38), QPointF(44, -38));
    p.setPen(QPen(QColor(0x8a, 0x93, 0xa6), 3.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(-54, -18 + i * 16), QPointF(i == 2 ? 10 : 54, -18 + i * 16));
    p.restore();

    // Ribbons under the seal.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x8a, 0x4c));
    QPainterPath panglica;
    panglica.moveTo(160, 176);
    panglica.lineTo(150, 232);
    panglica.lineTo(164, 222);
    panglica.lineTo(176, 236);
    panglica.lineTo(184, 180);
    panglica.closeSubpath();
    panglica.moveTo(184, 176);
    panglica.lineTo(196, 232);
    panglica.lineTo(206, 218);
    panglica.lineTo(222, 226);
    panglica.lineTo(204, 172);
    panglica.closeSubpath();
    p.drawPath(panglica);

    // Seal.
    QRadialGradient sigiliu(176, 160, 34, 168, 150);
    sigiliu.setColorAt(0, QColor(0xf0, 0x5a, 0x4a));
    sigiliu.setColorAt(1, QColor(0xa8, 0x1e, 0x1e));
    p.setBrush(sigiliu);
    p.setPen(QPen(QColor(0x7a, 0x12, 0x12), 2));
    p.drawEllipse(QPointF(182, 166), 32, 32);
    p.setPen(QPen(QColor(0xff, 0xd8, 0xc8), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(182, 166), 21, 21);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "folosire: mkicon <folder> <marime>...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int marime = QString::fromLatin1(argv[i]).toInt();
        // toInt returns 0 for text that is not a number, so such input fails this check. A bad
        // size stops the run with code 2, but the PNGs for earlier sizes are already written.
        if (marime < 16 || marime > 1024) {
            std::fprintf(stderr, "mkicon: marime gresita %s\n", argv[i]);
            return 2;
        }
        QImage img(marime, marime, QImage::Format_ARGB32_Premultiplied);
        // The transparent fill keeps the corners outside the rounded tile see-through.
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            // The scale maps the 256-unit drawing to the target size, for example 48 / 256 =
            // 0.1875.
            p.scale(marime / 256.0, marime / 256.0);
            Deseneaza(p);
        }
        // The inner block ends the painter before saving, so the image is complete when it is
        // written.
        const QString cale = QStringLiteral("%1/lauridex-%2.png").arg(folder).arg(marime);
        if (!img.save(cale, "PNG")) {
            std::fprintf(stderr, "mkicon: nu pot scrie %s\n", qUtf8Printable(cale));
            return 1;
        }
    }
    return 0;
}
