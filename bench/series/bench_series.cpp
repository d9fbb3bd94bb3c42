// bench_series: 200 certificates of 200 different pupils of a 10,000-pupil database,
// each filled from the database and written as one page of a single values-only PDF
// (ScriePdfElevi, what the series window's "Salveaza PDF" runs), against the merge
// printing a user would otherwise pick: glabels-3-batch merging the same 200 records from
// a CSV file into a label template with the same 41 text fields at the same positions
// and in the same fonts. The template and the CSV are made here, from our layout and the
// values our filling gave. The median of a few runs on each side counts.
#include "device/DispozitivTiparire.h"
#include "form/FontFormular.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "form/Particularizari.h"
#include "print/AllStuffReg.h"
#include "print/CompleteazaFormular.h"
#include "print/ExportPdf.h"
#include "print/PrintLauridex.h"
#include "settings/Registru.h"
#include "support/BazaDeTest.h"
#include "support/PopulareElevi.h"
#include "text/Conventii.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <sys/resource.h>
#include <cstdio>
#include <memory>

namespace {
// Size of the database that PopuleazaElevi fills; the certificates are drawn from it at a fixed
// step.
constexpr int kElevi = 10000;
// With kElevi 10,000 the step is 10,000 / 200 = 50, so the pupils taken are those at positions 0,
// 50, 100, …, 9950.
constexpr int kDiplome = 200;
// Five runs per side, so Mediana picks the third value after sorting.
constexpr int kRulari = 5;

// Processor time, in milliseconds, of this process (the embedded engine included) or of
// its finished children: on a busy machine it shows what each side costs apart from waiting.
double TimpProcesor(int cine)
{
    // The zero-initialised struct leaves the total at 0 if getrusage fails. With RUSAGE_CHILDREN
    // only children already waited for are counted.
    rusage u{};
    getrusage(cine, &u);
    // User plus system time in milliseconds: for example, 1 s and 500,000 µs in total give 1000 +
    // 500 = 1500 ms.
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Sorts a copy and returns the element at size/2, which is the true median for an odd count and
// the upper middle value for an even one. The list must not be empty.
double Mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

QString Xml(QString t)
{
    // '&' is replaced first so the entities added by the later replacements are not escaped again;
    // "a<b" becomes "a&lt;b".
    return t.replace(u'&', QLatin1String("&amp;")).replace(u'<', QLatin1String("&lt;")).replace(u'>', QLatin1String("&gt;"))
        .replace(u'"', QLatin1String("&quot;"));
}

QString Csv(QString t)
{
    // Quotes every field and doubles inner quotes, so commas and line breaks stay inside one
    // field: say "hi" becomes "say ""hi""".
    return u'"' + t.replace(u'"', QLatin1String("\"\"")) + u'"';
}

QString Mm(double v)
{
    // Three decimals and a unit, so 12.5 becomes "12.500mm" as the template's attributes expect.
    return QString::number(v, 'f', 3) + QStringLiteral("mm");
}

// The 41 areas as glabels text objects: the box is the character cell our print path
// gives each text (on the area's bottom edge), the font the same face and size.
QString Sablon(TFormularDePrintat &pagina, const QString &csv)
{
    QString s;
    // One landscape label of 297 × 210 mm per page with no margin or waste, so object coordinates
    // are page coordinates.
    s += QStringLiteral("<?xml version=\"1.0\"?>\n<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\">\n"
                        "  <Template brand=\"Lauridex\" part=\"Diploma\" size=\"Other\" width=\"297mm\" height=\"210mm\" "
                        "description=\"Diploma\">\n    <Meta category=\"label\"/>\n"
                        "    <Label-rectangle id=\"0\" width=\"297mm\" height=\"210mm\" round=\"0mm\" x_waste=\"0mm\" "
                        "y_waste=\"0mm\">\n      <Markup-margin size=\"0mm\"/>\n"
                        "      <Layout nx=\"1\" ny=\"1\" x0=\"0mm\" y0=\"0mm\" dx=\"297mm\" dy=\"210mm\"/>\n"
                        "    </Label-rectangle>\n  </Template>\n  <Objects id=\"0\" rotate=\"False\">\n");
    // Counts from 1 in TextAreas() order; main builds the CSV header F1…Fn in the same order, so
    // each field lands in its area.
    int n = 0;
    for (TFormularTextArea *a : pagina.TextAreas()) {
        ++n;
        const TStilEfectiv st = a->StilEfectiv();
        // The cell is the font size capped by the area's height, or the whole height when the
        // style has no font: size 5 in an area 8 high gives 5.
        const double celula = st.Font ? std::min(st.Font->Size(), a->_Height()) : a->_Height();
        TFontDispozitiv f;
        f.Fata = st.Fata;
        f.Greutate = st.Greutate;
        f.Italic = st.Italic;
        // Millimetres to 600-dpi device units, truncated: 5 mm gives int(118.11) = 118.
        f.Inaltime = int(celula * 600 / 25.4);
        const QFont q = FontPentruCelula(f, 600);
        // Only centre and right alignment are named; every other alignment is written as Left.
        const QString aliniere = st.Alinere == taCenter ? QStringLiteral("Center")
                                 : st.Alinere == taRightJustify ? QStringLiteral("Right")
                                                                : QStringLiteral("Left");
        const double x = a->_Left() + pagina.DeltaStanga();
        // Puts the box on the area's bottom edge: top 20, height 8 and cell 5 give y = 23 plus
        // DeltaSus.
        const double y = a->_Top() + pagina.DeltaSus() + a->_Height() - celula;
        // The nine-argument arg fills %1 to %9; the later arg(n) then fills %10, the lowest
        // placeholder left. The family is read through QFontInfo, so it is the face actually
        // resolved.
        s += QStringLiteral("    <Object-text x=\"%1\" y=\"%2\" w=\"%3\" h=\"%4\" justify=\"%5\" auto_shrink=\"False\" "
                            "a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" a5=\"0\">\n"
                            "      <Span color=\"0x000000ff\" font_family=\"%6\" font_size=\"%7\" font_weight=\"%8\" "
                            "font_italic=\"%9\" line_spacing=\"1\"><Field name=\"F%10\"/></Span>\n    </Object-text>\n")
                 .arg(Mm(x), Mm(y), Mm(a->_Width()), Mm(celula), aliniere, Xml(QFontInfo(q).family()),
                      QString::number(q.pointSizeF(), 'f', 2), st.Greutate >= 700 ? QStringLiteral("Bold") : QStringLiteral("Normal"),
                      st.Italic ? QStringLiteral("True") : QStringLiteral("False"))
                 .arg(n);
    }
    // Line1Keys makes the CSV's first line the field names.
    s += QStringLiteral("  </Objects>\n  <Merge type=\"Text/Comma/Line1Keys\" src=\"%1\"/>\n</Glabels-document>\n").arg(Xml(csv));
    return s;
}

void Scrie(const QString &fisier, const QString &text)
{
    QFile f(fisier);
    // Truncates any earlier file; failing to open or a write error throws EZel.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
        throw EZel(QStringLiteral("cannot write ") + fisier);
}

int PaginiPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    // Waits at most 60 s. Returns -1 on a timeout or when no "Pages:" line is found, and main then
    // skips the page check.
    if (!p.waitForFinished(60000))
        return -1;
    static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
} // namespace

int main(int argc, char **argv)
{
    // Keeps a platform already set in the environment and falls back to offscreen otherwise.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    Conventii::AplicaConventiileRomanesti();
    int rezultat = 0;
    try {
        TBazaDeTest baza(TFolderDeTest::FisiereImplicite() << QStringLiteral("LX.bin"));
        baza.Start();
        // Settings go to a file in the test folder until the empty path at the end restores the
        // usual store.
        Registru::RedirectioneazaStocul(baza.CaleFisier(QStringLiteral("registru.json")));
        {
            // The block ends the object's life before the print window is created.
            TAllStuffReg s;
            s.Configured = true;
            s.FeedMode = 2;
        }
        std::printf("filling a database with %d pupils...\n", kElevi);
        // Flushes so the message appears before the long fill.
        std::fflush(stdout);
        const TPopulare p = PopuleazaElevi(baza.Dm(), kElevi);
        QList<TElevPdf> elevi;
        for (int i = 0; i < kDiplome; ++i) {
            const int k = i * (kElevi / kDiplome);
            elevi.append({int(p.elevi.at(k)), p.nume.at(k)});
        }
        auto fereastra = std::make_unique<TPrintLauridex>();
        // The reference stays valid until fereastra.reset() below.
        TFormularDePrintat &pagina = *fereastra->FormularDePrintat1();

        // Ours: fill from the database and write, as the series window does.
        const QString noi = baza.CaleFisier(QStringLiteral("Diplome.pdf"));
        QList<double> timpi;
        const double procesorNoi = TimpProcesor(RUSAGE_SELF);
        for (int r = 0; r < kRulari; ++r) {
            QElapsedTimer t;
            t.start();
            // Each run overwrites the same file; its size printed below is the last run's.
            const TRezultatPdf rez = ScriePdfElevi(*fereastra, elevi, noi, TModPdf::DoarValori);
            timpi.append(t.nsecsElapsed() / 1e6);
            if (rez.Pagini != kDiplome)
                throw EZel(QStringLiteral("the PDF has %1 pages instead of %2").arg(rez.Pagini).arg(kDiplome));
        }
        // Average processor time per run of this process, the embedded engine included.
        const double cpuNoi = (TimpProcesor(RUSAGE_SELF) - procesorNoi) / kRulari;
        // Any recorded message means the filling stopped to ask something, so the timings would
        // include a dialog.
        if (!Mesaje::Istoric().isEmpty())
            throw EZel(QStringLiteral("the filling asked: ") + Mesaje::Istoric().last().text);
        const double mn = Mediana(timpi);
        // The first run is shown apart because it carries the warm-up that the median leaves out.
        std::printf("ours, %d certificates filled and written to one PDF: %.1f ms (first run %.1f ms, %lld bytes)\n",
                    kDiplome, mn, timpi.first(), static_cast<long long>(QFile(noi).size()));

        const QString glabels = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
        if (glabels.isEmpty()) {
            // Without the tool the program still exits with 0 and prints no ratio.
            std::printf("glabels-3-batch is not installed (Debian package glabels): no baseline, no ratio\n");
        } else {
            // The same records as CSV: the text of every area for every pupil, as filled.
            QString csv;
            for (int n = 1; n <= pagina.TextAreas().size(); ++n)
                csv += (n > 1 ? QStringLiteral(",") : QString()) + QStringLiteral("F%1").arg(n);
            csv += u'\n';
            QElapsedTimer tu;
            tu.start();
            for (const TElevPdf &e : elevi) {
                // Refills the form for this pupil; the row then takes each area's effective text
                // in the same order as the header.
                CompleteazaFormular(fereastra.get(), e.Id);
                QStringList rand;
                for (TFormularTextArea *a : pagina.TextAreas())
                    rand.append(Csv(a->StilEfectiv().Text));
                csv += rand.join(u',') + u'\n';
            }
            std::printf("  of which filling the %d pages alone (with the CSV rows): %.1f ms\n", kDiplome, tu.nsecsElapsed() / 1e6);
            const QString fCsv = baza.CaleFisier(QStringLiteral("diplome.csv"));
            const QString fSablon = baza.CaleFisier(QStringLiteral("diploma.glabels"));
            const QString fPdf = baza.CaleFisier(QStringLiteral("glabels.pdf"));
            Scrie(fCsv, csv);
            Scrie(fSablon, Sablon(pagina, fCsv));
            QList<double> tb;
            // Children count only once waited for, and each run below is waited for before this is
            // read again.
            const double procesorGlabels = TimpProcesor(RUSAGE_CHILDREN);
            for (int r = 0; r < kRulari; ++r) {
                // Removes the previous output so a run that writes nothing cannot pass the page
                // count with an old file.
                QFile::remove(fPdf);
                QProcess g;
                // Merges stderr with stdout so a failure's message includes glabels' errors.
                g.setProcessChannelMode(QProcess::MergedChannels);
                QElapsedTimer t;
                t.start();
                g.start(glabels, {QStringLiteral("-o"), fPdf, QStringLiteral("-i"), fCsv, fSablon});
                // Ten minutes per run; a timeout, a crash or a nonzero exit code all throw.
                if (!g.waitForFinished(600000) || g.exitStatus() != QProcess::NormalExit || g.exitCode() != 0)
                    throw EZel(QStringLiteral("glabels-3-batch failed: ") + QString::fromUtf8(g.readAll()));
                tb.append(t.nsecsElapsed() / 1e6);
            }
            const double cpuGlabels = (TimpProcesor(RUSAGE_CHILDREN) - procesorGlabels) / kRulari;
            const int pagini = PaginiPdf(fPdf);
            // A count of -1 means pdfinfo gave no answer, and only a known, different count fails.
            if (pagini >= 0 && pagini != kDiplome)
                throw EZel(QStringLiteral("glabels-3-batch wrote %1 pages instead of %2").arg(pagini).arg(kDiplome));
            const double mb = Mediana(tb);
            std::printf("glabels-3-batch, the same %d records merged from CSV: %.1f ms (%lld bytes)\n", kDiplome, mb,
                        static_cast<long long>(QFile(fPdf).size()));
            std::printf("processor time per run: ours %.1f ms, glabels-3-batch %.1f ms (%.2f)\n", cpuNoi, cpuGlabels,
                        cpuNoi / cpuGlabels);
            std::printf("ratio: %.2f\n", mn / mb);
        }
        // The window is destroyed while the redirected settings store is still in place.
        fereastra.reset();
        Registru::RedirectioneazaStocul(QString());
    } catch (const EZel &e) {
        std::fprintf(stderr, "bench_series: %s\n", qPrintable(e.Mesaj()));
        rezultat = 1;
    }
    // Runs on both success and failure, after the catch.
    TListaParticularizareTextArea::UitaLista();
    return rezultat;
}
