// Certificates saved as PDF files and read back with poppler: each value where the
// millimetre formulas put it (as the printer would, or over the sheet's picture), the
// picture present or absent, every font embedded, one page per pupil of a list, and a
// file that is written whole or not at all.
#include "device/DispozitivPictor.h"
#include "form/FontFormular.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "form/Particularizari.h"
#include "print/AllStuffReg.h"
#include "print/CompleteazaFormular.h"
#include "print/ExportPdf.h"
#include "print/PrintLauridex.h"
#include "print/TiparireInSerie.h"
#include "settings/Registru.h"
#include "support/BazaDeTest.h"
#include "support/PopulareElevi.h"
#include "text/Ceas.h"
#include "text/Conventii.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Lets TModPdf serve as a column type in QTest::addColumn and be read back with QFETCH in moduri.
Q_DECLARE_METATYPE(TModPdf)

namespace {
// One word that pdftotext reports: its text with XML escapes undone, and its box converted from
// PDF points to millimetres.
struct TCuvant {
    QString text;
    QRectF mm; // on the page, from its top-left corner
};

// Runs a program and returns its standard output as UTF-8. A run longer than 60 s, a crash or a
// nonzero exit code gives an empty string, which the callers' patterns then fail to match.
QString Ruleaza(const QString &program, const QStringList &argumente)
{
    QProcess p;
    p.start(program, argumente);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Undoes the XML escapes that pdftotext -bbox writes inside words. "&amp;" is replaced last, so a
// literal "&lt;" in the text, written as "&amp;lt;", comes back as "&lt;" and not as "<".
QString Entitati(QString t)
{
    t.replace(QLatin1String("&lt;"), QLatin1String("<"));
    t.replace(QLatin1String("&gt;"), QLatin1String(">"));
    t.replace(QLatin1String("&quot;"), QLatin1String("\""));
    t.replace(QLatin1String("&apos;"), QLatin1String("'"));
    t.replace(QLatin1String("&#39;"), QLatin1String("'"));
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return t;
}

// Words of one page (1-based) with their boxes in millimetres.
QList<TCuvant> Cuvinte(const QString &pdf, int pagina = 1)
{
    // Beside the test's settings, not beside the PDF: the output folders are checked.
    static QTemporaryDir dir;
    // Numbers the HTML outputs so that each call writes a new file in the shared folder; the third
    // call, for example, writes 3.html.
    static int n = 0;
    const QString html = dir.filePath(QStringLiteral("%1.html").arg(++n));
    QProcess p;
    // Giving the same number to -f and -l limits the output to that one page; -bbox makes
    // pdftotext write each word with its box in points.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
                                          QString::number(pagina), QStringLiteral("-bbox"), pdf, html});
    // An empty list here makes the QVERIFY on non-empty words fail in VerificaPozitii.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QFile f(html);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString t = QString::fromUtf8(f.readAll());
    // Captures xMin, yMin, xMax, yMax and then the text of each word element; the text group stops
    // at '<', which pdftotext writes escaped inside words.
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<TCuvant> l;
    // Converts points (1/72 inch) to millimetres: a word at x = 72 pt lands at 25.4 mm.
    const double k = 25.4 / 72;
    for (auto it = re.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        l.append({Entitati(m.captured(5)), QRectF(QPointF(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k),
                                                 QPointF(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k))});
    }
    return l;
}

// Page count from pdfinfo's "Pages:" line; -1 when the tool failed or the line is absent, so any
// comparison with a real count fails.
int Pagini(const QString &pdf)
{
    static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = re.match(Ruleaza(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QSizeF MarimePaginaMm(const QString &pdf)
{
    // An A4 landscape page reported as 841.89 x 595.276 pts converts to about 297 x 210 mm.
    static const QRegularExpression re(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    const auto m = re.match(Ruleaza(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72) : QSizeF();
}

// Rows of pdfimages -list (after its two header lines): the pictures of the file.
QStringList Imagini(const QString &pdf)
{
    // If pdfimages fails, the output is empty, and mid(2) returns an empty list rather than
    // failing.
    QStringList l = Ruleaza(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n', Qt::SkipEmptyParts);
    return l.mid(2);
}

// Rows of pdffonts (after its two header lines); the embedded column is the fifth from
// the end (emb sub uni object-number generation).
QStringList Fonturi(const QString &pdf)
{
    // Like Imagini, an empty list when pdffonts fails, which moduri rejects by requiring at least
    // one font.
    QStringList l = Ruleaza(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts);
    return l.mid(2);
}

// Counting from the end keeps the check working when earlier columns, such as the font type,
// contain blanks; a row with fewer than seven columns counts as not embedded.
bool Incorporat(const QString &rand)
{
    const QStringList c = rand.split(u' ', Qt::SkipEmptyParts);
    return c.size() >= 7 && c.at(c.size() - 5) == QLatin1String("yes");
}

// The "<missing>" marker makes a comparison against the kept content fail when the file is gone,
// instead of matching an empty file.
QByteArray Citeste(const QString &f)
{
    QFile x(f);
    return x.open(QIODevice::ReadOnly) ? x.readAll() : QByteArray("<missing>");
}

// True only when the file opened and every byte was written.
bool Scrie(const QString &f, const QByteArray &b)
{
    QFile x(f);
    return x.open(QIODevice::WriteOnly | QIODevice::Truncate) && x.write(b) == b.size();
}
} // namespace

// The database, the print window and the pupils are built once in initTestCase. Each test gets a
// fresh output folder and its own settings file, named after the test and its data row.
class TstExportPdf : public QObject {
    Q_OBJECT
    std::unique_ptr<TBazaDeTest> m_baza;
    // The print window whose form is filled and exported; Pagina() dereferences its form.
    std::unique_ptr<TPrintLauridex> m_fereastra;
    // Pupils created in initTestCase; elevi and nume are read at matching indexes.
    TPopulare m_elevi;
    // Lives for the whole run and holds one JSON settings file per test function and data row.
    QTemporaryDir m_setari;
    // Replaced in init, so each test starts with an empty folder, and FisiereIesire can spot
    // anything left behind.
    std::unique_ptr<QTemporaryDir> m_iesire;

    // The first n pupils as id and name pairs, in population order; n must not exceed the
    // populated count.
    QList<TElevPdf> Elevi(int n) const
    {
        QList<TElevPdf> l;
        for (int i = 0; i < n; ++i)
            l.append({int(m_elevi.elevi.at(i)), m_elevi.nume.at(i)});
        return l;
    }
    QString Iesire(const QString &nume) const { return m_iesire->filePath(nume); }
    // Hidden entries and folders are listed too, so a leftover temporary file or folder would show
    // up in the comparisons.
    QStringList FisiereIesire() const { return QDir(m_iesire->path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot); }
    TFormularDePrintat &Pagina() { return *m_fereastra->FormularDePrintat1(); }

    void Calibreaza(int feedMode, double X, double Y)
    {
        TAllStuffReg s;
        s.Configured = true;
        s.FeedMode = uint8_t(feedMode);
        s.LeftFront = X;
        s.TopFront = Y;
    }

    // Every word of the page inside the rectangle the formulas give its area, and every
    // area's text found whole; the character cell on the area's bottom edge (top edge
    // when turned) and the centre of centred texts in the middle.
    void VerificaPozitii(const QString &pdf, int nrPagina, const QSizeF &foaieMm, double X, double Y, bool intoarsa)
    {
        // The resolution only sets the pixel grid the positions are rounded to; at 600 dpi pxMm is
        // 600 / 25.4, about 23.62 pixels per millimetre.
        const double dpi = 600;
        const double pxMm = dpi / 25.4;
        // The device the file is drawn on, for its rounding of millimetres to pixels.
        TDispozitivPdf dc(Iesire(QStringLiteral("masura.pdf")), int(dpi), QMarginsF(),
                          QPageSize(QSizeF(foaieMm.height(), foaieMm.width()), QPageSize::Millimeter, QString(),
                                    QPageSize::ExactMatch));
        // Pixels per millimetre as the device itself reports them, so the rounding below matches
        // the device's own rounding.
        const double kx = double(dc.GetDeviceCaps(TDispozitivTiparire::HORZRES)) / dc.GetDeviceCaps(TDispozitivTiparire::HORZSIZE);
        const double ky = double(dc.GetDeviceCaps(TDispozitivTiparire::VERTRES)) / dc.GetDeviceCaps(TDispozitivTiparire::VERTSIZE);
        // Physical page size in millimetres, used to mirror the area rectangles when the sheet is
        // turned.
        const double pw = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALWIDTH) / pxMm;
        const double ph = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALHEIGHT) / pxMm;
        // A word's box may stick out past its area, or fall short of the expected edge, by up to
        // this many millimetres.
        const double toleranta = 0.35;

        // r is an area's expected rectangle in millimetres, cuvinte holds the words of its text
        // not yet found, and gasite holds the boxes of the words found.
        struct TZona {
            TFormularTextArea *a;
            QRectF r;
            QStringList cuvinte;
            QList<QRectF> gasite;
        };
        QList<TZona> zone;
        for (TFormularTextArea *a : Pagina().TextAreas()) {
            // Left edge = form offset + calibration X + page delta, rounded to a whole pixel and
            // converted back. For example, 10 + 2 + 0.5 = 12.5 mm is 295.3 px, rounded to 295 px,
            // which gives 12.488 mm.
            const double stanga = std::nearbyint((a->_Left() + X + Pagina().DeltaStanga()) * kx) / pxMm;
            const double sus = std::nearbyint((a->_Top() + Y + Pagina().DeltaSus()) * ky) / pxMm;
            // The width and height are rounded on their own and added to the rounded origin, not
            // taken from a rounded far edge.
            const double dreapta = stanga + std::nearbyint(a->_Width() * kx) / pxMm;
            const double jos = sus + std::nearbyint(a->_Height() * ky) / pxMm;
            QRectF r(QPointF(stanga, sus), QPointF(dreapta, jos));
            // A half turn maps (x, y) to (pw − x, ph − y). On a 297 mm sheet, an area from 10 to
            // 50 mm then lies from 247 to 287 mm.
            if (intoarsa)
                r = QRectF(QPointF(pw - dreapta, ph - jos), QPointF(pw - stanga, ph - sus));
            // The effective text is split on any run of whitespace, so line breaks and repeated
            // blanks do not affect the comparison.
            zone.append({a, r, a->StilEfectiv().Text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts), {}});
        }
        const QList<TCuvant> cuvinte = Cuvinte(pdf, nrPagina);
        QVERIFY(!cuvinte.isEmpty());
        for (const TCuvant &c : cuvinte) {
            // A word goes to the first area whose widened rectangle holds its whole box and which
            // still expects that text. Requiring both lets the same word in two areas be matched
            // once in each.
            auto it = std::find_if(zone.begin(), zone.end(), [&](TZona &z) {
                return z.r.adjusted(-toleranta, -toleranta, toleranta, toleranta).contains(c.mm) && z.cuvinte.contains(c.text);
            });
            QVERIFY2(it != zone.end(), qPrintable(QStringLiteral("\"%1\" at (%2, %3)-(%4, %5) mm is in no area that holds it")
                                                      .arg(c.text).arg(c.mm.left()).arg(c.mm.top()).arg(c.mm.right()).arg(c.mm.bottom())));
            // removeOne drops a single occurrence, so a word repeated in an area must be found
            // that many times.
            it->cuvinte.removeOne(c.text);
            it->gasite.append(c.mm);
        }
        for (const TZona &z : zone) {
            QVERIFY2(z.cuvinte.isEmpty(), qPrintable(z.a->objectName() + QStringLiteral(" misses ") + z.cuvinte.join(u' ')));
            if (z.gasite.isEmpty())
                continue;
            // g ends up as the union of the found word boxes, so its bottom is the lowest word's
            // bottom and its top is the highest word's top.
            QRectF g;
            for (const QRectF &r : z.gasite)
                g = g.isNull() ? r : g.united(r);
            const QString unde = QStringLiteral("%1: words (%2, %3)-(%4, %5) area (%6, %7)-(%8, %9)")
                                     .arg(z.a->objectName()).arg(g.left()).arg(g.top()).arg(g.right()).arg(g.bottom())
                                     .arg(z.r.left()).arg(z.r.top()).arg(z.r.right()).arg(z.r.bottom());
            if (!intoarsa)
                QVERIFY2(qAbs(g.bottom() - z.r.bottom()) < toleranta, qPrintable(unde));
            else
                QVERIFY2(qAbs(g.top() - z.r.top()) < toleranta, qPrintable(unde));
            if (z.a->StilEfectiv().Alinere == taCenter)
                QVERIFY2(qAbs(g.center().x() - z.r.center().x()) < toleranta, qPrintable(unde));
        }
    }

private Q_SLOTS:
    // A QSKIP here skips every test in the class, since none can read a PDF back without these
    // tools.
    void initTestCase()
    {
        for (const char *p : {"pdftotext", "pdfinfo", "pdfimages", "pdffonts"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(p)).isEmpty())
                QSKIP("poppler-utils is not installed");
        Conventii::AplicaConventiileRomanesti();
        // The noPicture row of intregSauDeloc expects its error message to name the LX.bin file
        // added here.
        m_baza = std::make_unique<TBazaDeTest>(TFolderDeTest::FisiereImplicite() << QStringLiteral("LX.bin"));
        QVERIFY(m_baza->Valid());
        m_baza->Start();
        m_elevi = PopuleazaElevi(m_baza->Dm(), 4, 15);
        TListaParticularizareTextArea::UitaLista();
        m_fereastra = std::make_unique<TPrintLauridex>();
        // The modes that draw over the picture need the form's background to hold a picture.
        QVERIFY(Pagina().BkImage().AreGrafic());
    }
    void cleanupTestCase()
    {
        // Teardown runs in the reverse order of initTestCase: the window first, then the list,
        // then the database.
        m_fereastra.reset();
        TListaParticularizareTextArea::UitaLista();
        m_baza.reset();
    }
    void init()
    {
        // A fresh output folder for each test and data row.
        m_iesire = std::make_unique<QTemporaryDir>();
        QVERIFY(m_iesire->isValid());
        // The settings file is named after the test function and data tag, and is removed first,
        // so a settings file left from an earlier run of the same row is not reused.
        const QString f = m_setari.filePath(QStringLiteral("%1-%2.json").arg(QTest::currentTestFunction(),
                                                                              QString::fromLatin1(QTest::currentDataTag())));
        QFile::remove(f);
        Registru::RedirectioneazaStocul(f);
        // Pending answers and the message history start empty, so each test's counts of messages
        // begin at zero.
        Mesaje::GolesteRaspunsuri();
        Mesaje::GolesteIstoric();
        // moduri changes the left delta, so both deltas are reset for the next test.
        Pagina().SetDeltaStanga(0);
        Pagina().SetDeltaSus(0);
    }
    void cleanup()
    {
        // Empty values are passed for the settings store, both PDF choice hooks and the clock, so
        // one test's replacements do not reach the next.
        Registru::RedirectioneazaStocul(QString());
        SeteazaAlegereaPdf({});
        SeteazaAlegereaFisieruluiPdf({});
        Ceas::Inlocuieste({});
        // Every answer queued with SeteazaUrmatorulRaspuns must have been used by a question.
        QCOMPARE(Mesaje::RaspunsuriRamase(), 0);
    }

    void numeSigure_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("propus");
        QTest::newRow("plain") << "POPESCU ION" << "Diploma - POPESCU ION.pdf";
        QTest::newRow("diacritics kept") << QStringLiteral("ŞTEFĂNESCU ŢIRIAC") << QStringLiteral("Diploma - ŞTEFĂNESCU ŢIRIAC.pdf");
        QTest::newRow("separators and wildcards") << "POP/ANA\\B: C*?" << "Diploma - POP_ANA_B_ C__.pdf";
        QTest::newRow("quotes, angles, bar") << "A \"B\" <C>|D" << "Diploma - A _B_ _C__D.pdf";
        QTest::newRow("line break and tab") << "ION\nPOP\tX" << "Diploma - ION POP X.pdf";
        QTest::newRow("blanks squeezed, trailing dot") << "  POP   I.  " << "Diploma - POP I.pdf";
        QTest::newRow("no name") << "   " << "Diploma.pdf";
    }
    void numeSigure()
    {
        QFETCH(QString, nume);
        QFETCH(QString, propus);
        QCOMPARE(NumePropusDiploma(nume), propus);
    }

    void numeFisierSigur_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("sigur");
        QTest::newRow("reserved device name") << "CON" << "_CON";
        QTest::newRow("reserved with extension") << "lpt1.pdf" << "_lpt1.pdf";
        QTest::newRow("only dots") << "..." << "Diploma";
        QTest::newRow("hidden name") << ".ascuns" << "ascuns";
        QTest::newRow("control character") << QStringLiteral("A") + QChar(7) + QStringLiteral("B") << "A_B";
    }
    void numeFisierSigur()
    {
        QFETCH(QString, nume);
        QFETCH(QString, sigur);
        QCOMPARE(NumeFisierSigur(nume), sigur);
        // 300 copies of 'Ă' take 600 bytes in UTF-8, so the result must be shortened to fit in 200
        // bytes.
        QVERIFY(NumeFisierSigur(QString(300, u'Ă')).toUtf8().size() <= 200);
    }

    // The preview proposes the pupil's name in the folder of the documents; a list, the
    // clock's date.
    void numePropuse()
    {
        CompleteazaFormular(m_fereastra.get(), int(m_elevi.elevi.at(0)));
        QCOMPARE(NumeElevDinPagina(Pagina()), m_elevi.nume.at(0).simplified());
        QStringList propuse;
        // The chooser records each proposal and declines, so nothing is written: SalveazaPdf
        // returns false and the list call reports 0 saved.
        SeteazaAlegereaPdf([&](QWidget *, TAlegerePdf &a) {
            propuse.append(a.Fisier);
            return false;
        });
        QVERIFY(!SalveazaPdf(m_fereastra.get()));
        // A fixed clock makes the list's proposed name predictable.
        Ceas::Inlocuieste([] { return QDateTime(QDate(2026, 6, 30), QTime(23, 59)); });
        QCOMPARE(SalveazaPdfElevi(nullptr, *m_fereastra, Elevi(2)), 0);
        QCOMPARE(propuse.size(), 2);
        QCOMPARE(propuse.at(0), QDir(FolderPdf()).filePath(QStringLiteral("Diploma - %1.pdf").arg(m_elevi.nume.at(0).simplified())));
        QCOMPARE(QFileInfo(propuse.at(1)).fileName(), QStringLiteral("Diplome - 2026-06-30.pdf"));
        QVERIFY(Mesaje::Istoric().isEmpty()); // giving up is not an error
    }

    void moduri_data()
    {
        QTest::addColumn<TModPdf>("mod");
        QTest::addColumn<int>("feedMode");
        QTest::addColumn<bool>("intoarsa");
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("Y");
        QTest::addColumn<double>("delta");
        QTest::newRow("values, front feed, margins and page delta") << TModPdf::DoarValori << 2 << false << 2.0 << 1.5 << 0.5;
        QTest::newRow("values, tray turned over: half turn") << TModPdf::DoarValori << 3 << true << 2.0 << 1.5 << 0.0;
        QTest::newRow("values, never calibrated: upright, no margins") << TModPdf::DoarValori << 0 << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("over the picture: neither margins nor turn") << TModPdf::PesteFundal << 1 << false << 3.0 << 2.0 << 0.5;
    }
    void moduri()
    {
        QFETCH(TModPdf, mod);
        QFETCH(int, feedMode);
        QFETCH(bool, intoarsa);
        QFETCH(double, X);
        QFETCH(double, Y);
        QFETCH(double, delta);
        // The row with feedMode 0 makes no calibration call.
        if (feedMode)
            Calibreaza(feedMode, X, Y);
        Pagina().SetDeltaStanga(delta);
        CompleteazaFormular(m_fereastra.get(), int(m_elevi.elevi.at(1)));
        const QString pdf = Iesire(QStringLiteral("Diploma.pdf"));
        ScriePdfPagina(Pagina(), pdf, mod);
        QCOMPARE(Pagini(pdf), 1);

        // Over the picture, the check below passes X = −delta to cancel the page delta that
        // VerificaPozitii adds, and Y = 0. Areas are then expected at their form positions alone,
        // with no margins and no turn.
        const bool fundal = mod == TModPdf::PesteFundal;
        // A values-only page is A4 landscape, 297 x 210 mm; a page over the picture takes the
        // form's own size.
        const QSizeF foaie = fundal ? QSizeF(Pagina().Latime(), Pagina().Inaltime()) : QSizeF(297, 210);
        const QSizeF citit = MarimePaginaMm(pdf);
        // A PDF page is a whole number of points.
        QVERIFY2(qAbs(citit.width() - foaie.width()) < 0.2 && qAbs(citit.height() - foaie.height()) < 0.2,
                 qPrintable(QStringLiteral("%1 x %2 mm").arg(citit.width()).arg(citit.height())));
        // Over the picture the values sit where the preview shows them.
        if (fundal)
            VerificaPozitii(pdf, 1, foaie, -delta, 0, false);
        else
            VerificaPozitii(pdf, 1, foaie, X, Y, intoarsa);

        const QStringList imagini = Imagini(pdf);
        // Exactly one image over the picture, and none with values only.
        QCOMPARE(imagini.size(), fundal ? 1 : 0);
        if (fundal) {
            // The sheet's picture at its own resolution, not a thumbnail.
            const QStringList c = imagini.first().split(u' ', Qt::SkipEmptyParts);
            // Column 3 of a pdfimages -list row is the image width in pixels; it must be at least
            // the width of the sheet's picture.
            QVERIFY2(c.size() > 4 && c.at(3).toInt() >= Pagina().BkImage().Imagine.width(), qPrintable(imagini.first()));
        }
        const QStringList fonturi = Fonturi(pdf);
        // Requiring at least one font row also catches a failed pdffonts run, which gives an empty
        // list.
        QVERIFY(!fonturi.isEmpty());
        for (const QString &f : fonturi)
            QVERIFY2(Incorporat(f), qPrintable(f));
    }

    // One file, one page per pupil in list order, each with its own values.
    void listaDeElevi()
    {
#ifdef Q_OS_UNIX
        // A mask of 022 makes the expected read bits for group and others predictable. TMasca puts
        // the old mask back whenever the function returns, including an early return from a failed
        // QCOMPARE.
        const mode_t masca = ::umask(022);
        struct TMasca {
            mode_t m;
            ~TMasca() { ::umask(m); }
        } refacere{masca};
#endif
        // The same X and Y of 1 and 1 that the position check on the last page receives.
        Calibreaza(2, 1, 1);
        QList<int> vazuti;
        const QString pdf = Iesire(QStringLiteral("Diplome.pdf"));
        // The callback receives the index, the total and the pupil before each page; returning
        // true lets the writing go on. Here it also checks that the total is 3 and that the ids
        // come in list order.
        const TRezultatPdf r = ScriePdfElevi(*m_fereastra, Elevi(3), pdf, TModPdf::DoarValori, [&](int i, int total, const TElevPdf &e) {
            vazuti.append(i);
            return total == 3 && e.Id == int(m_elevi.elevi.at(i));
        });
        QCOMPARE(r.Pagini, 3);
        QVERIFY(!r.Oprit);
        // One call per pupil, in list order.
        QCOMPARE(vazuti, (QList<int>{0, 1, 2}));
        QCOMPARE(Pagini(pdf), 3);
        // Each page must hold its own pupil's name and no other pupil's; names are simplified
        // because the page's words are joined by single blanks.
        for (int i = 0; i < 3; ++i) {
            QStringList text;
            for (const TCuvant &c : Cuvinte(pdf, i + 1))
                text.append(c.text);
            for (int j = 0; j < 3; ++j) {
                const QString nume = m_elevi.nume.at(j).simplified();
                QCOMPARE(text.join(u' ').contains(nume), i == j);
            }
        }
#ifdef Q_OS_UNIX
        // Readable as any new file of the user's, not private like a temporary one.
        QCOMPARE(QFileInfo(pdf).permissions() & (QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
#endif
        // The last page is laid out like a single one.
        VerificaPozitii(pdf, 3, QSizeF(297, 210), 1, 1, false);
        // Only the final file remains, with nothing written beside it.
        QCOMPARE(FisiereIesire(), QStringList{QStringLiteral("Diplome.pdf")});
    }

    // Whatever stops the writing, an older file of that name stays as it was and nothing
    // else is left in the folder; a skipped pupil only leaves out its page.
    void intregSauDeloc_data()
    {
        QTest::addColumn<QString>("caz");
        // The case name picks the setup; 0 pages means the writing stopped and the older file must
        // stay unchanged.
        QTest::addColumn<int>("pagini"); // -1: the call throws
        QTest::newRow("stopped between two pupils") << "stop" << 0;
        QTest::newRow("a filling fails, the user stops") << "failStop" << 0;
        QTest::newRow("a filling fails, the pupil is skipped") << "failSkip" << 2;
        QTest::newRow("the picture is missing") << "noPicture" << -1;
        QTest::newRow("the name is a folder") << "folder" << -1;
    }
    void intregSauDeloc()
    {
        QFETCH(QString, caz);
        QFETCH(int, pagini);
        const QString pdf = Iesire(QStringLiteral("Diplome.pdf"));
        const QByteArray vechi("an older file the user keeps");
        // In the folder case the target name is a directory; every other case first writes an
        // older file that must survive.
        if (caz == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(pdf));
        else
            QVERIFY(Scrie(pdf, vechi));
        // The second pupil's filling meets a broken binding, as a damaged layout would give.
        TFormularTextArea *a = Pagina().TextAreaByNumber(1);
        // Checks that area 1 is the name binding before its second name is broken.
        QCOMPARE(a->Denumire1(), QStringLiteral("Lauridex.FATA.C_NUME"));
        const QString denumire2 = a->Denumire2();
        // Called before each pupil. In the fail cases it breaks the binding for the pupil at index
        // 1 only and restores it for the others. In the stop case it returns false at index 2,
        // after two pages were drawn, yet 0 pages are expected.
        auto progres = [&](int i, int, const TElevPdf &) {
            a->SetDenumire2(i == 1 && caz.startsWith(QLatin1String("fail")) ? QStringLiteral("x") : denumire2);
            return !(caz == QLatin1String("stop") && i == 2);
        };
        // failStop answers No to the question the failed filling raises, which stops the list;
        // failSkip answers Yes, which skips that pupil.
        if (caz == QLatin1String("failStop"))
            Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Nu);
        if (caz == QLatin1String("failSkip"))
            Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Da);
        TRezultatPdf r;
        // A page without the sheet's picture cannot be saved over it.
        TFormularDePrintat faraFundal;
        // The result is compared with "<no error>" when nothing went wrong; otherwise it holds the
        // error text, so the checks below run in every case.
        const QString eroare = MesajulErorii([&] {
            if (caz == QLatin1String("noPicture"))
                ScriePdfPagina(faraFundal, pdf, TModPdf::PesteFundal);
            else
                r = ScriePdfElevi(*m_fereastra, Elevi(3), pdf, TModPdf::DoarValori, progres);
        });
        // Runs whether or not the call inside failed, since any error comes back as text.
        a->SetDenumire2(denumire2);

        if (pagini < 0) {
            // An error must name either the folder or the missing LX.bin.
            QVERIFY2(eroare != QLatin1String("<no error>"), qPrintable(eroare));
            QVERIFY(eroare.contains(caz == QLatin1String("folder") ? QStringLiteral("este un folder") : QStringLiteral("LX.bin")));
        } else {
            QCOMPARE(eroare, QStringLiteral("<no error>"));
            QCOMPARE(r.Pagini, pagini);
            QCOMPARE(r.Oprit, pagini == 0);
        }
        if (caz.startsWith(QLatin1String("fail"))) {
            // The failure leaves one message naming the pupil and the broken value.
            QCOMPARE(Mesaje::Istoric().size(), 1);
            QVERIFY(Mesaje::Istoric().first().text.contains(m_elevi.nume.at(1)));
            QVERIFY(Mesaje::Istoric().first().text.contains(QStringLiteral("denumire2=\"x\"")));
        }
        if (caz == QLatin1String("folder")) {
            QVERIFY(QFileInfo(pdf).isDir());
            QCOMPARE(FisiereIesire(), QStringList{QStringLiteral("Diplome.pdf")});
        } else if (pagini > 0) {
            // failSkip: two pages, the skipped list names the second pupil, and page 2 holds the
            // third pupil.
            QCOMPARE(Pagini(pdf), pagini);
            QCOMPARE(r.Sariti, QStringList{m_elevi.nume.at(1)});
            QString text;
            for (const TCuvant &c : Cuvinte(pdf, 2))
                text += c.text + u' ';
            QVERIFY(text.contains(m_elevi.nume.at(2).simplified()));
        } else {
            // Stopped cases leave the older file's bytes exactly as they were.
            QCOMPARE(Citeste(pdf), vechi);
        }
        // In every case, the target name is the only entry in the folder.
        QCOMPARE(FisiereIesire(), QStringList{QStringLiteral("Diplome.pdf")});
    }

    // The preview's button, through the real dialog: the picture chosen, the name typed,
    // an existing file replaced only after the question; a file that cannot be written is
    // reported and leaves nothing.
    void butonulDinPrevizualizare()
    {
        CompleteazaFormular(m_fereastra.get(), int(m_elevi.elevi.at(2)));
        const QString pdf = Iesire(QStringLiteral("arhiva.pdf"));
        // An existing file, so saving must ask before replacing it.
        QVERIFY(Scrie(pdf, "old"));
        // The chooser returns a name with no extension; the checks below find the output at
        // arhiva.pdf. An unexpected proposal returns an empty name, and the checks that follow
        // then fail.
        SeteazaAlegereaFisieruluiPdf([&](QWidget *, const QString &propus) {
            // "Alege..." starts from the proposed name.
            return QFileInfo(propus).fileName().startsWith(QLatin1String("Diploma - ")) ? Iesire(QStringLiteral("arhiva")) : QString();
        });
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Da); // replace the existing file
        bool vazut = false;
        // With a 0 delay, the timer fires inside the modal dialog's event loop that the click
        // below opens, so the lambda can drive the dialog.
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<TDialogPdf *>(QApplication::activeModalWidget());
            QVERIFY(d);
            vazut = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Salveaza PDF"));
            // Choosing "over the picture" is why one image is expected in the file.
            QTest::mouseClick(d->PesteFundal(), Qt::LeftButton);
            QTest::mouseClick(d->Alege(), Qt::LeftButton);
            // The field shows the chosen path with native separators, still without the extension.
            QCOMPARE(d->Fisier()->text(), QDir::toNativeSeparators(Iesire(QStringLiteral("arhiva"))));
            QTest::mouseClick(d->ButonOk(), Qt::LeftButton);
        });
        QTest::mouseClick(m_fereastra->SalveazaPdf(), Qt::LeftButton);
        QVERIFY(vazut);
        QCOMPARE(Pagini(pdf), 1);
        QCOMPARE(Imagini(pdf).size(), 1);
        // Two messages: the replace question and the success report.
        QCOMPARE(Mesaje::Istoric().size(), 2);
        QVERIFY(Mesaje::Istoric().at(0).text.contains(QStringLiteral("exista deja")));
        QCOMPARE(Mesaje::Istoric().at(1).text, QStringLiteral("Am salvat diploma in fisierul %1").arg(QDir::toNativeSeparators(pdf)));
        // The next proposal is in the folder just used, in the kind just chosen.
        Mesaje::GolesteIstoric();
        // The second save's chooser records the proposal and points into a missing subfolder, so
        // the writing fails.
        TAlegerePdf propus;
        SeteazaAlegereaPdf([&](QWidget *, TAlegerePdf &a) {
            propus = a;
            a.Fisier = Iesire(QStringLiteral("lipsa/x.pdf"));
            return true;
        });
        QVERIFY(!SalveazaPdf(m_fereastra.get()));
        // The proposal remembers the folder of the last save and the mode chosen in the dialog.
        QCOMPARE(QFileInfo(propus.Fisier).absolutePath(), QFileInfo(pdf).absolutePath());
        QCOMPARE(propus.Mod, TModPdf::PesteFundal);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().tip, Mesaje::Tip::Eroare);
        QVERIFY(Mesaje::Istoric().first().text.contains(QStringLiteral("nu a fost scris")));
        // The failed write leaves nothing; the folder still holds only arhiva.pdf.
        QCOMPARE(FisiereIesire(), QStringList{QStringLiteral("arhiva.pdf")});
    }

    // The series window saves its ticked pupils, in list order, under the date's name.
    void dinFereastraSeriei()
    {
        // Three pupils listed, with the second one unticked.
        THandlerLauridex handler;
        QList<TElevSerie> lista;
        for (int i = 0; i < 3; ++i)
            lista.append({int(m_elevi.elevi.at(i)), m_elevi.nume.at(i)});
        TTiparireInSerie w(lista, handler);
        w.SeteazaBifat(1, false);
        QString propus;
        SeteazaAlegereaPdf([&](QWidget *, TAlegerePdf &a) {
            propus = a.Fisier;
            a.Fisier = Iesire(QStringLiteral("serie.pdf"));
            a.Mod = TModPdf::DoarValori;
            return true;
        });
        Ceas::Inlocuieste([] { return QDateTime(QDate(2026, 7, 1), QTime(9, 0)); });
        QCOMPARE(w.SalveazaPdf()->text(), QStringLiteral("Salveaza PDF"));
        QTest::mouseClick(w.SalveazaPdf(), Qt::LeftButton);
        // The list's proposed name comes from the fixed clock.
        QCOMPARE(QFileInfo(propus).fileName(), QStringLiteral("Diplome - 2026-07-01.pdf"));
        const QString pdf = Iesire(QStringLiteral("serie.pdf"));
        // Two pages: the first and third pupils, in list order.
        QCOMPARE(Pagini(pdf), 2);
        for (int p = 1; p <= 2; ++p) {
            QStringList text;
            for (const TCuvant &c : Cuvinte(pdf, p))
                text.append(c.text);
            QVERIFY(text.join(u' ').contains(m_elevi.nume.at(p == 1 ? 0 : 2).simplified()));
        }
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QVERIFY(Mesaje::Istoric().first().text.startsWith(QStringLiteral("Am salvat 2 diplome")));
        // Both buttons are enabled again after the save.
        QVERIFY(w.SalveazaPdf()->isEnabled() && w.Tipareste()->isEnabled());
    }

    // The series' entry point tells how many were saved and whom it skipped.
    void mesajulListei()
    {
        SeteazaAlegereaPdf([&](QWidget *, TAlegerePdf &a) {
            a.Fisier = Iesire(QStringLiteral("serie.pdf"));
            a.Mod = TModPdf::DoarValori;
            return true;
        });
        // The return value is the number of diplomas saved.
        QCOMPARE(SalveazaPdfElevi(nullptr, *m_fereastra, Elevi(4)), 4);
        QCOMPARE(Pagini(Iesire(QStringLiteral("serie.pdf"))), 4);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().text,
                 QStringLiteral("Am salvat 4 diplome in fisierul %1").arg(QDir::toNativeSeparators(Iesire(QStringLiteral("serie.pdf")))));
        Mesaje::GolesteIstoric();
        // The callback returns false at index 2, so the save stops, reports 0 saved and writes a
        // "stopped" message.
        QCOMPARE(SalveazaPdfElevi(nullptr, *m_fereastra, Elevi(4), [](int i, int, const TElevPdf &) { return i < 2; }), 0);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QVERIFY(Mesaje::Istoric().first().text.startsWith(QStringLiteral("Salvarea a fost oprita")));
        QCOMPARE(Pagini(Iesire(QStringLiteral("serie.pdf"))), 4); // the earlier file stays
    }
};

// QTEST_MAIN builds the application that the widget tests need; the .moc include is required
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstExportPdf)
#include "tst_exportpdf.moc"
