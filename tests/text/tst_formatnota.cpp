/*
 * Checks the three texts of a grade (digits, digits with the hundredths as a percent, and words)
 * for set values, rounding boundaries, zero and a missing value. It also checks building a grade
 * from hundredths and writing a negative grade in digits. Each data row goes through Valoare and
 * then into all three formatters.
 */
#include "text/FormatNota.h"

#include <QtTest>

namespace {
// A grade value given in ten-thousandths of the grade times 100; -1 stands for no value.
TValoareNota Valoare(qint64 zeciMiimi)
{
    // Any negative argument gives the empty value, not just -1. A test of a real negative grade
    // must therefore build TMoneda directly, as negativaInCifre does.
    if (zeciMiimi < 0)
        return std::nullopt;
    return TMoneda{zeciMiimi};
}
} // namespace

class TstFormatNota : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void texteleNotei_data()
    {
        QTest::addColumn<qint64>("valoare");
        QTest::addColumn<QString>("cifre");
        QTest::addColumn<QString>("procent");
        QTest::addColumn<QString>("litere");
        QTest::newRow("9,63") << qint64(9630000) << "9,63" << "(NOUĂ, 63%)" << "(NOUĂ, ŞAIZECIŞITREI)";
        QTest::newRow("whole 9") << qint64(9000000) << "9,00" << "(NOUĂ)" << "(NOUĂ)";
        QTest::newRow("ten") << qint64(10000000) << "10,00" << "(ZECE)" << "(ZECE)";
        QTest::newRow("five oh one") << qint64(5010000) << "5,01" << "(CINCI, 01%)" << "(CINCI, ZEROUNU)";
        QTest::newRow("seven fifteen") << qint64(7150000) << "7,15" << "(ŞAPTE, 15%)" << "(ŞAPTE, CINCISPREZECE)";
        // Words take the value rounded to a whole number of hundredths, halves to even;
        // digits take the hundredths, the rest truncated.
        QTest::newRow("half down to even") << qint64(9625000) << "9,62" << "(NOUĂ, 62%)" << "(NOUĂ, ŞAIZECIŞIDOI)";
        // 9635000 is 963.5 hundredths: the words round it to the even 964, while the digits
        // truncate it to 963.
        QTest::newRow("half up to even") << qint64(9635000) << "9,63" << "(NOUĂ, 64%)" << "(NOUĂ, ŞAIZECIŞIPATRU)";
        QTest::newRow("just above half") << qint64(9625001) << "9,62" << "(NOUĂ, 63%)" << "(NOUĂ, ŞAIZECIŞITREI)";
        // Zero has no words, so both word forms are empty parentheses.
        QTest::newRow("zero") << qint64(0) << "0,00" << "()" << "()";
        QTest::newRow("no value") << qint64(-1) << "---" << "---" << "---";
    }
    void texteleNotei()
    {
        QFETCH(qint64, valoare);
        const TValoareNota v = Valoare(valoare);
        QTEST(NotaCuCifre(v), "cifre");
        QTEST(NotaCuProcent(v), "procent");
        QTEST(NotaCuLitere(v), "litere");
    }

    void notaDinSutimi()
    {
        // 963 hundredths times 10000 gives the stored 9630000.
        QCOMPARE(NotaDinSutimi(963)->Valoare, qint64(9630000));
        QCOMPARE(NotaCuCifre(NotaDinSutimi(963)), QStringLiteral("9,63"));
    }

    void negativaInCifre()
    {
        QCOMPARE(NotaCuCifre(TMoneda{-9630000}), QStringLiteral("-9,63"));
    }
};

QTEST_MAIN(TstFormatNota)
#include "tst_formatnota.moc"
