// The paper insertion dialog: which caption, picture, mark and box state every page and
// printer calibration gives, the margins in the program's number form, and the margins it
// refuses while staying open.
#include "print/AllStuffReg.h"
#include "print/InsertPaperForm.h"
#include "settings/Registru.h"
#include "text/Conventii.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {
// Runs f once the dialog is up (the modal loop is running), then lets the test go on.
void CandApare(TInsertPaperForm &d, std::function<void()> f)
{
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop started
    // by ArataDialog. f is captured by copy so it is still alive when the timer fires. The wait
    // allows up to 5 s for the window to show.
    QTimer::singleShot(0, &d, [&d, f] {
        QTRY_VERIFY_WITH_TIMEOUT(d.isVisible(), 5000);
        f();
    });
}
} // namespace

// Each test function, and each data row, gets a fresh settings file in a temporary directory. This
// means a mirror state or margin stored by one case never reaches the next.
class TstInsertPaper : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        // Romanian number conventions make the comma the decimal separator. That is why margins
        // read "1,5" and why "1.5" is rejected below.
        Conventii::AplicaConventiileRomanesti();
    }
    void init()
    {
        QVERIFY(m_dir.isValid());
        // init runs before every data row as well. Removing the file first starts each row with no
        // stored settings, even when the row shares its file name with the function.
        const QString f = m_dir.filePath(QStringLiteral("%1.json").arg(QTest::currentTestFunction()));
        QFile::remove(f);
        Registru::RedirectioneazaStocul(f);
        Mesaje::GolesteRaspunsuri();
        Mesaje::GolesteIstoric();
    }
    void cleanup()
    {
        // An empty path sends the settings back to their normal store after the test.
        Registru::RedirectioneazaStocul(QString());
    }

    // pagina 0 is the front, 1 the back, and 2 any other page. memorat is the stored mirror text,
    // where "*" means no remembered choice. bifat is the box state expected on opening, and the
    // test also leaves the box in that state before cancelling. imagine and imagineBifat are the
    // picture shown before and after ticking. marcaj is whichever of pictures 5 and 6 is visible:
    // 5 in every row with feed mode 1 or 3, and 6 with mode 2 or 4.
    void tabel_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<bool>("paperTurned");
        QTest::addColumn<int>("feedMode");
        QTest::addColumn<QString>("memorat");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<bool>("bifat");
        QTest::addColumn<int>("imagine");
        QTest::addColumn<int>("imagineBifat");
        QTest::addColumn<int>("marcaj");
        // Never shown: the box follows the feed mode.
        QTest::newRow("front, not turned, front feed") << 0 << false << 2 << "*" << "(1)" << false << 3 << 1 << 6;
        // The rows pair the pictures as follows. Front, not turned: 3 unticked, 1 ticked. Front,
        // turned: 2 and 4. Back, turned: 1 and 3. Back, not turned: 2 and 4. Here the box opens
        // ticked, so ticking keeps picture 1.
        QTest::newRow("front, not turned, top feed") << 0 << false << 1 << "*" << "(1)" << true << 1 << 1 << 5;
        QTest::newRow("front, turned, tray normal") << 0 << true << 4 << "*" << "(2)" << false << 2 << 4 << 6;
        QTest::newRow("front, turned, tray turned over") << 0 << true << 3 << "*" << "(2)" << true << 4 << 4 << 5;
        QTest::newRow("back, turned, top feed") << 1 << true << 1 << "*" << "(4)" << false << 1 << 3 << 5;
        QTest::newRow("back, turned, front feed") << 1 << true << 2 << "*" << "(4)" << true << 3 << 3 << 6;
        QTest::newRow("back, not turned, tray normal") << 1 << false << 4 << "*" << "(3)" << true << 4 << 4 << 6;
        QTest::newRow("back, not turned, tray over") << 1 << false << 3 << "*" << "(3)" << false << 2 << 4 << 5;
        // A remembered box wins over the feed mode.
        QTest::newRow("front ticked before, front feed") << 0 << false << 2 << "D" << "(1)" << true << 1 << 1 << 6;
        QTest::newRow("front unticked before, top feed") << 0 << false << 1 << "N" << "(1)" << false << 3 << 1 << 5;
        QTest::newRow("back ticked before, top feed") << 1 << true << 1 << "D" << "(4)" << true << 3 << 3 << 5;
        // Any other page: no picture, the caption stays.
        QTest::newRow("page 2") << 2 << false << 2 << "*" << "(3)" << false << 0 << 0 << 6;
    }
    void tabel()
    {
        QFETCH(int, pagina);
        QFETCH(bool, paperTurned);
        QFETCH(int, feedMode);
        QFETCH(QString, memorat);
        QFETCH(QString, titlu);
        QFETCH(bool, bifat);
        QFETCH(int, imagine);
        QFETCH(int, imagineBifat);
        QFETCH(int, marcaj);
        TInsertPaperForm d;
        // For pagina 2 the caption set here must survive the dialog unchanged, as the "page 2" row
        // expects "(3)".
        if (pagina == 2)
            d.setWindowTitle(QStringLiteral("(3)"));
        TAllStuffReg s;
        s.PaperTurned = paperTurned;
        s.FeedMode = uint8_t(feedMode);
        s.SetMirrorFor(pagina, memorat);
        QString vazutTitlu;
        bool vazutBifat = false;
        // vazutMarcaj stays -1 if both marker pictures are visible at once, a value no row
        // expects.
        int vazuta = -1, vazutaDupaBifare = -1, vazutMarcaj = 0;
        CandApare(d, [&] {
            vazutTitlu = d.windowTitle();
            vazutBifat = d.Oglinda()->isChecked();
            vazuta = d.ImagineVizibila();
            vazutMarcaj = d.Imagine(5)->isVisible() ? 5 : d.Imagine(6)->isVisible() ? 6 : 0;
            if (d.Imagine(5)->isVisible() && d.Imagine(6)->isVisible())
                vazutMarcaj = -1;
            // Ticking shows the other picture of the pair (one of the four at a time).
            d.Oglinda()->setChecked(true);
            vazutaDupaBifare = d.ImagineVizibila();
            // Restores the expected state before cancelling, so the value stored for the page can
            // be compared with bifat below.
            d.Oglinda()->setChecked(bifat);
            d.ButonRenunt()->click();
        });
        double X = 0, Y = 0;
        // ArataDialog returns the modal result, and "Renunt" makes it Rejected.
        QCOMPARE(d.ArataDialog(pagina, X, Y), int(QDialog::Rejected));
        QCOMPARE(vazutTitlu, titlu);
        QCOMPARE(vazutBifat, bifat);
        QCOMPARE(vazuta, imagine);
        QCOMPARE(vazutaDupaBifare, imagineBifat);
        QCOMPARE(vazutMarcaj, marcaj);
        // The box state is remembered for the page, even after "Renunt".
        if (pagina < 2)
            QCOMPARE(s.MirrorFor(pagina), bifat ? QStringLiteral("D") : QStringLiteral("N"));
    }

    void boxRememberedPerPage()
    {
        // The same dialog is shown twice. The second show must take its box state from the stored
        // settings, not from the first show.
        TInsertPaperForm d;
        {
            // Scoped so that the TAllStuffReg built after it reads back what the dialog stored,
            // rather than reusing this object's fields. Feed mode 2 opens the front page unticked,
            // as in the first table row.
            TAllStuffReg s;
            s.FeedMode = 2;
            CandApare(d, [&] {
                QVERIFY(!d.Oglinda()->isChecked());
                d.Oglinda()->setChecked(true);
                d.ButonOk()->click();
            });
            double X = 0, Y = 0;
            QCOMPARE(d.ArataDialog(0, X, Y), int(QDialog::Accepted));
        }
        // Written, and read back by the next print: the front page starts ticked, the back
        // page still follows its feed mode.
        TAllStuffReg s;
        QCOMPARE(s.MirrorFront, QStringLiteral("D"));
        // The back page was never shown, so it keeps "*" and will again follow its feed mode.
        QCOMPARE(s.MirrorBack, QStringLiteral("*"));
        bool bifat = false;
        CandApare(d, [&] {
            bifat = d.Oglinda()->isChecked();
            d.ButonOk()->click();
        });
        double X = 0, Y = 0;
        d.ArataDialog(0, X, Y);
        QVERIFY(bifat);
    }

    void margins_data()
    {
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("Y");
        QTest::addColumn<QString>("textX");
        QTest::addColumn<QString>("textY");
        QTest::addColumn<QString>("scrisX");
        QTest::addColumn<QString>("scrisY");
        QTest::addColumn<double>("rezultatX");
        QTest::addColumn<double>("rezultatY");
        // The incoming X and Y are shown in the boxes with a decimal comma. For example, 1.5 and
        // -0.25 become "1,5" and "-0,25". An empty scris column leaves the box as shown.
        QTest::newRow("zero") << 0.0 << 0.0 << "0" << "0" << "" << "" << 0.0 << 0.0;
        QTest::newRow("one and a half") << 1.5 << -0.25 << "1,5" << "-0,25" << "" << "" << 1.5 << -0.25;
        // " 3 " is accepted as 3.0, so spaces around the number do not make it invalid.
        QTest::newRow("typed") << 0.0 << 0.0 << "0" << "0" << "2,5" << " 3 " << 2.5 << 3.0;
    }
    void margins()
    {
        QFETCH(double, X);
        QFETCH(double, Y);
        QFETCH(QString, textX);
        QFETCH(QString, textY);
        QFETCH(QString, scrisX);
        QFETCH(QString, scrisY);
        QFETCH(double, rezultatX);
        QFETCH(double, rezultatY);
        TInsertPaperForm d;
        QString vX, vY;
        CandApare(d, [&] {
            vX = d.MargineStanga()->text();
            vY = d.MargineSus()->text();
            if (!scrisX.isEmpty())
                d.MargineStanga()->setText(scrisX);
            if (!scrisY.isEmpty())
                d.MargineSus()->setText(scrisY);
            d.ButonOk()->click();
        });
        // X and Y are passed by reference: their values going in fill the boxes, and on Ok they
        // receive the parsed margins.
        QCOMPARE(d.ArataDialog(0, X, Y), int(QDialog::Accepted));
        QCOMPARE(vX, textX);
        QCOMPARE(vY, textY);
        QCOMPARE(X, rezultatX);
        QCOMPARE(Y, rezultatY);
    }

    void badMarginKeepsDialogOpen_data()
    {
        // inMesaj is text the error message must contain. For the empty row any message passes,
        // since every string contains "".
        QTest::addColumn<QString>("gresit");
        QTest::addColumn<QString>("inMesaj");
        QTest::newRow("a decimal point") << "1.5" << "1.5";
        QTest::newRow("letters") << "doi" << "doi";
        QTest::newRow("empty") << "" << "";
        // 10000 parses as a number but is still refused.
        QTest::newRow("off the sheet") << "10000" << "10000";
    }
    void badMarginKeepsDialogOpen()
    {
        QFETCH(QString, gresit);
        QFETCH(QString, inMesaj);
        TInsertPaperForm d;
        bool deschisDupaOk = false;
        CandApare(d, [&] {
            d.MargineSus()->setText(gresit);
            // Gives the error box its answer in advance, so the Ok click returns instead of
            // waiting on the message.
            Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
            d.ButonOk()->click();
            // Still visible here means the first Ok was refused.
            deschisDupaOk = d.isVisible();
            d.MargineSus()->setText(QStringLiteral("1,5"));
            d.ButonOk()->click();
        });
        double X = 0, Y = 0;
        QCOMPARE(d.ArataDialog(0, X, Y), int(QDialog::Accepted));
        QVERIFY(deschisDupaOk);
        // Exactly one message is expected. The second Ok, with "1,5", closes the dialog without
        // adding another.
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().tip, Mesaje::Tip::Eroare);
        QVERIFY(Mesaje::Istoric().first().text.contains(inMesaj));
        QCOMPARE(Y, 1.5);
    }

    // After "Renunt" a box that holds no number ends the operation with the conversion
    // error; the box state is remembered all the same.
    void cancelWithBadMarginFails()
    {
        TInsertPaperForm d;
        TAllStuffReg s;
        CandApare(d, [&] {
            d.MargineStanga()->setText(QStringLiteral("x"));
            d.Oglinda()->setChecked(true);
            d.ButonRenunt()->click();
        });
        double X = 4, Y = 5;
        // The box held "x" when "Renunt" was clicked, so ArataDialog throws EZel instead of
        // returning Rejected.
        QVERIFY_THROWS_EXCEPTION(EZel, d.ArataDialog(0, X, Y));
        QCOMPARE(s.MirrorFront, QStringLiteral("D"));
    }

    void sizeAndTexts()
    {
        TInsertPaperForm d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Introduceti diploma in imprimanta"));
        QCOMPARE(d.size(), QSize(557, 298));
        // Before ArataDialog runs, all six pictures start hidden; the page and settings decide
        // which ones appear.
        for (int i = 1; i <= 6; ++i)
            QVERIFY(d.Imagine(i)->isHidden());
        QCOMPARE(d.Imagine(1)->size(), QSize(200, 283));
        QCOMPARE(d.Imagine(5)->size(), QSize(30, 68));
        QCOMPARE(d.Oglinda()->toolTip().split(QLatin1Char('\n')),
                 QStringList({"Utilizati aceasta bifa pentru a va asigura", "ca diploma NU se introduce in imprimanta",
                              "cu cotorul inainte."}));
        QStringList texte;
        for (QLabel *l : d.findChildren<QLabel *>())
            texte << l->text();
        QVERIFY(texte.contains(QStringLiteral("Va rog sa introduceti diploma in imprimanta, asa cum apare in imaginea din stanga.")));
        QVERIFY(texte.contains(QStringLiteral("Margine stanga, in milimetri.")));
        QVERIFY(texte.contains(QStringLiteral("Margine sus, in milimetri.")));
        // The run's dialog is one instance, made when missing.
        QCOMPARE(InsertPaperForm(), InsertPaperForm());
    }
};

QTEST_MAIN(TstInsertPaper)
#include "tst_insertpaper.moc"
