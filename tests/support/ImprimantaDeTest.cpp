/*
 * Drives the machine's CUPS PDF queue for tests: it runs lpstat, pdfinfo and pdftoppm and reads
 * the folder that cups-pdf writes. A test checks DeCeNuEste first, which also takes a lock shared
 * by every test program on the machine. It then clears old files with Goleste, prints, and picks
 * up the result with AsteaptaPdfNou. Titlu, MarimeMm and Pagina or PaginaPeisaj read that file,
 * and Cerneala, CernealaMm and PixeliCerneala measure the dark pixels of the rendered page. Every
 * tool runs through Ruleaza.
 */
#include "support/ImprimantaDeTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTransform>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ImprimantaDeTest {

namespace {
// Runs a tool synchronously with its output channels merged. ok is true only when the tool
// finished within 60 s, exited normally and returned code 0. The output is returned even when the
// run failed.
QString Ruleaza(const QString &program, const QStringList &argumente, bool *ok = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The C locale keeps the text the parsers below look for ("is running", "Page size:", '.'
    // decimals) independent of the machine's language.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(program, argumente);
    const bool gata = p.waitForFinished(60000);
    if (ok)
        *ok = gata && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAll());
}
} // namespace

QString Nume() { return QStringLiteral("LauridexPDF"); }
QString Folder() { return QStringLiteral("/var/spool/cups-pdf/lauridex"); }
QString NumeCuMargini() { return QStringLiteral("LauridexPDFMargini"); }
double MarginiMm() { return 20.0; }

QString DeCeNuEsteCuMargini()
{
    // The queue with margins needs everything the plain queue needs, including the lock, so that
    // check runs first.
    const QString motiv = DeCeNuEste();
    if (!motiv.isEmpty())
        return motiv;
    if (!QPrinterInfo::availablePrinterNames().contains(NumeCuMargini()))
        return QStringLiteral("the queue %1 is missing").arg(NumeCuMargini());
    return QString();
}

QString DeCeNuEste()
{
    bool ok = false;
    const QString r = Ruleaza(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &ok);
    // A failed lpstat and output without "is running" both count as no scheduler.
    if (!ok || !r.contains(QLatin1String("is running")))
        return QStringLiteral("no CUPS scheduler runs (the \"cups\" test fixture starts one as root)");
    if (!QPrinterInfo::availablePrinterNames().contains(Nume()))
        return QStringLiteral("the queue %1 is missing").arg(Nume());
    if (!QFileInfo(Folder()).isDir())
        return QStringLiteral("%1 is missing").arg(Folder());
    // The queue and its folder are the machine's: test runs of other checkouts print there
    // too. One test program at a time holds them, until it ends.
    static int blocare = -1;
    if (blocare < 0) {
        // O_CLOEXEC keeps the descriptor out of the tools started through QProcess, so the lock
        // belongs to this process alone.
        blocare = ::open(QFile::encodeName(Folder() + QStringLiteral("/.lauridex-teste.lock")).constData(),
                         O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        // LOCK_EX without LOCK_NB blocks until any other holder lets go. When open fails, blocare
        // stays negative and a later call tries again.
        if (blocare < 0 || ::flock(blocare, LOCK_EX) != 0)
            return QStringLiteral("cannot lock %1").arg(Folder());
    }
    return QString();
}

QStringList Pdfuri()
{
    QStringList l;
    // Lists only regular *.pdf files at the top of the folder, so the lock file is never among
    // them.
    const QFileInfoList fisiere = QDir(Folder()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files);
    for (const QFileInfo &f : fisiere)
        l.append(f.absoluteFilePath());
    return l;
}

QStringList Goleste()
{
    // Waits for pending jobs first, so a job still in flight cannot write its PDF after the
    // cleanup.
    AsteaptaCoadaGoala();
    for (const QString &f : Pdfuri())
        QFile::remove(f);
    // Files that could not be removed are returned, so AsteaptaPdfNou does not take them for new
    // ones.
    return Pdfuri();
}

QString AsteaptaPdfNou(const QStringList &inainte, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        for (const QString &f : Pdfuri()) {
            if (inainte.contains(f))
                continue;
            // cups-pdf writes through Ghostscript; the file is whole once pdfinfo reads it.
            bool ok = false;
            Ruleaza(QStringLiteral("pdfinfo"), {f}, &ok);
            // A file that pdfinfo cannot read yet is tried again on the next round, 100 ms later.
            if (ok)
                return f;
        }
        QThread::msleep(100);
    }
    return QString();
}

bool AsteaptaCoadaGoala(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        // lpstat -o prints one line per pending job of the queue, so output that is empty after
        // trimming means no jobs are pending.
        if (Ruleaza(QStringLiteral("lpstat"), {QStringLiteral("-o"), Nume()}).trimmed().isEmpty())
            return true;
        QThread::msleep(100);
    }
    return false;
}

QString Titlu(const QString &pdf)
{
    const QString info = Ruleaza(QStringLiteral("pdfinfo"), {pdf});
    // MultilineOption lets ^ and $ match each line of pdfinfo's output, not only the whole text.
    static const QRegularExpression re(QStringLiteral("^Title:\\s*(.*)$"), QRegularExpression::MultilineOption);
    const auto m = re.match(info);
    QString t = m.hasMatch() ? m.captured(1).trimmed() : QString();
    // cups-pdf hands the job title to Ghostscript as a PostScript string, brackets and all.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')))
        t = t.mid(1, t.size() - 2);
    return t;
}

QSizeF MarimeMm(const QString &pdf)
{
    const QString info = Ruleaza(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression re(QStringLiteral("Page size:\\s*([\\d.]+) x ([\\d.]+) pts"));
    const auto m = re.match(info);
    if (!m.hasMatch())
        return QSizeF();
    // Converts points to millimetres at 25.4 mm per 72 pt. For example, 595.276 x 841.89 pts gives
    // about 210 x 297 mm.
    const double k = 25.4 / 72;
    return QSizeF(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k);
}

QImage Pagina(const QString &pdf, int dpi)
{
    QTemporaryDir dir;
    const QString baza = dir.filePath(QStringLiteral("pagina"));
    bool ok = false;
    // -singlefile renders only the first page, to baza plus ".pgm" with no page-number suffix;
    // -gray makes the output a greyscale PGM.
    Ruleaza(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-singlefile"), pdf, baza},
            &ok);
    QImage img(baza + QStringLiteral(".pgm"));
    // The image is loaded while the temporary folder still exists. A failed tool or an unreadable
    // file both give a null image.
    if (!ok || img.isNull())
        return QImage();
    return img.convertToFormat(QImage::Format_Grayscale8);
}

QImage PaginaPeisaj(const QString &pdf, int dpi)
{
    QImage img = Pagina(pdf, dpi);
    // A quarter turn clockwise brings the portrait page back to the landscape sheet.
    if (img.height() > img.width())
        img = img.transformed(QTransform().rotate(90));
    return img;
}

QRect Cerneala(const QImage &img, const QRect &zona, int prag)
{
    // A null zona means the whole image, and either zone is clipped to the image.
    const QRect z = (zona.isNull() ? img.rect() : zona).intersected(img.rect());
    // The bounds start inverted so the first dark pixel sets all four. If x1 is still -1, no ink
    // was found and the result is a null QRect.
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = z.top(); y <= z.bottom(); ++y) {
        const uchar *linie = img.constScanLine(y);
        for (int x = z.left(); x <= z.right(); ++x) {
            // Reads one byte per pixel, as Pagina's Grayscale8 gives. A value strictly below prag
            // is ink: with the default 160, grey 159 counts and 160 does not.
            if (linie[x] < prag) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

QRectF CernealaMm(const QImage &img, int dpi, const QRectF &zonaMm, int prag)
{
    // Pixels per millimetre. At 300 dpi, k is about 11.81, so a zone edge at 10 mm truncates to
    // pixel 118.
    const double k = dpi / 25.4;
    QRect zona;
    if (!zonaMm.isNull())
        zona = QRect(QPoint(int(zonaMm.left() * k), int(zonaMm.top() * k)), QPoint(int(zonaMm.right() * k), int(zonaMm.bottom() * k)));
    const QRect c = Cerneala(img, zona, prag);
    if (c.isNull())
        return QRectF();
    // right+1 and bottom+1 turn the last inclusive pixel into the edge after it, so a one-pixel
    // box at 300 dpi is about 0.085 mm wide, not zero.
    return QRectF(QPointF(c.left() / k, c.top() / k), QPointF((c.right() + 1) / k, (c.bottom() + 1) / k));
}

int PixeliCerneala(const QImage &img, const QRect &zona, int prag)
{
    const QRect z = (zona.isNull() ? img.rect() : zona).intersected(img.rect());
    int n = 0;
    for (int y = z.top(); y <= z.bottom(); ++y) {
        const uchar *linie = img.constScanLine(y);
        for (int x = z.left(); x <= z.right(); ++x)
            n += linie[x] < prag;
    }
    return n;
}

} // namespace ImprimantaDeTest
