// The series window on a real database, printing to a recording surface: what it lists
// and ticks, which pupils land on which sheet of the one job, the insertion dialog shown
// once, the stop between two sheets and going on afterwards, a pupil whose page cannot
// be filled, and what the user is told at the end.
#include "InregistrareComuna.h"
#include "RaspunsDialog.h"
#include "SerieDeTest.h"
#include "form/Particularizari.h"
#include "print/AllStuffReg.h"
#include "print/Imprimante.h"
#include "print/InsertPaperForm.h"
#include "print/PrintLauridex.h"
#include "print/TiparireInSerie.h"
#include "print/Tiparire.h"
#include "settings/Registru.h"
#include "text/Conventii.h"
#include "text/Mesaje.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using namespace SerieDeTest;


// Fixture shared by every test: one recording device that every landscape print job writes into, a
// database of five pupils built once, one handler passed to each window, and the pupils themselves
// in database order.
class TstTiparireInSerie : public QObject {
    Q_OBJECT
    TDispozitivInregistrare m_dc;
    // Held by pointer so cleanupTestCase can drop the database at a chosen point instead of
    // leaving it to member destruction.
    std::unique_ptr<TBazaDeTest> m_baza;
    THandlerLauridex m_handler;
    QList<TElevDeTest> m_elevi;

    // The pupils' names found on each sheet of the one job, in page order.
    QList<QStringList> NumePePagini() const
    {
        // The sheet count comes from the last entry of Pagini, so no job gives zero sheets.
        // Indexing by s.pagina relies on every recorded write lying on a sheet of that job. Writes
        // that match no pupil's name are ignored, and a name written twice on one sheet is kept
        // once.
        QList<QStringList> pagini(m_dc.Pagini().isEmpty() ? 0 : m_dc.Pagini().last());
        for (const auto &s : m_dc.Scrieri())
            for (const TElevDeTest &e : m_elevi)
                if (s.text == e.Nume && !pagini[s.pagina].contains(e.Nume))
                    pagini[s.pagina].append(e.Nume);
        return pagini;
    }
    // Builds the shape NumePePagini gives when each sheet carries exactly one pupil: rows {0, 2,
    // 3} become three one-name lists, in that order.
    QList<QStringList> Asteptat(const QList<int> &randuri) const
    {
        QList<QStringList> l;
        for (int r : randuri)
            l.append({m_elevi[r].Nume});
        return l;
    }
    // Only the text of each entry in the message history is kept, in history order; the entry's
    // type is dropped.
    QStringList Mesajele() const
    {
        QStringList l;
        for (const auto &a : Mesaje::Istoric())
            l << a.text;
        return l;
    }

private Q_SLOTS:
    // The factory returns nullptr for portrait requests and otherwise wraps the shared m_dc, so
    // every job in every test lands in the same recording. The lambda captures this, which is why
    // cleanupTestCase clears the factory.
    void initTestCase()
    {
        m_elevi = Elevi(5);
        m_baza = BazaCuElevi(m_elevi);
        SeteazaFabricaDispozitiv([this](bool portret) -> std::unique_ptr<TDispozitivTiparire> {
            if (portret)
                return nullptr;
            return std::make_unique<TInregistrareComuna>(m_dc);
        });
    }
    void cleanupTestCase()
    {
        // Cleared before anything else goes, since the installed lambda points at this fixture.
        SeteazaFabricaDispozitiv({});
        TListaParticularizareTextArea::UitaLista();
        m_baza.reset();
    }
    void init()
    {
        // One settings file per test function and data row, for example
        // "printsTickedInOrder-all.json". It is removed before the store is redirected to it, so
        // each run starts from an empty store and values written by the window, such as margins,
        // stay inside that run.
        const QString f = m_baza->CaleFisier(QStringLiteral("%1-%2.json").arg(QTest::currentTestFunction(),
                                                                               QString::fromLatin1(QTest::currentDataTag())));
        QFile::remove(f);
        Registru::RedirectioneazaStocul(f);
        // Queued answers, message history, device recording and the write-failure switch are all
        // reset, so no test sees another's leftovers.
        Mesaje::GolesteRaspunsuri();
        Mesaje::GolesteIstoric();
        m_dc.Goleste();
        m_dc.SeteazaEsecLaScriere(false);
        Calibreaza(2);
    }
    void cleanup()
    {
        // Every answer queued with SeteazaUrmatorulRaspuns must have been used. One left over
        // means a message the test expected never appeared.
        QCOMPARE(Mesaje::RaspunsuriRamase(), 0);
        Registru::RedirectioneazaStocul(QString());
        // No test may leave printer settings current behind it.
        QVERIFY(!CurrentPrinterSettings());
    }

    void listsAndTicks()
    {
        TTiparireInSerie w(CaSerie(m_elevi), m_handler);
        QCOMPARE(w.windowTitle(), QStringLiteral("Tiparire in serie"));
        QCOMPARE(w.Count(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(w.Elev(i), (TElevSerie{m_elevi[i].Id, m_elevi[i].Nume}));
            QVERIFY(w.Bifat(i));
        }
        QCOMPARE(w.EtichetaBifati()->text(), QStringLiteral("Bifati: 5 din 5"));
        QVERIFY(!w.Opreste()->isEnabled());
        QVERIFY(!w.Progres()->isTextVisible()); // no "0 din 1" before anything ran
        // Unticking everybody disables printing and brings the label down to zero.
        QTest::mouseClick(w.Niciunul(), Qt::LeftButton);
        QCOMPARE(w.Bifati(), QList<TElevSerie>{});
        QCOMPARE(w.EtichetaBifati()->text(), QStringLiteral("Bifati: 0 din 5"));
        QVERIFY(!w.Tipareste()->isEnabled());
        // A tick by the user, on the row's check box.
        w.show();
        // The window must be on screen before visualItemRect gives a usable rectangle and a click
        // can reach the viewport.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTreeWidgetItem *r = w.Lista()->topLevelItem(3);
        const QRect unde = w.Lista()->visualItemRect(r);
        // The click lands 10 px in from the row's left edge, at its vertical middle, which is
        // where the test expects the check box.
        QTest::mouseClick(w.Lista()->viewport(), Qt::LeftButton, {}, QPoint(unde.left() + 10, unde.center().y()));
        QCOMPARE(w.Bifati(), (QList<TElevSerie>{w.Elev(3)}));
        QCOMPARE(w.EtichetaBifati()->text(), QStringLiteral("Bifati: 1 din 5"));
        QVERIFY(w.Tipareste()->isEnabled());
        // "Toti" ticks every row again, giving back the full series in list order.
        QTest::mouseClick(w.Toti(), Qt::LeftButton);
        QCOMPARE(w.Bifati(), CaSerie(m_elevi));
    }

    // The ticked pupils, each on its own sheet of one job, in list order; the dialog
    // once; its margins stored; the pupils printed unticked and marked.
    void printsTickedInOrder_data()
    {
        // neBifati lists the rows unticked before printing; tiparite lists the rows expected on
        // the sheets, in sheet order.
        QTest::addColumn<QList<int>>("neBifati");
        QTest::addColumn<QList<int>>("tiparite");
        QTest::newRow("all") << QList<int>{} << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("second and last unticked") << QList<int>{1, 4} << QList<int>{0, 2, 3};
        QTest::newRow("only one") << QList<int>{0, 1, 2, 4} << QList<int>{3};
    }
    void printsTickedInOrder()
    {
        QFETCH(QList<int>, neBifati);
        QFETCH(QList<int>, tiparite);
        TTiparireInSerie w(CaSerie(m_elevi), m_handler);
        for (int r : neBifati)
            w.SeteazaBifat(r, false);
        // Answers every insertion dialog by typing a comma-decimal left margin and pressing OK.
        // Aratari counts how many times the dialog was shown.
        TRaspunsDialog d([](TInsertPaperForm &f) {
            f.MargineStanga()->setText(QStringLiteral("2,5"));
            f.ButonOk()->click();
        });
        QList<QString> progres;
        // At each sheet the progress label is captured next to the pupil's name, so the test can
        // check the label names the pupil while that pupil's sheet is going out.
        connect(&w, &TTiparireInSerie::FoaieTiparita, this,
                [&](int, const TElevSerie &e) { progres << w.EtichetaProgres()->text() + QLatin1Char('|') + e.Nume; });
        // This answer is used by the closing message that reports the count.
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        QCOMPARE(w.TiparesteClick(), int(tiparite.size()));
        QCOMPARE(d.Aratari, 1);
        QCOMPARE(m_dc.Documente(), QStringList{QStringLiteral("Diploma de examen national - fata")});
        QCOMPARE(m_dc.DocumenteIncheiate(), 1);
        // Pagini holds one entry per job, giving its sheet count; a single entry means all ticked
        // pupils went out as one job.
        QCOMPARE(m_dc.Pagini(), QList<int>{int(tiparite.size())});
        QCOMPARE(NumePePagini(), Asteptat(tiparite));
        QStringList progresAsteptat;
        for (int r : tiparite)
            progresAsteptat << QStringLiteral("Se tipareste: %1|%1").arg(m_elevi[r].Nume);
        QCOMPARE(progres, progresAsteptat);
        // For the "only one" row this reads "Am tiparit o diploma.", because NumarDiplome(1) gives
        // "o diploma".
        QCOMPARE(Mesajele(), QStringList{QStringLiteral("Am tiparit %1.").arg(NumarDiplome(int(tiparite.size())))});
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(w.Bifat(i), false);
            // Every row ends unticked. Only the printed rows are marked "Tiparit", while rows the
            // user unticked keep an empty status.
            QCOMPARE(w.Stare(i), tiparite.contains(i) ? QStringLiteral("Tiparit") : QString());
        }
        QVERIFY(!w.Opreste()->isEnabled());
        // The bar keeps the count reached; the name of the last pupil goes.
        QVERIFY(w.Progres()->isTextVisible());
        QCOMPARE(w.Progres()->value(), int(tiparite.size()));
        QCOMPARE(w.Progres()->maximum(), int(tiparite.size()));
        QVERIFY(w.EtichetaProgres()->text().isEmpty());
        TAllStuffReg s;
        // The "2,5" typed into the dialog is read back from the store as 2.5.
        QCOMPARE(s.LeftFront, 2.5);
    }

    // Values the printer would cut (its edge 35 mm from the left reaches into the stub's
    // names): one question for the whole series, naming the first pupil; "Nu" sends no
    // sheet and leaves every pupil ticked, "Da" prints them all.
    void cutValuesAskedOnce_data()
    {
        QTest::addColumn<int>("raspuns");
        QTest::newRow("no") << int(Mesaje::Nu);
        QTest::newRow("yes") << int(Mesaje::Da);
    }
    void cutValuesAskedOnce()
    {
        QFETCH(int, raspuns);
        // The guard's destructor puts the sheet back to its usual values when the function leaves,
        // including an early return from a failed QCOMPARE, so later tests keep the normal sheet.
        m_dc.SeteazaFoaie(600, 35, 4);
        struct TInapoi {
            TDispozitivInregistrare &dc;
            ~TInapoi() { dc.SeteazaFoaie(600, 4, 4); }
        } inapoi{m_dc};
        TTiparireInSerie w(CaSerie(m_elevi.mid(0, 3)), m_handler);
        TRaspunsDialog d([](TInsertPaperForm &f) { f.ButonOk()->click(); });
        // With "Nu" no closing message follows, so only the answer to the question is queued. With
        // "Da" the Ok covers the report after printing.
        Mesaje::SeteazaUrmatorulRaspuns(raspuns);
        if (raspuns == Mesaje::Da)
            Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        const int tiparite = w.TiparesteClick();
        QStringList intrebari;
        // Only question entries are counted, to prove the cut values were asked about once for the
        // whole series and not once per pupil.
        for (const auto &a : Mesaje::Istoric())
            if (a.tip == Mesaje::Tip::Intrebare)
                intrebari << a.text;
        QCOMPARE(intrebari.size(), 1);
        QVERIFY2(intrebari.first().contains(QStringLiteral("(diploma elevului %1)").arg(m_elevi[0].Nume)),
                 qPrintable(intrebari.first()));
        QVERIFY2(intrebari.first().contains(QStringLiteral("C_NUME (\"%1\")").arg(m_elevi[0].Nume)), qPrintable(intrebari.first()));
        QVERIFY(intrebari.first().endsWith(QStringLiteral("Continuati?")));
        if (raspuns == Mesaje::Nu) {
            QCOMPARE(tiparite, 0);
            QCOMPARE(m_dc.DocumenteIncheiate(), 0);
            QVERIFY(m_dc.Scrieri().isEmpty());
            // The question is the only message, so refusing the cut values produces no closing
            // report.
            QCOMPARE(Mesaje::Istoric().size(), 1);
            QCOMPARE(w.Bifati(), CaSerie(m_elevi.mid(0, 3)));
        } else {
            QCOMPARE(tiparite, 3);
            QCOMPARE(m_dc.DocumenteIncheiate(), 1);
            QCOMPARE(NumePePagini(), Asteptat({0, 1, 2}));
        }
    }

    // "Opreste" during the second sheet: the two sheets go out as a job; the rest stay
    // ticked and the next "Tipareste" prints them, asking for the sheets again.
    void stopAndGoOn()
    {
        TTiparireInSerie w(CaSerie(m_elevi), m_handler);
        TRaspunsDialog d([](TInsertPaperForm &f) { f.ButonOk()->click(); });
        bool opreste = true;
        // foi is the number of sheets out so far. At each sheet only "Opreste" may be usable, and
        // the click at the second sheet still lets that sheet finish, giving two sheets in the
        // job.
        connect(&w, &TTiparireInSerie::FoaieTiparita, this, [&](int foi, const TElevSerie &) {
            QVERIFY(w.Opreste()->isEnabled());
            QVERIFY(!w.Inchide()->isEnabled() && !w.Tipareste()->isEnabled() && !w.Lista()->isEnabled());
            if (opreste && foi == 2)
                QTest::mouseClick(w.Opreste(), Qt::LeftButton);
        });
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        QCOMPARE(w.TiparesteClick(), 2);
        QCOMPARE(m_dc.Pagini(), QList<int>{2});
        QCOMPARE(m_dc.DocumenteIncheiate(), 1);
        QCOMPARE(NumePePagini(), Asteptat({0, 1}));
        QCOMPARE(Mesajele(), QStringList{"Seria a fost oprita. Am tiparit 2 din 5 diplome. Elevii netipariti au ramas "
                                         "bifati; apasati \"Tipareste\" pentru a continua."});
        // Pupils from the third onward stay ticked and carry no status.
        QCOMPARE(w.Bifati(), CaSerie(m_elevi.mid(2)));
        QCOMPARE(w.Stare(1), QStringLiteral("Tiparit"));
        QCOMPARE(w.Stare(2), QString());

        // Stopping is switched off, and recordings and history are cleared, so the second run is
        // checked on its own.
        opreste = false;
        m_dc.Goleste();
        Mesaje::GolesteIstoric();
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        QCOMPARE(w.TiparesteClick(), 3);
        // The total of two counts both runs, so the insertion dialog is shown again for the
        // resumed series.
        QCOMPARE(d.Aratari, 2);
        QCOMPARE(m_dc.Pagini(), QList<int>{3});
        QCOMPARE(NumePePagini(), Asteptat({2, 3, 4}));
        QCOMPARE(Mesajele(), QStringList{"Am tiparit 3 diplome."});
        QVERIFY(w.Bifati().isEmpty());
    }

    // The third pupil's page cannot be filled: the question names the pupil; "Da" skips
    // it, "Nu" stops the series with the sheets before it sent as a job.
    void failingPupil_data()
    {
        // raspuns is the answer to the question about the broken pupil, and rau is that pupil's
        // row. With "Da" the run goes on past the row; with "Nu" it ends there, and row 0 gives no
        // sheets at all.
        QTest::addColumn<int>("raspuns");
        QTest::addColumn<int>("rau");
        QTest::addColumn<QList<int>>("tiparite");
        QTest::addColumn<QString>("sfarsit");
        QTest::newRow("skip") << int(Mesaje::Da) << 2 << QList<int>{0, 1, 3, 4}
                              << "Am tiparit 4 din 5 diplome. Elevi sariti: 1.";
        QTest::newRow("stop") << int(Mesaje::Nu) << 2 << QList<int>{0, 1}
                              << "Seria a fost oprita. Am tiparit 2 din 5 diplome. Elevii netipariti au ramas bifati; "
                                 "apasati \"Tipareste\" pentru a continua.";
        QTest::newRow("stop at the first") << int(Mesaje::Nu) << 0 << QList<int>{}
                                           << "Seria a fost oprita. Am tiparit 0 din 5 diplome. Elevii netipariti au "
                                              "ramas bifati; apasati \"Tipareste\" pentru a continua.";
    }
    void failingPupil()
    {
        QFETCH(int, raspuns);
        QFETCH(int, rau);
        QFETCH(QList<int>, tiparite);
        QFETCH(QString, sfarsit);
        // Strica damages the pupil's record. Repara runs straight after printing and before any
        // QCOMPARE, so a failed comparison cannot leave the shared database broken for later
        // tests.
        Strica(*m_baza, m_elevi[rau].Id);
        TTiparireInSerie w(CaSerie(m_elevi), m_handler);
        TRaspunsDialog d([](TInsertPaperForm &f) { f.ButonOk()->click(); });
        // Two answers are queued: the first goes to the question about the broken pupil and the
        // second to the closing report.
        Mesaje::SeteazaUrmatorulRaspuns(raspuns);
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        const int n = w.TiparesteClick();
        Repara(*m_baza);
        QCOMPARE(n, int(tiparite.size()));
        const QList<Mesaje::Afisare> istoric = Mesaje::Istoric();
        QVERIFY(!istoric.isEmpty());
        QCOMPARE(istoric.first().tip, Mesaje::Tip::Intrebare);
        QVERIFY2(istoric.first().text.startsWith(
                     QStringLiteral("Diploma elevului %1 nu poate fi completata:").arg(m_elevi[rau].Nume)),
                 qPrintable(istoric.first().text));
        // Exactly two messages appear: the question first and the report last.
        QCOMPARE(istoric.size(), 2);
        QCOMPARE(istoric.last().text, sfarsit);
        if (tiparite.isEmpty()) {
            QVERIFY(m_dc.Documente().isEmpty()); // no job begun, none sent empty
        } else {
            QCOMPARE(m_dc.DocumenteIncheiate(), 1);
            QCOMPARE(NumePePagini(), Asteptat(tiparite));
        }
        // The broken pupil stays ticked either way. It is marked "Sarit" only when skipped.
        QCOMPARE(w.Bifat(rau), true);
        QCOMPARE(w.Stare(rau), raspuns == Mesaje::Da ? QStringLiteral("Sarit") : QString());
    }

    // "Tipareste" pressed in the shown window: the window steps aside while the print
    // warning shows and stays open, still modal, once the series is done.
    void warningAndWindowStaysOpen()
    {
        TTiparireInSerie w(CaSerie(m_elevi), m_handler);
        bool ascunsa = false;
        // The hook runs when the print warning shows and records whether the window was hidden at
        // that moment.
        SeteazaAvertismentTiparire([&] { ascunsa = !w.isVisible(); });
        TRaspunsDialog d([](TInsertPaperForm &f) { f.ButonOk()->click(); });
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        bool deschisaDupa = false;
        // Every 20 ms the timer checks whether the job has closed and the series has stopped
        // running. It then stops itself and, 50 ms later, checks that the window is still shown
        // and modal, then rejects it so that exec returns.
        QTimer dupa;
        dupa.setInterval(20);
        connect(&dupa, &QTimer::timeout, this, [&] {
            if (m_dc.DocumenteIncheiate() == 1 && !w.Ruleaza()) {
                dupa.stop();
                QTimer::singleShot(50, &w, [&] {
                    deschisaDupa = w.isVisible() && w.isModal();
                    w.reject();
                });
            }
        });
        // A zero-delay single shot runs only once exec has started its event loop, so the click
        // happens inside the modal window.
        QTimer::singleShot(0, &w, [&] {
            QTest::mouseClick(w.Tipareste(), Qt::LeftButton);
            dupa.start();
        });
        QTimer::singleShot(20000, &w, [&] { w.done(99); }); // never left hanging
        const int rezultat = w.exec();
        SeteazaAvertismentTiparire({});
        QVERIFY(ascunsa);
        QVERIFY(deschisaDupa);
        // Rejected shows the window was closed by the check above and not by the 99 from the
        // 20-second timeout.
        QCOMPARE(rezultat, int(QDialog::Rejected));
        QCOMPARE(m_dc.Pagini(), QList<int>{5});
    }

    // A sheet that fails on the printer drops the whole job: nothing reaches the paper
    // and no pupil is marked printed.
    void printerFails()
    {
        TTiparireInSerie w(CaSerie(m_elevi), m_handler);
        TRaspunsDialog d([](TInsertPaperForm &f) { f.ButonOk()->click(); });
        // Every write to the device fails from now on.
        m_dc.SeteazaEsecLaScriere(true);
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        QCOMPARE(w.TiparesteClick(), 0);
        QCOMPARE(m_dc.DocumenteIncheiate(), 0);
        // The job is abandoned, not closed, so no sheet counts as sent.
        QCOMPARE(m_dc.DocumenteAbandonate(), 1);
        QCOMPARE(Mesajele(), QStringList{"Imprimanta nu raspunde\n\nNu a fost tiparita nici o diploma."});
        // All pupils stay ticked and "Tipareste" stays usable, so the user can try again.
        QCOMPARE(w.Bifati(), CaSerie(m_elevi));
        QVERIFY(w.Tipareste()->isEnabled());
    }

    void nothingToPrint_data()
    {
        // calibrata and bifati choose which precondition is missing; mesaj is the only message
        // expected.
        QTest::addColumn<bool>("calibrata");
        QTest::addColumn<bool>("bifati");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("not calibrated") << false << true << "Configureaza imprimanta";
        QTest::newRow("nobody ticked") << true << false << "Va rog bifati cel putin un elev!";
    }
    void nothingToPrint()
    {
        QFETCH(bool, calibrata);
        QFETCH(bool, bifati);
        QFETCH(QString, mesaj);
        if (!calibrata) {
            // The printer is marked as not calibrated through the settings object before the
            // window is built.
            TAllStuffReg s;
            s.Configured = false;
        }
        TTiparireInSerie w(CaSerie(m_elevi), m_handler);
        if (!bifati)
            w.NiciunulClick();
        TRaspunsDialog d([](TInsertPaperForm &f) { f.ButonOk()->click(); });
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        QCOMPARE(w.TiparesteClick(), 0);
        // Either missing precondition stops the run before the insertion dialog and before any job
        // begins.
        QCOMPARE(d.Aratari, 0);
        QCOMPARE(Mesajele(), QStringList{mesaj});
        QVERIFY(m_dc.Documente().isEmpty());
    }

    void countInWords_data()
    {
        // The rows show 1 as "o diploma" and counts from 2 to 19, and from 101 to 119, with no
        // "de". Counts 20, 120 and 200 take "de".
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "o diploma";
        QTest::newRow("2") << 2 << "2 diplome";
        QTest::newRow("19") << 19 << "19 diplome";
        QTest::newRow("20") << 20 << "20 de diplome";
        QTest::newRow("101") << 101 << "101 diplome";
        QTest::newRow("119") << 119 << "119 diplome";
        QTest::newRow("120") << 120 << "120 de diplome";
        QTest::newRow("200") << 200 << "200 de diplome";
    }
    void countInWords()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(NumarDiplome(n), text);
    }
};

// Creates the application object and runs each private slot in turn, with init and cleanup around
// every test function and data row.
QTEST_MAIN(TstTiparireInSerie)
#include "tst_tiparireinserie.moc"
