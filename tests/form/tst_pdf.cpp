// Prints the certificate through the PDF surface and reads the text positions back with
// pdftotext -bbox: every word must sit where the millimetre formulas put it.
#include "device/DispozitivPictor.h"
#include "form/FontFormular.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "form/Macheta.h"
#include "form/Particularizari.h"
#include "text/FolderProgram.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {
// One word reported by pdftotext, with its box converted from PDF points to millimetres.
struct TCuvant {
    QString text;
    QRectF mm; // on the sheet, from its top-left corner
};

// Runs pdftotext -bbox on the PDF, writing to the html path, and collects every word element with
// its box. Any failure gives an empty list: the tool not ending within 30 seconds, a non-zero exit
// or an unreadable output. Callers then fail on their word count instead of crashing. Word text is
// taken raw, without decoding entities.
QList<TCuvant> Cuvinte(const QString &pdf, const QString &html)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, html});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QFile f(html);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString t = QString::fromUtf8(f.readAll());
    // Expects the attributes in the order xMin, yMin, xMax, yMax, with y measured downwards from
    // the top of the page, so the boxes need no flip.
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<TCuvant> l;
    // Millimetres per PDF point, 25.4 mm per inch over 72 points: a 72-point box becomes 25.4 mm.
    const double k = 25.4 / 72;
    for (auto it = re.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        TCuvant c;
        c.text = m.captured(5);
        c.mm = QRectF(QPointF(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k),
                      QPointF(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k));
        l.append(c);
    }
    return l;
}
} // namespace

// The temporary dir holds the PDFs, and the program folder points at it for the whole run.
class TstPdf : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        // Every test shells out to pdftotext, so without it the whole case is skipped rather than
        // failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // The redirection and the forgotten list are both undone in cleanupTestCase.
        RedirectioneazaFolderulProgramului(m_dir.path());
        TListaParticularizareTextArea::UitaLista();
    }
    void cleanupTestCase()
    {
        TListaParticularizareTextArea::UitaLista();
        RedirectioneazaFolderulProgramului(QString());
    }

    void pozitiileDinPdf_data()
    {
        // oglinda selects the half-turned print; each row writes its own PDF file, named with the
        // flag.
        QTest::addColumn<bool>("oglinda");
        QTest::newRow("upright") << false;
        QTest::newRow("half turn") << true;
    }
    void pozitiileDinPdf()
    {
        QFETCH(bool, oglinda);
        QWidget fereastra;
        fereastra.setObjectName(QStringLiteral("PrintLauridex"));
        TFormularDePrintat *pagina = CreeazaFormularDePrintat1(&fereastra, &fereastra);
        for (TFormularTextArea *a : pagina->TextAreas())
            a->SetText(QStringLiteral("Q%1").arg(a->objectName().mid(16)));
        // Millimetre offsets handed to PrintPage; the expected boxes add them to each area's left
        // and top.
        const double X = 2.0, Y = 1.5;
        const QString fisier = CaleInFolder(m_dir.path(), QStringLiteral("certificat%1.pdf").arg(oglinda));
        const double dpi = 600;
        const double pxMm = dpi / 25.4;
        int ox = 0, oy = 0, pw = 0, ph = 0;
        double kx = 0, ky = 0;
        {
            // The device lives in its own block, so it is destroyed before pdftotext reads the
            // file.
            TDispozitivPdf dc(fisier, int(dpi), QMarginsF(5, 5, 5, 5));
            ox = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALOFFSETX);
            oy = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALOFFSETY);
            pw = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALWIDTH);
            ph = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALHEIGHT);
            // Device units per millimetre of the printable area, used below to redo the rounding
            // to whole device units.
            kx = double(dc.GetDeviceCaps(TDispozitivTiparire::HORZRES)) / dc.GetDeviceCaps(TDispozitivTiparire::HORZSIZE);
            ky = double(dc.GetDeviceCaps(TDispozitivTiparire::VERTRES)) / dc.GetDeviceCaps(TDispozitivTiparire::VERTSIZE);
            // At 600 dpi a millimetre is 23.622 units, so the 5 mm margins are about 118 units and
            // the 297 mm sheet width about 7016. The 1.5-unit slack allows for rounding to whole
            // units.
            QVERIFY(qAbs(ox - 5 * pxMm) < 1.5);
            QVERIFY(qAbs(oy - 5 * pxMm) < 1.5);
            QVERIFY(qAbs(pw - 297 * pxMm) < 1.5);
            // 287 is the 297 mm width less both 5 mm margins.
            QCOMPARE(dc.GetDeviceCaps(TDispozitivTiparire::HORZSIZE), 287);
            dc.BeginDoc(QStringLiteral("Diploma de examen national - fata"));
            pagina->PrintPage(dc, oglinda, DirectorModificariImplicit(), X, Y);
            dc.EndDoc();
        }
        const QList<TCuvant> cuvinte = Cuvinte(fisier, fisier + QStringLiteral(".html"));
        // Setting LX_PDF_DIR keeps a copy of the PDF, because the temporary dir is removed when
        // the test ends.
        if (qEnvironmentVariableIsSet("LX_PDF_DIR"))
            QFile::copy(fisier, CaleInFolder(qEnvironmentVariable("LX_PDF_DIR"), QFileInfo(fisier).fileName()));
        // Exactly 41 words on the page: each area text is one word, so a lost or split text
        // changes this count.
        QCOMPARE(cuvinte.size(), 41);
        for (TFormularTextArea *a : pagina->TextAreas()) {
            const QString text = a->Text();
            // First word whose text equals the area's text; the texts differ per area, so at most
            // one can match.
            const auto it = std::find_if(cuvinte.begin(), cuvinte.end(), [&](const TCuvant &c) { return c.text == text; });
            QVERIFY2(it != cuvinte.end(), qPrintable(text));
            // The area on the sheet by the formulas: device units back to millimetres.
            const double stanga = std::nearbyint((a->_Left() + X) * kx) / pxMm;
            const double sus = std::nearbyint((a->_Top() + Y) * ky) / pxMm;
            const double dreapta = stanga + std::nearbyint(a->_Width() * kx) / pxMm;
            const double jos = sus + std::nearbyint(a->_Height() * ky) / pxMm;
            QRectF asteptat(QPointF(stanga, sus), QPointF(dreapta, jos));
            // A half turn maps each point (x, y) to (sheet width - x, sheet height - y), so left
            // and right swap, as do top and bottom. On a 297 mm sheet an area from 12 to 40 mm
            // lands from 257 to 285 mm.
            if (oglinda)
                asteptat = QRectF(QPointF(pw / pxMm - dreapta, ph / pxMm - jos), QPointF(pw / pxMm - stanga, ph / pxMm - sus));
            const QRectF g = it->mm;
            // 0.35 mm is about one PDF point (25.4 / 72 = 0.353).
            const double toleranta = 0.35;
            const QString unde = QStringLiteral("%1: word (%2, %3)-(%4, %5) area (%6, %7)-(%8, %9)")
                                     .arg(text).arg(g.left()).arg(g.top()).arg(g.right()).arg(g.bottom())
                                     .arg(asteptat.left()).arg(asteptat.top()).arg(asteptat.right()).arg(asteptat.bottom());
            // Horizontally the word must stay inside the area, widened by the tolerance on both
            // sides.
            QVERIFY2(g.left() >= asteptat.left() - toleranta && g.right() <= asteptat.right() + toleranta, qPrintable(unde));
            // The character cell sits on the bottom edge (the top edge when turned).
            if (!oglinda)
                QVERIFY2(qAbs(g.bottom() - asteptat.bottom()) < toleranta, qPrintable(unde));
            else
                QVERIFY2(qAbs(g.top() - asteptat.top()) < toleranta, qPrintable(unde));
            // The word's box height must equal the font size, compared directly with millimetres,
            // capped at the area's height.
            const double celula = std::min(a->Font()->Size(), a->_Height());
            QVERIFY2(qAbs(g.height() - celula) < toleranta, qPrintable(unde));
            // Right-justified areas get no extra check; a left-justified text starts at the area's
            // right edge once turned, since the turn swaps the sides.
            switch (a->Alignment()) {
            case taCenter:
                QVERIFY2(qAbs(g.center().x() - asteptat.center().x()) < toleranta, qPrintable(unde));
                break;
            case taLeftJustify:
                QVERIFY2(qAbs((oglinda ? asteptat.right() - g.right() : g.left() - asteptat.left())) < toleranta,
                         qPrintable(unde));
                break;
            case taRightJustify:
                break;
            }
        }
    }

    // One job, several sheets: each page carries its own texts at the same places.
    void paginiMultiple()
    {
        QWidget fereastra;
        fereastra.setObjectName(QStringLiteral("PrintLauridex"));
        TFormularDePrintat *pagina = CreeazaFormularDePrintat1(&fereastra, &fereastra);
        const QString fisier = CaleInFolder(m_dir.path(), QStringLiteral("doua.pdf"));
        {
            // 300 dpi with no margins given; here the two pages are compared only with each other,
            // not with the formulas.
            TDispozitivPdf dc(fisier, 300);
            dc.BeginDoc(QStringLiteral("Diplome"));
            for (const QString &prefix : {QStringLiteral("P"), QStringLiteral("S")}) {
                // NewPage is called only between the two sheets, so the job has exactly two pages,
                // as checked below.
                if (prefix != QLatin1String("P"))
                    dc.NewPage();
                for (TFormularTextArea *a : pagina->TextAreas())
                    a->SetText(prefix + a->objectName().mid(16));
                pagina->PrintPage(dc, false, DirectorModificariImplicit(), 0, 0);
            }
            dc.EndDoc();
        }
        for (int p = 1; p <= 2; ++p) {
            const QString html = fisier + QStringLiteral(".%1.html").arg(p);
            QProcess pr;
            // -f and -l limit extraction to page p alone.
            pr.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"),
                                                   QString::number(p), QStringLiteral("-bbox"), fisier, html});
            QVERIFY(pr.waitForFinished(30000) && pr.exitCode() == 0);
            QFile f(html);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString t = QString::fromUtf8(f.readAll());
            QCOMPARE(t.count(QStringLiteral("<page ")), 1);
            const QString alta = p == 1 ? QStringLiteral(">S1<") : QStringLiteral(">P1<");
            // Page 1 must have P1 and not S1, and page 2 the reverse; on failure the start of the
            // output is shown.
            QVERIFY2(t.contains(p == 1 ? QStringLiteral(">P1<") : QStringLiteral(">S1<")) && !t.contains(alta), qPrintable(t.left(400)));
        }
        const QList<TCuvant> toate = Cuvinte(fisier, fisier + QStringLiteral(".html"));
        // Both pages together: 2 × 41 words.
        QCOMPARE(toate.size(), 82);
        const auto p1 = std::find_if(toate.begin(), toate.end(), [](const TCuvant &c) { return c.text == QLatin1String("P7"); });
        const auto s1 = std::find_if(toate.begin(), toate.end(), [](const TCuvant &c) { return c.text == QLatin1String("S7"); });
        QVERIFY(p1 != toate.end() && s1 != toate.end());
        // The same area on both pages sits at the same place: centres within 0.5 mm and bottom
        // edges within 0.05 mm.
        QVERIFY(qAbs(p1->mm.center().x() - s1->mm.center().x()) < 0.5 && qAbs(p1->mm.bottom() - s1->mm.bottom()) < 0.05);
    }

    // The printer surface is the same code: a QPrinter printing to a file gives the
    // same page.
    void imprimantaPeAcelasiDrum()
    {
        QWidget fereastra;
        fereastra.setObjectName(QStringLiteral("PrintLauridex"));
        TFormularDePrintat *pagina = CreeazaFormularDePrintat1(&fereastra, &fereastra);
        for (TFormularTextArea *a : pagina->TextAreas())
            a->SetText(QStringLiteral("W%1").arg(a->objectName().mid(16)));
        const QString fisier = CaleInFolder(m_dir.path(), QStringLiteral("imprimanta.pdf"));
        // A printer device whose QPrinter is switched to PDF output, so the printer path can be
        // checked by the same pdftotext reading.
        TDispozitivImprimanta dc;
        dc.Imprimanta().setOutputFormat(QPrinter::PdfFormat);
        dc.Imprimanta().setOutputFileName(fisier);
        // A4 landscape with 4 mm margins. The two checks below confirm that the device reports a
        // sheet wider than tall and a non-zero offset.
        dc.Imprimanta().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                                  QMarginsF(4, 4, 4, 4), QPageLayout::Millimeter));
        QVERIFY(dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALWIDTH) > dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALHEIGHT));
        QVERIFY(dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALOFFSETX) > 0);
        dc.BeginDoc(QStringLiteral("Diploma de examen national - fata"));
        // Printing() must be true after BeginDoc and false again after EndDoc.
        QVERIFY(dc.Printing());
        pagina->PrintPage(dc, false, DirectorModificariImplicit(), 0, 0);
        dc.EndDoc();
        QVERIFY(!dc.Printing());
        const QList<TCuvant> cuvinte = Cuvinte(fisier, fisier + QStringLiteral(".html"));
        QCOMPARE(cuvinte.size(), 41);
        const auto it = std::find_if(cuvinte.begin(), cuvinte.end(), [](const TCuvant &c) { return c.text == QLatin1String("W1"); });
        QVERIFY(it != cuvinte.end());
        // W1's centre and bottom edge are checked against fixed millimetre figures, with no X or Y
        // offset, within the same 0.35 mm tolerance.
        QVERIFY(qAbs(it->mm.center().x() - (34.14019637118527 + 35.31455202031695 / 2)) < 0.35);
        QVERIFY(qAbs(it->mm.bottom() - (64.58956070224241 + 4.361892411060526)) < 0.35);
    }
};

// With widgets linked, QTEST_MAIN builds a QApplication, which the QWidget windows need.
QTEST_MAIN(TstPdf)
#include "tst_pdf.moc"
