// The value checks of the field editors: the personal numeric code and the grade texts.
#include "editors/ValidareCampuri.h"

#include <QtTest>

// Data-driven checks of the functions declared in ValidareCampuri.h, with one row per case.
class TstValidare : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cnp_data();
    void cnp();
    void textInNota_data();
    void textInNota();
    void esteTextNota_data();
    void esteTextNota();
    void taie_data();
    void taie();
};

void TstValidare::cnp_data()
{
    QTest::addColumn<QString>("cod");
    QTest::addColumn<bool>("valid");
    // Control digits computed apart from the program; each invalid code breaks one rule.
    QTest::newRow("valid 1800101") << "1800101220126" << true;
    QTest::newRow("valid 2801231") << "2801231220129" << true;
    QTest::newRow("valid first 5") << "5040229220121" << true;
    QTest::newRow("valid first 6") << "6991231220126" << true;
    // By the row names, a remainder of 10 must be written as control digit 1, and writing it as 0
    // fails.
    QTest::newRow("r 10 counts as 1") << "1800101000001" << true;
    QTest::newRow("r 10 written as 0") << "1800101000000" << false;
    QTest::newRow("wrong control digit") << "1800101220127" << false;
    // Only exactly 13 characters pass, and any blank, even a trailing one, fails.
    QTest::newRow("12 digits") << "180010122012" << false;
    QTest::newRow("14 digits") << "18001012201260" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("letter") << "18001012201A6" << false;
    QTest::newRow("blank inside") << "180010 220126" << false;
    QTest::newRow("trailing blank") << "1800101220126 " << false;
    // Among the rows, first digits 1, 2, 5 and 6 pass, while 0, 3, 4 and 7 fail.
    QTest::newRow("first digit 3") << "3800101220121" << false;
    QTest::newRow("first digit 4") << "4800101220121" << false;
    QTest::newRow("first digit 7") << "7800101220127" << false;
    QTest::newRow("first digit 0") << "0800101220124" << false;
    // Month and day are checked against the calendar, including the 30 days of April.
    QTest::newRow("month 00") << "1800001220122" << false;
    QTest::newRow("month 13") << "1801301220124" << false;
    QTest::newRow("day 00") << "1800100220123" << false;
    QTest::newRow("30 April") << "1800430220120" << true;
    QTest::newRow("31 April") << "1800431220123" << false;
    QTest::newRow("32 January") << "1800132220125" << false;
    // 29 February passes only in leap years: yy 00 and yy 04 pass, 99 fails.
    QTest::newRow("29 February 1999") << "1990229220122" << false;
    QTest::newRow("29 February 2000 (yy 00)") << "2000229220123" << true;
    QTest::newRow("29 February 2004 (yy 04)") << "1040229220124" << true;
    QTest::newRow("28 February 1999") << "1990228220121" << true;
    QTest::newRow("yy 90 is 1990") << "1900101220122" << true;
    // Only ASCII digits count, so other Unicode digits fail.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("١٨٠٠١٠١٢٢٠١٢٦") << false;
}

void TstValidare::cnp()
{
    QFETCH(QString, cod);
    QFETCH(bool, valid);
    QCOMPARE(EsteCNPValid(cod), valid);
}

// The grade is an integer in ten-thousandths: "9,63" gives 96300. The comma and the point both
// separate, and digits past the second decimal are cut.
void TstValidare::textInNota_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("zecimiiDeMii");
    QTest::newRow("9,63") << "9,63" << qint64(96300);
    QTest::newRow("9.63") << "9.63" << qint64(96300);
    QTest::newRow("9,6") << "9,6" << qint64(96000);
    QTest::newRow("9,635 cut") << "9,635" << qint64(96300);
    QTest::newRow("9") << "9" << qint64(90000);
    QTest::newRow("10") << "10" << qint64(100000);
    QTest::newRow("empty") << "" << qint64(0);
    // Reading stops at the first character that does not fit, and a text that starts with one
    // gives 0.
    QTest::newRow("9a5 stops at letter") << "9a5" << qint64(90000);
    QTest::newRow("9,,5 second separator") << "9,,5" << qint64(90000);
    QTest::newRow(",5") << ",5" << qint64(5000);
    QTest::newRow("ADMIS") << "ADMIS" << qint64(0);
    QTest::newRow("Nota 9 stops at N") << "Nota 9" << qint64(0);
    QTest::newRow("sign stops") << "-9" << qint64(0);
    // A whole part too long to read gives 0 rather than a partial value.
    QTest::newRow("whole part too long") << "99999999999" << qint64(0);
}

void TstValidare::textInNota()
{
    QFETCH(QString, text);
    QFETCH(qint64, zecimiiDeMii);
    QCOMPARE(TextInNota(text), zecimiiDeMii);
}

// A grade lies from 5 to 10 inclusive, with at most two whole digits and two decimals. Blanks are
// allowed around the number but not inside it.
void TstValidare::esteTextNota_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("nota");
    QTest::newRow("9,63") << "9,63" << true;
    QTest::newRow("9.50") << "9.50" << true;
    QTest::newRow("9,50") << "9,50" << true;
    QTest::newRow("10") << "10" << true;
    QTest::newRow("5") << "5" << true;
    QTest::newRow("5,00") << "5,00" << true;
    QTest::newRow("10,00") << "10,00" << true;
    // A trailing separator is accepted, while a leading one (",5") is refused.
    QTest::newRow("9.") << "9." << true;
    QTest::newRow("blanks around") << " 9,50 " << true;
    QTest::newRow("4,99") << "4,99" << false;
    QTest::newRow("10,5") << "10,5" << false;
    QTest::newRow("10,01") << "10,01" << false;
    QTest::newRow("ADMIS") << "ADMIS" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("Nota 9") << "Nota 9" << false;
    QTest::newRow("9 (noua)") << "9 (noua)" << false;
    QTest::newRow("9,5a") << "9,5a" << false;
    QTest::newRow("blank inside") << "9, 50" << false;
    QTest::newRow("two separators") << "9,5,0" << false;
    QTest::newRow("three decimals") << "9,505" << false;
    QTest::newRow("three whole digits") << "010" << false;
    QTest::newRow("negative") << "-9" << false;
    QTest::newRow(",5") << ",5" << false;
}

void TstValidare::esteTextNota()
{
    QFETCH(QString, text);
    QFETCH(bool, nota);
    QCOMPARE(EsteTextNota(text), nota);
}

// Blanks and control characters are trimmed from both ends, and the text is then cut to the
// length.
void TstValidare::taie_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lungime");
    QTest::addColumn<QString>("salvat");
    QTest::newRow("blanks and controls") << "\t  Ana \r\n" << 64 << "Ana";
    QTest::newRow("inner blanks kept") << " Ana  Maria " << 64 << "Ana  Maria";
    QTest::newRow("cut") << QString(70, u'x') << 64 << QString(64, u'x');
    QTest::newRow("cut after trim") << "   " + QString(70, u'y') << 64 << QString(64, u'y');
    // The cut leaves 63 "z" and a blank, and the blank is trimmed again, so the result is shorter
    // than the length.
    QTest::newRow("cut leaves no trailing blank") << QString(63, u'z') + "  w" << 64 << QString(63, u'z');
    QTest::newRow("only blanks") << " \t " << 64 << "";
    // A non-breaking space counts as text and is never trimmed.
    QTest::newRow("non-breaking space is text") << QString(QChar(0xA0)) + "a" << 64 << QString(QChar(0xA0)) + "a";
}

void TstValidare::taie()
{
    QFETCH(QString, text);
    QFETCH(int, lungime);
    QFETCH(QString, salvat);
    QCOMPARE(TextDeSalvat(text, lungime), salvat);
}

// No widget is built, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstValidare)
#include "tst_validare.moc"
