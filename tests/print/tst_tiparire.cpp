// The print command of the preview, with the message service answering: what it asks,
// what it prints (to a recording surface here; tst_tiparirecups prints on the CUPS queue)
// and what it stores in the printer settings in every outcome.
#include "InregistrareComuna.h"
#include "RaspunsDialog.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "form/Macheta.h"
#include "form/Particularizari.h"
#include "print/AllStuffReg.h"
#include "print/Imprimante.h"
#include "print/InsertPaperForm.h"
#include "print/Tiparire.h"
#include "settings/Registru.h"
#include "text/Conventii.h"
#include "text/FolderProgram.h"
#include "text/Mesaje.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Only fills the fields of a local TAllStuffReg and calls nothing else, so storing them is left to
// TAllStuffReg itself. A fresh TAllStuffReg read later in the same test sees these values, which
// is why the dialog offers "1" after Calibreaza(feedMode, 1, 0). The margins default to 0, and
// only the front ones are set.
void Calibreaza(int feedMode, double stanga = 0, double sus = 0)
{
    TAllStuffReg s;
    s.Configured = true;
    s.FeedMode = uint8_t(feedMode);
    s.LeftFront = stanga;
    s.TopFront = sus;
}
} // namespace

// Drives Button1Click against a recording device instead of a printer. Each test gets its own
// settings file and an empty message history, then checks the messages, the calls to the recording
// device and the stored settings.
class TstTiparire : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Shared by every print. The device factory wraps it in a new TInregistrareComuna each time,
    // so documents and writes pile up until init calls Goleste.
    TDispozitivInregistrare m_dc;
    QWidget m_fereastra;
    // Built once in initTestCase with m_fereastra as its parent, and reused by every test.
    TFormularDePrintat *m_pagina = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        Conventii::AplicaConventiileRomanesti();
        RedirectioneazaFolderulProgramului(m_dir.path());
        TListaParticularizareTextArea::UitaLista();
        m_fereastra.setObjectName(QStringLiteral("PrintLauridex"));
        m_pagina = CreeazaFormularDePrintat1(&m_fereastra, &m_fereastra);
        // Every area gets a non-empty text, "Q" followed by its object name from the sixteenth
        // character on, so each area has something to write.
        for (TFormularTextArea *a : m_pagina->TextAreas())
            a->SetText(QStringLiteral("Q%1").arg(a->objectName().mid(16)));
        // Only a landscape request gets a device. A portrait request gets null, so the test would
        // fail if the command asked for a portrait page.
        SeteazaFabricaDispozitiv([this](bool portret) -> std::unique_ptr<TDispozitivTiparire> {
            if (portret) // the certificate is printed on a landscape sheet
                return nullptr;
            return std::make_unique<TInregistrareComuna>(m_dc);
        });
    }
    void cleanupTestCase()
    {
        SeteazaFabricaDispozitiv({});
        TListaParticularizareTextArea::UitaLista();
        RedirectioneazaFolderulProgramului(QString());
    }
    void init()
    {
        QVERIFY(m_dir.isValid());
        // One JSON store per test function and data row, deleted first. Each row therefore starts
        // uncalibrated with no stored margins, and one row's settings cannot leak into the next.
        const QString f = m_dir.filePath(QStringLiteral("%1-%2.json").arg(QTest::currentTestFunction(),
                                                                           QString::fromLatin1(QTest::currentDataTag())));
        QFile::remove(f);
        Registru::RedirectioneazaStocul(f);
        Mesaje::GolesteRaspunsuri();
        Mesaje::GolesteIstoric();
        // The recording and both failure switches are reset, along with the page deltas, so every
        // row starts from a clean device and zero offsets.
        m_dc.Goleste();
        m_dc.SeteazaEsec(false);
        m_dc.SeteazaEsecLaScriere(false);
        m_pagina->SetDeltaStanga(0);
        m_pagina->SetDeltaSus(0);
    }
    void cleanup()
    {
        Registru::RedirectioneazaStocul(QString());
        // Checked after every test, whatever its outcome: the print command must not leave printer
        // settings behind.
        QVERIFY(!CurrentPrinterSettings());
    }

    void notCalibrated()
    {
        // The store is empty, so the printer counts as not calibrated. Only "Configureaza
        // imprimanta" is shown and answered with Ok, the paper dialog never opens, and nothing is
        // printed.
        TRaspunsDialog r([](TInsertPaperForm &d) { d.ButonOk()->click(); });
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        QVERIFY(!Button1Click(nullptr, m_pagina, 0));
        QCOMPARE(r.Aratari, 0);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().text, QStringLiteral("Configureaza imprimanta"));
        QVERIFY(m_dc.Documente().isEmpty());
    }

    // The half turn follows the feed mode alone; the margins confirmed are used, stored
    // and offered the next time.
    void printsAndStores_data()
    {
        QTest::addColumn<int>("feedMode");
        QTest::addColumn<bool>("rotit");
        // Feed modes 1 and 3 turn the print by half a turn; modes 2 and 4 print it upright.
        QTest::newRow("top feed") << 1 << true;
        QTest::newRow("front feed") << 2 << false;
        QTest::newRow("tray turned over") << 3 << true;
        QTest::newRow("tray normal") << 4 << false;
    }
    void printsAndStores()
    {
        QFETCH(int, feedMode);
        QFETCH(bool, rotit);
        Calibreaza(feedMode, 1, 0);
        QString oferit;
        auto r = std::make_unique<TRaspunsDialog>([&](TInsertPaperForm &d) {
            oferit = d.MargineStanga()->text();
            // Comma decimals, as set by AplicaConventiileRomanesti in initTestCase: "2,5" is 2.5
            // mm and "-1" moves the print up by 1 mm.
            d.MargineStanga()->setText(QStringLiteral("2,5"));
            d.MargineSus()->setText(QStringLiteral("-1"));
            d.Oglinda()->setChecked(!rotit); // the box does not turn the print
            d.ButonOk()->click();
        });
        QVERIFY(Button1Click(nullptr, m_pagina, 0));
        // Destroys the first responder before the second print, so that only r2 answers the next
        // dialog.
        r.reset();
        QCOMPARE(oferit, QStringLiteral("1"));
        QCOMPARE(m_dc.Documente(), QStringList{"Diploma de examen national - fata"});
        QCOMPARE(m_dc.DocumenteIncheiate(), 1);
        QCOMPARE(m_dc.DocumenteAbandonate(), 0);
        // Every write has to carry escapement 1800 when the print is turned and 0 when it is
        // upright. Whether the print turns depends only on the feed mode, never on the box.
        QCOMPARE(m_dc.Scrieri().size(), 41);
        for (const auto &s : m_dc.Scrieri())
            QCOMPARE(s.font.Escapare, rotit ? 1800 : 0);
        {
            TAllStuffReg s;
            QCOMPARE(s.LeftFront, 2.5);
            QCOMPARE(s.TopFront, -1.0);
            // A ticked box is stored as "D" and an empty one as "N". Here the box is ticked
            // exactly when the print is not turned.
            QCOMPARE(s.MirrorFront, rotit ? QStringLiteral("N") : QStringLiteral("D"));
        }
        // The same text area, printed with the margins, moved by them against X = Y = 0.
        TFormularTextArea *a = m_pagina->TextAreaByNumber(1);
        // Keeps the first write of the real print, then reprints text area 1 alone with X = Y = 0
        // as a reference, so the difference between the two is only the margins.
        const auto primul = m_dc.Scrieri().first();
        m_dc.Goleste();
        m_dc.BeginDoc(QStringLiteral("referinta"));
        a->PrintTo(m_dc, rotit, 0, 0);
        m_dc.EndDoc();
        // Converts millimetres to the recorder's units at 600 per inch. The left margin of 2.5 mm
        // is about 59.06 units and the top margin of -1 mm about -23.62. The sign flips under the
        // half turn because the offset is mirrored; 1.5 units allow for rounding.
        const double pxMm = 600 / 25.4;
        const int semn = rotit ? -1 : 1;
        QVERIFY(qAbs((primul.x - m_dc.Scrieri().first().x) - semn * 2.5 * pxMm) <= 1.5);
        QVERIFY(qAbs((primul.y - m_dc.Scrieri().first().y) - semn * -1.0 * pxMm) <= 1.5);
        // Offered again next time.
        m_dc.Goleste();
        QString aDouaOara;
        // The next dialog must offer the "2,5" confirmed before. Cancelling it returns false and
        // prints nothing.
        TRaspunsDialog r2([&](TInsertPaperForm &d) {
            aDouaOara = d.MargineStanga()->text();
            d.ButonRenunt()->click();
        });
        QVERIFY(!Button1Click(nullptr, m_pagina, 0));
        QCOMPARE(aDouaOara, QStringLiteral("2,5"));
    }

    void cancelled()
    {
        // Stored left margin 1. The typed 7 is discarded on cancel, but the ticked box is still
        // written, as "D".
        Calibreaza(2, 1, 1);
        TRaspunsDialog r([](TInsertPaperForm &d) {
            d.MargineStanga()->setText(QStringLiteral("7"));
            d.Oglinda()->setChecked(true);
            d.ButonRenunt()->click();
        });
        QVERIFY(!Button1Click(nullptr, m_pagina, 0));
        QCOMPARE(r.Aratari, 1);
        QVERIFY(m_dc.Documente().isEmpty());
        TAllStuffReg s;
        QCOMPARE(s.LeftFront, 1.0);
        QCOMPARE(s.MirrorFront, QStringLiteral("D"));
    }

    // Cancelled with a box that holds no number: the conversion error reaches the user,
    // nothing prints, the box state is written with the old margins.
    void cancelledWithBadMargin()
    {
        Calibreaza(2, 1, 1);
        TRaspunsDialog r([](TInsertPaperForm &d) {
            // "unu" is not a number. The error, answered with Ok, quotes it; the old top margin of
            // 1 stays stored and the box is still written.
            d.MargineSus()->setText(QStringLiteral("unu"));
            d.Oglinda()->setChecked(true);
            d.ButonRenunt()->click();
        });
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        QVERIFY(!Button1Click(nullptr, m_pagina, 0));
        QVERIFY(m_dc.Documente().isEmpty());
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().tip, Mesaje::Tip::Eroare);
        QVERIFY(Mesaje::Istoric().first().text.contains(QStringLiteral("unu")));
        TAllStuffReg s;
        QCOMPARE(s.TopFront, 1.0);
        QCOMPARE(s.MirrorFront, QStringLiteral("D"));
    }

    // A job that fails after it began is abandoned, not ended: the sheet stays blank in
    // the tray. The user is told; the margins confirmed are still written.
    void failedPrintIsAbandoned()
    {
        Calibreaza(2);
        // The device fails while writing. The job was begun, so it must be abandoned rather than
        // ended, and the device must not be left in the middle of printing.
        m_dc.SeteazaEsecLaScriere(true);
        TRaspunsDialog r([](TInsertPaperForm &d) {
            d.MargineStanga()->setText(QStringLiteral("1,5"));
            d.ButonOk()->click();
        });
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        QVERIFY(!Button1Click(nullptr, m_pagina, 0));
        QCOMPARE(m_dc.Documente(), QStringList{"Diploma de examen national - fata"});
        QCOMPARE(m_dc.DocumenteIncheiate(), 0);
        QCOMPARE(m_dc.DocumenteAbandonate(), 1);
        QVERIFY(!m_dc.Printing());
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().tip, Mesaje::Tip::Eroare);
        QCOMPARE(Mesaje::Istoric().first().text, QStringLiteral("Imprimanta nu raspunde"));
        TAllStuffReg s;
        // The margin confirmed before the failure is stored all the same.
        QCOMPARE(s.LeftFront, 1.5);
    }

    void storedValuesOutOfRange_data()
    {
        QTest::addColumn<int>("feedMode");
        QTest::addColumn<double>("stanga");
        QTest::addColumn<bool>("tipareste");
        QTest::addColumn<QString>("inMesaj");
        QTest::addColumn<QString>("oferit");
        // Feed modes 7 and 0 are refused before the dialog, with the mode named in parentheses in
        // the message. The stored margins 10000 and -60 are named in the message, the dialog
        // offers "0" in their place, and printing goes on.
        QTest::newRow("feed mode 7") << 7 << 0.0 << false << "(7)" << "";
        QTest::newRow("feed mode 0") << 0 << 0.0 << false << "(0)" << "";
        QTest::newRow("margin 10000 mm") << 2 << 10000.0 << true << "10000" << "0";
        QTest::newRow("margin -60 mm") << 2 << -60.0 << true << "-60" << "0";
    }
    void storedValuesOutOfRange()
    {
        QFETCH(int, feedMode);
        QFETCH(double, stanga);
        QFETCH(bool, tipareste);
        QFETCH(QString, inMesaj);
        QFETCH(QString, oferit);
        Calibreaza(feedMode, stanga);
        QString vazut;
        TRaspunsDialog r([&](TInsertPaperForm &d) {
            vazut = d.MargineStanga()->text();
            d.ButonOk()->click();
        });
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        QCOMPARE(Button1Click(nullptr, m_pagina, 0), tipareste);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QVERIFY2(Mesaje::Istoric().first().text.contains(inMesaj), qPrintable(Mesaje::Istoric().first().text));
        QCOMPARE(r.Aratari, tipareste ? 1 : 0);
        // If the dialog never opens, vazut keeps its empty value, which is the "" expected by the
        // refused feed modes.
        QCOMPARE(vazut, oferit);
        QCOMPARE(m_dc.Documente().size(), tipareste ? 1 : 0);
    }

    // The preview is hidden while the warning shows and shown again afterwards, also when
    // the warning fails.
    void warningHidesThePreview()
    {
        Calibreaza(2);
        QWidget previzualizare;
        previzualizare.show();
        bool ascunsaLaAvertisment = false;
        // The warning hook records whether the preview is hidden while it runs and then throws.
        // The command must still show the preview again, turn the failure into one message and
        // print nothing.
        SeteazaAvertismentTiparire([&] {
            ascunsaLaAvertisment = !previzualizare.isVisible();
            throw std::runtime_error("avertismentul nu se poate afisa");
        });
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        QVERIFY(!Button1Click(&previzualizare, m_pagina, 0));
        SeteazaAvertismentTiparire({});
        QVERIFY(ascunsaLaAvertisment);
        QVERIFY(previzualizare.isVisible());
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QVERIFY(m_dc.Documente().isEmpty());
    }

    // The preview is shown modally; stepping aside for the warning must not end its modal
    // run: the run ends when the user closes it, and then no window is left blocked.
    void previewStaysModalAroundTheWarning()
    {
        QDialog previzualizare;
        bool ascunsaLaAvertisment = false;
        // This hook does not throw. No calibration is stored, so the one queued Ok answers
        // "Configureaza imprimanta", and the warning still has to run first for
        // ascunsaLaAvertisment to turn true.
        SeteazaAvertismentTiparire([&] { ascunsaLaAvertisment = !previzualizare.isVisible(); });
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok); // "Configureaza imprimanta"
        bool inchisa = false;
        bool modalaDupaTiparire = false;
        // Runs inside the dialog's exec loop, so the print command works on a preview that is
        // really in a modal run.
        QTimer::singleShot(0, &previzualizare, [&] {
            Button1Click(&previzualizare, m_pagina, 0);
            modalaDupaTiparire = QApplication::activeModalWidget() == &previzualizare;
            // Closes the dialog from within the same modal loop. inchisa shows that the loop was
            // still running after the print command and that the closing came from it.
            QTimer::singleShot(0, &previzualizare, [&] {
                inchisa = true;
                previzualizare.reject();
            });
        });
        previzualizare.exec();
        SeteazaAvertismentTiparire({});
        // Closes the dialog if exec returned while it is still visible, so no window outlives the
        // test.
        if (previzualizare.isVisible())
            previzualizare.reject();
        QVERIFY(ascunsaLaAvertisment);
        QVERIFY(modalaDupaTiparire);
        // Neither Qt nor the widget layer may keep a modal window once the preview is closed.
        QVERIFY(!QGuiApplication::modalWindow());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(inchisa);
    }
};

QTEST_MAIN(TstTiparire)
#include "tst_tiparire.moc"
