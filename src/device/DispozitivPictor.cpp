/*
 * Implements the printing surface with a QPainter on a paged Qt device, shared by a printer and a
 * PDF writer that plug in through SeteazaTitlu, InainteDeLucrare and DupaLucrare. BeginDoc sets
 * the title, runs InainteDeLucrare and only then begins the painter. EndDoc and Abort end the
 * painter and then call DupaLucrare with true or false. With CUPS the printer draws into a private
 * temporary file and submits it to the scheduler only from DupaLucrare(true). The PDF writer
 * deletes its file when a job is abandoned. Fonts are converted once per change, and their metrics
 * are built lazily.
 */
#include "device/DispozitivPictor.h"

#include "text/Eroare.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <cmath>

#ifdef LX_CU_CUPS
#include <cups/cups.h>
#endif

TDispozitivPictor::TDispozitivPictor(QPagedPaintDevice &dispozitiv) : m_dispozitiv(dispozitiv) {}

// Every value comes from the page layout at the horizontal logical DPI, for both axes. Example:
// landscape A4 at 600 dpi with 4 mm margins gives PHYSICALWIDTH about 7016 (297 mm), HORZSIZE 289
// and PHYSICALOFFSETX about 94.
int TDispozitivPictor::GetDeviceCaps(Capabilitate c) const
{
    const QPageLayout layout = m_dispozitiv.pageLayout();
    const int dpi = m_dispozitiv.logicalDpiX();
    const QRect hartie = layout.fullRectPixels(dpi);
    const QRect tiparibil = layout.paintRectPixels(dpi);
    const QRectF tiparibilMm = layout.paintRect(QPageLayout::Millimeter);
    switch (c) {
    case HORZRES:
        return tiparibil.width();
    case VERTRES:
        return tiparibil.height();
    case HORZSIZE:
        return int(std::lround(tiparibilMm.width()));
    case VERTSIZE:
        return int(std::lround(tiparibilMm.height()));
    case PHYSICALWIDTH:
        return hartie.width();
    case PHYSICALHEIGHT:
        return hartie.height();
    case PHYSICALOFFSETX:
        return tiparibil.left() - hartie.left();
    case PHYSICALOFFSETY:
        return tiparibil.top() - hartie.top();
    }
    // A capability outside the enum reads as 0.
    return 0;
}

void TDispozitivPictor::BeginDoc(const QString &titlu)
{
    // A second BeginDoc during an active job is refused before the title or the hooks are touched.
    if (m_pictor.isActive())
        throw EZel(QStringLiteral("Tiparirea este deja pornita"));
    SeteazaTitlu(titlu);
    // The hook runs before begin so the printer can redirect its output first; when begin fails,
    // DupaLucrare(false) discards whatever the hook prepared.
    InainteDeLucrare();
    if (!m_pictor.begin(&m_dispozitiv)) {
        DupaLucrare(false);
        throw EZel(QStringLiteral("Nu pot porni tiparirea documentului \"%1\"").arg(titlu));
    }
    // These are set after begin, because beginning the painter resets its settings.
    m_pictor.setPen(Qt::black);
    m_pictor.setBrush(Qt::NoBrush);
    // The new painter has no font yet, so the next SeteazaFont must apply even an unchanged font.
    m_areFont = false;
}

void TDispozitivPictor::NewPage()
{
    if (!m_pictor.isActive())
        throw EZel(QStringLiteral("Tiparirea nu este pornita"));
    // On failure the painter stays active, so the job is still open and Abort can still end it.
    if (!m_dispozitiv.newPage())
        throw EZel(QStringLiteral("Nu pot trece la pagina urmatoare a documentului"));
}

void TDispozitivPictor::EndDoc()
{
    // Without an active job this does nothing, so the PDF destructor can call it after an explicit
    // EndDoc.
    if (!m_pictor.isActive())
        return;
    // A failed end still lets the subclass clean up, with its file treated as abandoned, before
    // the error is thrown.
    if (!m_pictor.end()) {
        DupaLucrare(false);
        throw EZel(QStringLiteral("Documentul nu a putut fi incheiat"));
    }
    // This can itself throw when the scheduler refuses the job; the painter has already ended by
    // then.
    DupaLucrare(true);
}

void TDispozitivPictor::Abort()
{
    if (!m_pictor.isActive())
        return;
    // The result of end is ignored: abandoning must not throw.
    m_pictor.end();
    DupaLucrare(false);
}

void TDispozitivPictor::DeseneazaFundal(const QRect &dreptunghi, const QImage &imagine)
{
    if (!m_pictor.isActive())
        throw EZel(QStringLiteral("Tiparirea nu este pornita"));
    // A null image or an empty rectangle draws nothing, but an active job is still required.
    if (imagine.isNull() || dreptunghi.isEmpty())
        return;
    m_pictor.drawImage(QRectF(dreptunghi), imagine);
}

void TDispozitivPictor::DeseneazaImagine(const QRect &dreptunghi, const QPicture &desen)
{
    if (!m_pictor.isActive())
        throw EZel(QStringLiteral("Tiparirea nu este pornita"));
    const QRect sursa = desen.boundingRect();
    if (sursa.isEmpty() || dreptunghi.isEmpty())
        return;
    m_pictor.save();
    m_pictor.translate(dreptunghi.topLeft());
    // A picture plays back scaled by the resolution of its target against its own; undo
    // that, so only the stretch into the rectangle remains.
    const double rx = double(desen.logicalDpiX()) / m_dispozitiv.logicalDpiX();
    const double ry = double(desen.logicalDpiY()) / m_dispozitiv.logicalDpiY();
    // Example: a picture recorded at 96 dpi on a 600 dpi device gives rx = 0.16; a bounding width
    // of 200 into a 1000-wide rectangle scales by 0.16*1000/200 = 0.8, and playback multiplies by
    // 600/96 = 6.25, giving exactly 5 = 1000/200.
    m_pictor.scale(rx * dreptunghi.width() / sursa.width(), ry * dreptunghi.height() / sursa.height());
    // This translation comes after the scale, so it is in picture units and puts the bounding
    // rectangle's corner on the target's corner.
    m_pictor.translate(-sursa.topLeft());
    m_pictor.drawPicture(0, 0, desen);
    m_pictor.restore();
}

void TDispozitivPictor::SeteazaFont(const TFontDispozitiv &f)
{
    // The defaulted == compares every field, so any difference rebuilds the Qt font.
    if (m_areFont && f == m_font)
        return;
    m_font = f;
    // Inaltime is a vertical pixel count, so the font is sized with the vertical DPI.
    m_fontQt = FontPentruCelula(f, m_dispozitiv.logicalDpiY());
    m_urcare = UrcareFont(f);
    // The next TextExtent rebuilds the metrics for the new font.
    m_metrici.reset();
    m_areFont = true;
    // Before BeginDoc the font is only remembered; BeginDoc clears m_areFont, so the next
    // SeteazaFont applies it to the painter.
    if (m_pictor.isActive())
        m_pictor.setFont(m_fontQt);
}

QSize TDispozitivPictor::TextExtent(const QString &text)
{
    // The metrics are made on the paint device, so text is measured at device resolution even
    // outside a job.
    if (!m_metrici)
        m_metrici.emplace(m_fontQt, &m_dispozitiv);
    // The width is rounded up (123.2 becomes 124). The height is the requested cell height, at
    // least 1, and is not measured.
    return QSize(int(std::ceil(m_metrici->horizontalAdvance(text))), std::max(1, m_font.Inaltime));
}

void TDispozitivPictor::TextRect(const QRect &decupare, int x, int y, const QString &text)
{
    if (!m_pictor.isActive())
        throw EZel(QStringLiteral("Tiparirea nu este pornita"));
    m_pictor.save();
    // The clip is set inside save, so restore removes it again.
    m_pictor.setClipRect(decupare);
    m_pictor.translate(x, y);
    // An escapement of 1800 becomes rotate(-180), the half turn the interface describes.
    if (m_font.Escapare != 0)
        m_pictor.rotate(-m_font.Escapare / 10.0);
    // The baseline sits one ascent below the origin, so (x, y) is the top-left of the cell.
    m_pictor.drawText(QPointF(0, m_urcare), text);
    m_pictor.restore();
}

TDispozitivImprimanta::TDispozitivImprimanta(QPrinter::PrinterMode mod)
    : TDispozitivImprimanta(std::make_unique<QPrinter>(mod), QString())
{
}

TDispozitivImprimanta::TDispozitivImprimanta(const QString &imprimanta, QPrinter::PrinterMode mod)
    : TDispozitivImprimanta(std::make_unique<QPrinter>(mod), imprimanta)
{
}

TDispozitivImprimanta::TDispozitivImprimanta(std::unique_ptr<QPrinter> p, const QString &imprimanta)
    : TDispozitivPictor(*p), m_imprimanta(std::move(p)), m_numeCerut(imprimanta)
{
    // An unlisted name leaves the default printer in place; InainteDeLucrare then sees the
    // mismatch and refuses the job.
    if (!m_numeCerut.isEmpty() && QPrinterInfo::availablePrinterNames().contains(m_numeCerut))
        m_imprimanta->setPrinterName(m_numeCerut);
}

TDispozitivImprimanta::~TDispozitivImprimanta()
{
    // A job still open here was not finished on purpose: it must not reach the paper.
    Abort();
}

void TDispozitivImprimanta::SeteazaOptiune(const QByteArray &nume, const QByteArray &valoare)
{
    // Names stay unique: setting an existing name replaces its value in place.
    for (auto &o : m_optiuni) {
        if (o.first == nume) {
            o.second = valoare;
            return;
        }
    }
    m_optiuni.append(qMakePair(nume, valoare));
}

void TDispozitivImprimanta::SeteazaTitlu(const QString &titlu)
{
    m_titlu = titlu;
    // The title is also kept as the CUPS job name.
    m_imprimanta->setDocName(titlu);
}

void TDispozitivImprimanta::InainteDeLucrare()
{
    if (!m_numeCerut.isEmpty() && m_imprimanta->printerName() != m_numeCerut)
        throw EZel(QStringLiteral("Imprimanta \"%1\" nu mai exista in sistem").arg(m_numeCerut));
#ifdef LX_CU_CUPS
    // Only native output with no file name goes through the private file; PDF output or file
    // output is written directly.
    if (m_imprimanta->outputFormat() != QPrinter::NativeFormat || !m_imprimanta->outputFileName().isEmpty())
        return;
    if (m_imprimanta->printerName().isEmpty())
        throw EZel(QStringLiteral("Nu exista nici o imprimanta instalata"));
    QTemporaryFile f(QDir::temp().filePath(QStringLiteral("lauridex-XXXXXX.lucrare")));
    // The file must outlive the QTemporaryFile object until the scheduler has read it; it is
    // closed so QPrinter can write to it.
    f.setAutoRemove(false);
    if (!f.open())
        throw EZel(QStringLiteral("Nu pot crea fisierul temporar al tiparirii: %1").arg(f.errorString()));
    m_fisierLucrare = f.fileName();
    f.close();
    // Not a ".pdf" name: the printer stays a CUPS printer, with its paper and margins.
    m_imprimanta->setOutputFileName(m_fisierLucrare);
#endif
}

void TDispozitivImprimanta::DupaLucrare(bool trimite)
{
    // Nothing to do when no private file was made (no CUPS, or direct file output).
    if (m_fisierLucrare.isEmpty())
        return;
    const QString fisier = m_fisierLucrare;
    // Both are reset before sending, so a refused job still leaves the printer ready for the next
    // BeginDoc.
    m_fisierLucrare.clear();
    m_imprimanta->setOutputFileName(QString());
#ifdef LX_CU_CUPS
    if (trimite) {
        QList<QPair<QByteArray, QByteArray>> optiuni;
        // Paper and orientation come first, and the caller's options are appended after them.
        optiuni.append(qMakePair(QByteArray("media"), m_imprimanta->pageLayout().pageSize().key().toUtf8()));
        if (m_imprimanta->pageLayout().orientation() == QPageLayout::Landscape)
            optiuni.append(qMakePair(QByteArray("landscape"), QByteArray()));
        optiuni.append(m_optiuni);
        cups_option_t *o = nullptr;
        int n = 0;
        for (const auto &op : optiuni)
            n = cupsAddOption(op.first.constData(), op.second.constData(), n, &o);
        const QByteArray imprimanta = m_imprimanta->printerName().toUtf8();
        const int lucrare = cupsPrintFile(imprimanta.constData(), QFile::encodeName(fisier).constData(),
                                          m_titlu.toUtf8().constData(), n, o);
        cupsFreeOptions(n, o);
        // The error text is taken right after the CUPS calls, before the file is removed.
        const QString eroare = QString::fromUtf8(cupsLastErrorString());
        QFile::remove(fisier);
        // A job id of 0 means the scheduler did not accept the file.
        if (lucrare == 0)
            throw EZel(QStringLiteral("Imprimanta \"%1\" nu a primit documentul \"%2\": %3")
                           .arg(QString::fromUtf8(imprimanta), m_titlu, eroare));
        return;
    }
#else
    Q_UNUSED(trimite);
#endif
    QFile::remove(fisier);
}

TDispozitivPdf::TDispozitivPdf(const QString &fisier, int dpi, const QMarginsF &marginiMm, const QPageSize &hartie)
    : TDispozitivPdf(std::make_unique<QPdfWriter>(fisier), fisier, dpi, marginiMm, hartie)
{
}

TDispozitivPdf::TDispozitivPdf(std::unique_ptr<QPdfWriter> w, const QString &fisier, int dpi,
                               const QMarginsF &marginiMm, const QPageSize &hartie)
    : TDispozitivPictor(*w), m_fisier(fisier), m_scriitor(std::move(w))
{
    m_scriitor->setResolution(dpi);
    // The sheet is always landscape; the margins become the printable offsets that GetDeviceCaps
    // reports.
    m_scriitor->setPageLayout(QPageLayout(hartie, QPageLayout::Landscape, marginiMm, QPageLayout::Millimeter));
    m_scriitor->setCreator(QStringLiteral("Lauridex"));
}

TDispozitivPdf::~TDispozitivPdf()
{
    try {
        // Unlike the printer, an open job is finished rather than abandoned, so a half-written PDF
        // is kept.
        EndDoc();
    } catch (...) {
        // A destructor reports nothing; the file is simply incomplete.
    }
}

void TDispozitivPdf::SeteazaTitlu(const QString &titlu)
{
    m_scriitor->setTitle(titlu);
}

void TDispozitivPdf::DupaLucrare(bool trimite)
{
    // An abandoned job leaves no file behind.
    if (!trimite)
        QFile::remove(m_fisier);
}
