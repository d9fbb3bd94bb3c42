/*
 * Tests CompleteazaFormular, which fills a window's text areas from one pupil's DATE values, using
 * one database shared by all the tests. initTestCase writes the complete certificate pupil plus
 * three fields of a test form "T", page "P". Each test then gets its own empty settings file,
 * stores the grade formats it needs, and builds a window. It then checks the area texts,
 * positions, error messages and the transaction state. A test that changes a shared value puts it
 * back, because later tests read the same rows.
 */
#include "UmplereDeTest.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "form/Macheta.h"
#include "print/CompleteazaFormular.h"
#include "profile/ProfilDiploma.h"
#include "settings/Registru.h"
#include "support/BazaDeTest.h"
#include "text/Eroare.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace UmplereDeTest;

namespace {

// The key that holds the grade formats and the capitals setting; init sends this store to a file
// of its own for each test.
const QString Global = QStringLiteral("Software\\Zelmora SOFT\\Brevia\\2008\\Global");

void Stocheaza(const QString &nume, const QString &valoare)
{
    // The value is written to whichever file init last chose for the store.
    TCheieRegistru(Global).ScrieText(nume, valoare);
}

// A window with one page of hand-made areas bound to fields of the form "T", page "P".
struct TFereastraDeTest {
    QWidget fereastra;
    TFormularDePrintat *pagina;
    TFereastraDeTest()
    {
        fereastra.setObjectName(QStringLiteral("FereastraDeTest"));
        // The page is a Qt child of fereastra, so destroying the struct also frees the page and
        // every area made by Area.
        pagina = new TFormularDePrintat(&fereastra, QStringLiteral("FormularDePrintat1"));
        pagina->SetLatime(200);
        pagina->SetInaltime(100);
    }
    TFormularTextArea *Area(int n, const QString &d1, const QString &d2 = QString(), const QString &d3 = QString(),
                            double sus = 10.0)
    {
        // The number n in the object name is the one used by error messages and by the "<n>" shown
        // in an unfilled area.
        auto *a = new TFormularTextArea(pagina, QStringLiteral("FormularTextArea%1").arg(n));
        a->SetDenumire1(d1);
        a->SetDenumire2(d2);
        a->SetDenumire3(d3);
        a->Set_Left(10);
        a->Set_Top(sus);
        a->Set_Width(60);
        a->Set_Height(5);
        a->ZoomChanged();
        return a;
    }
};

// A profile line of the test form, owned by the pupils.
void LiniaDeProfil(TDM &dm, const QString &camp, const QString &tip)
{
    // Each field gets no SIMILAR_CU twin and belongs to ELEVI, so ValoareaDeTest can store its
    // value on the pupil alone.
    Executa(dm,
            QStringLiteral("INSERT INTO PROFIL_DIPLOMA (COD_FORMULAR, COD_PAGINA, COD_CAMP, SIMILAR_CU, ONOREZ_SIMILAR, "
                           "ASOCIAT_CU, TIP_DE_DATE) VALUES ('T', 'P', :C, '', 'NU', 'ELEVI', :T)"),
            {{QStringLiteral("C"), camp}, {QStringLiteral("T"), tip}});
}

void ValoareaDeTest(TDM &dm, const QString &camp, const QString &valoare, int elev = Elev)
{
    // There is no linked record, and the form and page are T and P, so an area binds to the value
    // with the key "T.P.<camp>".
    ScrieValoare(dm, camp, valoare, QStringLiteral("ELEVI"), elev, QString(), -1, QStringLiteral("T"),
                 QStringLiteral("P"));
}

} // namespace

class TstCompleteazaFormular : public QObject {
    Q_OBJECT
    QTemporaryDir m_setari;
    // Created in initTestCase and dropped in cleanupTestCase; every test function and data row
    // uses this one database.
    std::unique_ptr<TBazaDeTest> m_baza;

    TDM &Dm() { return m_baza->Dm(); }

private Q_SLOTS:
    // One database for the whole test: the pupil with every field of the certificate set,
    // and three fields of a test form "T".
    void initTestCase()
    {
        QVERIFY(m_setari.isValid());
        m_baza = std::make_unique<TBazaDeTest>();
        m_baza->Start();
        // PregatesteElevulComplet commits its own transaction before the next one opens, so the
        // two never nest.
        PregatesteElevulComplet(Dm());
        Dm().Tr.StartTransaction();
        LiniaDeProfil(Dm(), QStringLiteral("TEXT"), QStringLiteral("TEXT"));
        LiniaDeProfil(Dm(), QStringLiteral("NOTA"), QStringLiteral("NOTA"));
        LiniaDeProfil(Dm(), QStringLiteral("NSC"), QStringLiteral("NOTA sau CALIFICATIV"));
        ValoareaDeTest(Dm(), QStringLiteral("TEXT"), QStringLiteral("ABCDEF"));
        ValoareaDeTest(Dm(), QStringLiteral("NOTA"), QStringLiteral("9,63"));
        ValoareaDeTest(Dm(), QStringLiteral("NSC"), QStringLiteral("ADMIS"));
        Dm().Tr.Commit();
    }
    void cleanupTestCase() { m_baza.reset(); }
    void init()
    {
        // Every test starts from empty settings.
        const QString f = m_setari.filePath(QStringLiteral("%1.json").arg(QTest::currentTestFunction()));
        // init also runs before every data row, so removing the file first gives each row empty
        // settings.
        QFile::remove(f);
        Registru::RedirectioneazaStocul(f);
    }
    void cleanup()
    {
        Registru::RedirectioneazaStocul(QString());
        // Every test must leave the data module with no open transaction, including a test that
        // stops on an error.
        QVERIFY(!Dm().Tr.Active());
    }

    // Every area of the certificate shows the value of its field for the pupil.
    void certificatulComplet()
    {
        // NOTA/LITERE and NOTA(PROCENT) decide how areas 26 and 112 format the average.
        // ScriuCuLitereMari set to 1 explains the capital letters expected for them below.
        Stocheaza(QStringLiteral("MedieCotor"), QStringLiteral("NOTA/LITERE"));
        Stocheaza(QStringLiteral("MedieDiploma"), QStringLiteral("NOTA(PROCENT)"));
        Stocheaza(QStringLiteral("ScriuCuLitereMari"), QStringLiteral("1"));
        QWidget fereastra;
        fereastra.setObjectName(QStringLiteral("PrintLauridex"));
        // Builds the certificate layout inside a window named PrintLauridex. Setting the zoom to
        // 121 first checks that filling brings it back to 100.
        TFormularDePrintat *pagina = CreeazaFormularDePrintat1(&fereastra, &fereastra);
        QVERIFY(pagina);
        pagina->SetZoom(121);
        // The row count is taken before filling, to show afterwards that CompleteazaFormular
        // writes nothing.
        const int randuriInainte = m_baza->Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\"")).toInt();

        CompleteazaFormular(&fereastra, Elev);

        QVERIFY(!Dm().Tr.Active());
        QCOMPARE(pagina->Zoom(), 100.0);
        const QList<TFormularTextArea *> arii = pagina->TextAreas();
        // The layout has 41 areas, and verificate confirms that the loop checked each of them.
        QCOMPARE(arii.size(), 41);
        int verificate = 0;
        for (TFormularTextArea *a : arii) {
            // A certificate field shows the stub field it is linked to.
            const QString camp = DescompuneCheie(a->Denumire1()).COD_CAMP;
            const QString similar = m_baza->Scalar(
                QStringLiteral("SELECT SIMILAR_CU FROM PROFIL_DIPLOMA WHERE COD_FORMULAR='Lauridex' AND COD_CAMP='%1'")
                    .arg(camp));
            // A field with a SIMILAR_CU twin expects its twin's typed value. For example, a field
            // whose SIMILAR_CU key ends in C_NUME expects ValoriCotor()["C_NUME"].
            const QString cotor = similar.isEmpty() ? camp : DescompuneCheie(similar).COD_CAMP;
            QString asteptat = ValoriCotor().value(cotor);
            // Areas 6, 26 and 112 show the average 9,63 formatted by the stored settings rather
            // than as typed: digits, words in capitals, and digits with words and percent.
            if (a->objectName() == QLatin1String("FormularTextArea6"))
                asteptat = QStringLiteral("9,63");
            else if (a->objectName() == QLatin1String("FormularTextArea26"))
                asteptat = QStringLiteral("(NOUĂ, ŞAIZECIŞITREI)");
            else if (a->objectName() == QLatin1String("FormularTextArea112"))
                asteptat = QStringLiteral("9,63 (NOUĂ, 63%)");
            QVERIFY2(!asteptat.isEmpty(), qPrintable(a->Denumire1()));
            // QVERIFY2 is used here instead of QCOMPARE so that a failure names the area and its
            // text.
            QVERIFY2(a->Text() == asteptat, qPrintable(a->objectName() + QStringLiteral(": ") + a->Text()));
            QVERIFY(!a->isHidden());
            QVERIFY(a->SursaText().isEmpty());
            ++verificate;
        }
        QCOMPARE(verificate, 41);
        // The stub's average stays on its two lines, where the layout puts them.
        QCOMPARE(pagina->TextAreaByNumber(6)->_Top(), 93.02574392050236);
        QCOMPARE(pagina->TextAreaByNumber(6)->y(),
                 TFormularDePrintat::MmToPixels(pagina->ScreenDpi(), 93.02574392050236));
        // Nothing was written.
        QCOMPARE(m_baza->Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\"")).toInt(), randuriInainte);

        // Another pupil without values: the same window, every area emptied, the grades "----".
        Dm().Tr.StartTransaction();
        Executa(Dm(), QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (2)"));
        Dm().Tr.Commit();
        // The same window is filled again, so values left from pupil 1 would appear here if they
        // were not overwritten.
        CompleteazaFormular(&fereastra, 2);
        QCOMPARE(pagina->TextAreaByNumber(1)->Text(), QString());
        QCOMPARE(pagina->TextAreaByNumber(6)->Text(), QStringLiteral("----"));
        // With no grade, the words area shows a single blank, while the digit areas 6 and 112 show
        // "----".
        QCOMPARE(pagina->TextAreaByNumber(26)->Text(), QStringLiteral(" "));
        QCOMPARE(pagina->TextAreaByNumber(112)->Text(), QStringLiteral("----"));
        QCOMPARE(pagina->TextAreaByNumber(6)->_Top(), 93.02574392050236);
    }

    void parteaDinText_data()
    {
        // Denumire2 is a 1-based start and Denumire3 a length, both applied to "ABCDEF". Start 3
        // with length 2 gives "CD". A start below 1 counts from 1, so "-5" with "3" gives "ABC".
        // Denumire2 alone takes one character, and Denumire3 alone is ignored.
        QTest::addColumn<QString>("d2");
        QTest::addColumn<QString>("d3");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << "" << "" << "ABCDEF";
        QTest::newRow("part") << "3" << "2" << "CD";
        QTest::newRow("one character") << "3" << "" << "C";
        QTest::newRow("start below 1") << "0" << "2" << "AB";
        QTest::newRow("negative start") << "-5" << "3" << "ABC";
        QTest::newRow("start past the end") << "7" << "2" << "";
        QTest::newRow("length 0") << "2" << "0" << "";
        QTest::newRow("negative length") << "2" << "-1" << "";
        QTest::newRow("length past the end") << "5" << "10" << "EF";
        QTest::newRow("plus sign") << "+2" << "2" << "BC";
        QTest::newRow("character past the end") << "7" << "" << "";
        QTest::newRow("character at 0") << "0" << "" << "";
        QTest::newRow("only Denumire3") << "" << "2" << "ABCDEF";
    }
    void parteaDinText()
    {
        QFETCH(QString, d2);
        QFETCH(QString, d3);
        TFereastraDeTest f;
        TFormularTextArea *a = f.Area(1, QStringLiteral("T.P.TEXT"), d2, d3);
        CompleteazaFormular(&f.fereastra, Elev);
        // QTEST compares against the "text" column of the current data row.
        QTEST(a->Text(), "text");
    }

    void mesajeleLegaturilorGresite_data()
    {
        QTest::addColumn<QString>("d1");
        QTest::addColumn<QString>("d2");
        QTest::addColumn<QString>("d3");
        QTest::addColumn<QString>("mesaj");
        // Each row breaks one binding of area 7, and the message names the area and the faulty
        // part. Extra key parts after the field are dropped from the name. "-1234" and " 3" are
        // refused as Denumire2, while parteaDinText accepts "-5" and "+2".
        QTest::newRow("missing field") << "T.P.LIPSA" << "" << ""
                                       << "FormularTextArea7.TFormularTextArea face referire la campul inexistent T.P.LIPSA";
        QTest::newRow("extra key parts dropped") << "T.P.LIPSA.X" << "" << ""
                                       << "FormularTextArea7.TFormularTextArea face referire la campul inexistent T.P.LIPSA";
        QTest::newRow("grade setting") << "T.P.NOTA" << "cifre" << "MEDIA"
                                       << "FormularTextArea7.TFormularTextArea specifica un camp \"NOTA\" cu Denumire3 = "
                                          "\"MEDIA\"; Denumire3 ar trebui sa fie NOTA_DIPLOMA, NOTA_COTOR, MEDIE_DIPLOMA "
                                          "sau MEDIE_COTOR!";
        QTest::newRow("denumire2") << "T.P.TEXT" << "x" << ""
                                   << "FormularTextArea7.TFormularTextArea are denumire2=\"x\" (adica nu un numar)";
        QTest::newRow("denumire2 -1234") << "T.P.TEXT" << "-1234" << "2"
                                         << "FormularTextArea7.TFormularTextArea are denumire2=\"-1234\" (adica nu un numar)";
        QTest::newRow("denumire2 blank") << "T.P.TEXT" << " 3" << ""
                                         << "FormularTextArea7.TFormularTextArea are denumire2=\" 3\" (adica nu un numar)";
        QTest::newRow("denumire3") << "T.P.TEXT" << "1" << "2,5"
                                   << "FormularTextArea7.TFormularTextArea are Denumire3=\"2,5\" (adica nu un numar) "
                                      "(T.P.TEXT)";
        QTest::newRow("denumire3 alone") << "T.P.TEXT" << "" << "y"
                                         << "FormularTextArea7.TFormularTextArea are Denumire3=\"y\" (adica nu un numar) "
                                            "(T.P.TEXT)";
    }
    void mesajeleLegaturilorGresite()
    {
        QFETCH(QString, d1);
        QFETCH(QString, d2);
        QFETCH(QString, d3);
        TFereastraDeTest f;
        // Areas 3 and 9 sit on either side of the faulty area 7, to show where filling stopped.
        TFormularTextArea *inainte = f.Area(3, QStringLiteral("T.P.TEXT"));
        f.Area(7, d1, d2, d3);
        TFormularTextArea *dupa = f.Area(9, QStringLiteral("T.P.TEXT"));
        QTEST(MesajulErorii([&] { CompleteazaFormular(&f.fereastra, Elev); }), "mesaj");
        // Stopped at that area: what came before is filled, what comes after shows its number.
        QCOMPARE(inainte->Text(), QStringLiteral("ABCDEF"));
        // An area the fill did not reach shows its own number in angle brackets.
        QCOMPARE(dupa->Text(), QStringLiteral("<9>"));
        // The transaction opened by the fill is closed even though the fill stopped on an error.
        QVERIFY(!Dm().Tr.Active());
    }

    void felulNoteiDinDenumire3_data()
    {
        QTest::addColumn<QString>("d3");
        QTest::addColumn<int>("fel");
        // Kinds 0 to 3 follow this order, case and surrounding blanks are ignored, and anything
        // else gives -1.
        QTest::newRow("NOTA_DIPLOMA") << "NOTA_DIPLOMA" << 0;
        QTest::newRow("NOTA_COTOR") << "NOTA_COTOR" << 1;
        QTest::newRow("MEDIE_DIPLOMA") << "MEDIE_DIPLOMA" << 2;
        QTest::newRow("MEDIE_COTOR") << "MEDIE_COTOR" << 3;
        QTest::newRow("lower case, trailing blank") << "medie_cotor " << 3;
        QTest::newRow("leading blank") << " nota_cotor" << 1;
        QTest::newRow("other") << "MEDIE" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void felulNoteiDinDenumire3()
    {
        QFETCH(QString, d3);
        QTEST(FelNotaDinDenumire3(d3), "fel");
    }

    void notaCuDenumire3InMinuscule()
    {
        // In this test's fresh settings ScriuCuLitereMari is not stored, so an area of kind
        // MEDIE_COTOR shows digits, words in lower case and a percent.
        Stocheaza(QStringLiteral("MedieCotor"), QStringLiteral("NOTA(PROCENT)"));
        TFereastraDeTest f;
        TFormularTextArea *a = f.Area(1, QStringLiteral("T.P.NOTA"), QStringLiteral("cifre"), QStringLiteral("medie_cotor "));
        CompleteazaFormular(&f.fereastra, Elev);
        QCOMPARE(a->Text(), QStringLiteral("9,63 (nouă, 63%)"));
    }

    void perecheaCuAceleasiSusuri()
    {
        TFereastraDeTest f;
        // Pairing ignores the letter case of the key and of Denumire3, so areas 1 and 2 form a
        // pair.
        TFormularTextArea *a = f.Area(1, QStringLiteral("T.P.NOTA"), QStringLiteral("cifre"), QStringLiteral("NOTA_COTOR"), 20);
        TFormularTextArea *b = f.Area(2, QStringLiteral("t.p.nota"), QStringLiteral("litere"), QStringLiteral("nota_cotor"), 20);
        f.Area(3, QStringLiteral("T.P.NOTA"), QString(), QStringLiteral("NOTA_DIPLOMA"), 30); // another kind
        f.Area(4, QStringLiteral("T.P.NOTA"), QString(), QStringLiteral("NOTA_COTOR "), 30);  // not trimmed
        TPerecheArii p = PerecheaAriei(a);
        QCOMPARE(p.Sus, b); // equal tops: the later one is the upper
        QCOMPARE(p.Jos, a);
        QCOMPARE(PerecheaAriei(b).Sus, b);
        // At 25 mm, b now lies below a at 20 mm, so a becomes Sus whichever area is asked about.
        b->Set_Top(25);
        b->ZoomChanged();
        p = PerecheaAriei(b);
        QCOMPARE(p.Sus, a);
        QCOMPARE(p.Jos, b);
        // An area with no partner is its own Sus and has no Jos.
        TFormularTextArea *singura = f.Area(5, QStringLiteral("T.P.TEXT"));
        QCOMPARE(PerecheaAriei(singura).Sus, singura);
        QVERIFY(!PerecheaAriei(singura).Jos);
    }

    // A grade-or-qualifier pair: a qualifier shows once, halfway; a grade goes back to two lines.
    void calificativulPeUnRand()
    {
        // NOTA/LITERE shows a grade as digits in the upper area and as words in the lower one.
        Stocheaza(QStringLiteral("NotaCotor"), QStringLiteral("NOTA/LITERE"));
        TFereastraDeTest f;
        TFormularTextArea *sus = f.Area(1, QStringLiteral("T.P.NSC"), QStringLiteral("cifre"), QStringLiteral("NOTA_COTOR"), 20);
        TFormularTextArea *jos = f.Area(2, QStringLiteral("T.P.NSC"), QStringLiteral("litere"), QStringLiteral("NOTA_COTOR"), 26);
        CompleteazaFormular(&f.fereastra, Elev);
        QCOMPARE(sus->Text(), QStringLiteral("ADMIS"));
        // ADMIS is a qualifier, so it shows once in the upper area, moved to 23 mm: halfway
        // between the tops 20 and 26. The lower area is hidden and emptied.
        QCOMPARE(sus->_Top(), 23.0);
        QVERIFY(jos->isHidden());
        QCOMPARE(jos->Text(), QString());
        // The second fill must start again from the layout's 20 mm and not from the 23 mm it moved
        // to.
        CompleteazaFormular(&f.fereastra, Elev); // again: no drift
        QCOMPARE(sus->_Top(), 23.0);

        Dm().Tr.StartTransaction();
        // A number in the same field makes it a grade again, so two lines show and the upper area
        // returns to 20 mm.
        Executa(Dm(), QStringLiteral("UPDATE \"DATE\" SET VALOARE_TEXT='9,63' WHERE COD_FORMULAR='T' AND COD_CAMP='NSC'"));
        Dm().Tr.Commit();
        CompleteazaFormular(&f.fereastra, Elev);
        QCOMPARE(sus->Text(), QStringLiteral("9,63"));
        QCOMPARE(jos->Text(), QStringLiteral("(nouă, şaizecişitrei)"));
        QVERIFY(!jos->isHidden());
        QCOMPARE(sus->_Top(), 20.0);

        // An empty value is no grade: one line, empty.
        Dm().Tr.StartTransaction();
        Executa(Dm(), QStringLiteral("UPDATE \"DATE\" SET VALOARE_TEXT='' WHERE COD_FORMULAR='T' AND COD_CAMP='NSC'"));
        Dm().Tr.Commit();
        CompleteazaFormular(&f.fereastra, Elev);
        QCOMPARE(sus->Text(), QString());
        QVERIFY(jos->isHidden());
        // Puts back the ADMIS stored by initTestCase, so the shared row is as the other tests
        // expect.
        m_baza->Executa(QStringLiteral("UPDATE \"DATE\" SET VALOARE_TEXT='ADMIS' WHERE COD_FORMULAR='T' AND COD_CAMP='NSC'"));
    }

    void faraLegaturaTipulX()
    {
        TFereastraDeTest f;
        // An area with no field key is not looked up in the database, but its Denumire2 is still
        // checked.
        TFormularTextArea *a = f.Area(1, QString(), QStringLiteral("x"));
        // Not looked up, and plain placement still checks its modifiers.
        QCOMPARE(MesajulErorii([&] { CompleteazaFormular(&f.fereastra, Elev); }),
                 QStringLiteral("FormularTextArea1.TFormularTextArea are denumire2=\"x\" (adica nu un numar)"));
        a->SetDenumire2(QString());
        // With Denumire2 cleared, the unbound area is filled with empty text.
        CompleteazaFormular(&f.fereastra, Elev);
        QCOMPARE(a->Text(), QString());
    }

    void tranzactiaApelantuluiRamaneDeschisa()
    {
        TFereastraDeTest f;
        TFormularTextArea *a = f.Area(1, QStringLiteral("T.P.TEXT"));
        // The caller opens a transaction before filling, and it stays open afterwards, while the
        // earlier tests show that a fill closes the transaction it opened itself.
        Dm().Tr.StartTransaction();
        CompleteazaFormular(&f.fereastra, Elev);
        QVERIFY(Dm().Tr.Active());
        // Rolled back so that cleanup finds no active transaction; the area keeps the text it was
        // given.
        Dm().Tr.Rollback();
        QCOMPARE(a->Text(), QStringLiteral("ABCDEF"));
    }
};

// The test class is declared in this .cpp file, so the moc output is included right after this
// line.
QTEST_MAIN(TstCompleteazaFormular)
#include "tst_completeazaformular.moc"
