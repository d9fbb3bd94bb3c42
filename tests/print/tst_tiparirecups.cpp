// The print command and the calibration wizard on a real CUPS scheduler and its PDF
// queue: the certificate lands where the millimetre formulas put it, upright or turned by
// half a turn, moved by the margins and the page deltas; the test pages come out as three
// jobs with their drawings in the lower right corner; nothing reaches the queue when the
// printer is not calibrated, the dialog is cancelled or the printer went away.
#include "device/DispozitivPictor.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "form/Macheta.h"
#include "form/Particularizari.h"
#include "print/AllStuffReg.h"
#include "print/DeseneImprimare.h"
#include "print/Imprimante.h"
#include "print/InsertPaperForm.h"
#include "print/PrintWiz.h"
#include "RaspunsDialog.h"
#include "print/Tiparire.h"
#include "settings/Registru.h"
#include "support/ImprimantaDeTest.h"
#include "text/Conventii.h"
#include "text/FolderProgram.h"
#include "text/Mesaje.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <unistd.h>

namespace {
// Resolution at which the PDF pages are rendered back: 150/25.4, about 5.9 pixels per millimetre,
// so the 0.5 mm tolerance is about 3 pixels.
const int kDpi = 150;

// Writes only the calibration flag and the feed mode. The margins come from the dialog answer in
// each test, on top of the per-test store that starts empty.
void Calibreaza(bool configured, int feedMode)
{
    TAllStuffReg s;
    s.Configured = configured;
    s.FeedMode = uint8_t(feedMode);
}

// FloatToStr follows the Romanian conventions, so 1.5 is typed as "1,5" and 0 as "0". The dialog
// is then confirmed.
void Margini(TInsertPaperForm &d, double X, double Y)
{
    d.MargineStanga()->setText(Conventii::FloatToStr(X));
    d.MargineSus()->setText(Conventii::FloatToStr(Y));
    d.ButonOk()->click();
}
} // namespace

// Prints through the real CUPS test queue and reads the PDF it writes back as pictures. The ink is
// measured in millimetres from the sheet's corner and compared with where the layout puts each
// text area.
class TstTiparireCups : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QWidget m_fereastra;
    TFormularDePrintat *m_pagina = nullptr;

    // Prints the certificate through the print command; the page rendered back, landscape.
    QImage Tipareste(int feedMode, double X, double Y, QString *titlu = nullptr)
    {
        Calibreaza(true, feedMode);
        // Empties the queue's output before printing, so that the first PDF that appears
        // afterwards belongs to this job.
        ImprimantaDeTest::Goleste();
        TRaspunsDialog r([&](TInsertPaperForm &d) { Margini(d, X, Y); });
        if (!Button1Click(nullptr, m_pagina, 0))
            return QImage();
        const QString pdf = ImprimantaDeTest::AsteaptaPdfNou({});
        if (pdf.isEmpty())
            return QImage();
        if (titlu)
            *titlu = ImprimantaDeTest::Titlu(pdf);
        return ImprimantaDeTest::PaginaPeisaj(pdf, kDpi);
    }

    // Every text area's rectangle on the sheet by the formulas, in millimetres.
    QList<QRectF> Zone(bool rotit, double X, double Y) const
    {
        QList<QRectF> l;
        for (TFormularTextArea *a : m_pagina->TextAreas()) {
            QRectF r(a->_Left() + X + m_pagina->DeltaStanga(), a->_Top() + Y + m_pagina->DeltaSus(), a->_Width(), a->_Height());
            if (rotit)
                r = QRectF(QPointF(297 - r.right(), 210 - r.bottom()), r.size());
            l.append(r);
        }
        return l;
    }

    // Ink inside each rectangle, none outside all of them (0.5 mm of tolerance).
    void VerificaZone(const QImage &img, const QList<QRectF> &zone)
    {
        const double k = kDpi / 25.4;
        // Works on a copy. The ink within 0.5 mm of each area is whitened, so any ink left in the
        // copy lies outside every area.
        QImage rest = img.copy();
        for (const QRectF &z : zone) {
            const QRectF mare = z.adjusted(-0.5, -0.5, 0.5, 0.5);
            // The area must hold ink inside its own rectangle, without the tolerance, so an area
            // printed blank is caught.
            QVERIFY2(ImprimantaDeTest::PixeliCerneala(img, QRect(QPoint(int(z.left() * k), int(z.top() * k)),
                                                                 QPoint(int(z.right() * k), int(z.bottom() * k)))) > 0,
                     qPrintable(QStringLiteral("no ink in (%1, %2)-(%3, %4)").arg(z.left()).arg(z.top()).arg(z.right()).arg(z.bottom())));
            const QRect p(QPoint(int(mare.left() * k), int(mare.top() * k)), QPoint(int(mare.right() * k), int(mare.bottom() * k)));
            // The loops are clamped to the image, since a grown rectangle near the sheet's edge
            // can reach outside the picture.
            for (int y = std::max(0, p.top()); y <= std::min(rest.height() - 1, p.bottom()); ++y) {
                uchar *linie = rest.scanLine(y);
                for (int x = std::max(0, p.left()); x <= std::min(rest.width() - 1, p.right()); ++x)
                    linie[x] = 255;
            }
        }
        // A null rectangle means no ink is left in the copy.
        const QRectF afara = ImprimantaDeTest::CernealaMm(rest, kDpi);
        QVERIFY2(afara.isNull(), qPrintable(QStringLiteral("ink outside every area: (%1, %2)-(%3, %4) mm")
                                                .arg(afara.left()).arg(afara.top()).arg(afara.right()).arg(afara.bottom())));
    }

private Q_SLOTS:
    void initTestCase()
    {
        Conventii::AplicaConventiileRomanesti();
        QVERIFY(m_dir.isValid());
        RedirectioneazaFolderulProgramului(m_dir.path());
        TListaParticularizareTextArea::UitaLista();
        m_fereastra.setObjectName(QStringLiteral("PrintLauridex"));
        m_pagina = CreeazaFormularDePrintat1(&m_fereastra, &m_fereastra);
        for (TFormularTextArea *a : m_pagina->TextAreas())
            a->SetText(QStringLiteral("Q%1").arg(a->objectName().mid(16)));
        // Each test starts on the edge-to-edge test queue; init checks that the tests that switch
        // queues have switched back.
        SeteazaImprimantaCurenta(ImprimantaDeTest::Nume());
    }
    void cleanupTestCase()
    {
        TListaParticularizareTextArea::UitaLista();
        RedirectioneazaFolderulProgramului(QString());
    }
    void init()
    {
        LX_CERE_IMPRIMANTA_DE_TEST();
        QCOMPARE(ImprimantaCurenta(), ImprimantaDeTest::Nume());
        const QString f = m_dir.filePath(QStringLiteral("%1-%2.json").arg(QTest::currentTestFunction(),
                                                                           QString::fromLatin1(QTest::currentDataTag())));
        QFile::remove(f);
        Registru::RedirectioneazaStocul(f);
        Mesaje::GolesteRaspunsuri();
        Mesaje::GolesteIstoric();
        // Reset because positions and shiftAndHalfTurn change the left delta.
        m_pagina->SetDeltaStanga(0);
        m_pagina->SetDeltaSus(0);
    }
    void cleanup()
    {
        Registru::RedirectioneazaStocul(QString());
    }

    void positions_data()
    {
        QTest::addColumn<int>("feedMode");
        QTest::addColumn<bool>("rotit");
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("Y");
        QTest::addColumn<double>("deltaStanga");
        // Feed mode 2 prints upright and mode 3 prints turned. The last two rows move the left
        // edge by 2 + 0.5 = 2.5 mm and the top edge by 1.5 mm.
        QTest::newRow("front feed, upright") << 2 << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("tray turned over, half turn") << 3 << true << 0.0 << 0.0 << 0.0;
        QTest::newRow("front feed, margins and delta") << 2 << false << 2.0 << 1.5 << 0.5;
        QTest::newRow("tray turned over, margins and delta") << 3 << true << 2.0 << 1.5 << 0.5;
    }
    void positions()
    {
        QFETCH(int, feedMode);
        QFETCH(bool, rotit);
        QFETCH(double, X);
        QFETCH(double, Y);
        QFETCH(double, deltaStanga);
        m_pagina->SetDeltaStanga(deltaStanga);
        QString titlu;
        const QImage img = Tipareste(feedMode, X, Y, &titlu);
        // On a failure, shows the first message the command gave, if it gave any.
        QVERIFY2(!img.isNull(), qPrintable(Mesaje::Istoric().isEmpty() ? QString() : Mesaje::Istoric().first().text));
        QCOMPARE(titlu, QStringLiteral("Diploma de examen national - fata"));
        QVERIFY(img.width() > img.height());
        VerificaZone(img, Zone(rotit, X, Y));
    }

    // The margins and the page delta move all the ink; the half turn puts it where the
    // upright ink is, turned about the centre of the sheet.
    void shiftAndHalfTurn()
    {
        // Compares only the bounding box of all the ink. Left margin 2 plus delta 0.5 must move
        // the box 2.5 mm right, and top margin 1 must move it 1 mm down, within 0.5 mm.
        const QRectF drept = ImprimantaDeTest::CernealaMm(Tipareste(2, 0, 0), kDpi);
        QVERIFY(!drept.isNull());
        m_pagina->SetDeltaStanga(0.5);
        const QRectF mutat = ImprimantaDeTest::CernealaMm(Tipareste(2, 2, 1), kDpi);
        QVERIFY(!mutat.isNull());
        QVERIFY2(qAbs(mutat.left() - drept.left() - 2.5) < 0.5 && qAbs(mutat.top() - drept.top() - 1) < 0.5,
                 qPrintable(QStringLiteral("moved by (%1, %2)").arg(mutat.left() - drept.left()).arg(mutat.top() - drept.top())));
        m_pagina->SetDeltaStanga(0);
        // The delta is back to 0, so only the turn differs from the upright print. With feed mode
        // 1 the box must lie at (297 - right, 210 - bottom) with the same size: an upright right
        // edge at 280 mm gives a turned left edge at 17 mm.
        const QRectF rotit = ImprimantaDeTest::CernealaMm(Tipareste(1, 0, 0), kDpi);
        QVERIFY(!rotit.isNull());
        QVERIFY2(qAbs(rotit.left() - (297 - drept.right())) < 0.5 && qAbs(rotit.top() - (210 - drept.bottom())) < 0.5 &&
                     qAbs(rotit.width() - drept.width()) < 0.5 && qAbs(rotit.height() - drept.height()) < 0.5,
                 qPrintable(QStringLiteral("turned (%1, %2)-(%3, %4), upright (%5, %6)-(%7, %8)")
                                .arg(rotit.left()).arg(rotit.top()).arg(rotit.right()).arg(rotit.bottom())
                                .arg(drept.left()).arg(drept.top()).arg(drept.right()).arg(drept.bottom())));
    }

    void nothingPrinted_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("renunta");
        // Uncalibrated, the one Ok answers the calibration message and the dialog is never
        // answered. Cancelled, the queued Ok stays unused. Either way the queue must drain and no
        // PDF may appear within 2 seconds.
        QTest::newRow("not calibrated") << false << false;
        QTest::newRow("dialog cancelled") << true << true;
    }
    void nothingPrinted()
    {
        QFETCH(bool, configured);
        QFETCH(bool, renunta);
        Calibreaza(configured, 2);
        ImprimantaDeTest::Goleste();
        TRaspunsDialog r([&](TInsertPaperForm &d) {
            if (renunta)
                d.ButonRenunt()->click();
            else
                d.ButonOk()->click();
        });
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        QVERIFY(!Button1Click(nullptr, m_pagina, 0));
        QVERIFY(ImprimantaDeTest::AsteaptaCoadaGoala());
        QVERIFY(ImprimantaDeTest::AsteaptaPdfNou({}, 2000).isEmpty());
    }

    // Each printer reports the printable area its driver declares, not the margins of the
    // printer a QPrinter starts with nor Qt's own default margins.
    void printableArea_data()
    {
        QTest::addColumn<QString>("coada");
        QTest::addColumn<double>("margine");
        QTest::newRow("to the edge") << ImprimantaDeTest::Nume() << 0.0;
        // The edge-to-edge queue must report zero margins, and the second queue the margins
        // returned by MarginiMm on all four sides.
        QTest::newRow("wide margins") << ImprimantaDeTest::NumeCuMargini() << ImprimantaDeTest::MarginiMm();
    }
    void printableArea()
    {
        QFETCH(QString, coada);
        QFETCH(double, margine);
        // A non-empty reason means the queue with margins cannot be used. The test then fails
        // instead of being skipped.
        const QString motiv = ImprimantaDeTest::DeCeNuEsteCuMargini();
        if (!motiv.isEmpty())
            QFAIL(qPrintable(motiv));
        TDispozitivImprimanta dc(coada);
        PregatesteImprimanta(dc, false);
        // Left and top margins are the physical offsets. Right and bottom are what is left of the
        // sheet after the offset and the printable width or height. At 300 dpi, 3508 units wide,
        // 3390 printable and offset 59, left is about 5.0 mm and right is 118 / 11.81 - 5.0, also
        // about 5.0 mm.
        const double k = dc.Imprimanta().resolution() / 25.4;
        const double stanga = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALOFFSETX) / k;
        const double sus = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALOFFSETY) / k;
        const double dreapta = (dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALWIDTH) - dc.GetDeviceCaps(TDispozitivTiparire::HORZRES)) / k - stanga;
        const double jos = (dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALHEIGHT) - dc.GetDeviceCaps(TDispozitivTiparire::VERTRES)) / k - sus;
        QVERIFY(dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALWIDTH) > dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALHEIGHT));
        // Each margin must be within 0.2 mm of the expected value.
        for (double m : {stanga, sus, dreapta, jos})
            QVERIFY2(qAbs(m - margine) < 0.2, qPrintable(QStringLiteral("margins %1, %2, %3, %4 mm, expected %5")
                                                            .arg(stanga).arg(sus).arg(dreapta).arg(jos).arg(margine)));
    }

    // Before printing, the values the printer would cut are named in one question: No
    // sends nothing to the queue, Yes prints; where everything fits nothing is asked.
    void cutWarning_data()
    {
        QTest::addColumn<QString>("coada");
        QTest::addColumn<int>("feedMode");
        QTest::addColumn<double>("X");
        QTest::addColumn<int>("raspuns"); // 0: no question expected
        QTest::newRow("wide margins, no") << ImprimantaDeTest::NumeCuMargini() << 2 << 0.0 << int(Mesaje::Nu);
        QTest::newRow("wide margins, yes") << ImprimantaDeTest::NumeCuMargini() << 2 << 0.0 << int(Mesaje::Da);
        QTest::newRow("wide margins, moved right, yes") << ImprimantaDeTest::NumeCuMargini() << 2 << 5.0 << int(Mesaje::Da);
        QTest::newRow("wide margins, half turn, no") << ImprimantaDeTest::NumeCuMargini() << 1 << 0.0 << int(Mesaje::Nu);
        // Everything fits on the edge-to-edge queue, so no question is asked and the job prints.
        QTest::newRow("to the edge") << ImprimantaDeTest::Nume() << 2 << 0.0 << 0;
    }
    void cutWarning()
    {
        QFETCH(QString, coada);
        QFETCH(int, feedMode);
        QFETCH(double, X);
        QFETCH(int, raspuns);
        const QString motiv = ImprimantaDeTest::DeCeNuEsteCuMargini();
        if (!motiv.isEmpty())
            QFAIL(qPrintable(motiv));
        // What the printer's edges cut, by the millimetres of the layout (the queue's edges
        // are alike on every side, so the half turn cuts the same fields).
        double m = 0;
        {
            TDispozitivImprimanta dc(coada);
            PregatesteImprimanta(dc, false);
            // Uses only the left offset, as the comment above allows.
            m = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALOFFSETX) / (dc.Imprimanta().resolution() / 25.4);
        }
        QMap<QString, double> asteptat;
        for (TFormularTextArea *a : m_pagina->TextAreas()) {
            // No top margin is typed (Y is 0) and init zeroed the deltas, so only X shifts the
            // layout.
            const double l = a->_Left() + X, t = a->_Top();
            // The largest overrun past any of the four edges. With m = 5 and an area at left 3 and
            // width 20, m - l is 2, so 2 mm is cut. Typing X = 5 makes l = 8, and nothing is cut
            // at the left.
            const double taiat = std::max({m - l, m - t, l + a->_Width() - (297 - m), t + a->_Height() - (210 - m)});
            if (taiat > 0)
                asteptat[a->Denumire1().section(QLatin1Char('.'), 2)] = std::max(asteptat.value(a->Denumire1().section(QLatin1Char('.'), 2)), taiat);
        }
        // A question is expected exactly when the layout cuts something.
        QCOMPARE(asteptat.isEmpty(), raspuns == 0);

        SeteazaImprimantaCurenta(coada);
        // Switches back to the edge-to-edge queue when the scope ends, also when a failed check
        // returns early.
        struct TInapoi {
            ~TInapoi() { SeteazaImprimantaCurenta(ImprimantaDeTest::Nume()); }
        } inapoi;
        Calibreaza(true, feedMode);
        ImprimantaDeTest::Goleste();
        // An answer is queued only when a question is expected. Checking afterwards that no answer
        // is left proves the question was asked and consumed the answer.
        if (raspuns)
            Mesaje::SeteazaUrmatorulRaspuns(raspuns);
        TRaspunsDialog r([&](TInsertPaperForm &d) { Margini(d, X, 0); });
        const bool tiparit = Button1Click(nullptr, m_pagina, 0);
        QCOMPARE(Mesaje::RaspunsuriRamase(), 0);

        if (raspuns) {
            QCOMPARE(Mesaje::Istoric().size(), 1);
            const QString text = Mesaje::Istoric().first().text;
            QCOMPARE(Mesaje::Istoric().first().tip, Mesaje::Tip::Intrebare);
            QVERIFY2(text.endsWith(QStringLiteral("Continuati?")), qPrintable(text));
            // One line per field: its code, its value, the millimetres at each edge cut.
            static const QRegularExpression linie(QStringLiteral("^(\\S+) \\(\"[^\"]*\"\\): (.*)$"),
                                                  QRegularExpression::MultilineOption);
            QMap<QString, double> gasit;
            for (auto it = linie.globalMatch(text); it.hasNext();) {
                const auto mm = it.next();
                // Cuts are written with one comma decimal, such as "2,3 mm". The largest one on a
                // line is kept, and the 0.15 mm tolerance allows for that rounding.
                static const QRegularExpression numar(QStringLiteral("(\\d+,\\d) mm"));
                double cel = 0;
                for (auto n = numar.globalMatch(mm.captured(2)); n.hasNext();)
                    cel = std::max(cel, Conventii::StrToFloat(n.next().captured(1)));
                gasit[mm.captured(1)] = cel;
            }
            // Every field the layout cuts is named, and no other.
            QCOMPARE(gasit.keys(), asteptat.keys());
            for (auto it = asteptat.cbegin(); it != asteptat.cend(); ++it)
                QVERIFY2(qAbs(gasit[it.key()] - it.value()) <= 0.15,
                         qPrintable(QStringLiteral("%1: %2 mm said, %3 mm by the layout").arg(it.key()).arg(gasit[it.key()]).arg(it.value())));
        } else {
            QVERIFY2(Mesaje::Istoric().isEmpty(), qPrintable(Mesaje::Istoric().first().text));
        }

        // Answering No must leave the queue empty. Answering Yes, or being asked nothing, must
        // print the certificate.
        if (raspuns == Mesaje::Nu) {
            QVERIFY(!tiparit);
            QVERIFY(ImprimantaDeTest::AsteaptaCoadaGoala());
            QVERIFY(ImprimantaDeTest::AsteaptaPdfNou({}, 2000).isEmpty());
        } else {
            QVERIFY(tiparit);
            const QString pdf = ImprimantaDeTest::AsteaptaPdfNou({});
            QVERIFY(!pdf.isEmpty());
            QCOMPARE(ImprimantaDeTest::Titlu(pdf), QStringLiteral("Diploma de examen national - fata"));
        }
    }

    // The printer vanishes while the sheet is being inserted: the user is told, nothing
    // is printed, the margins confirmed are written.
    void printerGone()
    {
        // lpadmin needs root to add and delete a queue, so the test is skipped without it.
        if (::geteuid() != 0)
            QSKIP("adding a CUPS queue needs root");
        const QString coada = QStringLiteral("LauridexDisparuta");
        // Adds an enabled queue on the cups-pdf backend and makes it the current printer.
        QCOMPARE(QProcess::execute(QStringLiteral("lpadmin"), {"-p", coada, "-v", "cups-pdf:/lauridex", "-E"}), 0);
        SeteazaImprimantaCurenta(coada);
        Calibreaza(true, 2);
        ImprimantaDeTest::Goleste();
        TRaspunsDialog r([&](TInsertPaperForm &d) {
            // Deletes the queue while the paper dialog is open, so the printer is already gone
            // when the margins are confirmed.
            QProcess::execute(QStringLiteral("lpadmin"), {"-x", coada});
            d.MargineStanga()->setText(QStringLiteral("1,5"));
            d.ButonOk()->click();
        });
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        const bool tiparit = Button1Click(nullptr, m_pagina, 0);
        // Deletes the queue again in case the dialog never opened, then switches back to the test
        // queue before any check can fail.
        QProcess::execute(QStringLiteral("lpadmin"), {"-x", coada});
        SeteazaImprimantaCurenta(ImprimantaDeTest::Nume());
        QVERIFY(!tiparit);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().tip, Mesaje::Tip::Eroare);
        // The error must name the queue that vanished.
        QVERIFY2(Mesaje::Istoric().first().text.contains(coada), qPrintable(Mesaje::Istoric().first().text));
        QVERIFY(ImprimantaDeTest::AsteaptaPdfNou({}, 2000).isEmpty());
        TAllStuffReg s;
        // The margin confirmed before the failure is stored.
        QCOMPARE(s.LeftFront, 1.5);
    }

    // The wizard's three test pages: three jobs, each drawing in the lower right corner of
    // the printable area at the scale of the sheet picture.
    void calibrationPages()
    {
        ImprimantaDeTest::Goleste();
        // A portrait page, unlike the certificate's landscape sheet.
        QRectF arie; // the printable area of a portrait A4 page, in mm from the sheet's corner
        {
            TDispozitivImprimanta dc(ImprimantaDeTest::Nume());
            PregatesteImprimanta(dc, true);
            const double k = dc.Imprimanta().resolution() / 25.4;
            arie = QRectF(dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALOFFSETX) / k,
                          dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALOFFSETY) / k,
                          dc.GetDeviceCaps(TDispozitivTiparire::HORZRES) / k, dc.GetDeviceCaps(TDispozitivTiparire::VERTRES) / k);
        }
        TPrintWiz w;
        QStringList fisiere;
        // Runs once ShowModal has started, so the wizard is driven from inside its own modal loop.
        QTimer::singleShot(0, &w, [&] {
            // A failed check below must not leave the wizard open for ever.
            struct TInchide {
                TPrintWiz &w;
                // Rejects the wizard if a check returns early. Page 13 is left alone because there
                // the last click has already closed it.
                ~TInchide() { if (w.isVisible() && w.Pagina() != 13) w.reject(); }
            } inchide{w};
            // Picks the front feed, which must end up stored as feed mode 2.
            w.ButonInainte()->click(); // the printer
            w.Alegere(QStringLiteral("Alimentare frontala"))->click();
            w.ButonInainte()->click();
            w.ButonInainte()->click(); // page 2
            // Next must step through pages 5, 6, 7, 8, 9 and 13 in that order. Leaving pages 5, 6
            // and 8 prints a test page; each PDF is waited for while the earlier ones are passed
            // over.
            for (int p : {5, 6, 7, 8, 9, 13}) {
                QCOMPARE(w.Pagina(), p);
                w.ButonInainte()->click();
                if (p == 5 || p == 6 || p == 8) {
                    const QString pdf = ImprimantaDeTest::AsteaptaPdfNou(fisiere);
                    QVERIFY2(!pdf.isEmpty(), "the test page did not come out");
                    fisiere.append(pdf);
                }
            }
        });
        QCOMPARE(w.ShowModal(), int(QDialog::Accepted));
        QCOMPARE(fisiere.size(), 3);
        // The job titles, in the order the pages are printed.
        const QStringList titluri{"Prima sageata", "A doua sageata", "Liniile orizonala si verticala"};
        const TDesenTest desene[3] = {TDesenTest::PrimaSageata, TDesenTest::ADouaSageata, TDesenTest::Linii};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(ImprimantaDeTest::Titlu(fisiere[i]), titluri[i]);
            const QImage img = ImprimantaDeTest::Pagina(fisiere[i], kDpi);
            QVERIFY(img.height() > img.width());
            const QRectF c = ImprimantaDeTest::CernealaMm(img, kDpi);
            const QSize m = MarimeDesenTest(desene[i]);
            // The drawing's picture size is scaled to the printable area through the 677 x 1073
            // picture of the sheet, and anchored at its lower right corner. A drawing 677 wide
            // would span the whole printable width.
            const QRectF asteptat(arie.right() - arie.width() * m.width() / 677.0, arie.bottom() - arie.height() * m.height() / 1073.0,
                                  arie.width() * m.width() / 677.0, arie.height() * m.height() / 1073.0);
            const QString unde = QStringLiteral("%1: ink (%2, %3)-(%4, %5), drawing (%6, %7)-(%8, %9)")
                                     .arg(titluri[i]).arg(c.left()).arg(c.top()).arg(c.right()).arg(c.bottom())
                                     .arg(asteptat.left()).arg(asteptat.top()).arg(asteptat.right()).arg(asteptat.bottom());
            // All the ink must lie within 0.5 mm of the expected drawing rectangle.
            QVERIFY2(c.left() >= asteptat.left() - 0.5 && c.top() >= asteptat.top() - 0.5 && c.right() <= asteptat.right() + 0.5 &&
                         c.bottom() <= asteptat.bottom() + 0.5,
                     qPrintable(unde));
            // The lines and the first arrow reach the drawing's edges.
            if (i != 1)
                QVERIFY2(qAbs(c.right() - asteptat.right()) < 1 && qAbs(c.bottom() - asteptat.bottom()) < 1 &&
                             qAbs(c.left() - asteptat.left()) < 1,
                         qPrintable(unde));
        }
        // Finishing the wizard stores the calibration: configured, feed mode 2 and the test
        // queue's name.
        TAllStuffReg s;
        QVERIFY(s.Configured);
        QCOMPARE(int(s.FeedMode), 2);
        QCOMPARE(s.PrinterName, ImprimantaDeTest::Nume());
    }
};

QTEST_MAIN(TstTiparireCups)
#include "tst_tiparirecups.moc"
