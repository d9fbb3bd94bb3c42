// The series printed on the real CUPS PDF queue: one job whose pages carry, each, the
// values of its pupil where the millimetre formulas put them; a stopped series and one
// with a pupil skipped give only their sheets. cups-pdf rewrites the text through
// Ghostscript into glyphs without text, so the pages are read back as pictures: the ink
// of every page lies in the areas filled for its pupil (within 0.35 mm) and is the ink of
// that pupil's certificate printed alone.
#include "RaspunsDialog.h"
#include "SerieDeTest.h"
#include "device/DispozitivPictor.h"
#include "form/FontFormular.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "form/Particularizari.h"
#include "print/AllStuffReg.h"
#include "print/Imprimante.h"
#include "print/InsertPaperForm.h"
#include "print/PrintLauridex.h"
#include "print/TiparireInSerie.h"
#include "settings/Registru.h"
#include "support/ImprimantaDeTest.h"
#include "text/Conventii.h"
#include "text/Mesaje.h"

#include "print/CompleteazaFormular.h"
#include "print/Tiparire.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace SerieDeTest;

namespace {
const int kDpi = 300;

// Page n (from 1) of the PDF in grey, turned back onto the landscape sheet: CUPS lays a
// landscape job on a portrait page by a quarter turn.
QImage Pagina(const QString &pdf, int n)
{
    QTemporaryDir dir;
    const QString baza = dir.filePath(QStringLiteral("pagina"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(kDpi),
                                         QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"),
                                         QString::number(n), QStringLiteral("-singlefile"), pdf, baza});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QImage();
    QImage img = QImage(baza + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
    if (img.height() > img.width())
        img = img.transformed(QTransform().rotate(90));
    return img;
}

int NumarPagini(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

bool Cerneala(uchar v)
{
    return v < 160;
}

// Pixels inked in one picture and not in the other.
int Diferente(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return INT_MAX;
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *la = a.constScanLine(y);
        const uchar *lb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            n += Cerneala(la[x]) != Cerneala(lb[x]) ? 1 : 0;
    }
    return n;
}
} // namespace

class TstSerieCups : public QObject {
    Q_OBJECT
    std::unique_ptr<TBazaDeTest> m_baza;
    THandlerLauridex m_handler;
    QList<TElevDeTest> m_elevi;
    // The printer as the series job sees it.
    double m_kx = 0, m_ky = 0, m_pxMm = 0, m_latime = 0, m_inaltime = 0;
    // The areas each sheet of the last series filled, in millimetres on the sheet.
    QList<QList<QRectF>> m_zone;

    // Prints the ticked pupils; the PDF cups-pdf wrote, or empty.
    QString Tipareste(TTiparireInSerie &w, double X, double Y, bool rotit, int asteptate)
    {
        ImprimantaDeTest::Goleste();
        m_zone.clear();
        TRaspunsDialog d([&](TInsertPaperForm &f) {
            f.MargineStanga()->setText(Conventii::FloatToStr(X));
            f.MargineSus()->setText(Conventii::FloatToStr(Y));
            f.ButonOk()->click();
        });
        const QMetaObject::Connection c = connect(&w, &TTiparireInSerie::FoaieTiparita, this, [&] {
            m_zone.append(Zone(w.PaginaFormular(), rotit, X, Y));
        });
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        const int n = w.TiparesteClick();
        disconnect(c);
        if (n != asteptate || d.Aratari != 1) {
            qWarning() << "printed" << n << "dialog shown" << d.Aratari
                       << (Mesaje::Istoric().isEmpty() ? QString() : Mesaje::Istoric().last().text);
            return {};
        }
        return ImprimantaDeTest::AsteaptaPdfNou({});
    }

    // The areas with something to print, on the sheet by the formulas: device units back
    // to millimetres, turned about the sheet's centre for the half turn.
    QList<QRectF> Zone(TFormularDePrintat *pagina, bool rotit, double X, double Y) const
    {
        QList<QRectF> l;
        for (TFormularTextArea *a : pagina->TextAreas()) {
            if (a->Text().trimmed().isEmpty())
                continue;
            const double stanga = std::nearbyint((a->_Left() + X + pagina->DeltaStanga()) * m_kx) / m_pxMm;
            const double sus = std::nearbyint((a->_Top() + Y + pagina->DeltaSus()) * m_ky) / m_pxMm;
            const double dreapta = stanga + std::nearbyint(a->_Width() * m_kx) / m_pxMm;
            const double jos = sus + std::nearbyint(a->_Height() * m_ky) / m_pxMm;
            QRectF z(QPointF(stanga, sus), QPointF(dreapta, jos));
            if (rotit)
                z = QRectF(QPointF(m_latime - dreapta, m_inaltime - jos), QPointF(m_latime - stanga, m_inaltime - sus));
            l.append(z);
        }
        return l;
    }

    // Ink in every area, none beyond 0.35 mm around them.
    void VerificaZone(const QImage &img, const QList<QRectF> &zone, int pagina)
    {
        const double k = kDpi / 25.4;
        QImage rest = img.copy();
        for (const QRectF &z : zone) {
            const QRect interior(QPoint(int(z.left() * k), int(z.top() * k)), QPoint(int(z.right() * k), int(z.bottom() * k)));
            QVERIFY2(ImprimantaDeTest::PixeliCerneala(img, interior) > 0,
                     qPrintable(QStringLiteral("page %1: no ink in (%2, %3)-(%4, %5)")
                                    .arg(pagina).arg(z.left()).arg(z.top()).arg(z.right()).arg(z.bottom())));
            const QRectF mare = z.adjusted(-0.35, -0.35, 0.35, 0.35);
            const QRect p(QPoint(int(mare.left() * k), int(mare.top() * k)), QPoint(int(mare.right() * k), int(mare.bottom() * k)));
            for (int y = std::max(0, p.top()); y <= std::min(rest.height() - 1, p.bottom()); ++y) {
                uchar *linie = rest.scanLine(y);
                for (int x = std::max(0, p.left()); x <= std::min(rest.width() - 1, p.right()); ++x)
                    linie[x] = 255;
            }
        }
        const QRectF afara = ImprimantaDeTest::CernealaMm(rest, kDpi);
        QVERIFY2(afara.isNull(), qPrintable(QStringLiteral("page %1: ink outside every area: (%2, %3)-(%4, %5) mm")
                                                .arg(pagina).arg(afara.left()).arg(afara.top()).arg(afara.right())
                                                .arg(afara.bottom())));
    }

    // The pupil's certificate printed alone through "Tipareste", the same way.
    QImage Singur(TTiparireInSerie &w, int rand, double X, double Y)
    {
        CompleteazaFormular(w.FereastraFormular(), m_elevi[rand].Id);
        ImprimantaDeTest::Goleste();
        TRaspunsDialog d([&](TInsertPaperForm &f) {
            f.MargineStanga()->setText(Conventii::FloatToStr(X));
            f.MargineSus()->setText(Conventii::FloatToStr(Y));
            f.ButonOk()->click();
        });
        if (!Button1Click(nullptr, w.PaginaFormular(), 0))
            return {};
        const QString pdf = ImprimantaDeTest::AsteaptaPdfNou({});
        return pdf.isEmpty() ? QImage() : Pagina(pdf, 1);
    }

    // Each page: its pupil's areas and nothing else, and the same ink as that pupil's
    // certificate printed alone (and not another pupil's).
    void VerificaPagini(const QString &pdf, TTiparireInSerie &w, const QList<int> &randuri, double X, double Y)
    {
        QCOMPARE(NumarPagini(pdf), int(randuri.size()));
        QCOMPARE(m_zone.size(), randuri.size());
        QList<QImage> pagini;
        for (int i = 0; i < randuri.size(); ++i) {
            pagini.append(Pagina(pdf, i + 1));
            QVERIFY(!pagini.last().isNull());
            QVERIFY(pagini.last().width() > pagini.last().height());
            VerificaZone(pagini.last(), m_zone[i], i + 1);
        }
        QList<QImage> singure;
        for (int r = 0; r < m_elevi.size(); ++r) {
            singure.append(Singur(w, r, X, Y));
            QVERIFY(!singure.last().isNull());
        }
        for (int i = 0; i < randuri.size(); ++i) {
            const int inCerneala = ImprimantaDeTest::PixeliCerneala(singure[randuri[i]]);
            for (int r = 0; r < m_elevi.size(); ++r) {
                const int d = Diferente(pagini[i], singure[r]);
                const QString unde = QStringLiteral("page %1 against %2 alone: %3 pixels differ of %4 inked")
                                         .arg(i + 1).arg(m_elevi[r].Nume).arg(d).arg(inCerneala);
                if (r == randuri[i])
                    QVERIFY2(d <= inCerneala / 100, qPrintable(unde));
                else
                    QVERIFY2(d > inCerneala / 20, qPrintable(unde));
            }
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_elevi = Elevi(3);
        m_baza = BazaCuElevi(m_elevi);
        SeteazaImprimantaCurenta(ImprimantaDeTest::Nume());
    }
    void cleanupTestCase()
    {
        TListaParticularizareTextArea::UitaLista();
        m_baza.reset();
    }
    void init()
    {
        LX_CERE_IMPRIMANTA_DE_TEST();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        if (m_kx == 0) {
            TDispozitivImprimanta dc(ImprimantaDeTest::Nume());
            PregatesteImprimanta(dc, false);
            m_pxMm = dc.Imprimanta().resolution() / 25.4;
            m_kx = double(dc.GetDeviceCaps(TDispozitivTiparire::HORZRES)) / dc.GetDeviceCaps(TDispozitivTiparire::HORZSIZE);
            m_ky = double(dc.GetDeviceCaps(TDispozitivTiparire::VERTRES)) / dc.GetDeviceCaps(TDispozitivTiparire::VERTSIZE);
            m_latime = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALWIDTH) / m_pxMm;
            m_inaltime = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALHEIGHT) / m_pxMm;
        }
        const QString f = m_baza->CaleFisier(QStringLiteral("%1-%2.json").arg(QTest::currentTestFunction(),
                                                                               QString::fromLatin1(QTest::currentDataTag())));
        QFile::remove(f);
        Registru::RedirectioneazaStocul(f);
        Mesaje::GolesteRaspunsuri();
        Mesaje::GolesteIstoric();
    }
    void cleanup()
    {
        Repara(*m_baza);
        Registru::RedirectioneazaStocul(QString());
    }

    void threePupils_data()
    {
        QTest::addColumn<int>("feedMode");
        QTest::addColumn<bool>("rotit");
        QTest::newRow("front feed, upright") << 2 << false;
        QTest::newRow("tray turned over, half turn") << 3 << true;
    }
    void threePupils()
    {
        QFETCH(int, feedMode);
        QFETCH(bool, rotit);
        Calibreaza(feedMode);
        TTiparireInSerie w(CaSerie(m_elevi), m_handler);
        w.PaginaFormular()->SetDeltaStanga(0.5);
        const QString pdf = Tipareste(w, 2.0, 1.5, rotit, 3);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(ImprimantaDeTest::Titlu(pdf), QStringLiteral("Diploma de examen national - fata"));
        VerificaPagini(pdf, w, {0, 1, 2}, 2.0, 1.5);
    }

    // Stopped after the first sheet: a job of that one sheet, and nothing else queued.
    void stopped()
    {
        Calibreaza(2);
        TTiparireInSerie w(CaSerie(m_elevi), m_handler);
        connect(&w, &TTiparireInSerie::FoaieTiparita, this, [&](int foi, const TElevSerie &) {
            if (foi == 1)
                QTest::mouseClick(w.Opreste(), Qt::LeftButton);
        });
        const QString pdf = Tipareste(w, 0, 0, false, 1);
        QVERIFY(!pdf.isEmpty());
        QVERIFY(ImprimantaDeTest::AsteaptaCoadaGoala());
        QVERIFY(ImprimantaDeTest::AsteaptaPdfNou({pdf}, 2000).isEmpty());
        VerificaPagini(pdf, w, {0}, 0, 0);
    }

    // The second pupil's values cannot be read; "Da" skips it: two sheets, the first
    // and the third pupil.
    void skipped()
    {
        Calibreaza(2);
        Strica(*m_baza, m_elevi[1].Id);
        TTiparireInSerie w(CaSerie(m_elevi), m_handler);
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Da);
        const QString pdf = Tipareste(w, 0, 0, false, 2);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(w.Stare(1), QStringLiteral("Sarit"));
        Repara(*m_baza);
        VerificaPagini(pdf, w, {0, 2}, 0, 0);
    }
};

QTEST_MAIN(TstSerieCups)
#include "tst_seriecups.moc"
