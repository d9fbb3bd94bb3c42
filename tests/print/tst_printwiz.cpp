// The calibration wizard driven page by page: where each answer leads, what it prints on
// each test page, what it stores on confirm, and that "Renunt" stores nothing. The test
// pages go to a recording surface here; tst_tiparirecups prints them on the CUPS queue.
#include "InregistrareComuna.h"
#include "print/AllStuffReg.h"
#include "print/DeseneImprimare.h"
#include "print/Imprimante.h"
#include "print/PrintWiz.h"
#include "settings/Registru.h"
#include "text/Conventii.h"
#include "text/Mesaje.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
// Page -> the caption chosen on it before "Inainte".
using TAlegeri = QMap<int, QString>;

// Shows the wizard modally and walks it: on each page the chosen caption is clicked, then
// "Inainte", until the page opreste is reached (then "Renunt") or the wizard closes.
int Parcurge(TPrintWiz &w, const TAlegeri &alegeri, QList<int> &pagini, int opreste = -1)
{
    // The walk runs inside ShowModal's loop. It stops after 20 steps, so a wizard that never
    // closes cannot loop forever, and each page reached is recorded before anything is clicked on
    // it.
    QTimer::singleShot(0, &w, [&] {
        for (int pas = 0; pas < 20 && w.isVisible(); ++pas) {
            const int p = w.Pagina();
            pagini.append(p);
            if (p == opreste) {
                w.ButonRenunt()->click();
                return;
            }
            if (alegeri.contains(p)) {
                QRadioButton *r = w.Alegere(alegeri.value(p));
                QVERIFY2(r, qPrintable(alegeri.value(p)));
                r->click();
            }
            w.ButonInainte()->click();
            // Inainte was refused, for example by a failed test page. The loop exits, and the
            // "Renunt" below closes the wizard so that ShowModal returns.
            if (w.isVisible() && w.Pagina() == p)
                break; // the page did not change: let the test see where it stopped
        }
        if (w.isVisible())
            w.ButonRenunt()->click();
    });
    return w.ShowModal();
}

// Captions of the feed choices on page 1. Choosing the front feed adds page 2 to the route, and
// choosing the internal tray adds pages 3 and 4.
const QString kSus = QStringLiteral("Alimentarea prin partea de sus");
const QString kFrontala = QStringLiteral("Alimentare frontala");
const QString kCaseta = QStringLiteral("Alimentare cu caseta interna sau alte modalitati");
} // namespace

class TstPrintWiz : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // A recording device shared by all tests. The factory wraps it, so every job the wizard prints
    // is recorded here, and init empties it before each case.
    TDispozitivInregistrare m_dc;

private Q_SLOTS:
    void initTestCase()
    {
        Conventii::AplicaConventiileRomanesti();
        SeteazaFabricaDispozitiv([this](bool portret) -> std::unique_ptr<TDispozitivTiparire> {
            // The wizard asks for portrait pages.
            if (!portret)
                return nullptr;
            return std::make_unique<TInregistrareComuna>(m_dc);
        });
    }
    void cleanupTestCase()
    {
        // An empty factory removes the hook once all tests have run.
        SeteazaFabricaDispozitiv({});
    }
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The file name includes the data tag, so each row of a data-driven test gets its own
        // store.
        const QString f = m_dir.filePath(QStringLiteral("%1-%2.json").arg(QTest::currentTestFunction(),
                                                                           QString::fromLatin1(QTest::currentDataTag())));
        QFile::remove(f);
        Registru::RedirectioneazaStocul(f);
        Mesaje::GolesteRaspunsuri();
        Mesaje::GolesteIstoric();
        m_dc.Goleste();
        m_dc.SeteazaEsec(false);
        m_dc.SeteazaFoaie(600, 4.0, 4.0);
    }
    void cleanup()
    {
        Registru::RedirectioneazaStocul(QString());
    }

    void answers_data()
    {
        QTest::addColumn<TAlegeri>("alegeri");
        QTest::addColumn<QList<int>>("pagini");
        QTest::addColumn<int>("feedMode");
        QTest::addColumn<bool>("paperTurned");
        QTest::addColumn<bool>("lineRight");
        QTest::addColumn<bool>("lineBottom");
        QTest::newRow("top feed, same side, top-left")
            << TAlegeri{{1, kSus}, {7, "Pe aceeasi parte"}, {9, "Linie orizontala sus si linie verticala la stanga"}}
            << QList<int>{0, 1, 5, 6, 7, 8, 9, 13} << 1 << false << false << false;
        QTest::newRow("front feed, opposite side, top-right")
            << TAlegeri{{1, kFrontala}, {7, "Pe partea opusa"}, {9, "Linie orizontala sus si linie verticala la dreapta"}}
            << QList<int>{0, 1, 2, 5, 6, 7, 8, 9, 13} << 2 << true << true << false;
        QTest::newRow("internal tray normal, bottom-right")
            << TAlegeri{{1, kCaseta}, {4, "Hartie in pozitia normala."}, {9, "Linie orizontala jos si linie verticala la dreapta"}}
            << QList<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 13} << 4 << false << true << true;
        QTest::newRow("internal tray turned over, bottom-left")
            << TAlegeri{{1, kCaseta}, {4, "Hartie rasturnata."}, {7, "Pe partea opusa"},
                        {9, "Linie orizontala jos si linie verticala la stanga"}}
            << QList<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 13} << 3 << true << false << true;
    }
    void answers()
    {
        QFETCH(TAlegeri, alegeri);
        QFETCH(QList<int>, pagini);
        QFETCH(int, feedMode);
        QFETCH(bool, paperTurned);
        QFETCH(bool, lineRight);
        QFETCH(bool, lineBottom);
        {
            // Scoped so these values are stored before the wizard starts. The checks at the end
            // prove the wizard leaves them untouched.
            TAllStuffReg s;
            s.LeftFront = 1.5;
            s.MirrorFront = QStringLiteral("D");
        }
        TPrintWiz w;
        QList<int> vazute;
        QCOMPARE(Parcurge(w, alegeri, vazute), int(QDialog::Accepted));
        QCOMPARE(vazute, pagini);
        QVERIFY(w.Terminat());
        QVERIFY(Mesaje::Istoric().isEmpty());
        // One job per test page, each with its drawing in the lower right corner.
        QCOMPARE(m_dc.Documente(), QStringList({"Prima sageata", "A doua sageata", "Liniile orizonala si verticala"}));
        QCOMPARE(m_dc.DocumenteIncheiate(), 3);
        const int pw = m_dc.GetDeviceCaps(TDispozitivTiparire::HORZRES);
        const int ph = m_dc.GetDeviceCaps(TDispozitivTiparire::VERTRES);
        const TDesenTest desene[3] = {TDesenTest::PrimaSageata, TDesenTest::ADouaSageata, TDesenTest::Linii};
        QCOMPARE(m_dc.Imagini().size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Each drawing goes in the rectangle computed for the device's page size, and at the
            // drawing's own size.
            QCOMPARE(m_dc.Imagini()[i].first, DreptunghiDesenTest(pw, ph, desene[i]));
            QCOMPARE(m_dc.Imagini()[i].second.size(), MarimeDesenTest(desene[i]));
        }
        TAllStuffReg s;
        QVERIFY(s.Configured);
        QCOMPARE(int(s.FeedMode), feedMode);
        QCOMPARE(s.PaperTurned, paperTurned);
        QCOMPARE(s.LineRight, lineRight);
        QCOMPARE(s.LineBottom, lineBottom);
        QCOMPARE(s.PrinterName, ImprimantaCurenta());
        QCOMPARE(s.PrinterIndex, IndexImprimantaCurenta());
        // Margins and mirror texts stay as they were.
        QCOMPARE(s.LeftFront, 1.5);
        QCOMPARE(s.MirrorFront, QStringLiteral("D"));
    }

    void cancelOnAnyPage_data()
    {
        QTest::addColumn<TAlegeri>("alegeri");
        QTest::addColumn<int>("pagina");
        const TAlegeri sus{{1, kSus}};
        const TAlegeri frontala{{1, kFrontala}};
        const TAlegeri caseta{{1, kCaseta}};
        // These pages lie on the top-feed route. Pages 2, 3 and 4 are reached only through the
        // other feed choices, set up below.
        for (int p : {0, 1, 5, 6, 7, 8, 9, 13})
            QTest::addRow("page %d", p) << sus << p;
        QTest::newRow("page 2") << frontala << 2;
        QTest::newRow("page 3") << caseta << 3;
        QTest::newRow("page 4") << caseta << 4;
    }
    void cancelOnAnyPage()
    {
        QFETCH(TAlegeri, alegeri);
        QFETCH(int, pagina);
        {
            TAllStuffReg s;
            s.Configured = false;
            s.FeedMode = 2;
            s.TopFront = 0.5;
        }
        // Compares the raw stored text before and after, so a cancel must leave the store exactly
        // as it was, not just with equal values.
        const QString inainte = TCheieRegistru(TAllStuffReg::CaleCheie()).CitesteText(QStringLiteral("all"));
        TPrintWiz w;
        QList<int> vazute;
        QCOMPARE(Parcurge(w, alegeri, vazute, pagina), int(QDialog::Rejected));
        QCOMPARE(vazute.last(), pagina);
        QCOMPARE(TCheieRegistru(TAllStuffReg::CaleCheie()).CitesteText(QStringLiteral("all")), inainte);
        TAllStuffReg s;
        QVERIFY(!s.Configured);
        QCOMPARE(int(s.FeedMode), 2);
    }

    void backGoesToThePreviousPage()
    {
        TPrintWiz w;
        w.show();
        QVERIFY(!w.ButonInapoi()->isEnabled());
        w.ButonInainte()->click();
        w.Alegere(kCaseta)->click();
        w.ButonInainte()->click();
        QCOMPARE(w.Pagina(), 3);
        w.ButonInainte()->click();
        QCOMPARE(w.Pagina(), 4);
        w.ButonInapoi()->click();
        QCOMPARE(w.Pagina(), 3);
        w.ButonInapoi()->click();
        // "Inapoi" retraces the pages actually visited: from 3 it returns to 1, skipping 2, which
        // was never shown.
        QCOMPARE(w.Pagina(), 1);
        w.ButonInapoi()->click();
        QCOMPARE(w.Pagina(), 0);
        QVERIFY(!w.ButonInapoi()->isEnabled());
    }

    // A test page that does not print tells the user and stays on its page.
    void failedTestPageStays()
    {
        TPrintWiz w;
        w.show();
        w.ButonInainte()->click();
        w.Alegere(kSus)->click();
        w.ButonInainte()->click();
        QCOMPARE(w.Pagina(), 5);
        // From here the recorder fails every job. The error box is answered in advance, so the
        // click returns.
        m_dc.SeteazaEsec(true);
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        w.ButonInainte()->click();
        QCOMPARE(w.Pagina(), 5);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().tip, Mesaje::Tip::Eroare);
        // The failed job must not be left open on the device.
        QVERIFY(!m_dc.Printing());
        m_dc.SeteazaEsec(false);
        w.ButonInainte()->click();
        QCOMPARE(w.Pagina(), 6);
    }

    void testDrawingRectangle_data()
    {
        QTest::addColumn<int>("desen");
        QTest::addColumn<QRect>("dreptunghi");
        // Left/top by truncation; the right and bottom edges (exclusive) reach the corner.
        QTest::newRow("sheet") << int(TDesenTest::Coala) << QRect(0, 0, 4800, 6600);
        QTest::newRow("first arrow") << int(TDesenTest::PrimaSageata) << QRect(QPoint(2361, 2534), QPoint(4799, 6599));
        QTest::newRow("second arrow") << int(TDesenTest::ADouaSageata) << QRect(QPoint(3006, 3007), QPoint(4799, 6599));
        QTest::newRow("lines") << int(TDesenTest::Linii) << QRect(QPoint(1595, 2072), QPoint(4799, 6599));
    }
    void testDrawingRectangle()
    {
        QFETCH(int, desen);
        QFETCH(QRect, dreptunghi);
        QCOMPARE(DreptunghiDesenTest(4800, 6600, TDesenTest(desen)), dreptunghi);
    }

    // The caption under a feeding picture stays on its own line: wrapped, its first line
    // would be written over the paper tray drawn just above it.
    void feedCaptionUnderTheTray_data()
    {
        QTest::addColumn<int>("mod");
        QTest::addColumn<QSize>("marime");
        for (const QSize m : {QSize(96, 72), QSize(150, 112), QSize(200, 150), QSize(240, 180)})
            for (int mod : {3, 4, 5})
                QTest::addRow("mode %d, %dx%d", mod, m.width(), m.height()) << mod << m;
    }
    void feedCaptionUnderTheTray()
    {
        QFETCH(int, mod);
        QFETCH(QSize, marime);
        const QImage img = DesenAlimentare(mod, marime).toImage();
        const int w = marime.width(), h = marime.height();
        // The tray, from under the printer's body to its bottom edge, beside the letter
        // that shows how the sheet lies in it (in the middle).
        int cerneala = 0;
        // Scans rows from just below 72% to just under 87% of the height. At 96 x 72 this is rows
        // 52 to 61. Columns within 12% of the width of the centre are skipped, which at that width
        // is x from 38 to 58.
        for (int y = int(h * 0.72) + 1; y < int(h * 0.87); ++y)
            for (int x = 0; x < w; ++x) {
                if (std::abs(x - w / 2) < int(w * 0.12))
                    continue;
                const QColor c = img.pixelColor(x, y);
                // A pixel counts as ink when all three channels are below 40.
                if (c.red() < 40 && c.green() < 40 && c.blue() < 40)
                    ++cerneala;
            }
        QCOMPARE(cerneala, 0);
    }

    void pagesAndTexts()
    {
        TPrintWiz w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Formular pentru pregatirea imprimantei"));
        QCOMPARE(w.size(), QSize(623, 475));
        QCOMPARE(w.Pagina(), 0);
        QCOMPARE(w.ButonInapoi()->text(), QStringLiteral("Inapoi"));
        QCOMPARE(w.ButonInainte()->text(), QStringLiteral("Inainte"));
        QCOMPARE(w.ButonRenunt()->text(), QStringLiteral("Renunt"));
        // Every printer of the system, the current one selected.
        QCOMPARE(w.Imprimante()->count(), ListaImprimante().size());
        // Guarded because, with no current printer, the index is negative and no row is selected.
        if (IndexImprimantaCurenta() >= 0)
            QCOMPARE(w.Imprimante()->currentRow(), IndexImprimantaCurenta());
    }
};

QTEST_MAIN(TstPrintWiz)
#include "tst_printwiz.moc"
