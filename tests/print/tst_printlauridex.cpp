/*
 * Tests the preview window used to print the Lauridex certificate. The cases cover how its
 * template is centred, its page tab and buttons, the print command that enables the print button,
 * zoom steps, closing, scroll reach, registration of its handler, and refilling the same window
 * for another pupil. Settings go to a per-function JSON file. The static print command is cleared
 * after every test, because the print button's state depends on whether a command is set.
 */
#include "UmplereDeTest.h"
#include "form/FontFormular.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "print/CompleteazaFormular.h"
#include "print/PrintLauridex.h"
#include "settings/Registru.h"
#include "support/BazaDeTest.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace UmplereDeTest;

class TstPrintLauridex : public QObject {
    Q_OBJECT
    QTemporaryDir m_setari;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_setari.isValid());
        const QString f = m_setari.filePath(QStringLiteral("%1.json").arg(QTest::currentTestFunction()));
        QFile::remove(f);
        Registru::RedirectioneazaStocul(f);
    }
    void cleanup()
    {
        Registru::RedirectioneazaStocul(QString());
        // ComandaTiparire is a reference to a static slot. A command left in it would enable
        // printing in later windows and keep a lambda that captures a local of the test that set
        // it.
        TPrintLauridex::ComandaTiparire() = nullptr;
    }

    void sablonulSeCentreaza()
    {
        TTemplate t(nullptr, QSize(300, 200));
        const QRect z = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(t.size(), QSize(300, 200));
        // Centred in the screen's available area with integer halves. For example, in a 1366 x 728
        // area at 0,0 the 300 x 200 template lands at (533, 264).
        QCOMPARE(t.pos(), QPoint(z.left() + (z.width() - 300) / 2, z.top() + (z.height() - 200) / 2));
    }

    void fereastraArePaginaSiButoanele()
    {
        // Provides LX.bin for the length of the test. The background check at the end expects the
        // page to hold a graphic.
        TFolderDeTest folder({QStringLiteral("LX.bin")});
        TPrintLauridex w;
        QCOMPARE(w.objectName(), QStringLiteral("PrintLauridex"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Vizualizare inaintea imprimarii"));
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QCOMPARE(w.Tipareste()->text(), QStringLiteral("Tipareste"));
        QCOMPARE(w.Mareste()->text(), QStringLiteral("Mareste"));
        QCOMPARE(w.Micsoreaza()->text(), QStringLiteral("Micsoreaza"));
        QCOMPARE(w.Exit()->text(), QStringLiteral("Exit"));
        QCOMPARE(w.Tipareste()->parentWidget()->height(), 28);
        QCOMPARE(w.Exit()->parentWidget()->height(), 28);
        QCOMPARE(w.Pagini()->count(), 1);
        QCOMPARE(w.Pagini()->tabText(0), QStringLiteral("Fata"));
        TFormularDePrintat *p = w.FormularDePrintat1();
        QVERIFY(p);
        QCOMPARE(p->objectName(), QStringLiteral("FormularDePrintat1"));
        QCOMPARE(w.ScrollFata()->widget(), p);
        QCOMPARE(p->TextAreas().size(), 41);
        // Counts only fonts owned directly by the window, not fonts held by its child widgets.
        QCOMPARE(w.findChildren<TFontFormular *>(QString(), Qt::FindDirectChildrenOnly).size(), 12);
        // The page's areas and fonts belong to the window, whose name keys the adjustments.
        QCOMPARE(p->TextAreaByNumber(1)->Proprietar(), &w);
        QCOMPARE(p->size(), QSize(1164, 836));
        // The blank sheet beside the program is the background.
        QVERIFY(p->BkImage().AreGrafic());
    }

    void tiparesteAsteaptaComanda()
    {
        TPrintLauridex w;
        // The button state is decided when a window is built. w2, made after the command is set,
        // has printing enabled, and a click passes w2 itself to the command.
        QVERIFY(!w.Tipareste()->isEnabled());
        TPrintLauridex *apelat = nullptr;
        TPrintLauridex::ComandaTiparire() = [&](TPrintLauridex *f) { apelat = f; };
        TPrintLauridex w2;
        QVERIFY(w2.Tipareste()->isEnabled());
        QTest::mouseClick(w2.Tipareste(), Qt::LeftButton);
        QCOMPARE(apelat, &w2);
    }

    void zoom()
    {
        TPrintLauridex w;
        TFormularDePrintat *p = w.FormularDePrintat1();
        QTest::mouseClick(w.Mareste(), Qt::LeftButton);
        QTest::mouseClick(w.Mareste(), Qt::LeftButton);
        QTest::mouseClick(w.Mareste(), Qt::LeftButton);
        // Each Mareste multiplies the zoom by 1.1: 100 becomes 110, then 121, then 133.1.
        QCOMPARE(p->Zoom(), 100 * 1.1 * 1.1 * 1.1);
        p->SetZoom(100);
        QTest::mouseClick(w.Mareste(), Qt::LeftButton);
        QCOMPARE(p->size(), QSize(1281, 919));
        QTest::mouseClick(w.Micsoreaza(), Qt::LeftButton);
        // Micsoreaza divides by 1.1, so one step in and one step out returns to 100 up to
        // floating-point error.
        QVERIFY(qAbs(p->Zoom() - 100.0) < 1e-9);
        QTest::mouseClick(w.Micsoreaza(), Qt::LeftButton);
        // 100 / 1.1 is 90.909...
        QCOMPARE(p->Zoom(), 100 * 0.9090909090909091);
        // No limits.
        for (int i = 0; i < 30; ++i)
            w.MicsoreazaClick();
        // Thirty more divisions by 1.1 take about 90.9 down to about 5.2, and no lower bound stops
        // them.
        QVERIFY(p->Zoom() < 6);
    }

    void exitInchideCuRenuntare()
    {
        TPrintLauridex w;
        int rezultat = -1;
        // The click is queued so that it runs inside the loop started by exec, which the Exit
        // button ends with Rejected.
        QTimer::singleShot(0, &w, [&] { QTest::mouseClick(w.Exit(), Qt::LeftButton); });
        rezultat = w.exec();
        QCOMPARE(rezultat, int(QDialog::Rejected));
    }

    // At zoom 100 on a 1366 x 768 screen the scroll bars reach every edge of the page.
    void barelePaginiiAjungLaMargini()
    {
        TPrintLauridex w;
        // Leaves the maximised state, so the window takes exactly the size set by resize.
        w.setWindowState(Qt::WindowNoState);
        w.resize(1366, 740);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QScrollArea *s = w.ScrollFata();
        TFormularDePrintat *p = w.FormularDePrintat1();
        s->horizontalScrollBar()->setValue(s->horizontalScrollBar()->maximum());
        s->verticalScrollBar()->setValue(s->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        // With both bars at their maximum, the page's bottom-right corner, mapped into viewport
        // coordinates, must lie inside the viewport.
        const QPoint coltul = p->mapTo(s->viewport(), QPoint(p->width(), p->height()));
        QVERIFY2(coltul.x() <= s->viewport()->width() && coltul.y() <= s->viewport()->height(),
                 qPrintable(QStringLiteral("%1,%2").arg(coltul.x()).arg(coltul.y())));
        s->horizontalScrollBar()->setValue(0);
        s->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        QCOMPARE(p->mapTo(s->viewport(), QPoint(0, 0)), QPoint(0, 0));
        // Zoomed in, the bars follow the larger page.
        w.MaresteClick();
        w.MaresteClick();
        QCoreApplication::processEvents();
        // The horizontal range equals the amount by which the zoomed page is wider than the
        // viewport.
        QCOMPARE(s->horizontalScrollBar()->maximum(), p->width() - s->viewport()->width());
    }

    void handlerulCertificatului()
    {
        InregistreazaHandlerLauridex();
        InregistreazaHandlerLauridex(); // once only
        TListaHandlerFormularDePrintat &l = ListaHandlerFormularDePrintat();
        // One handler, even after two calls.
        QCOMPARE(l.Count(), 1);
        QCOMPARE(l.Handler(0).Caption(), QStringLiteral("Lauridex"));
        QWidget buton;
        QDialog *d = l.Handler(0).CreeazaFereastra(&buton);
        QVERIFY(qobject_cast<TPrintLauridex *>(d));
        QCOMPARE(d->parent(), &buton);
    }

    // The window kept by its button is filled again for each pupil it shows.
    void aceeasiFereastraReumpluta()
    {
        TBazaDeTest baza;
        baza.Start();
        // The first pupil gets full data. Pupil 2 has only an ID, so its name area must come out
        // empty.
        PregatesteElevulComplet(baza.Dm());
        baza.Executa(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (2)"));
        TPrintLauridex w;
        TFormularTextArea *nume = w.FormularDePrintat1()->TextAreaByNumber(36);
        VariabileFormular(&w, true)->IdElev = Elev;
        CompleteazaFormular(&w, Elev);
        QCOMPARE(nume->Text(), ValoriCotor().value(QStringLiteral("C_NUME")));
        // Zooms in before the second filling, so the check below shows that filling resets the
        // zoom.
        w.MaresteClick();
        VariabileFormular(&w, true)->IdElev = 2;
        CompleteazaFormular(&w, 2);
        QCOMPARE(nume->Text(), QString());
        QCOMPARE(w.FormularDePrintat1()->Zoom(), 100.0); // every filling starts at 100
        // Both calls with creation allowed find the same variables object instead of adding a
        // second one.
        QCOMPARE(w.findChildren<TVariabileFormular *>().size(), 1);
    }
};

QTEST_MAIN(TstPrintLauridex)
#include "tst_printlauridex.moc"
