/*
 * Tests how CompleteazaNota fills a pair of text areas with a grade, with digits in the upper area
 * and words or a percent in the lower one. The format, and the setting it is read from, come from
 * values stored under one key in a settings store. Each test redirects that store to its own JSON
 * file. A one-line format hides the lower area and moves the upper one halfway between the two
 * remembered tops. A two-line format puts it back. The tests check the texts, visibility and
 * positions in millimetres and pixels, how the original position is remembered, and the behaviour
 * when the store is damaged.
 */
#include "form/FontFormular.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "print/CompleteazaNota.h"
#include "settings/Registru.h"
#include "text/Eroare.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every setting the tests write goes under this single key. The file that backs it is the one
// chosen in init.
const QString Global = QStringLiteral("Software\\Zelmora SOFT\\Brevia\\2008\\Global");

// Writes one text value under Global. CompleteazaNota reads it again on each call, so a later
// Stocheaza changes the next fill.
void Stocheaza(const QString &nume, const QString &valoare)
{
    TCheieRegistru(Global).ScrieText(nume, valoare);
}

// The stub's average pair of the certificate: digits above, words below.
struct TPereche {
    // Parent of both areas, so the areas are created and destroyed with the pair.
    TFormularDePrintat pagina;
    TFormularTextArea *sus;
    TFormularTextArea *jos;
    // Both areas are 17 by 4.36 and sit 5.62 apart vertically (93.03 against 98.65), so the
    // halfway top for a one-line format is about 95.84.
    TPereche()
    {
        pagina.SetLatime(293.116);
        pagina.SetInaltime(210.4);
        sus = Area(QStringLiteral("FormularTextArea6"), 73.81664080256274, 93.02574392050236);
        jos = Area(QStringLiteral("FormularTextArea26"), 19.46075075703927, 98.64587452706112);
    }
    // Sets all four millimetre values first and only then calls ZoomChanged, so the widget
    // geometry starts from the full layout.
    TFormularTextArea *Area(const QString &nume, double stanga, double sus_)
    {
        auto *a = new TFormularTextArea(&pagina, nume);
        a->Set_Left(stanga);
        a->Set_Top(sus_);
        a->Set_Width(17.0);
        a->Set_Height(4.36);
        a->ZoomChanged();
        return a;
    }
};

// Must equal the tops passed in TPereche. The expected positions in every test are compared
// against these.
constexpr double TopSus = 93.02574392050236;
constexpr double TopJos = 98.64587452706112;

// A negative count means no grade at all and gives a default TValoareNota, which fills the upper
// area with "----". For example, 963 becomes the grade 9,63.
TValoareNota Valoare(qint64 sutimi)
{
    return sutimi < 0 ? TValoareNota() : NotaDinSutimi(sutimi);
}

} // namespace

class TstCompleteazaNota : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Removes any file left from an earlier run before redirecting, so every test starts with no
    // stored setting.
    void init()
    {
        QVERIFY(m_dir.isValid());
        const QString f = m_dir.filePath(QStringLiteral("%1.json").arg(QTest::currentTestFunction()));
        QFile::remove(f);
        Registru::RedirectioneazaStocul(f);
    }
    // Redirects the store to an empty path, so nothing written by one test is seen by the next
    // one's init.
    void cleanup() { Registru::RedirectioneazaStocul(QString()); }

    // fel 0 selects the NotaDiploma setting, which is the only one these rows store. An empty
    // text2 is used only when the lower area is not passed in.
    void formatulAlegeTextele_data()
    {
        QTest::addColumn<qint64>("valoare"); // hundredths, -1 no value
        QTest::addColumn<int>("fel");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("mari");
        QTest::addColumn<bool>("doua");
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<bool>("vizibil2");
        QTest::addColumn<double>("top1");

        // The upper area's expected top for every one-line row.
        const double mijloc = (TopSus + TopJos) / 2;
        QTest::newRow("words on two lines") << qint64(963) << 0 << "NOTA/LITERE" << "0" << true << "9,63"
                                            << "(nouă, şaizecişitrei)" << true << TopSus;
        QTest::newRow("percent on one line") << qint64(963) << 0 << "NOTA(PROCENT)" << "0" << true
                                             << "9,63 (nouă, 63%)" << " " << false << mijloc;
        QTest::newRow("percent below, capitals") << qint64(1000) << 0 << "NOTA/PROCENT" << "1" << true << "10,00"
                                                 << "(ZECE)" << true << TopSus;
        QTest::newRow("whole grade has no percent") << qint64(900) << 0 << "NOTA(PROCENT)" << "0" << true
                                                    << "9,00 (nouă)" << " " << false << mijloc;
        QTest::newRow("digits only") << qint64(963) << 0 << "NOTA" << "1" << true << "9,63" << " " << false << mijloc;
        QTest::newRow("no value, two lines") << qint64(-1) << 0 << "NOTA/LITERE" << "0" << true << "----" << " "
                                             << true << TopSus;
        QTest::newRow("no value, one line") << qint64(-1) << 0 << "NOTA(PROCENT)" << "1" << true << "----" << " "
                                            << false << mijloc;
        // With no lower area, even the two-line format puts everything on one line in its percent
        // form, and nothing is moved.
        QTest::newRow("two-line format on one area") << qint64(963) << 0 << "NOTA/LITERE" << "0" << false
                                                     << "9,63 (nouă, 63%)" << "" << true << TopSus;
        // Only the exact upper-case names are recognised. Anything else, including an empty value,
        // falls back to plain digits on one line.
        QTest::newRow("lower-case format is NOTA") << qint64(963) << 0 << "nota/litere" << "0" << true << "9,63"
                                                   << " " << false << mijloc;
        QTest::newRow("empty format is NOTA") << qint64(963) << 0 << "" << "0" << true << "9,63" << " " << false
                                              << mijloc;
        QTest::newRow("empty capitals is lower case") << qint64(963) << 0 << "NOTA/LITERE" << "" << true << "9,63"
                                                      << "(nouă, şaizecişitrei)" << true << TopSus;
        // Only "1" turns capitals on, so "DA" keeps lower case.
        QTest::newRow("capitals other than 1") << qint64(715) << 0 << "NOTA/LITERE" << "DA" << true << "7,15"
                                               << "(şapte, cincisprezece)" << true << TopSus;
        QTest::newRow("capitals") << qint64(963) << 0 << "NOTA/LITERE" << "1" << true << "9,63"
                                  << "(NOUĂ, ŞAIZECIŞITREI)" << true << TopSus;
    }
    // Both areas are given marker texts first, so the test can see that each area was rewritten or
    // cleared.
    void formatulAlegeTextele()
    {
        QFETCH(qint64, valoare);
        QFETCH(int, fel);
        QFETCH(QString, format);
        QFETCH(QString, mari);
        QFETCH(bool, doua);
        QFETCH(double, top1);
        Stocheaza(QStringLiteral("NotaDiploma"), format);
        Stocheaza(QStringLiteral("ScriuCuLitereMari"), mari);
        TPereche p;
        p.sus->SetText(QStringLiteral("<6>"));
        p.jos->SetText(QStringLiteral("<26>"));
        // For the single-area row the lower area is emptied and left out of the call. Its expected
        // text is then "" and it stays visible because nothing touches it.
        if (!doua)
            p.jos->SetText(QString());
        CompleteazaNota(p.sus, doua ? p.jos : nullptr, Valoare(valoare), fel);
        QTEST(p.sus->Text(), "text1");
        QTEST(p.jos->Text(), "text2");
        QTEST(!p.jos->isHidden(), "vizibil2");
        // The upper area moves, but the lower area keeps TopJos and the remembered original top
        // stays TopSus even after the move.
        QCOMPARE(p.sus->_Top(), top1);
        // The control stands where its millimetres say.
        QCOMPARE(p.sus->y(), TFormularDePrintat::MmToPixels(p.pagina.ScreenDpi(), top1));
        QCOMPARE(p.jos->_Top(), TopJos);
        QVERIFY(p.sus->TopInitialMemorat());
        QCOMPARE(p.sus->origTop(), TopSus);
    }

    // Kinds 0 to 3 select NotaDiploma, NotaCotor, MedieDiploma and MedieCotor in that order. The
    // test stores a different format in each, so the resulting text shows which one was read. Kind
    // 7 reads MedieDiploma.
    void felulAlegeSetarea_data()
    {
        QTest::addColumn<int>("fel");
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("text2");
        QTest::newRow("grade on the certificate") << 0 << "9,63" << " ";
        QTest::newRow("grade on the stub") << 1 << "9,63 (nouă, 63%)" << " ";
        QTest::newRow("average on the certificate") << 2 << "9,63" << "(nouă, şaizecişitrei)";
        QTest::newRow("average on the stub") << 3 << "9,63" << "(nouă, 63%)";
        QTest::newRow("other kind reads the certificate average") << 7 << "9,63" << "(nouă, şaizecişitrei)";
    }
    void felulAlegeSetarea()
    {
        QFETCH(int, fel);
        Stocheaza(QStringLiteral("NotaDiploma"), QStringLiteral("NOTA"));
        Stocheaza(QStringLiteral("NotaCotor"), QStringLiteral("NOTA(PROCENT)"));
        Stocheaza(QStringLiteral("MedieDiploma"), QStringLiteral("NOTA/LITERE"));
        Stocheaza(QStringLiteral("MedieCotor"), QStringLiteral("NOTA/PROCENT"));
        TPereche p;
        CompleteazaNota(p.sus, p.jos, NotaDinSutimi(963), fel);
        QTEST(p.sus->Text(), "text1");
        QTEST(p.jos->Text(), "text2");
    }

    // Only the lower area is passed, so the combined one-line text goes there, and the area is
    // neither moved nor hidden.
    void faraPrimaAreaFolosesteADoua()
    {
        Stocheaza(QStringLiteral("NotaDiploma"), QStringLiteral("NOTA/LITERE"));
        TPereche p;
        CompleteazaNota(nullptr, p.jos, NotaDinSutimi(963), NotaDiploma);
        QCOMPARE(p.jos->Text(), QStringLiteral("9,63 (nouă, 63%)"));
        QCOMPARE(p.jos->_Top(), TopJos); // a lone area stays where it is
        QVERIFY(!p.jos->isHidden());
    }

    // Two fills on one pair must end exactly like one fill on a fresh pair. The halfway point is
    // therefore computed from the remembered tops, not the current ones, or a second one-line fill
    // would drift further down.
    void reumplereaNuDeplaseaza()
    {
        TPereche o_data, de_doua_ori;
        Stocheaza(QStringLiteral("NotaDiploma"), QStringLiteral("NOTA(PROCENT)"));
        CompleteazaNota(de_doua_ori.sus, de_doua_ori.jos, NotaDinSutimi(963), NotaDiploma);
        CompleteazaNota(de_doua_ori.sus, de_doua_ori.jos, NotaDinSutimi(963), NotaDiploma);
        QCOMPARE(de_doua_ori.sus->_Top(), (TopSus + TopJos) / 2);
        Stocheaza(QStringLiteral("NotaDiploma"), QStringLiteral("NOTA/LITERE"));
        CompleteazaNota(de_doua_ori.sus, de_doua_ori.jos, NotaDinSutimi(963), NotaDiploma);
        CompleteazaNota(o_data.sus, o_data.jos, NotaDinSutimi(963), NotaDiploma);
        // After switching back to two lines, both pairs must match in top, geometry, visibility
        // and lower text.
        for (TPereche *p : {&o_data, &de_doua_ori}) {
            QCOMPARE(p->sus->_Top(), TopSus);
            QCOMPARE(p->sus->geometry(), o_data.sus->geometry());
            QCOMPARE(p->jos->geometry(), o_data.jos->geometry());
            QVERIFY(!p->jos->isHidden());
            QCOMPARE(p->jos->Text(), QStringLiteral("(nouă, şaizecişitrei)"));
        }
        // And back to one line again: halfway, from the remembered tops.
        Stocheaza(QStringLiteral("NotaDiploma"), QStringLiteral("NOTA(PROCENT)"));
        CompleteazaNota(de_doua_ori.sus, de_doua_ori.jos, NotaDinSutimi(963), NotaDiploma);
        QCOMPARE(de_doua_ori.sus->_Top(), (TopSus + TopJos) / 2);
    }

    // A null area is accepted. The second call, made after the area was moved to 120, must not
    // overwrite the first remembered top.
    void pozitiaInitialaSeMemoreazaOData()
    {
        TPereche p;
        MemoreazaPozitiaInitiala(nullptr);
        MemoreazaPozitiaInitiala(p.sus);
        p.sus->Set_Top(120.0);
        MemoreazaPozitiaInitiala(p.sus);
        QCOMPARE(p.sus->origTop(), TopSus);
    }

    // The same pair is filled twice with MedieCotor. The second fill picks up both the new format
    // and the capitals switch, so neither is cached between calls.
    void setareSalvataSeAplicaLaUrmatoareaCompletare()
    {
        TPereche p;
        Stocheaza(QStringLiteral("MedieCotor"), QStringLiteral("NOTA"));
        CompleteazaNota(p.sus, p.jos, NotaDinSutimi(963), MedieCotor);
        QCOMPARE(p.sus->Text(), QStringLiteral("9,63"));
        Stocheaza(QStringLiteral("MedieCotor"), QStringLiteral("NOTA/LITERE"));
        Stocheaza(QStringLiteral("ScriuCuLitereMari"), QStringLiteral("1"));
        CompleteazaNota(p.sus, p.jos, NotaDinSutimi(963), MedieCotor);
        QCOMPARE(p.jos->Text(), QStringLiteral("(NOUĂ, ŞAIZECIŞITREI)"));
    }

    // Garbage is written straight into the file the store was redirected to, so the next read of a
    // setting fails.
    void setariDeterioratePastreazaMinusculele()
    {
        TPereche p;
        {
            QFile f(Registru::CaleaStocului());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{ not json");
        }
        p.sus->SetText(QStringLiteral("<6>"));
        // Turns the expected EZel into its message, or into a marker text when nothing is thrown,
        // so that a missing error fails the check below.
        const QString mesaj = [&] {
            try {
                CompleteazaNota(p.sus, p.jos, NotaDinSutimi(963), NotaDiploma);
            } catch (const EZel &e) {
                return e.Mesaj();
            }
            return QStringLiteral("<no error>");
        }();
        QVERIFY2(mesaj.contains(QStringLiteral("deteriorat")), qPrintable(mesaj));
        // The areas were blanked before the store failed, and nothing moved.
        QCOMPARE(p.sus->Text(), QStringLiteral(" "));
        QCOMPARE(p.jos->Text(), QStringLiteral(" "));
        QCOMPARE(p.sus->_Top(), TopSus);
    }
};

QTEST_MAIN(TstCompleteazaNota)
#include "tst_completeazanota.moc"
