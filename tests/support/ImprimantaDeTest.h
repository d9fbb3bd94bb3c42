#pragma once
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

// The real CUPS PDF queue the printing tests print to (made ready by the "cups" CTest
// fixture, tests/support/cups-fixture.sh). Whatever a test prints there comes back as the
// PDF file cups-pdf writes; nothing is simulated.
namespace ImprimantaDeTest {

QString Nume();   // "LauridexPDF"
QString Folder(); // where cups-pdf writes the queue's files
// The second queue: the same backend and folder, its driver declaring MarginiMm() on every
// edge of the sheet that the printer cannot reach.
QString NumeCuMargini(); // "LauridexPDFMargini"
double MarginiMm();

// Empty when the scheduler answers and the queue exists, else why not. The first call
// that finds it waits until no other test program of the machine holds the queue, and
// holds it until this program ends.
QString DeCeNuEste();
// The same for the queue with margins.
QString DeCeNuEsteCuMargini();

// Removes the PDF files of the queue's folder (a job with the same title would write the
// same file name) and gives what is left, for AsteaptaPdfNou.
QStringList Goleste();
// The PDF files of the queue's folder now.
QStringList Pdfuri();
// The first PDF file that is not in inainte and is complete, waiting at most ms; empty
// when none came.
QString AsteaptaPdfNou(const QStringList &inainte, int ms = 30000);
// Waits until the queue has no pending job (at most ms), so a job that was not sent has
// had every chance to show up.
bool AsteaptaCoadaGoala(int ms = 30000);

QString Titlu(const QString &pdf);         // pdfinfo's Title
QSizeF MarimeMm(const QString &pdf);        // the first page, in millimetres
// The first page rendered in grey at dpi, as it is.
QImage Pagina(const QString &pdf, int dpi);
// The first page rendered in grey at dpi, turned so that it lies landscape as printed:
// CUPS puts a landscape job on a portrait A4 page turned by a quarter turn.
QImage PaginaPeisaj(const QString &pdf, int dpi);
// The bounding box of the ink (darker than prag) inside zona (the whole image when null).
QRect Cerneala(const QImage &img, const QRect &zona = QRect(), int prag = 160);
// The same in millimetres from the sheet's top-left corner, for an image rendered at dpi.
QRectF CernealaMm(const QImage &img, int dpi, const QRectF &zonaMm = QRectF(), int prag = 160);
int PixeliCerneala(const QImage &img, const QRect &zona = QRect(), int prag = 160);

} // namespace ImprimantaDeTest

// In a test function: stops the test when the queue is not there, as a skip on a
// developer's machine and as a failure under CI, where printing must be tested.
#define LX_CERE_IMPRIMANTA_DE_TEST()                                                              \
    do {                                                                                          \
        const QString motiv_ = ImprimantaDeTest::DeCeNuEste();                                    \
        if (!motiv_.isEmpty()) {                                                                  \
            if (qgetenv("CI") == "true")                                                          \
                QFAIL(qPrintable(QStringLiteral("CUPS PDF queue missing: ") + motiv_));           \
            QSKIP(qPrintable(QStringLiteral("CUPS PDF queue missing: ") + motiv_));               \
        }                                                                                         \
    } while (false)
