// bench_print: the certificate filled for one pupil and printed through the program's own
// print path ("Tipareste": calibration check, insertion dialog confirmed, the page's text
// areas printed in device units) into a PDF file, against the least that gives the same
// page: the same strings drawn at the same device positions, in the same fonts and clips,
// straight into a QPdfWriter. Both write a whole one-page document per run; the median of
// several runs counts.
#include "device/DispozitivInregistrare.h"
#include "device/DispozitivPictor.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "form/Macheta.h"
#include "form/Particularizari.h"
#include "print/AllStuffReg.h"
#include "print/CompleteazaFormular.h"
#include "print/Imprimante.h"
#include "print/InsertPaperForm.h"
#include "print/Tiparire.h"
#include "settings/Registru.h"
#include "support/BazaDeTest.h"
#include "support/PopulareElevi.h"
#include "text/Conventii.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int kDpi = 600;
constexpr int kRulari = 25;
const QMarginsF kMargini(5, 5, 5, 5);

struct TScriere {
    QRect decupare;
    QPointF origine; // baseline origin
    QFont font;
    QString text;
};

double Mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

double Noi(TFormularDePrintat &pagina)
{
    // The insertion dialog is confirmed as soon as it shows, as a user pressing Enter.
    QTimer::singleShot(0, [] { InsertPaperForm()->ButonOk()->click(); });
    QElapsedTimer t;
    t.start();
    const bool ok = Button1Click(nullptr, &pagina, 0);
    const double ms = t.nsecsElapsed() / 1e6;
    if (!ok)
        throw EZel(QStringLiteral("the print path printed nothing"));
    return ms;
}

double Baza(const QList<TScriere> &scrieri, const QString &fisier)
{
    QElapsedTimer t;
    t.start();
    {
        QPdfWriter w(fisier);
        w.setResolution(kDpi);
        w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, kMargini, QPageLayout::Millimeter));
        w.setTitle(TitluLucrare(0));
        QPainter p(&w);
        for (const TScriere &s : scrieri) {
            p.setFont(s.font);
            p.setClipRect(s.decupare);
            p.drawText(s.origine, s.text);
        }
        p.end();
    }
    return t.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    Conventii::AplicaConventiileRomanesti();
    try {
        TBazaDeTest baza;
        baza.Start();
        Registru::RedirectioneazaStocul(baza.CaleFisier(QStringLiteral("registru.json")));
        const TPopulare p = PopuleazaElevi(baza.Dm(), 1);
        {
            TAllStuffReg s;
            s.Configured = true;
            s.FeedMode = 2;
        }
        CreeazaInsertPaperForm();

        QWidget fereastra;
        fereastra.setObjectName(QStringLiteral("PrintLauridex"));
        TFormularDePrintat *pagina = CreeazaFormularDePrintat1(&fereastra, &fereastra);
        CompleteazaFormular(&fereastra, int(p.elevi.first()));

        const QString fa = baza.CaleFisier(QStringLiteral("noi.pdf"));
        const QString fb = baza.CaleFisier(QStringLiteral("baza.pdf"));
        SeteazaFabricaDispozitiv([&](bool) -> std::unique_ptr<TDispozitivTiparire> {
            return std::make_unique<TDispozitivPdf>(fa, kDpi, kMargini);
        });

        // The baseline draws what the print path drew: same strings, fonts, positions, clips.
        QList<TScriere> scrieri;
        {
            TDispozitivPdf dc(baza.CaleFisier(QStringLiteral("model.pdf")), kDpi, kMargini);
            TDispozitivInregistrare inreg;
            for (auto c : {TDispozitivTiparire::HORZRES, TDispozitivTiparire::HORZSIZE, TDispozitivTiparire::VERTRES,
                           TDispozitivTiparire::VERTSIZE, TDispozitivTiparire::PHYSICALWIDTH,
                           TDispozitivTiparire::PHYSICALHEIGHT, TDispozitivTiparire::PHYSICALOFFSETX,
                           TDispozitivTiparire::PHYSICALOFFSETY})
                inreg.SeteazaCapabilitate(c, dc.GetDeviceCaps(c));
            inreg.BeginDoc(TitluLucrare(0));
            pagina->PrintPage(inreg, false, DirectorModificariImplicit(), 0.0, 0.0);
            inreg.EndDoc();
            for (const auto &s : inreg.Scrieri())
                scrieri.append({s.decupare, QPointF(s.x, s.y + UrcareFont(s.font)), FontPentruCelula(s.font, kDpi), s.text});
        }

        // Warm up fonts and caches on both sides.
        Noi(*pagina);
        Baza(scrieri, fb);
        QList<double> noi, baz;
        for (int r = 0; r < kRulari; ++r) {
            noi.append(Noi(*pagina));
            baz.append(Baza(scrieri, fb));
        }
        if (!Mesaje::Istoric().isEmpty())
            throw EZel(QStringLiteral("the print path asked: ") + Mesaje::Istoric().last().text);
        const double mn = Mediana(noi), mb = Mediana(baz);
        std::printf("strings written: %lld\n", static_cast<long long>(scrieri.size()));
        std::printf("print path to PDF (Tipareste): %.3f ms (%lld bytes)\n", mn, static_cast<long long>(QFile(fa).size()));
        std::printf("QPdfWriter direct: %.3f ms (%lld bytes)\n", mb, static_cast<long long>(QFile(fb).size()));
        std::printf("ratio: %.2f\n", mn / mb);
        SeteazaFabricaDispozitiv({});
        Registru::RedirectioneazaStocul(QString());
    } catch (const EZel &e) {
        std::fprintf(stderr, "bench_print: %s\n", qPrintable(e.Mesaj()));
        return 1;
    }
    TListaParticularizareTextArea::UitaLista();
    return 0;
}
