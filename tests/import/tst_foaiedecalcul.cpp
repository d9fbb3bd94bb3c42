// Reading .xls, .xlsx, .ods and .csv files: the same table written by each format reads
// back the same, numbers and dates as the wizard shows them, and bad files give a clear
// message instead of a crash.
#include "FoiDeTest.h"

#include "import/FoaieDeCalcul.h"
#include "text/Eroare.h"

#include <QFile>
#include <QtTest>

// Lets the enum serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TElementExcel::Tip)

namespace {

// Whole file bytes, or an empty array when the file can't be opened; an empty array then reads as
// an empty file.
QByteArray Continut(const QString &cale)
{
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens and reads the sheet; the message of the error, if any.
QString Mesaj(const QByteArray &octeti, const QString &nume)
{
    // Every sheet is chosen in turn, so errors that show up only when a sheet is read count too.
    // The marker <no error> can't be confused with a message. An exception other than EZel is not
    // caught and ends the test.
    try {
        auto foaie = DeschideFoaieDeCalcul(octeti, nume);
        for (int i = 0; i < foaie->Foi().size(); ++i)
            foaie->AlegeFoaia(i);
        return QStringLiteral("<no error>");
    } catch (const EZel &e) {
        return e.Mesaj();
    }
}

const QString Comun = QStringLiteral("__comun__");

} // namespace

// m_foi runs the fixture script when the test object is built, before initTestCase, and its files
// last for the whole run.
class TestFoaieDeCalcul : public QObject {
    Q_OBJECT
    TFoiDeTest m_foi;

private Q_SLOTS:
    void initTestCase()
    {
        // Without the fixtures no test can run, so the run stops here and shows the script's error
        // text.
        QVERIFY2(!m_foi.Folder().isEmpty(), qPrintable(m_foi.Eroare()));
    }

    void celule_data()
    {
        QTest::addColumn<QString>("fisier");
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<TElementExcel::Tip>("tip");
        QTest::addColumn<QString>("text");
        const auto V = TElementExcel::Valoare;
        const QString nume = QStringLiteral("\u0218tef\u0103nescu Ioana");
        // The same rows for the three formats: the one table must read back identically from each.
        for (const char *f : {"elevi.xls", "elevi.xlsx", "elevi.ods"}) {
            auto rand = [&](const char *adresa, TElementExcel::Tip tip, const QString &text) {
                // Row names look like elevi.xls B2.
                QTest::addRow("%s %s", f, adresa) << QString::fromLatin1(f) << QString::fromLatin1(adresa) << tip << text;
            };
            rand("A1", V, QStringLiteral("Nume"));
            rand("A2", V, nume);
            // Expected as all 13 digits, with no exponent and no decimal part.
            rand("B2", V, QStringLiteral("2950101123456")); // a CNP stored as a number
            // Fractions come back with a decimal comma.
            rand("C2", V, QStringLiteral("9,63"));
            // Date cells come back as dd/mm/yyyy text.
            rand("D2", V, QStringLiteral("15/06/2024"));
            rand("E2", V, QStringLiteral("Ioana"));         // formula with a cached text
            rand("F2", V, QStringLiteral("9,5"));           // formula with a cached number
            // An error cell reads as Eroare with empty text.
            rand("G2", TElementExcel::Eroare, QString());   // #DIV/0!
            rand("H2", V, QStringLiteral("7"));
            rand("I2", V, QStringLiteral("TRUE"));
            // A3 is an empty row inside the table.
            rand("A3", TElementExcel::Gol, QString());
            rand("A4", V, QStringLiteral("Popescu Ion"));
            rand("B4", V, QStringLiteral("1800101123456")); // a CNP stored as a text
            rand("C4", V, QStringLiteral("10"));
            // J2 lies right of the table's last column I, so it reads as empty.
            rand("J2", TElementExcel::Gol, QString());
        }
        QTest::newRow("xlsx custom date format") << "elevi.xlsx" << "D4" << V << "16/06/2024";
        QTest::newRow("xlsx styled empty cell") << "elevi.xlsx" << "E4" << TElementExcel::Gol << "";
        QTest::newRow("openpyxl name") << "openpyxl.xlsx" << "A2" << V << nume;
        QTest::newRow("openpyxl CNP number") << "openpyxl.xlsx" << "B2" << V << "2950101123456";
        QTest::newRow("openpyxl average") << "openpyxl.xlsx" << "C2" << V << "9,63";
        QTest::newRow("openpyxl date") << "openpyxl.xlsx" << "D2" << V << "15/06/2024";
        QTest::newRow("openpyxl CNP text") << "openpyxl.xlsx" << "B4" << V << "1800101123456";
        // These rows check that reading reaches rows and columns far from A1 in every format,
        // including the CSV path.
        QTest::newRow("xls 65536 rows") << "mare.xls" << "A999" << V << "1000000000998";
        QTest::newRow("xls column IV") << "mare.xls" << "IV3" << V << "ultima";
        QTest::newRow("xlsx 70000 rows") << "mare.xlsx" << "A999" << V << "1000000000999";
        QTest::newRow("xlsx 16000 columns") << "lat.xlsx" << "ZZ1" << V << "702";
        QTest::newRow("ods repeated rows") << "mare.ods" << "A999" << V << "1800101123456";
        QTest::newRow("ods repeated columns") << "lat.ods" << "ZZ1" << V << "x";
        QTest::newRow("csv 70000 rows") << "mare.csv" << "A999" << V << "1000000000998";
        QTest::newRow("csv 16000 columns") << "lat.csv" << "ZZ1" << V << "701";
        QTest::newRow("long cell neighbour") << "lunga.xlsx" << "B1" << V << "1800101123456";
    }
    // Splits the address into letters and row number, e.g. ZZ1 into ZZ and 1. CitesteColoana
    // returns the column from row 1 down to that row. Its size must therefore equal the row, and
    // its last element is the cell itself: A999 gives 999 elements.
    void celule()
    {
        QFETCH(QString, fisier);
        QFETCH(QString, adresa);
        QFETCH(TElementExcel::Tip, tip);
        QFETCH(QString, text);
        auto foaie = DeschideFoaieDeCalcul(m_foi.Cale(fisier));
        foaie->AlegeFoaia(0);
        int i = 0;
        // The address must start with letters and end with digits, as every data row does.
        while (adresa.at(i).isLetter())
            ++i;
        const int rand = adresa.mid(i).toInt();
        const QList<TElementExcel> col = foaie->CitesteColoana(adresa.left(i), rand);
        QCOMPARE(col.size(), rand);
        QCOMPARE(col.last().tip, tip);
        QCOMPARE(col.last().text, text);
    }

    void celulaLunga()
    {
        auto foaie = DeschideFoaieDeCalcul(m_foi.Cale(QStringLiteral("lunga.xlsx")));
        foaie->AlegeFoaia(0);
        // value(0) yields a default element on an empty list, so an empty read fails the
        // comparisons instead of indexing out of range.
        const TElementExcel e = foaie->CitesteColoana(QStringLiteral("A"), 1).value(0);
        QCOMPARE(e.tip, TElementExcel::Valoare);
        // The text is expected to be exactly LungimeMaximaText letters a long.
        QCOMPARE(e.text, QString(TFoaieCitita::LungimeMaximaText, u'a'));
    }

    void foi_data()
    {
        QTest::addColumn<QString>("fisier");
        QTest::addColumn<QStringList>("foi");
        const QStringList trei{QStringLiteral("Elevi"), QStringLiteral("Gol"), QStringLiteral("Note")};
        QTest::newRow("xls") << "elevi.xls" << trei;
        QTest::newRow("xlsx, parts numbered backwards") << "elevi.xlsx" << trei;
        QTest::newRow("ods") << "elevi.ods" << trei;
        // Sheet names must keep their Romanian letters and their order.
        QTest::newRow("openpyxl") << "openpyxl.xlsx" << QStringList{QStringLiteral("Foaie \u0219coal\u0103"), QStringLiteral("A doua")};
        // A CSV gives one sheet, named after the file without its extension.
        QTest::newRow("csv: the file's name") << "mare.csv" << QStringList{QStringLiteral("mare")};
    }
    void foi()
    {
        QFETCH(QString, fisier);
        QFETCH(QStringList, foi);
        QCOMPARE(DeschideFoaieDeCalcul(m_foi.Cale(fisier))->Foi(), foi);
    }

    void zona_data()
    {
        QTest::addColumn<QString>("fisier");
        QTest::addColumn<int>("foaie");
        QTest::addColumn<QList<int>>("zona"); // first row, last row, first column, last column; empty = none
        for (const char *f : {"elevi.xls", "elevi.xlsx", "elevi.ods"}) {
            // Rows 1 to 4 and columns A to I, matching the cells read in celule.
            QTest::addRow("%s table", f) << QString::fromLatin1(f) << 0 << QList<int>{1, 4, 1, 9};
            // The second sheet has no used cells.
            QTest::addRow("%s empty sheet", f) << QString::fromLatin1(f) << 1 << QList<int>{};
            QTest::addRow("%s one cell at C5", f) << QString::fromLatin1(f) << 2 << QList<int>{5, 5, 3, 3};
        }
        QTest::newRow("xls 65536 x 256") << "mare.xls" << 0 << QList<int>{1, 65536, 1, 256};
        QTest::newRow("xlsx 70000 rows") << "mare.xlsx" << 0 << QList<int>{1, 70000, 1, 1};
        QTest::newRow("xlsx 16000 columns") << "lat.xlsx" << 0 << QList<int>{1, 1, 1, 16000};
        QTest::newRow("ods 70000 repeated rows") << "mare.ods" << 0 << QList<int>{1, 70000, 1, 1};
        QTest::newRow("ods 16000 repeated columns") << "lat.ods" << 0 << QList<int>{1, 1, 1, 16000};
        QTest::newRow("csv 70000 rows") << "mare.csv" << 0 << QList<int>{1, 70000, 1, 2};
        QTest::newRow("csv 16000 columns") << "lat.csv" << 0 << QList<int>{1, 1, 1, 16000};
    }
    void zona()
    {
        QFETCH(QString, fisier);
        QFETCH(int, foaie);
        QFETCH(QList<int>, zona);
        auto f = DeschideFoaieDeCalcul(m_foi.Cale(fisier));
        f->AlegeFoaia(foaie);
        const TZonaFolosita &z = f->ZonaFolosita();
        // On an empty sheet the flag is set and not even A1 counts as used.
        if (zona.isEmpty()) {
            QVERIFY(z.goala);
            QVERIFY(!f->InZonaFolosita(QStringLiteral("A1")));
            return;
        }
        QVERIFY(!z.goala);
        QCOMPARE((QList<int>{z.primulRand, z.ultimulRand, z.primaColoana, z.ultimaColoana}), zona);
        // The last used cell must be inside, and the cells one column right and one row down must
        // be outside. With {1, 4, 1, 9} that means I4 inside, J4 and I5 outside.
        const QString ultima = FoaieExcel::LitereColoana(zona[3]) + QString::number(zona[1]);
        QVERIFY(f->InZonaFolosita(ultima));
        QVERIFY(!f->InZonaFolosita(FoaieExcel::LitereColoana(zona[3] + 1) + QString::number(zona[1])));
        QVERIFY(!f->InZonaFolosita(FoaieExcel::LitereColoana(zona[3]) + QString::number(zona[1] + 1)));
    }

    void textNumar_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<QString>("text");
        // Numbers keep up to 15 significant digits and never use an exponent. 0.1 + 0.2, stored as
        // 0.30000000000000004, prints as 0,3, and two thirds prints 15 digits.
        QTest::newRow("13-digit CNP") << 1800101123456.0 << "1800101123456";
        QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("fraction, decimal comma") << 9.63 << "9,63";
        QTest::newRow("whole number") << 7.0 << "7";
        QTest::newRow("negative") << -0.5 << "-0,5";
        QTest::newRow("binary noise rounded at 15 digits") << 0.1 + 0.2 << "0,3";
        QTest::newRow("two thirds") << 2.0 / 3.0 << "0,666666666666667";
        QTest::newRow("small, no exponent") << 0.00001 << "0,00001";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void textNumar()
    {
        QFETCH(double, v);
        QFETCH(QString, text);
        QCOMPARE(FoaieExcel::TextNumar(v), text);
    }

    void textData_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<bool>("sistem1904");
        QTest::addColumn<QString>("text");
        // Serials count days from the 1900 or 1904 base. 45458 is 15 June 2024, and the fraction
        // of a day is dropped. Serial 60 gives the 29 February 1900 that spreadsheets count, and
        // 61 is 1 March. Serial 0 in the 1904 system is 1 January 1904. A negative serial gives
        // empty text.
        QTest::newRow("2024") << 45458.0 << false << "15/06/2024";
        QTest::newRow("time of day ignored") << 45458.75 << false << "15/06/2024";
        QTest::newRow("day 1") << 1.0 << false << "01/01/1900";
        QTest::newRow("1900's 29 February") << 60.0 << false << "29/02/1900";
        QTest::newRow("after it") << 61.0 << false << "01/03/1900";
        QTest::newRow("1904 system") << 0.0 << true << "01/01/1904";
        QTest::newRow("negative") << -1.0 << false << "";
    }
    void textData()
    {
        QFETCH(double, serial);
        QFETCH(bool, sistem1904);
        QFETCH(QString, text);
        QCOMPARE(FoaieExcel::TextDataSerial(serial, sistem1904), text);
    }

    void formatData_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("cod");
        QTest::addColumn<bool>("data");
        // Built-in ids 14 and 22 are expected as dates and 20 as not a date. In custom codes a
        // bracketed locale prefix is skipped, m next to h or s means minutes, and letters inside
        // quotes don't count.
        QTest::newRow("built-in 14") << 14 << "" << true;
        QTest::newRow("built-in 22") << 22 << "" << true;
        QTest::newRow("general") << 0 << "General" << false;
        QTest::newRow("built-in time 20") << 20 << "" << false;
        QTest::newRow("dd/mm/yyyy") << 164 << "dd/mm/yyyy" << true;
        QTest::newRow("locale prefix") << 165 << "[$-418]d mmmm yyyy;@" << true;
        QTest::newRow("time h:mm") << 166 << "h:mm" << false;
        QTest::newRow("minutes:seconds") << 167 << "mm:ss" << false;
        QTest::newRow("quoted letters") << 168 << "\"mdy\" 0.00" << false;
        QTest::newRow("number") << 169 << "0.00" << false;
    }
    void formatData()
    {
        QFETCH(int, id);
        QFETCH(QString, cod);
        QFETCH(bool, data);
        QCOMPARE(FoaieExcel::EsteFormatDeData(id, cod), data);
    }

    void litere_data()
    {
        QTest::addColumn<int>("numar");
        QTest::addColumn<QString>("litere");
        // Column letters count in base 26 with no zero digit: 26 is Z, 27 AA, 702 ZZ, 703 AAA.
        // Each row is checked in both directions.
        QTest::newRow("A") << 1 << "A";
        QTest::newRow("Z") << 26 << "Z";
        QTest::newRow("AA") << 27 << "AA";
        QTest::newRow("AZ") << 52 << "AZ";
        QTest::newRow("BA") << 53 << "BA";
        QTest::newRow("ZZ") << 702 << "ZZ";
        QTest::newRow("AAA") << 703 << "AAA";
    }
    void litere()
    {
        QFETCH(int, numar);
        QFETCH(QString, litere);
        QCOMPARE(FoaieExcel::LitereColoana(numar), litere);
        QCOMPARE(FoaieExcel::NumarColoana(litere), numar);
    }

    void csv_data()
    {
        QTest::addColumn<QByteArray>("octeti");
        QTest::addColumn<QStringList>("celule"); // "A1=text", "B2=" for empty
        // The byte-order mark is dropped, the separator is found from the data (here a semicolon),
        // and CRLF ends a row.
        QTest::newRow("UTF-8 with mark, semicolons, CRLF")
            << QByteArray("\xEF\xBB\xBFNume;CNP\r\n\xC8\x98tefan;1800101123456\r\n")
            << QStringList{QStringLiteral("A1=Nume"), QStringLiteral("B1=CNP"), QStringLiteral("A2=\u0218tefan"),
                           QStringLiteral("B2=1800101123456")};
        QTest::newRow("UTF-8 without mark, commas")
            << QByteArray("\xC8\x98tefan,0012\n")
            << QStringList{QStringLiteral("A1=\u0218tefan"), QStringLiteral("B1=0012")};
        // Bytes that aren't valid UTF-8 are expected to read as Windows-1250.
        QTest::newRow("Windows-1250")
            << QByteArray("\xAA" "tefan;\xFE" "epe\xBA;1800101123456\n")
            << QStringList{QStringLiteral("A1=\u015Etefan"), QStringLiteral("B1=\u0163epe\u015F"), QStringLiteral("C1=1800101123456")};
        // When tabs are present, commas and semicolons stay inside the fields.
        QTest::newRow("tab")
            << QByteArray("a\tb, c\tx;y\n")
            << QStringList{QStringLiteral("A1=a"), QStringLiteral("B1=b, c"), QStringLiteral("C1=x;y")};
        // A quoted field may hold the separator, a doubled quote standing for one quote, and a
        // line break.
        QTest::newRow("quotes: separator, doubled quote, line break")
            << QByteArray("\"Pop, \"\"Ion\"\"\nII\",1800101123456\nz,w\n")
            << QStringList{QStringLiteral("A1=Pop, \"Ion\"\nII"), QStringLiteral("B1=1800101123456"),
                           QStringLiteral("A2=z"), QStringLiteral("B2=w")};
        // The blank line still counts as row 2, so A2 reads as empty; B1 is an empty field between
        // two commas.
        QTest::newRow("empty fields and rows")
            << QByteArray("a,,c\n\n,e\n")
            << QStringList{QStringLiteral("B1="), QStringLiteral("C1=c"), QStringLiteral("A2="), QStringLiteral("B3=e")};
        // A quote that is never closed takes the rest of the data as its field.
        QTest::newRow("quote left open at the end")
            << QByteArray("a,\"bc")
            << QStringList{QStringLiteral("A1=a"), QStringLiteral("B1=bc")};
    }
    void csv()
    {
        QFETCH(QByteArray, octeti);
        QFETCH(QStringList, celule);
        auto foaie = DeschideFoaieDeCalcul(octeti, QStringLiteral("x.csv"));
        foaie->AlegeFoaia(0);
        for (const QString &c : celule) {
            const QString adresa = c.section(u'=', 0, 0);
            const QString text = c.section(u'=', 1);
            // Addresses here use a single column letter, so the row number starts at index 1.
            const int rand = adresa.mid(1).toInt();
            const TElementExcel e = foaie->CitesteColoana(adresa.left(1), rand).last();
            QCOMPARE(e.text, text);
            // Empty text must come with the Gol type, and any other text with Valoare.
            QCOMPARE(e.tip, text.isEmpty() ? TElementExcel::Gol : TElementExcel::Valoare);
        }
    }

    void intrariRele_data()
    {
        QTest::addColumn<QString>("fisier");
        QTest::addColumn<QByteArray>("octeti");
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("mesaj");
        // Expected messages come from FoaieExcel itself. The damaged-file message takes a detail,
        // so only its first 40 characters are kept, since the check is startsWith.
        const QString parola = FoaieExcel::MesajParola();
        const QString nuEste = FoaieExcel::MesajNuEsteFoaieDeCalcul();
        const QString deteriorat = FoaieExcel::MesajDeteriorat(QString()).left(40);
        QTest::newRow("xls with a password") << "parola.xls" << QByteArray() << "parola.xls" << parola;
        QTest::newRow("encrypted xlsx") << "parola.xlsx" << QByteArray() << "parola.xlsx" << parola;
        QTest::newRow("encrypted ods") << "parola.ods" << QByteArray() << "parola.ods" << parola;
        QTest::newRow("Excel 95") << "vechi.xls" << QByteArray() << "vechi.xls"
                                  << QStringLiteral("Fisierul ales este in formatul vechi Excel 5.0/95");
        // Rows with an empty file name pass their bytes directly, under the name in the third
        // column.
        QTest::newRow("text named .xls") << "" << QByteArray("Nume;CNP\n") << "a.xls" << nuEste;
        QTest::newRow("picture") << "" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "a.xlsx" << nuEste;
        QTest::newRow("empty file") << "" << QByteArray() << "a.xlsx" << nuEste;
        QTest::newRow("binary named .csv") << "" << QByteArray("a\0b", 3) << "a.csv" << nuEste;
        // A zip or OLE2 signature followed by nothing valid must be reported as damaged, not as a
        // non-spreadsheet.
        QTest::newRow("zip header only") << "" << QByteArray("PK\x03\x04garbage") << "a.xlsx" << deteriorat;
        QTest::newRow("OLE2 header only") << "" << QByteArray::fromHex("D0CF11E0A1B11AE1") << "a.xls" << deteriorat;
        // A flood of empty shared strings must be refused with the too-large message.
        QTest::newRow("flood of empty shared strings")
            << "siruri_goale.xlsx" << QByteArray() << "siruri_goale.xlsx" << FoaieExcel::MesajPreaMare();
        // The marker half stands for the first half of the named fixture.
        for (const char *f : {"elevi.xls", "elevi.xlsx", "elevi.ods", "mare.xls", "mare.xlsx"})
            QTest::addRow("%s cut in half", f) << QString::fromLatin1(f) << QByteArray("half") << QString::fromLatin1(f) << deteriorat;
    }
    void intrariRele()
    {
        QFETCH(QString, fisier);
        QFETCH(QByteArray, octeti);
        QFETCH(QString, nume);
        QFETCH(QString, mesaj);
        if (!fisier.isEmpty()) {
            const QByteArray tot = Continut(m_foi.Cale(fisier));
            // For fixtures, octeti becomes the file's first half when it holds half, and the whole
            // file otherwise.
            octeti = octeti == "half" ? tot.left(tot.size() / 2) : tot;
        }
        // Mesaj runs a second time only to show the actual message when the check fails.
        QVERIFY2(Mesaj(octeti, nume).startsWith(mesaj), qPrintable(Mesaj(octeti, nume)));
    }

    // Cut at every point, a file either reads or is refused with a message.
    void taiatOriunde_data()
    {
        QTest::addColumn<QString>("fisier");
        for (const char *f : {"elevi.xls", "elevi.xlsx", "elevi.ods", "openpyxl.xlsx"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    // Tries prefixes of 0, 7, 14 … bytes, up to the file's size. Each must end either as <no
    // error> or as a non-empty message, never as an uncaught exception or a crash.
    void taiatOriunde()
    {
        QFETCH(QString, fisier);
        const QByteArray tot = Continut(m_foi.Cale(fisier));
        QVERIFY(!tot.isEmpty());
        int refuzate = 0;
        for (qsizetype n = 0; n < tot.size(); n += 7) {
            const QString m = Mesaj(tot.left(n), fisier);
            if (m != QStringLiteral("<no error>"))
                ++refuzate;
            QVERIFY2(!m.isEmpty(), qPrintable(QString::number(n)));
        }
        // At least one prefix must be refused, and the full file must read without error.
        QVERIFY(refuzate > 0);
        QCOMPARE(Mesaj(tot, fisier), QStringLiteral("<no error>"));
    }
};

// No widgets are used here, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestFoaieDeCalcul)
#include "tst_foaiedecalcul.moc"
