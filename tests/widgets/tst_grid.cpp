/*
 * Drives the virtual grid, its typed cell value, its pop-up cell editor and the proposal filter
 * through Qt Test, one private slot per behaviour. Most slots build a fresh grid, fill it through
 * Umple with numbered TLinieTest lines and a string value callback, and then check one of several
 * things: row and column counts, cell text, chosen styles, grabbed viewport pixels, hover fade
 * steps, editor round trips driven by keys and clicks, or the messages recorded by Mesaje.
 * initTestCase points the program folder at a temporary directory once, and init empties the
 * Mesaje history and answers before every slot and data row, so counts such as "one message" only
 * see that slot's own reports. Thrown EZel errors are compared as strings through MesajDin. Slots
 * that read geometry or pixels show the grid and wait for it to be exposed first, since CellRect
 * and grab need a laid-out window.
 */
#include "text/Eroare.h"
#include "text/FolderProgram.h"
#include "text/Mesaje.h"
#include "text/TextRo.h"
#include "widgets/LargeFonts.h"
#include "widgets/UZelEditors.h"
#include "widgets/ZelVGridEditor.h"
#include "widgets/ZelVirtualGrid.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QLayout>
#include <QTableView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Grid line that remembers the index it was created with, so value callbacks can build per-line
// text and handlers can check which line they were called for (e.g. Nr(l) == 1 in tasteEditor).
struct TLinieTest : TZelVirtualGridLine {
    explicit TLinieTest(int n) : Nr(n) {}
    int Nr;
};

// Downcasts without a check, so it may only be given lines created as TLinieTest; every line added
// in this file is one.
int Nr(TZelVirtualGridLine *l) { return static_cast<TLinieTest *>(l)->Nr; }

// Runs f and returns the message of an EZel it throws, or the sentinel "<nicio eroare>" when f
// returns normally, so comparing against an expected message also fails visibly when nothing was
// thrown. Exceptions of other types are not caught and leave the slot.
QString MesajDin(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EZel &e) {
        return e.Mesaj();
    }
    return QStringLiteral("<nicio eroare>");
}

// A grid with `coloane` string columns and `linii` lines whose cells read "L<line>C<col>".
void Umple(TZelVirtualGrid &g, int coloane, int linii)
{
    // Columns and lines are added inside one BeginUpdate/EndUpdate bracket so the grid rebuilds
    // its rows and columns once, at EndUpdate. Umple appends to whatever the grid already holds;
    // called as Umple(g, 0, 0) it only reinstalls the string callback.
    g.BeginUpdate();
    for (int c = 0; c < coloane; ++c)
        g.Coloane().Add()->SetNumeColoana(QStringLiteral("Col%1").arg(c));
    for (int i = 0; i < linii; ++i)
        g.Linii().Add(new TLinieTest(i));
    g.EndUpdate();
    g.OnGetCellValue = [](TZelVirtualGridLine *l, int c, TZelValoareDate &v) {
        v.SetAsString(QStringLiteral("L%1C%2").arg(Nr(l)).arg(c));
    };
}

// Grabs the whole viewport on each call, so the pixel reflects the paint state at that moment,
// including hover fade after each Tick.
QColor Pixel(TZelVirtualGrid &g, const QPoint &p)
{
    return g.viewport()->grab().toImage().pixelColor(p);
}

} // namespace

// Qt Test runs each private slot as a test function; a slot ending in _data feeds rows to the slot
// of the same name without the suffix, which reads them with QFETCH.
class TstGrid : public QObject {
    Q_OBJECT
private:
    // Temporary program folder kept alive for the whole run; QTemporaryDir removes it when the
    // object is destroyed.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Done once, before any grid exists, so everything the grid or the message code writes
        // under the program folder lands in the temporary directory; the path is passed with a
        // trailing slash.
        RedirectioneazaFolderulProgramului(m_dir.path() + QLatin1Char('/'));
        UitaRaportLargeFonts();
    }
    // Runs before each slot and each data row, so every Mesaje::Istoric() check starts from an
    // empty history.
    void init() { Mesaje::GolesteIstoric(); Mesaje::GolesteRaspunsuri(); }

    void gridGol()
    {
        TZelVirtualGrid g;
        // An empty grid still reports one column and one row and no fixed ones; coloaneFixe and
        // dimensiuniSiUpdate show the same floor of 1 once columns or lines are removed.
        QCOMPARE(g.ColCount(), 1);
        QCOMPARE(g.RowCount(), 1);
        QCOMPARE(g.FixedRows(), 0);
        QCOMPARE(g.FixedCols(), 0);
        // Header height is 48 unscaled; dimensiuniSiUpdate finds the same 48 as the height of row
        // 0 while data rows go through ScaleazaLargeFonts.
        QCOMPARE(g.HeaderHeight(), 48);
        QCOMPARE(g.NrColoaneFixe(), 1);
        QCOMPARE(g.Optiuni(), 0);
        QCOMPARE(g.property("_BuildVersion").toString(), QStringLiteral("#1"));
        // Writing "#7" leaves the value at "#1": the _BuildVersion property cannot be changed
        // through setProperty.
        g.setProperty("_BuildVersion", QStringLiteral("#7"));
        QCOMPARE(g.property("_BuildVersion").toString(), QStringLiteral("#1"));
        QCOMPARE(g.property("TitluMare").toString(), QStringLiteral("TITLUL MARE"));
        QCOMPARE(g.AntetLinia3, QStringLiteral("Linia #3 din antet"));
        // Column resizing starts enabled; latimeTrasaCuMouseul drags a column edge relying on it.
        QVERIFY(g.RedimensionareColoane);
    }

    void coloaneFixe_data()
    {
        // Rows trace the fixed-column rule: a request below the column count is kept (4 columns, 2
        // asked, 2 fixed), a request equal to or above it falls back to 1 (3 asked of 3, or 9 of
        // 3, give 1), and with one or no columns nothing is fixed.
        QTest::addColumn<int>("coloane");
        QTest::addColumn<int>("nrColoaneFixe");
        QTest::addColumn<int>("fixe");
        QTest::newRow("3 din 1") << 3 << 1 << 1;
        QTest::newRow("3 din 0") << 3 << 0 << 0;
        QTest::newRow("4 din 2") << 4 << 2 << 2;
        QTest::newRow("egal cu numarul") << 3 << 3 << 1;
        QTest::newRow("peste numar") << 3 << 9 << 1;
        QTest::newRow("o coloana") << 1 << 1 << 0;
        QTest::newRow("fara coloane") << 0 << 1 << 0;
    }
    void coloaneFixe()
    {
        QFETCH(int, coloane);
        QFETCH(int, nrColoaneFixe);
        QFETCH(int, fixe);
        TZelVirtualGrid g;
        // Set before Umple so the request is applied when the bracket in Umple closes and the grid
        // rebuilds.
        g.SetNrColoaneFixe(nrColoaneFixe);
        Umple(g, coloane, 2);
        // With zero columns ColCount still reports 1, hence max(1, coloane).
        QCOMPARE(g.ColCount(), std::max(1, coloane));
        QCOMPARE(g.FixedCols(), fixe);
        // Two lines plus the header row give 3 rows, and the header row becomes fixed only because
        // there are lines; dimensiuniSiUpdate shows FixedRows 0 without any.
        QCOMPARE(g.RowCount(), 3);
        QCOMPARE(g.FixedRows(), 1);
    }

    void dimensiuniSiUpdate()
    {
        TZelVirtualGrid g;
        Umple(g, 2, 0);
        // No lines: only the header row exists and it is not fixed.
        QCOMPARE(g.RowCount(), 1);
        QCOMPARE(g.FixedRows(), 0);
        g.Coloane().Items(1)->SetWidth(200);
        // Column widths are stored unscaled (default 128) and shown scaled, so a column set to 200
        // reads back as ScaleazaLargeFonts(200).
        QCOMPARE(g.ColWidths(0), ScaleazaLargeFonts(128));
        QCOMPARE(g.ColWidths(1), ScaleazaLargeFonts(200));

        auto *inalta = new TLinieTest(1);
        inalta->Inaltime = 30;
        g.Linii().Add(new TLinieTest(0));
        g.Linii().Add(inalta);
        QCOMPARE(g.RowCount(), 3);
        // Row 0 is the header at its unscaled 48; data rows take the line's Inaltime, 24 by
        // default and 30 here, each scaled.
        QCOMPARE(g.RowHeights(0), 48);
        QCOMPARE(g.RowHeights(1), ScaleazaLargeFonts(24));
        QCOMPARE(g.RowHeights(2), ScaleazaLargeFonts(30));
        // Each line added to the list points back to that list.
        QCOMPARE(g.Linii().Items(1)->Lista(), &g.Linii());

        // Inside a bracket nothing is rebuilt until the outermost EndUpdate.
        g.BeginUpdate();
        // Brackets nest: the inner EndUpdate only lowers the depth, so RowCount stays 3 until the
        // outer one, then becomes 8 (header, 2 earlier lines, 5 new ones).
        g.BeginUpdate();
        for (int i = 0; i < 5; ++i)
            g.Linii().Add(new TLinieTest(i));
        g.EndUpdate();
        QCOMPARE(g.RowCount(), 3);
        g.EndUpdate();
        QCOMPARE(g.RowCount(), 8);
        // A closing call with no open bracket throws instead of letting the depth go below zero.
        QCOMPARE(MesajDin([&] { g.EndUpdate(); }), QStringLiteral("EndUpdate fara BeginUpdate"));

        // Adding a column outside a bracket is rebuilt on a deferred request.
        g.Coloane().Add();
        // Unlike lines, a column added outside a bracket is not counted at once: ColCount stays 2
        // until the posted rebuild request is delivered, then reads 3.
        QCOMPARE(g.ColCount(), 2);
        QCoreApplication::sendPostedEvents(&g);
        QCOMPARE(g.ColCount(), 3);
        // DisplayName is "[index] name", with "<fara nume>" standing in for a column that never
        // got a name.
        QCOMPARE(g.Coloane().Items(2)->DisplayName(), QStringLiteral("[2] <fara nume>"));
        QCOMPARE(g.Coloane().Items(1)->DisplayName(), QStringLiteral("[1] Col1"));

        // Clearing the lines is rebuilt immediately: back to the single unfixed header row.
        g.Linii().Clear();
        QCOMPARE(g.RowCount(), 1);
        QCOMPARE(g.FixedRows(), 0);
    }

    // Every column and style property repaints the grid when it changes.
    void proprietateRepicteaza_data()
    {
        // One row per property; the key names the setter picked from the map in
        // proprietateRepicteaza.
        QTest::addColumn<QString>("proprietate");
        for (const char *n : {"TipDeDate", "NumeColoana", "CuloareHeader", "AliniereTextInHeader", "Umbrela1", "Umbrela2",
                              "FontUmbrela1", "FontUmbrela2", "CuloareUmbrela1", "CuloareUmbrela2",
                              "AllowMultiLineGridPrint", "Stil3.Activ", "Stil1.CuloareBackgroundNormal",
                              "Stil1.FontSelectat", "Stil2.Aliniere", "Stil1.ImageIndex", "Stil1.Indent"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void proprietateRepicteaza()
    {
        QFETCH(QString, proprietate);
        TZelVirtualGrid g;
        // Shown and exposed first so the viewport really paints and Paint events can be counted.
        g.resize(400, 200);
        Umple(g, 2, 2);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Event filter that counts Paint events reaching the viewport and returns false so
        // painting still happens.
        struct TNumarator : QObject {
            int n = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                n += e->type() == QEvent::Paint;
                return false;
            }
        } numarator;
        g.viewport()->installEventFilter(&numarator);
        // The short wait lets the first paints after showing settle before the counter is reset,
        // so only paints caused by the change are counted.
        QTest::qWait(20);
        numarator.n = 0;
        TZelVirtualGridColumn *c = g.Coloane().Items(1);
        // Each setter changes column 1 away from its default, so a setter that ignores unchanged
        // values would still trigger a repaint.
        const QMap<QString, std::function<void()>> schimbari{
            {"TipDeDate", [&] { c->SetTipDeDate(atAuto); }},
            {"NumeColoana", [&] { c->SetNumeColoana(QStringLiteral("Alt titlu")); }},
            {"CuloareHeader", [&] { c->SetCuloareHeader(Qt::yellow); }},
            {"AliniereTextInHeader", [&] { c->SetAliniereTextInHeader(Qt::AlignRight); }},
            {"Umbrela1", [&] { c->SetUmbrela1(QStringLiteral("U1")); }},
            {"Umbrela2", [&] { c->SetUmbrela2(QStringLiteral("U2")); }},
            {"FontUmbrela1", [&] { c->SetFontUmbrela1(TZelFont{QFont(QStringLiteral("Arial"), 12), Qt::red}); }},
            {"FontUmbrela2", [&] { c->SetFontUmbrela2(TZelFont{QFont(QStringLiteral("Arial"), 12), Qt::red}); }},
            {"CuloareUmbrela1", [&] { c->SetCuloareUmbrela1(Qt::green); }},
            {"CuloareUmbrela2", [&] { c->SetCuloareUmbrela2(Qt::green); }},
            {"AllowMultiLineGridPrint", [&] { c->SetAllowMultiLineGridPrint(true); }},
            {"Stil3.Activ", [&] { c->Stil3().SetActiv(true); }},
            {"Stil1.CuloareBackgroundNormal", [&] { c->Stil1().SetCuloareBackgroundNormal(Qt::cyan); }},
            {"Stil1.FontSelectat", [&] { c->Stil1().SetFontSelectat(TZelFont{QFont(QStringLiteral("Arial"), 7), Qt::red}); }},
            {"Stil2.Aliniere", [&] { c->Stil2().SetAliniere(Qt::AlignRight); }},
            {"Stil1.ImageIndex", [&] { c->Stil1().SetImageIndex(0); }},
            {"Stil1.Indent", [&] { c->Stil1().SetIndent(6); }},
        };
        // Guards against a data row whose key has no setter, which would otherwise call an empty
        // std::function.
        QVERIFY(schimbari.contains(proprietate));
        schimbari.value(proprietate)();
        // QTRY polls because a repaint after a change is queued, not done inside the setter.
        QTRY_VERIFY(numarator.n > 0);
    }

    void numeTipuri_data()
    {
        // Known kinds map to fixed names; any other number, including negatives, becomes "#"
        // followed by the number, e.g. 12 gives "#12".
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("nume");
        QTest::newRow("cur") << int(atCurrency) << "Currency";
        QTest::newRow("int") << int(atInteger) << "Integer";
        QTest::newRow("2z") << int(atIntegerDouaZecimale) << "Integer2Z";
        QTest::newRow("str") << int(atString) << "String";
        QTest::newRow("d1") << int(atDataScurtFaraAn) << "DataCalendar1";
        QTest::newRow("d2") << int(atDataScurtCuAn) << "DataCalendar2";
        QTest::newRow("d3") << int(atDataLung) << "DataCalendar3";
        QTest::newRow("auto") << int(atAuto) << "Auto";
        QTest::newRow("ask") << int(atAsk) << "Ask";
        QTest::newRow("altul") << 12 << "#12";
        QTest::newRow("negativ") << -1 << "#-1";
    }
    void numeTipuri()
    {
        QFETCH(int, tip);
        QFETCH(QString, nume);
        QCOMPARE(NumeTipDeDate(tip), nume);
    }

    void formatValori_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<qint64>("numar");
        QTest::addColumn<QString>("text");
        // Currency is stored with four decimals and shown truncated to two with "." between
        // thousands and "," before decimals: 12345678 is 1234.5678, shown "1.234,56"; 19999 is
        // 1.9999, shown "1,99", not rounded up.
        QTest::newRow("bani") << int(atCurrency) << qint64(12345678) << "1.234,56";
        QTest::newRow("bani taiati") << int(atCurrency) << qint64(19999) << "1,99";
        QTest::newRow("bani mari") << int(atCurrency) << qint64(1234567890123) << "123.456.789,01";
        QTest::newRow("bani negativi") << int(atCurrency) << qint64(-12345678) << "-1.234,56";
        // -50 is -0.005, which truncates to zero and is shown "0,00" without a minus sign.
        QTest::newRow("bani sub o suta") << int(atCurrency) << qint64(-50) << "0,00";
        QTest::newRow("bani zero") << int(atCurrency) << qint64(0) << "0,00";
        QTest::newRow("intreg") << int(atInteger) << qint64(-421) << "-421";
        // IntegerDouaZecimale counts hundredths: 42189 gives "421,89", 5 gives "0,05" and -5 keeps
        // its sign as "-0,05".
        QTest::newRow("sutimi") << int(atIntegerDouaZecimale) << qint64(42189) << "421,89";
        QTest::newRow("sutimi mici") << int(atIntegerDouaZecimale) << qint64(5) << "0,05";
        QTest::newRow("sutimi negative") << int(atIntegerDouaZecimale) << qint64(-5) << "-0,05";
    }
    void formatValori()
    {
        QFETCH(int, tip);
        QFETCH(qint64, numar);
        QFETCH(QString, text);
        TZelValoareDate v;
        // Any row that is neither Currency nor Integer in the table is an IntegerDouaZecimale row.
        if (tip == atCurrency)
            v.SetAsCurrency(numar);
        else if (tip == atInteger)
            v.SetAsInteger(numar);
        else
            v.SetAsIntegerDouaZecimale(numar);
        // Each setter also sets the value's kind, so Tip() must equal the row's kind.
        QCOMPARE(int(v.Tip()), tip);
        QCOMPARE(v.Text(), text);
    }

    void valoriTipizate()
    {
        TZelValoareDate v;
        // A fresh value is of kind Auto, and reading its text throws instead of returning
        // something.
        QCOMPARE(v.Tip(), atAuto);
        QCOMPARE(MesajDin([&] { v.Text(); }), QStringLiteral("Bug! Nu stiu citi tipul de date!"));
        v.SetAsInteger(7);
        QCOMPARE(v.AsInteger(), qint64(7));
        // Typed getters throw "Tip incorect" whenever the stored kind differs, even between two
        // number kinds such as Integer and Currency.
        QCOMPARE(MesajDin([&] { v.AsString(); }), QStringLiteral("Tip incorect"));
        QCOMPARE(MesajDin([&] { v.AsCurrency(); }), QStringLiteral("Tip incorect"));
        v.SetAsString(QStringLiteral("x"));
        QCOMPARE(MesajDin([&] { v.AsInteger(); }), QStringLiteral("Tip incorect"));
        const QDate d(2004, 7, 28);
        v.SetAsDataScurtFaraAn(d);
        // Each date kind formats the same date its own way: without the year through DataRoZiLuna,
        // "28/07/04" with a two-digit year, and the long form with the month name.
        QCOMPARE(v.Text(), DataRoZiLuna(d));
        QCOMPARE(MesajDin([&] { v.AsDataLung(); }), QStringLiteral("Tip incorect"));
        v.SetAsDataScurtCuAn(d);
        QCOMPARE(v.Text(), QStringLiteral("28/07/04"));
        v.SetAsDataLung(d);
        QCOMPARE(v.Text(), QStringLiteral("28 iulie 2004"));
        // AsData reads the date whatever date kind holds it.
        QCOMPARE(v.AsData(), d);
        v.SetAsk();
        // An Ask value always reads "!NoData!".
        QCOMPARE(v.Text(), QStringLiteral("!NoData!"));
    }

    void textCelule()
    {
        TZelVirtualGrid g;
        Umple(g, 2, 2);
        g.Coloane().Items(1)->SetNumeColoana(QStringLiteral("Suma"));
        g.Coloane().Items(1)->SetTipDeDate(atCurrency);

        // With no value callback at all a cell reads "!NoData!" instead of throwing.
        g.OnGetCellValue = {};
        QCOMPARE(g.TextCelula(1, 1), QStringLiteral("!NoData!"));

        TZelValoareDate dat;
        // The callback copies dat, captured by reference, so each later change to dat is what the
        // next TextCelula sees.
        g.OnGetCellValue = [&](TZelVirtualGridLine *, int, TZelValoareDate &v) { v = dat; };
        dat.SetAsString(QStringLiteral("12,50 lei"));
        // In a Currency column a String value passes through unchanged.
        QCOMPARE(g.TextCelula(1, 1), QStringLiteral("12,50 lei"));
        dat.SetAsCurrency(125000);
        // 125000 is 12.5 in four-decimal Currency, shown "12,50".
        QCOMPARE(g.TextCelula(1, 1), QStringLiteral("12,50"));
        // Column 0 was made a string column by Umple and still formats a Currency value, showing
        // "12,50".
        QCOMPARE(g.TextCelula(0, 1), QStringLiteral("12,50")); // a String column takes Currency
        dat.SetAsInteger(3);
        // The mismatch message names the column by its NumeColoana and both kinds by their
        // NumeTipDeDate names.
        QCOMPARE(MesajDin([&] { g.TextCelula(1, 1); }),
                 QStringLiteral("Nepotrivire de date cand citesc coloana Suma: Am primit Integer, asteptam Currency"));
        dat.SetAsk();
        QCOMPARE(g.TextCelula(1, 1), QStringLiteral("!NoData!"));
        // An emptied value is of kind Auto again, so the Currency column reports receiving Auto.
        dat.Goleste(); // a handler that leaves the value unset
        QCOMPARE(MesajDin([&] { g.TextCelula(1, 1); }),
                 QStringLiteral("Nepotrivire de date cand citesc coloana Suma: Am primit Auto, asteptam Currency"));
        // An Auto column takes whatever kind the callback gives: an Auto value gives the "Bug!"
        // error, an Integer 3 gives "3".
        g.Coloane().Items(1)->SetTipDeDate(atAuto);
        QCOMPARE(MesajDin([&] { g.TextCelula(1, 1); }), QStringLiteral("Bug! Nu stiu citi tipul de date!"));
        dat.SetAsInteger(3);
        QCOMPARE(g.TextCelula(1, 1), QStringLiteral("3"));

        // OnCustomText receives the line, the value, the column and the text already formatted,
        // and may rewrite it. Row 2 is line Nr 1, so cell (1, 2) with value 3 gives "1/1/3/3".
        g.OnCustomText = [](TZelVirtualGridLine *l, const TZelValoareDate &v, int c, QString &t) {
            t = QStringLiteral("%1/%2/%3/%4").arg(Nr(l)).arg(c).arg(v.AsInteger()).arg(t);
        };
        QCOMPARE(g.TextCelula(1, 2), QStringLiteral("1/1/3/3"));
        // A column's own OnGetText wins over both the value callback and OnCustomText.
        g.Coloane().Items(1)->OnGetText = [](TZelVirtualGridLine *l, QString &t) { t = QStringLiteral("direct %1").arg(Nr(l)); };
        QCOMPARE(g.TextCelula(1, 2), QStringLiteral("direct 1"));

        g.SetModProiectare(true);
        g.Coloane().Items(0)->SetTipDeDate(atCurrency);
        QCOMPARE(g.TextCelula(0, 1), QStringLiteral("123.456.789,01"));
        g.Coloane().Items(0)->SetTipDeDate(atDataLung);
        QCOMPARE(g.TextCelula(0, 1), QStringLiteral("??"));
    }

    void eroareLaDesenareRaportataOdata()
    {
        TZelVirtualGrid g;
        g.resize(500, 300);
        Umple(g, 3, 5);
        // Column 1 now wants Integers while Umple still hands out strings, so every cell of it
        // fails while painting.
        g.Coloane().Items(1)->SetTipDeDate(atInteger);
        g.Coloane().Items(1)->SetNumeColoana(QStringLiteral("Nr"));
        g.viewport()->grab();
        g.viewport()->grab();
        QCoreApplication::processEvents();
        // Two grabs plus pending events leave exactly one message: a painting error is reported
        // once, not once per cell or per paint.
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().text,
                 QStringLiteral("Nepotrivire de date cand citesc coloana Nr: Am primit String, asteptam Integer"));
    }

    void stilFolosit_data()
    {
        // The rows trace the style choice: the line's own style if active, otherwise the highest
        // active style below it, otherwise style 1. Line style 10 with 5 and 7 active gives 7;
        // line style 3 with only 4 and 10 active gives 1.
        QTest::addColumn<int>("stilLinie");
        QTest::addColumn<QList<int>>("active");
        QTest::addColumn<int>("asteptat");
        QTest::newRow("3 cu 2 activ") << 3 << QList<int>{2} << 2;
        QTest::newRow("3 fara activ") << 3 << QList<int>{} << 1;
        QTest::newRow("3 activ") << 3 << QList<int>{2, 3} << 3;
        QTest::newRow("peste linie") << 3 << QList<int>{4, 10} << 1;
        QTest::newRow("10") << 10 << QList<int>{5, 7} << 7;
        QTest::newRow("1 cu 2 activ") << 1 << QList<int>{2} << 1;
    }
    void stilFolosit()
    {
        QFETCH(int, stilLinie);
        QFETCH(QList<int>, active);
        QFETCH(int, asteptat);
        TZelVirtualGrid g;
        Umple(g, 2, 1);
        TZelVirtualGridColumn *c = g.Coloane().Items(1);
        // Each style gets its own red, 10 times its number, so the cell background tells which
        // style was used: style 7 gives (70, 0, 0).
        for (int s = 1; s <= 10; ++s)
            c->Stil(s).SetCuloareBackgroundNormal(QColor(10 * s, 0, 0));
        for (int s : active)
            c->Stil(s).SetActiv(true);
        g.Linii().Items(0)->SetStil(stilLinie);
        // StilFolosit returns a reference to the column's own style object, compared here by
        // address.
        QCOMPARE(&TZelVirtualGrid::StilFolosit(*c, *g.Linii().Items(0)), &c->Stil(asteptat));
        QCOMPARE(g.StilCelula(1, 1, false).Fundal, QColor(10 * asteptat, 0, 0));
    }

    void culoriCelula()
    {
        TZelVirtualGrid g;
        g.resize(400, 200);
        Umple(g, 2, 3);
        TZelVirtualGridLine *l = g.Linii().Items(1);
        // A line style outside 1..10 throws and the line keeps its default style 1; asking a
        // column for style 11 throws a different message.
        QCOMPARE(MesajDin([&] { l->SetStil(11); }), QStringLiteral("Stil trebuie sa fie de la 1 la 10"));
        QCOMPARE(MesajDin([&] { l->SetStil(0); }), QStringLiteral("Stil trebuie sa fie de la 1 la 10"));
        QCOMPARE(l->Stil(), 1);
        QCOMPARE(MesajDin([&] { g.Coloane().Items(0)->Stil(11); }), QStringLiteral("Sunt definite stiluri de la 1 la 10"));

        TZelCuloriColoana &s1 = g.Coloane().Items(1)->Stil1();
        s1.SetCuloareBackgroundNormal(ZelCuloareDinTColor(14482163));
        s1.SetCuloareBackgroundSelectat(QColor(0, 0, 200));
        QCOMPARE(g.StilCelula(1, 1, false).Fundal, QColor(207, 216, 247)); // the remap
        // Line colours and attributes override the column style for unselected cells only, as the
        // selected case below shows.
        l->CuloareBackground = QColor(0, 200, 0);
        l->CuloareFont = QColor(200, 0, 0);
        l->Atribute = 0x01 | 0x02 | 0x04 | 0x40; // bold added then removed, italic, 10 pt
        const auto normal = g.StilCelula(1, 2, false);
        QCOMPARE(normal.Fundal, QColor(0, 200, 0));
        QCOMPARE(normal.Font.Culoare, QColor(200, 0, 0));
        QVERIFY(!normal.Font.Font.bold());
        QVERIFY(normal.Font.Font.italic());
        QCOMPARE(normal.Font.Font.pointSize(), 10);
        // Selected, the cell takes the column's selected background and the system
        // highlighted-text colour, ignoring the line's own colours.
        const auto selectat = g.StilCelula(1, 2, true);
        QCOMPARE(selectat.Fundal, QColor(0, 0, 200));
        QCOMPARE(selectat.Font.Culoare, CuloriSistem::TextEvidentiat());

        // Only line Nr 2 (row 3) is recoloured; the selected case keeps the column's selected
        // background, so OnFormatCell does not reach selected cells.
        g.OnFormatCell = [](TZelVirtualGridLine *linie, int, QColor &bk, TZelFont &) {
            if (Nr(linie) == 2)
                bk = QColor(1, 2, 3);
        };
        QCOMPARE(g.StilCelula(1, 3, false).Fundal, QColor(1, 2, 3));
        QCOMPARE(g.StilCelula(1, 3, true).Fundal, QColor(0, 0, 200));

        // Drawn: the current cell (1,1) in the selected colour, line 2 in its own colour.
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Pixels are read 6 pixels in from each cell's right edge, at mid height. The current cell
        // starts at (1, 1), as navigareSiCeluleVizibile also shows.
        const QRect r1 = g.CellRect(1, 1), r2 = g.CellRect(1, 2), r3 = g.CellRect(1, 3);
        QCOMPARE(Pixel(g, r1.center() + QPoint(r1.width() / 2 - 6, 0)), QColor(0, 0, 200));
        QCOMPARE(Pixel(g, r2.center() + QPoint(r2.width() / 2 - 6, 0)), QColor(0, 200, 0));
        QCOMPARE(Pixel(g, r3.center() + QPoint(r3.width() / 2 - 6, 0)), QColor(1, 2, 3));

        // With goSelectezLinia the whole current line takes the highlight colour.
        g.SetOptiuni(goSelectezLinia);
        // The option moves the current line's cells to the system highlight colour even when
        // StilCelula is asked for the unselected look.
        QCOMPARE(g.StilCelula(1, 1, false).Fundal, CuloriSistem::Evidentiere());
    }

    void header()
    {
        TZelVirtualGrid g;
        g.resize(600, 200);
        // No fixed columns, so all three columns are drawn as ordinary header cells and can form
        // caption groups.
        g.SetNrColoaneFixe(0);
        Umple(g, 3, 1);
        for (int c = 0; c < 3; ++c)
            g.Coloane().Items(c)->SetCuloareHeader(QColor(250, 250, 250));
        // Columns 0 and 1 share one caption; column 2 shows the same (empty) text after its
        // "|", but in its own group.
        g.Coloane().Items(0)->SetUmbrela1(QStringLiteral("A|"));
        // Captions are compared on their full text: columns 0 and 1 share "A|", so they draw one
        // band; column 2's "B|" starts a new group.
        g.Coloane().Items(1)->SetUmbrela1(QStringLiteral("A|"));
        g.Coloane().Items(2)->SetUmbrela1(QStringLiteral("B|"));
        for (int c = 0; c < 3; ++c)
            g.Coloane().Items(c)->SetCuloareUmbrela1(QColor(0, 180, 0));
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QImage img = g.viewport()->grab().toImage();
        // ColumnX(c) is the left x of column c, so one less is the last pixel of the column before
        // it.
        const int x01 = g.ColumnX(1) - 1; // right edge of column 0
        const int x12 = g.ColumnX(2) - 1;
        // y = 3 lies inside the caption band at the top of the 48-pixel header; y = 40 and 44 lie
        // in the column titles below it.
        const int yBanda = 3;
        QCOMPARE(img.pixelColor(x01, yBanda), QColor(0, 180, 0));       // no edge inside the group
        QCOMPARE(img.pixelColor(x12, yBanda), CuloriSistem::TextFereastra()); // edge between groups
        QCOMPARE(img.pixelColor(x01, 40), CuloriSistem::TextFereastra());  // titles keep their edges
        // Four pixels left of the edge the title area shows the header colour set above.
        QCOMPARE(img.pixelColor(x01 - 4, 44), QColor(250, 250, 250));
    }

    // A caption whose run is partly scrolled away is drawn on the part still shown.
    void umbrelaDerulata()
    {
        TZelVirtualGrid g;
        // Widths 40, 300 and 100 in a 300-pixel view: column 0 stays fixed and the caption runs
        // over columns 1 and 2.
        g.resize(300, 200);
        Umple(g, 5, 3);
        g.Coloane().Items(0)->SetWidth(40);
        g.Coloane().Items(1)->SetWidth(300);
        g.Coloane().Items(2)->SetWidth(100);
        for (int c = 1; c <= 2; ++c) {
            g.Coloane().Items(c)->SetUmbrela1(QStringLiteral("Date personale"));
            g.Coloane().Items(c)->SetCuloareUmbrela1(QColor(255, 255, 255));
            g.Coloane().Items(c)->SetFontUmbrela1(TZelFont{QFont(QStringLiteral("Arial"), 8), QColor(255, 0, 0)});
        }
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Showing column 2 first scrolls column 1, where the caption begins, out of view.
        g.SetLeftCol(2);
        QCOMPARE(g.LeftCol(), 2);
        const QRect r = g.CellRect(2, 0);
        const QImage img = g.viewport()->grab().toImage();
        // Only the top h-1 pixel rows of column 2's header cell are searched, h being the caption
        // font's height, so red found there comes from the caption text.
        const int h = QFontMetrics(g.Coloane().Items(2)->FontUmbrela1().Font).height();
        int rosii = 0;
        for (int x = r.left(); x < r.right(); ++x)
            for (int y = r.top(); y < r.top() + h - 1; ++y) {
                const QColor c = img.pixelColor(x, y);
                rosii += c.red() > 150 && c.green() < 120 && c.blue() < 120;
            }
        // More than 10 strongly red pixels mean the caption text was drawn on the visible part;
        // the count is printed on failure.
        QVERIFY2(rosii > 10, qPrintable(QString::number(rosii)));
    }

    // The cell under a point: fixed cells from the edge, scrolled ones from the first shown.
    void celulaSubPunct()
    {
        TZelVirtualGrid g;
        g.resize(300, 200);
        // Six columns and 50 lines in 300 x 200 so the grid can scroll both ways: to column 3 and
        // row 20.
        Umple(g, 6, 50);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.SetLeftCol(3);
        g.SetTopRow(20);
        QCOMPARE(g.LeftCol(), 3);
        QCOMPARE(g.TopRow(), 20);
        int c = 0, r = 0;
        // The points cover the fixed corner, the fixed column, the header row and scrolled data
        // cells; each must map back from its centre and from its top-left pixel.
        for (const QPoint &celula : {QPoint(0, 0), QPoint(0, 20), QPoint(3, 0), QPoint(3, 21), QPoint(4, 22)}) {
            const QRect dr = g.CellRect(celula.x(), celula.y());
            QVERIFY(!dr.isNull());
            QVERIFY(g.MouseToCell(dr.center(), c, r));
            QCOMPARE(QPoint(c, r), celula);
            QVERIFY(g.MouseToCell(dr.topLeft(), c, r));
            QCOMPARE(QPoint(c, r), celula);
        }
        // Past the last column: no cell, and both answers say so.
        g.SetLeftCol(5);
        // After scrolling to the last column there is blank space to its right, which the next two
        // checks make sure of before probing it.
        const QRect ultima = g.CellRect(5, 21);
        QVERIFY(!ultima.isNull());
        QVERIFY(ultima.right() + 5 < g.viewport()->width());
        QVERIFY(!g.MouseToCell(QPoint(ultima.right() + 5, ultima.center().y()), c, r));
        // A miss also sets both outputs to -1.
        QCOMPARE(QPoint(c, r), QPoint(-1, -1));
    }

    void hoverIntensitati()
    {
        TZelVirtualGrid g;
        // Manual ticks: the fade only advances when the slot calls Tick, unlike firulDeTickuri
        // where the grid ticks by itself.
        g.SetTickuriManuale(true);
        g.resize(500, 300);
        Umple(g, 3, 4);
        const QColor fundal(255, 255, 255);
        for (int c = 0; c < 3; ++c)
            g.Coloane().Items(c)->Stil1().SetCuloareBackgroundNormal(fundal);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QRect r = g.CellRect(2, 3);
        // The probe sits 6 pixels in from the right edge of cell (2, 3), whose normal background
        // is plain white.
        const QPoint proba = r.center() + QPoint(r.width() / 2 - 6, 0);

        QTest::mouseMove(g.viewport(), r.center());
        // Hovering sets the cell to full intensity 10 and starts the ticking.
        QCOMPARE(g.IntensitateHover(2, 3), 10);
        QVERIFY(g.Ticaie());
        // A tick while the mouse is still there leaves the intensity at 10.
        g.Tick(); // still under the mouse
        QCOMPARE(g.IntensitateHover(2, 3), 10);
        QCOMPARE(Pixel(g, proba), CuloareHover(fundal, 10));

        // The previous cell stays in the hover set while it fades.
        QTest::mouseMove(g.viewport(), g.CellRect(0, 1).center()); // a fixed column: nothing is hovered
        QCOMPARE(g.CeluleHover().size(), 1);
        // Each tick lowers the intensity by 2 and the painted colour follows CuloareHover at that
        // intensity.
        for (int asteptat : {8, 6, 4, 2}) {
            g.Tick();
            QCOMPARE(g.IntensitateHover(2, 3), asteptat);
            QCOMPARE(Pixel(g, proba), CuloareHover(fundal, asteptat));
            QVERIFY(Pixel(g, proba) != fundal);
        }
        // The step that reaches 0 removes the cell, and with no cell left the ticking stops.
        g.Tick();
        QCOMPARE(g.IntensitateHover(2, 3), 0);
        QVERIFY(g.CeluleHover().isEmpty());
        QVERIFY(!g.Ticaie());
        QCOMPARE(Pixel(g, proba), fundal);

        // The colour: (i-1)/10 of the way to the tint with red and green lowered by 20.
        const QColor tinta = CuloareHover(QColor(100, 150, 200), 11);
        // At i = 11 the colour reaches the tint: (100, 150, 200) becomes (80, 130, 200); at i = 1
        // it stays unchanged. Full hover, 10, is 9/10 of the way.
        QVERIFY(std::abs(tinta.red() - 80) <= 1);
        QVERIFY(std::abs(tinta.green() - 130) <= 1);
        QVERIFY(std::abs(tinta.blue() - 200) <= 1);
        QCOMPARE(CuloareHover(QColor(100, 150, 200), 1), QColor(100, 150, 200));
    }

    // Every fade step lies between the background and its tint, also for reddish colours
    // whose tint sits on the other side of hue 0.
    void culoareHoverIntreCapete_data()
    {
        QTest::addColumn<QColor>("fundal");
        QTest::newRow("alb") << QColor(255, 255, 255);
        QTest::newRow("roz") << QColor(255, 200, 200);
        QTest::newRow("rosu trandafiriu") << QColor(255, 150, 160);
        QTest::newRow("albastru") << QColor(100, 150, 200);
        QTest::newRow("verde deschis") << QColor(200, 255, 200);
        QTest::newRow("aproape negru") << QColor(10, 10, 10);
        QTest::newRow("antet") << QColor(207, 216, 247);
    }
    void culoareHoverIntreCapete()
    {
        QFETCH(QColor, fundal);
        // The tint lowers red and green by 20, clamped at 0, so (10, 10, 10) has tint (0, 0, 10).
        const QColor tenta(std::max(0, fundal.red() - 20), std::max(0, fundal.green() - 20), fundal.blue());
        // Each channel may lie up to 2 outside the range between background and tint, to allow for
        // rounding.
        auto intre = [](int v, int a, int b) { return v >= std::min(a, b) - 2 && v <= std::max(a, b) + 2; };
        for (int i = 2; i <= 10; ++i) {
            const QColor c = CuloareHover(fundal, i);
            QVERIFY2(intre(c.red(), fundal.red(), tenta.red()) && intre(c.green(), fundal.green(), tenta.green()) &&
                         intre(c.blue(), fundal.blue(), tenta.blue()),
                     qPrintable(QStringLiteral("%1: %2").arg(i).arg(c.name())));
        }
    }

    void hoverPeLinie()
    {
        TZelVirtualGrid g;
        g.SetTickuriManuale(true);
        g.resize(600, 300);
        Umple(g, 4, 3);
        // With the option each hovered point covers the whole line: the three non-fixed columns of
        // a 4-column grid.
        g.SetOptiuni(goSelectezLinia);
        g.MouseLaCelula(2, 2);
        QCOMPARE(g.CeluleHover().size(), 3);
        // Moving within the same line keeps every cell of it at 10 after a tick.
        g.MouseLaCelula(3, 2); // same line: nothing fades
        g.Tick();
        for (int c = 1; c < 4; ++c)
            QCOMPARE(g.IntensitateHover(c, 2), 10);
        g.MouseLaCelula(1, 3);
        g.Tick();
        QCOMPARE(g.IntensitateHover(2, 2), 8);
        QCOMPARE(g.IntensitateHover(2, 3), 10);
    }

    void firulDeTickuri()
    {
        // Heap-allocated so the grid can be deleted mid-fade; ticks are not manual, so the grid
        // advances the fade itself.
        auto *g = new TZelVirtualGrid;
        g->resize(500, 300);
        Umple(*g, 3, 4);
        g->show();
        QVERIFY(QTest::qWaitForWindowExposed(g));
        g->MouseLaCelula(1, 1);
        // (-1, -1) is no cell: the hovered cell starts fading while the ticking is still running.
        g->MouseLaCelula(-1, -1);
        QVERIFY(g->Ticaie());
        // The fade ends by itself within 5 seconds, after which ticking stops.
        QTRY_VERIFY_WITH_TIMEOUT(g->CeluleHover().isEmpty(), 5000);
        QVERIFY(!g->Ticaie());
        // Hovering again while the thread is alive, then destroying the grid mid-fade.
        g->MouseLaCelula(2, 2);
        // The waits around the deletion leave time for any tick already under way to run into the
        // destroyed grid.
        QTest::qWait(150);
        delete g;
        QTest::qWait(150);
    }

    void tasteEditor_data()
    {
        QTest::addColumn<int>("tasta");
        QTest::addColumn<int>("modificatori");
        QTest::addColumn<QString>("textAsteptat");
        QTest::addColumn<int>("cursor");
        // A digit, from the keypad or not, opens the editor holding just that digit with no
        // selection; a letter or Enter opens it with the cell's 57 fully selected, marked by
        // cursor 1 in the rows.
        QTest::newRow("keypad 0") << int(Qt::Key_0) << int(Qt::KeypadModifier) << "0" << 2;
        QTest::newRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier) << "7" << 2;
        QTest::newRow("cifra 5") << int(Qt::Key_5) << 0 << "5" << 2;
        QTest::newRow("litera") << int(Qt::Key_A) << 0 << "57" << 1;
        QTest::newRow("enter") << int(Qt::Key_Return) << 0 << "57" << 1;
    }
    void tasteEditor()
    {
        QFETCH(int, tasta);
        QFETCH(int, modificatori);
        QFETCH(QString, textAsteptat);
        QFETCH(int, cursor);
        TZelVirtualGrid g;
        g.resize(500, 300);
        Umple(g, 3, 3);
        // Every cell reads Integer 57 and every column is an Integer column, so the editor opened
        // is the number box.
        g.OnGetCellValue = [](TZelVirtualGridLine *, int, TZelValoareDate &v) { v.SetAsInteger(57); };
        for (int c = 0; c < 3; ++c)
            g.Coloane().Items(c)->SetTipDeDate(atInteger);
        QList<qint64> primite;
        g.OnSetCellValue = [&](TZelVirtualGridLine *l, int c, const TZelValoareDate &v) {
            QCOMPARE(Nr(l), 1);
            QCOMPARE(c, 2);
            primite << v.AsInteger();
        };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.FocusCell(2, 2));
        QTest::keyClick(&g, Qt::Key(tasta), Qt::KeyboardModifiers(modificatori));
        TZelVGridEditorForm *e = g.Editor();
        QVERIFY(e);
        QVERIFY(e->NumEdit());
        QVERIFY(!e->TextEdit());
        QCOMPARE(e->NumEdit()->Text(), textAsteptat);
        e->Activeaza();
        if (cursor == 1) {
            // A selection as long as the text means the whole old value is selected and typing
            // replaces it.
            QCOMPARE(e->NumEdit()->LungimeSelectie(), int(textAsteptat.size()));
        } else {
            QCOMPARE(e->NumEdit()->PozitieCursor(), cursor);
            QCOMPARE(e->NumEdit()->LungimeSelectie(), 0);
        }
        // The accept button is 24 x 24 and the editor is at least as wide as column 2.
        QCOMPARE(e->ButonAccepta()->size(), QSize(24, 24));
        QVERIFY(e->width() >= g.ColWidths(2));
        QTest::keyClick(e->NumEdit(), Qt::Key_Return);
        // Return accepts: the editor is gone and the value is written once, the digit typed or 57
        // when the key only opened the editor.
        QVERIFY(!g.Editor());
        QCOMPARE(primite, QList<qint64>{textAsteptat.toLongLong()});
    }

    void editorRefuzat()
    {
        TZelVirtualGrid g;
        g.resize(500, 300);
        Umple(g, 3, 3);
        bool poate = true;
        g.OnPotEdita = [&](TZelVirtualGridLine *, int, bool &p) { p = poate; };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));

        poate = false;
        // The OnPotEdita veto keeps the editor closed.
        QVERIFY(!g.DeschideEditorul(QString()));
        poate = true;
        // Without a value kind that can be edited.
        g.OnGetCellValue = [](TZelVirtualGridLine *, int, TZelValoareDate &v) { v.SetAsk(); };
        // An Ask value has no kind to edit, so the editor does not open either.
        QVERIFY(!g.DeschideEditorul(QString()));
        // Reinstalls the string callback without adding columns or lines.
        Umple(g, 0, 0);
        // A column event that keeps the standard editor closed unless it says otherwise.
        bool standard = false;
        // The column handler decides through its flag; left false, the standard editor stays
        // closed.
        g.Coloane().Items(1)->OnApeleazaEditor = [&](TZelVirtualGridLine *, bool &f) { f = standard; };
        QVERIFY(!g.DeschideEditorul(QString()));
        standard = true;
        QVERIFY(g.DeschideEditorul(QString()));
        // The cell is a string, so the editor is the text box.
        QVERIFY(g.Editor()->TextEdit());
        // Escape cancels: nothing is written, the grid has the focus back.
        bool scris = false;
        g.OnSetCellValue = [&](TZelVirtualGridLine *, int, const TZelValoareDate &) { scris = true; };
        QTest::keyClick(g.Editor()->TextEdit(), Qt::Key_Escape);
        QVERIFY(!g.Editor());
        QVERIFY(!scris);
        // -1 after a cancel: no proposal was chosen.
        QCOMPARE(g.IdPropunereAleasa(), -1);
        // Closed from outside (a click elsewhere ends the pop-up): a cancel too, and gone.
        QVERIFY(g.DeschideEditorul(QStringLiteral("x")));
        QPointer<TZelVGridEditorForm> e = g.Editor();
        // Closed from outside, the form is hidden and released at once, then deleted later, so the
        // QPointer only turns null after queued deletes run.
        QVERIFY(e->close());
        QVERIFY(!g.Editor());
        QVERIFY(!e->isVisible());
        QVERIFY(!scris);
        QTRY_VERIFY(!e);
        QVERIFY(g.DeschideEditorul(QString()));
        QVERIFY(g.Editor());
        // Closes the last editor before the grid goes out of scope.
        g.Editor()->Renunta();
    }

    void editorTipNecunoscut_data()
    {
        QTest::addColumn<int>("tip");
        QTest::newRow("auto") << int(atAuto);
        QTest::newRow("ask") << int(atAsk);
    }
    void editorTipNecunoscut()
    {
        QFETCH(int, tip);
        TZelVirtualGrid g;
        Umple(g, 2, 1);
        TZelValoareDate v;
        if (tip == atAsk)
            v.SetAsk();
        // The form is built directly with an Auto or Ask value; it throws before showing anything.
        QCOMPARE(MesajDin([&] { TZelVGridEditorForm e(&g, g.Linii().Items(0), 1, v, QString(), QRect(0, 0, 100, 24)); }),
                 QStringLiteral("Nu cunosc tipul"));
    }

    // The date picker shows the whole date even in a narrow column, selected, and gives
    // back the kind it was opened with.
    void editorData_data()
    {
        QTest::addColumn<int>("tip");
        QTest::newRow("zi si luna") << int(atDataScurtFaraAn);
        QTest::newRow("scurta") << int(atDataScurtCuAn);
        QTest::newRow("lunga") << int(atDataLung);
    }
    void editorData()
    {
        QFETCH(int, tip);
        TZelVirtualGrid g;
        g.resize(500, 300);
        Umple(g, 3, 3);
        // A 50-pixel column is narrower than the date box needs; the editor grows to the box's
        // size hint and to at least the column width.
        g.Coloane().Items(1)->SetWidth(50);
        const QDate d(2008, 5, 5);
        g.OnGetCellValue = [&](TZelVirtualGridLine *, int, TZelValoareDate &v) {
            if (tip == atDataScurtFaraAn)
                v.SetAsDataScurtFaraAn(d);
            else if (tip == atDataScurtCuAn)
                v.SetAsDataScurtCuAn(d);
            else
                v.SetAsDataLung(d);
        };
        TZelValoareDate primit;
        g.OnSetCellValue = [&](TZelVirtualGridLine *, int, const TZelValoareDate &v) { primit = v; };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.DeschideEditorul(QString()));
        QDateEdit *de = g.Editor()->DataEdit();
        QVERIFY(de);
        QVERIFY(de->width() >= de->sizeHint().width());
        QVERIFY(g.Editor()->width() >= g.ColWidths(1));
        // The accept button sits right after the date box.
        QCOMPARE(g.Editor()->ButonAccepta()->x(), de->width());
        auto *le = de->findChild<QLineEdit *>();
        QVERIFY(le);
        // The whole date text starts selected.
        QCOMPARE(le->selectedText(), le->text());
        de->setDate(QDate(2009, 3, 1));
        QTest::mouseClick(g.Editor()->ButonAccepta(), Qt::LeftButton);
        QVERIFY(!g.Editor());
        // The written value has the same date kind the editor opened with, holding the new date.
        QCOMPARE(int(primit.Tip()), tip);
        QCOMPARE(primit.AsData(), QDate(2009, 3, 1));
    }

    void liniiGoliteCuEditorulDeschis()
    {
        TZelVirtualGrid g;
        g.resize(500, 300);
        Umple(g, 3, 3);
        bool scris = false;
        g.OnSetCellValue = [&](TZelVirtualGridLine *, int, const TZelValoareDate &) { scris = true; };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.DeschideEditorul(QStringLiteral("a")));
        // Clearing the lines closes the open editor without writing its typed "a".
        g.Linii().Clear();
        QVERIFY(!g.Editor());
        QVERIFY(!scris);
        QCOMPARE(g.RowCount(), 1);
        // Runs the pending deletion of the closed editor while the grid still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void coloaneScoaseCuEditorulDeschis_data()
    {
        // Row 2 removes the edited column, row 1 a column before it, -1 clears them all.
        QTest::addColumn<int>("scoasa"); // -1: all of them
        QTest::newRow("the edited column") << 2;
        QTest::newRow("a column before it") << 1;
        QTest::newRow("all columns") << -1;
    }
    void coloaneScoaseCuEditorulDeschis()
    {
        QFETCH(int, scoasa);
        TZelVirtualGrid g;
        g.resize(500, 300);
        Umple(g, 4, 3);
        bool scris = false;
        g.OnSetCellValue = [&](TZelVirtualGridLine *, int, const TZelValoareDate &) { scris = true; };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Column 2 is current, so the editor edits column 2.
        QVERIFY(g.FocusCell(2, 1));
        QVERIFY(g.DeschideEditorul(QStringLiteral("a")));
        QPointer<TZelVGridEditorForm> e = g.Editor();
        if (scoasa < 0)
            g.Coloane().Clear();
        else
            g.Coloane().Delete(scoasa);
        // Its value would land in whatever column now has that number: it is cancelled.
        QVERIFY(!g.Editor());
        // Whichever column goes, the typed "a" is not written.
        QVERIFY(!scris);
        QTRY_VERIFY(!e);
    }

    void eroriDinHandlere()
    {
        TZelVirtualGrid g;
        g.resize(500, 300);
        Umple(g, 3, 3);
        // A handler error while opening the editor is caught and reported instead of leaving the
        // key event.
        g.OnPotEdita = [](TZelVirtualGridLine *, int, bool &) { throw EZel(QStringLiteral("Nu se poate aici")); };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTest::keyClick(&g, Qt::Key_Return);
        QVERIFY(!g.Editor());
        // One message in the history, with the handler's own text, and no editor.
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().text, QStringLiteral("Nu se poate aici"));

        g.OnPotEdita = {};
        // A write that throws still closes the editor, and its message is recorded last.
        g.OnSetCellValue = [](TZelVirtualGridLine *, int, const TZelValoareDate &) {
            throw EZel(QStringLiteral("Valoare respinsa"));
        };
        QVERIFY(g.DeschideEditorul(QStringLiteral("z")));
        QTest::keyClick(g.Editor()->TextEdit(), Qt::Key_Return);
        QVERIFY(!g.Editor());
        QCOMPARE(Mesaje::Istoric().last().text, QStringLiteral("Valoare respinsa"));
    }

    void editorPeTipuri()
    {
        TZelVirtualGrid g;
        g.resize(500, 300);
        Umple(g, 3, 3);
        TZelValoareDate dat;
        g.OnGetCellValue = [&](TZelVirtualGridLine *, int, TZelValoareDate &v) { v = dat; };
        TZelValoareDate primit;
        g.OnSetCellValue = [&](TZelVirtualGridLine *, int, const TZelValoareDate &v) { primit = v; };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));

        dat.SetAsString(QStringLiteral("vechi"));
        // Text typed to open the editor starts the box; the next keys are appended, giving "nou".
        QVERIFY(g.DeschideEditorul(QStringLiteral("n")));
        QCOMPARE(g.Editor()->TextEdit()->Text(), QStringLiteral("n"));
        QCOMPARE(g.Editor()->TextEdit()->PozitieCursor(), 2);
        QTest::keyClicks(g.Editor()->TextEdit(), QStringLiteral("ou"));
        QTest::mouseClick(g.Editor()->ButonAccepta(), Qt::LeftButton);
        QCOMPARE(primit.AsString(), QStringLiteral("nou"));

        dat.SetAsCurrency(123400);
        QVERIFY(g.DeschideEditorul(QString()));
        // Currency 123400 is 12.34, shown "12,34"; "7,5" is read back as 75000 in four decimals.
        QCOMPARE(g.Editor()->NumEdit()->Text(), QStringLiteral("12,34"));
        g.Editor()->NumEdit()->SetText(QStringLiteral("7,5"));
        g.Editor()->Accepta();
        QCOMPARE(primit.AsCurrency(), qint64(75000));

        dat.SetAsIntegerDouaZecimale(705);
        // 705 hundredths round-trip as "7,05" and 705.
        QVERIFY(g.DeschideEditorul(QString()));
        QCOMPARE(g.Editor()->NumEdit()->Text(), QStringLiteral("7,05"));
        g.Editor()->Accepta();
        QCOMPARE(primit.AsIntegerDouaZecimale(), qint64(705));

        dat.SetAsDataScurtCuAn(QDate(2008, 5, 5));
        QVERIFY(g.DeschideEditorul(QStringLiteral("3")));
        QVERIFY(g.Editor()->DataEdit());
        QCOMPARE(g.Editor()->DataEdit()->date(), QDate(2008, 5, 5));
        g.Editor()->DataEdit()->setDate(QDate(2009, 3, 1));
        // Return in the date box accepts and keeps the cell's date kind.
        QTest::keyClick(g.Editor()->DataEdit(), Qt::Key_Return);
        QCOMPARE(primit.Tip(), atDataScurtCuAn);
        QCOMPARE(primit.AsDataScurtCuAn(), QDate(2009, 3, 1));
    }

    // The editor starts with the cell's value whatever the column's width, and accepting
    // it untouched gives back the same value: nothing is lost to the box's width or to the
    // two decimals the grid shows.
    void editorPastreazaValoarea_data()
    {
        // Each row gives the kind, the text or number stored, the column width in pixels and the
        // exact text expected in the box.
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("text");   // for atString
        QTest::addColumn<qint64>("numar");   // for the number kinds
        QTest::addColumn<int>("latime");
        QTest::addColumn<QString>("inCutie");
        QTest::newRow("long name, 128 pixels") << int(atString) << "Ştefănescu-Dumitrescu Maria-Magdalena" << qint64(0)
                                                << 128 << "Ştefănescu-Dumitrescu Maria-Magdalena";
        // In the box Currency shows no thousands separator and as many of its four decimals as are
        // not trailing zeros, keeping at least two: 12345 gives "1,2345", -12340 gives "-1,234",
        // 120000 gives "12,00".
        QTest::newRow("money, 40 pixels") << int(atCurrency) << "" << qint64(123456700) << 40 << "12345,67";
        QTest::newRow("money, four decimals") << int(atCurrency) << "" << qint64(12345) << 128 << "1,2345";
        QTest::newRow("money, three decimals") << int(atCurrency) << "" << qint64(-12340) << 128 << "-1,234";
        QTest::newRow("money, whole") << int(atCurrency) << "" << qint64(120000) << 128 << "12,00";
        // Even 40-pixel columns get boxes wide enough for the full number.
        QTest::newRow("integer, 40 pixels") << int(atInteger) << "" << qint64(123456789012) << 40 << "123456789012";
        QTest::newRow("hundredths, 40 pixels") << int(atIntegerDouaZecimale) << "" << qint64(98765432) << 40 << "987654,32";
    }
    void editorPastreazaValoarea()
    {
        QFETCH(int, tip);
        QFETCH(QString, text);
        QFETCH(qint64, numar);
        QFETCH(int, latime);
        QFETCH(QString, inCutie);
        TZelVirtualGrid g;
        g.resize(600, 300);
        Umple(g, 3, 3);
        g.Coloane().Items(1)->SetWidth(latime);
        TZelValoareDate dat;
        switch (tip) {
        case atString: dat.SetAsString(text); break;
        case atCurrency: dat.SetAsCurrency(numar); break;
        case atInteger: dat.SetAsInteger(numar); break;
        default: dat.SetAsIntegerDouaZecimale(numar); break;
        }
        g.OnGetCellValue = [&](TZelVirtualGridLine *, int, TZelValoareDate &v) { v = dat; };
        QList<TZelValoareDate> primite;
        g.OnSetCellValue = [&](TZelVirtualGridLine *, int, const TZelValoareDate &v) { primite << v; };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.FocusCell(1, 1));
        QTest::keyClick(&g, Qt::Key_Return);
        TZelVGridEditorForm *e = g.Editor();
        QVERIFY(e);
        // Strings are edited in the text box, every number kind in the number box.
        TZelTextEdit *cutie = tip == atString ? e->TextEdit() : e->NumEdit();
        QVERIFY(cutie);
        QCOMPARE(cutie->Text(), inCutie);
        // Wide enough to show it, the buttons after it.
        QVERIFY(QFontMetrics(cutie->StilPentruStare(TZelFieldBasedControl::StareHot).Font).horizontalAdvance(inCutie) + 8 <
                cutie->width());
        // The accept button starts right after the box.
        QCOMPARE(e->ButonAccepta()->x(), cutie->width());
        // Activeaza before Return so the key goes to the box.
        e->Activeaza();
        QTest::keyClick(cutie, Qt::Key_Return);
        QVERIFY(!g.Editor());
        // Exactly one write, of the same kind and the same stored value, e.g. 12345 stays 12345
        // and not 12300.
        QCOMPARE(primite.size(), 1);
        QCOMPARE(int(primite[0].Tip()), tip);
        switch (tip) {
        case atString: QCOMPARE(primite[0].AsString(), text); break;
        case atCurrency: QCOMPARE(primite[0].AsCurrency(), numar); break;
        case atInteger: QCOMPARE(primite[0].AsInteger(), numar); break;
        default: QCOMPARE(primite[0].AsIntegerDouaZecimale(), numar); break;
        }
    }

    // A box may load what it cannot take from the keyboard; typing still keeps to its width.
    void incarcareFaraLatime()
    {
        TZelTextEdit t;
        t.resize(60, 24);
        const QString lung = QStringLiteral("Ştefănescu-Dumitrescu Maria-Magdalena");
        // Typed through SetText the long name is refused in a 60-pixel box; IncarcaText loads it
        // anyway.
        QVERIFY(!t.SetText(lung));
        QVERIFY(t.IncarcaText(lung));
        QCOMPARE(t.Text(), lung);
        TZelNumEdit n;
        n.resize(60, 24);
        // IncarcaText still refuses three decimals but takes a number wider than the box, read
        // back in hundredths: 123456789,12 gives 12345678912.
        QVERIFY(!n.IncarcaText(QStringLiteral("1,234"))); // the number rules still hold
        QVERIFY(n.IncarcaText(QStringLiteral("123456789,12")));
        QCOMPARE(n.CuDouaZecimale(), qint64(12345678912));
    }

    // Digits typed on a date cell are the date, from the day on: the first one opens the
    // editor and must not be lost.
    void editorDataTastata_data()
    {
        QTest::addColumn<QString>("tastat");
        QTest::addColumn<QDate>("asteptat");
        // The cell holds 3 January 2008; with only "28" typed the day changes and month and year
        // stay, giving 28 January 2008.
        QTest::newRow("with separators") << "15/06/2009" << QDate(2009, 6, 15);
        QTest::newRow("digits only") << "15062009" << QDate(2009, 6, 15);
        QTest::newRow("day only") << "28" << QDate(2008, 1, 28);
        // Opened with Enter, the whole date selected: typing replaces it from the day on.
        QTest::newRow("after enter") << "\r15/06/2009" << QDate(2009, 6, 15);
    }
    void editorDataTastata()
    {
        QFETCH(QString, tastat);
        QFETCH(QDate, asteptat);
        TZelVirtualGrid g;
        g.resize(500, 300);
        Umple(g, 3, 3);
        g.OnGetCellValue = [&](TZelVirtualGridLine *, int, TZelValoareDate &v) { v.SetAsDataScurtCuAn(QDate(2008, 1, 3)); };
        QList<QDate> primite;
        g.OnSetCellValue = [&](TZelVirtualGridLine *, int, const TZelValoareDate &v) { primite << v.AsData(); };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.FocusCell(1, 1));
        // A leading carriage return marks the Enter case; otherwise the first character is sent to
        // the grid to open the editor and the rest go to the date box.
        if (tastat.startsWith(u'\r'))
            QTest::keyClick(&g, Qt::Key_Return);
        else
            QTest::keyClick(&g, tastat[0].toLatin1());
        TZelVGridEditorForm *e = g.Editor();
        QVERIFY(e);
        QVERIFY(e->DataEdit());
        QTest::keyClicks(e->DataEdit(), tastat.mid(1));
        QTest::keyClick(e->DataEdit(), Qt::Key_Return);
        QVERIFY(!g.Editor());
        // Exactly one date written.
        QCOMPARE(primite, QList<QDate>{asteptat});
    }

    // A proposal wider than the box is taken whole, not the fragment typed.
    void propunereLata_data()
    {
        QTest::addColumn<bool>("strict");
        QTest::newRow("strict") << true;
        QTest::newRow("nestrict") << false;
    }
    void propunereLata()
    {
        QFETCH(bool, strict);
        TZelVirtualGrid g;
        g.resize(500, 300);
        Umple(g, 3, 3);
        // A 60-pixel column cannot show the long proposal.
        g.Coloane().Items(1)->SetWidth(60);
        const QString lung = QStringLiteral("Ştefănescu-Dumitrescu Maria-Magdalena");
        g.OnGetVarianteText = [&](TZelVirtualGridLine *, int, TListaLiniiDeDateFiltrareCautareLink &t, QString &) {
            t.SeteazaColoane({QStringLiteral("Nume")}, {250});
            t.SetStrict(strict);
            t.Add(21, {lung});
            t.Add(22, {QStringLiteral("Pop Ana")});
        };
        QStringList scrise;
        g.OnSetCellValue = [&](TZelVirtualGridLine *, int, const TZelValoareDate &v) { scrise << v.AsString(); };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.FocusCell(1, 1));
        QTest::keyClick(&g, 'm');
        TZelVGridEditorForm *e = g.Editor();
        QVERIFY(e);
        e->Activeaza();
        QTest::keyClicks(e->TextEdit(), QStringLiteral("ag"));
        // After "m" and "ag" only the long name remains, and it is selected.
        QCOMPARE(e->PropunereSelectata(), 0);
        QTest::keyClick(e->TextEdit(), Qt::Key_Return);
        // Strict: the first Return writes the whole proposal; not strict: it copies the proposal
        // into the box and a second Return writes it.
        if (!strict) {
            QCOMPARE(e->TextEdit()->Text(), lung);
            QTest::keyClick(e->TextEdit(), Qt::Key_Return);
        }
        QVERIFY(!g.Editor());
        // Either way one write, of the full name.
        QCOMPARE(scrise, QStringList{lung});
    }

    // The proposal panel holds all its columns beside the vertical scroll bar of a long
    // list, in the grid's cell font.
    void panouPropuneri()
    {
        TZelVirtualGrid g;
        g.resize(500, 300);
        Umple(g, 3, 3);
        // Style 1's normal font of column 1 is changed; the proposal list must pick it up.
        TZelFont fontCelule = g.Coloane().Items(1)->Stil(1).FontNormal();
        fontCelule.Font = QFont(QStringLiteral("Liberation Serif"), 13);
        g.Coloane().Items(1)->Stil(1).SetFontNormal(fontCelule);
        g.OnGetVarianteText = [&](TZelVirtualGridLine *, int, TListaLiniiDeDateFiltrareCautareLink &t, QString &) {
            // Two columns of 150 and 100 pixels and 30 rows, more than the list shows, so it needs
            // a vertical scroll bar.
            t.SeteazaColoane({QStringLiteral("Nume"), QStringLiteral("Oras")}, {150, 100});
            for (int i = 0; i < 30; ++i)
                t.Add(i, {QStringLiteral("Popescu %1").arg(i), QStringLiteral("Cluj")});
        };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.FocusCell(1, 1));
        QVERIFY(g.DeschideEditorul(QString()));
        TZelVGridEditorForm *e = g.Editor();
        QVERIFY(e->PanouDeschis());
        QTreeWidget *l = e->ListaPropuneri();
        // Polled because the scroll bar appears only after the list is laid out.
        QTRY_VERIFY(l->verticalScrollBar()->isVisible());
        QVERIFY(!l->horizontalScrollBar()->isVisible());
        // The second column, 100 wide, ends inside the viewport, so both columns fit beside the
        // vertical bar without a horizontal one.
        QVERIFY(l->header()->sectionViewportPosition(1) + 100 <= l->viewport()->width());
        QCOMPARE(l->font().family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(l->font().pointSize(), 13);
        e->Renunta();
    }

    // The date picker's calendar speaks the program's Romanian, Monday first.
    void calendarInRomana()
    {
        TZelVirtualGrid g;
        g.resize(500, 300);
        Umple(g, 3, 3);
        // Every cell holds 3 January 2008, so the calendar opens on January 2008.
        g.OnGetCellValue = [&](TZelVirtualGridLine *, int, TZelValoareDate &v) { v.SetAsDataScurtCuAn(QDate(2008, 1, 3)); };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.DeschideEditorul(QString()));
        QCalendarWidget *cal = g.Editor()->DataEdit()->calendarWidget();
        QVERIFY(cal);
        // The month caption and the row of day names are found by their object names "luna" and
        // "zile".
        auto *luna = cal->findChild<QLabel *>(QStringLiteral("luna"));
        QVERIFY(luna);
        QCOMPARE(luna->text(), QStringLiteral("Ianuarie 2008"));
        cal->showNextMonth();
        QCOMPARE(luna->text(), QStringLiteral("Februarie 2008"));
        QStringList zile;
        for (QLabel *z : cal->findChild<QWidget *>(QStringLiteral("zile"))->findChildren<QLabel *>())
            zile << z->text();
        QCOMPARE(zile, (QStringList{"Lu", "Ma", "Mi", "Jo", "Vi", "Sb", "Du"}));
        QCOMPARE(cal->firstDayOfWeek(), Qt::Monday);
        // Sized as the pop-up sizes it, the calendar shows its six weeks whole.
        QWidget gazda;
        // A bare QCalendarWidget without navigation bar or headers gives the height its six weeks
        // need.
        auto *plain = new QCalendarWidget(&gazda);
        plain->setNavigationBarVisible(false);
        plain->setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
        plain->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        auto *tabel = cal->findChild<QTableView *>();
        QVERIFY(tabel);
        // The calendar is sized to its own size hint and laid out, then its table must be at least
        // as tall as the bare calendar.
        cal->resize(cal->sizeHint());
        cal->layout()->activate();
        QVERIFY(tabel->height() >= plain->sizeHint().height());
        g.Editor()->Renunta();
    }

    // A number too wide for its cell shows hashes, never its cut end ("37,65" for 987,65).
    void numarPreaLatArataDiezi_data()
    {
        QTest::addColumn<int>("aliniere");
        QTest::newRow("right") << int(Qt::AlignRight);
        QTest::newRow("left") << int(Qt::AlignLeft);
    }
    void numarPreaLatArataDiezi()
    {
        QFETCH(int, aliniere);
        auto pregateste = [&](TZelVirtualGrid &g) {
            g.resize(400, 200);
            // Column 1 is 30 pixels wide and of kind Auto, so it takes the Currency value with the
            // style's alignment.
            Umple(g, 3, 2);
            g.Coloane().Items(1)->SetWidth(30);
            g.Coloane().Items(1)->SetTipDeDate(atAuto);
            g.Coloane().Items(1)->Stil(1).SetAliniere(Qt::Alignment(aliniere));
            g.show();
        };
        // Three grids: the narrow number, the same cell showing "###" through OnGetText, and the
        // number in a 200-pixel column.
        TZelVirtualGrid numar, diezi, lat;
        pregateste(numar);
        pregateste(diezi);
        pregateste(lat);
        // 9876500 is 987.65, "987,65", too wide for 30 pixels.
        numar.OnGetCellValue = [](TZelVirtualGridLine *, int, TZelValoareDate &v) { v.SetAsCurrency(9876500); };
        diezi.Coloane().Items(1)->OnGetText = [](TZelVirtualGridLine *, QString &t) { t = QStringLiteral("###"); };
        lat.OnGetCellValue = [](TZelVirtualGridLine *, int, TZelValoareDate &v) { v.SetAsCurrency(9876500); };
        lat.Coloane().Items(1)->SetWidth(200);
        QVERIFY(QTest::qWaitForWindowExposed(&numar));
        QVERIFY(QTest::qWaitForWindowExposed(&diezi));
        QVERIFY(QTest::qWaitForWindowExposed(&lat));
        const QRect celula = numar.CellRect(1, 1);
        // The narrow number's cell must be pixel for pixel the same as the hash cell.
        QCOMPARE(numar.viewport()->grab(celula).toImage(), diezi.viewport()->grab(celula).toImage());
        // Wide enough, the number itself shows, not hashes.
        diezi.Coloane().Items(1)->SetWidth(200);
        // Polled until the widened column is rebuilt to the same cell rectangle as the wide grid.
        QTRY_COMPARE(diezi.CellRect(1, 1), lat.CellRect(1, 1));
        const QRect celulaLata = lat.CellRect(1, 1);
        // Wide enough, the number's pixels differ from the hashes.
        QVERIFY(lat.viewport()->grab(celulaLata).toImage() != diezi.viewport()->grab(celulaLata).toImage());
    }

    void cuvinteFiltru_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("cuvinte");
        // Words are lower-cased, dots removed (" I.o.n " becomes "ion"), split on spaces, "-", ","
        // and "/", and diacritics of both the cedilla and comma forms folded; a text of only
        // separators gives no words.
        QTest::newRow("simplu") << "Ion" << QStringList{"ion"};
        QTest::newRow("puncte scoase") << " I.o.n  " << QStringList{"ion"};
        QTest::newRow("separatori") << "pop-ion, 12/b" << QStringList{"pop", "ion", "12", "b"};
        QTest::newRow("diacritice") << "Şt. Ană" << QStringList{"st", "ana"};
        QTest::newRow("diacritice cu virgula") << "ȚURCANU ș" << QStringList{"turcanu", "s"};
        QTest::newRow("gol") << "  ,  " << QStringList{};
    }
    void cuvinteFiltru()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, cuvinte);
        QCOMPARE(TListaLiniiDeDateFiltrareCautare::CuvinteFiltru(text), cuvinte);
    }

    void filtruPropuneri()
    {
        TListaLiniiDeDateFiltrareCautare l;
        l.Add(1, {QStringLiteral("Popescu Ion"), QStringLiteral("Cluj")});
        l.Add(2, {QStringLiteral("Pop Ana"), QStringLiteral("Iasi")});
        l.Add(3, {QStringLiteral("Ionescu V."), QStringLiteral("Cluj-Napoca")});
        // The search text lower-cases and drops dots but keeps the hyphen, and joins the row's
        // cells with a space.
        QCOMPARE(l.Items(2)->TextCautare(), QStringLiteral("ionescu v cluj-napoca"));
        // Filtreaza returns row positions, not the ids given to Add. Every word of the filter has
        // to be found: "ion cluj" matches rows 0 and 2 but not "pop ana iasi", an empty filter
        // keeps all rows and "zz" keeps none.
        QCOMPARE(l.Filtreaza(QStringLiteral("pop")), (QList<int>{0, 1}));
        QCOMPARE(l.Filtreaza(QStringLiteral("ion cluj")), (QList<int>{0, 2}));
        QCOMPARE(l.Filtreaza(QStringLiteral("cluj napoca")), (QList<int>{2}));
        QCOMPARE(l.Filtreaza(QStringLiteral("")), (QList<int>{0, 1, 2}));
        QCOMPARE(l.Filtreaza(QStringLiteral("zz")), (QList<int>{}));

        // Typed without diacritics, or with the other form of them, the names are found.
        TListaLiniiDeDateFiltrareCautare r;
        // The stored names carry cedilla forms; the search text folds them to plain letters.
        r.Add(1, {QStringLiteral("Ştefănescu Maria")});
        r.Add(2, {QStringLiteral("Ţurcanu Ion")});
        r.Add(3, {QStringLiteral("Stanciu Ana")});
        QCOMPARE(r.Items(0)->TextCautare(), QStringLiteral("stefanescu maria"));
        QCOMPARE(r.Filtreaza(QStringLiteral("stef")), (QList<int>{0}));
        QCOMPARE(r.Filtreaza(QStringLiteral("turcanu")), (QList<int>{1}));
        // Filters typed with either form, or none, match the folded text; "st" finds both
        // Stefanescu and Stanciu.
        QCOMPARE(r.Filtreaza(QStringLiteral("ştef")), (QList<int>{0}));
        QCOMPARE(r.Filtreaza(QStringLiteral("Țurc")), (QList<int>{1}));
        QCOMPARE(r.Filtreaza(QStringLiteral("st")), (QList<int>{0, 2}));
    }

    void propuneriInEditor_data()
    {
        QTest::addColumn<bool>("strict");
        QTest::newRow("strict") << true;
        QTest::newRow("nestrict") << false;
    }
    void propuneriInEditor()
    {
        QFETCH(bool, strict);
        TZelVirtualGrid g;
        g.resize(500, 300);
        Umple(g, 3, 3);
        QString mesaj;
        g.OnGetVarianteText = [&](TZelVirtualGridLine *, int, TListaLiniiDeDateFiltrareCautareLink &t, QString &m) {
            t.SeteazaColoane({QStringLiteral("Nume"), QStringLiteral("Oras")}, {150, 100});
            t.SetStrict(strict);
            // The ids 11 to 13 are what IdPropunereAleasa reports, not the row positions.
            t.Add(11, {QStringLiteral("Popescu Ion"), QStringLiteral("Cluj")});
            t.Add(12, {QStringLiteral("Pop Ana"), QStringLiteral("Iasi")});
            t.Add(13, {QStringLiteral("Ionescu V."), QStringLiteral("Cluj")});
            m = mesaj;
        };
        QStringList scrise;
        g.OnSetCellValue = [&](TZelVirtualGridLine *, int, const TZelValoareDate &v) { scrise << v.AsString(); };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));

        QVERIFY(g.DeschideEditorul(QString()));
        TZelVGridEditorForm *e = g.Editor();
        QVERIFY(e->PanouDeschis());
        // The list plus a 2-pixel frame fills the 128-pixel panel, the same 128 at which the text
        // box sits when the panel opens above.
        QCOMPARE(e->ListaPropuneri()->height() + 2, 128);
        // The editor is at least as wide as the two list columns, 150 and 100, plus 4 and 8
        // pixels.
        QVERIFY(e->width() >= 150 + 100 + 4 + 8);
        // Beside the buttons the window lets the grid show through; the panel is its own.
        const int dupaButoane = e->ButonRenunta()->geometry().right() + 3;
        QVERIFY(dupaButoane < e->width());
        QVERIFY(!e->mask().contains(QPoint(dupaButoane, 2)));
        QVERIFY(e->mask().contains(QPoint(dupaButoane, e->height() - 4)));
        QVERIFY(e->mask().contains(e->TextEdit()->geometry().center()));
        e->Activeaza();
        TZelTextEdit *t = e->TextEdit();
        // The box is emptied first so only the typed "pop" filters.
        t->SetText(QString());
        QTest::keyClicks(t, QStringLiteral("pop"));
        // Two rows match and none is selected yet.
        QCOMPARE(e->PropuneriAfisate(), (QList<int>{0, 1}));
        QCOMPARE(e->PropunereSelectata(), -1);
        if (strict) {
            // With nothing selected a strict list refuses the accept and the same editor stays
            // open.
            e->Accepta(); // nothing selected: a strict list stays open
            QCOMPARE(g.Editor(), e);
        }
        QTest::keyClicks(t, QStringLiteral(" a"));
        QCOMPARE(e->PropuneriAfisate(), (QList<int>{1}));
        // " a" narrows the list to one row, which is selected on its own while the box keeps the
        // typed "pop a".
        QCOMPARE(e->PropunereSelectata(), 1); // the only one is selected
        QCOMPARE(t->Text(), QStringLiteral("pop a"));
        QTest::keyClick(t, Qt::Key_Return);
        if (strict) {
            QVERIFY(!g.Editor());
            // A strict accept writes the proposal and records its id, 12.
            QCOMPARE(g.IdPropunereAleasa(), 12);
            QCOMPARE(scrise, QStringList{QStringLiteral("Pop Ana")});
        } else {
            // First accept copies the proposal, the next one closes.
            QCOMPARE(g.Editor(), e);
            // Not strict: the first Return copies the proposal, the second writes it, and no id is
            // recorded.
            QCOMPARE(t->Text(), QStringLiteral("Pop Ana"));
            QTest::keyClick(t, Qt::Key_Return);
            QVERIFY(!g.Editor());
            QCOMPARE(g.IdPropunereAleasa(), -1);
            QCOMPARE(scrise, QStringList{QStringLiteral("Pop Ana")});
        }

        // Nothing matches: the list hides and the note shows the default message.
        QVERIFY(g.DeschideEditorul(QStringLiteral("x")));
        // "x" matches nothing: the note shows the default message and the list hides.
        e = g.Editor();
        QVERIFY(e->NotaVizibila());
        QCOMPARE(e->MesajNota(), QStringLiteral("Nu gasesc elementul cautat"));
        QVERIFY(e->ListaPropuneri()->isHidden());
        QTest::keyClick(e->TextEdit(), Qt::Key_Backspace);
        // Backspace empties the box, so the note goes and all three rows return.
        QVERIFY(!e->NotaVizibila());
        QCOMPARE(e->PropuneriAfisate().size(), 3);
        // Down moves to the list and selects its first line, which goes into the box.
        QTest::keyClick(e->TextEdit(), Qt::Key_Down);
        // Down moves into the list, selects row 0 and copies its text into the box.
        QCOMPARE(e->PropunereSelectata(), 0);
        QCOMPARE(e->TextEdit()->Text(), QStringLiteral("Popescu Ion"));
        // Escape in the list cancels the whole editor.
        QTest::keyClick(e->ListaPropuneri(), Qt::Key_Escape);
        QVERIFY(!g.Editor());

        // A message given by the handler replaces the default note text.
        mesaj = QStringLiteral("Alegeti din lista");
        QVERIFY(g.DeschideEditorul(QStringLiteral("qq")));
        QCOMPARE(g.Editor()->MesajNota(), mesaj);
        g.Editor()->Renunta();
    }
    // A handler that gives only a message: the note shows at once, typed text or not.
    void propuneriDoarMesaj_data()
    {
        QTest::addColumn<QString>("tastat");
        QTest::newRow("fara text") << QString();
        QTest::newRow("cu text") << QStringLiteral("b");
    }
    void propuneriDoarMesaj()
    {
        QFETCH(QString, tastat);
        TZelVirtualGrid g;
        g.resize(500, 300);
        Umple(g, 3, 3);
        // The handler adds no rows, only a message; the panel still opens with the note shown,
        // whether text was typed or not.
        g.OnGetVarianteText = [](TZelVirtualGridLine *, int, TListaLiniiDeDateFiltrareCautareLink &, QString &m) {
            m = QStringLiteral("Nu exista elevi");
        };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.DeschideEditorul(tastat));
        QVERIFY(g.Editor()->PanouDeschis());
        QVERIFY(g.Editor()->NotaVizibila());
        QCOMPARE(g.Editor()->MesajNota(), QStringLiteral("Nu exista elevi"));
        g.Editor()->Renunta();
    }

    void navigareSiCeluleVizibile()
    {
        TZelVirtualGrid g;
        g.resize(600, 400);
        int cerute = 0;
        // Four unnamed columns and 100000 lines in one bracket, so the grid is rebuilt once.
        g.BeginUpdate();
        for (int c = 0; c < 4; ++c)
            g.Coloane().Add();
        for (int i = 0; i < 100000; ++i)
            g.Linii().Add(new TLinieTest(i));
        g.EndUpdate();
        QList<int> liniiCerute;
        // Counts each value request and records its line, to check below that painting only asks
        // for shown cells.
        g.OnGetCellValue = [&](TZelVirtualGridLine *l, int, TZelValoareDate &v) {
            ++cerute;
            liniiCerute << Nr(l);
            v.SetAsString(QStringLiteral("x"));
        };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));

        // Refusing a move keeps the current cell.
        bool permis = false;
        QList<QPoint> intrebate;
        // OnSelectCell is asked with the target cell before the move and can refuse it.
        g.OnSelectCell = [&](TZelCustomGrid *, int c, int r, bool &poate) {
            intrebate << QPoint(c, r);
            poate = permis;
        };
        QCOMPARE(QPoint(g.Col(), g.Row()), QPoint(1, 1));
        // Down asks about (1, 2) and, refused, stays on row 1.
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(intrebate, QList<QPoint>{QPoint(1, 2)});
        QCOMPARE(g.Row(), 1);
        permis = true;
        // Ctrl+End goes to the last column and the last line, row 100000 since row 0 is the
        // header, and scrolls so that row ends inside the viewport.
        QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(QPoint(g.Col(), g.Row()), QPoint(3, 100000));
        QVERIFY(g.TopRow() > 99000);
        QVERIFY(!g.CellRect(3, 100000).isNull());
        QVERIFY(g.CellRect(3, 100000).bottom() < g.viewport()->height());

        cerute = 0;
        liniiCerute.clear();
        g.viewport()->grab();
        // The bound is one request per shown cell: with ColCount 4 it is VisibleRowCount * 3 +
        // VisibleRowCount, four per shown row.
        const int vizibile = g.VisibleRowCount() * (g.ColCount() - 1) + g.VisibleRowCount();
        QVERIFY(cerute > 0);
        QVERIFY2(cerute <= vizibile, qPrintable(QString::number(cerute)));
        // Row r shows line r - 1, so no line before TopRow - 1 may be asked for.
        QVERIFY(*std::min_element(liniiCerute.begin(), liniiCerute.end()) >= g.TopRow() - 1);

        // A click on a data cell moves there; the header row is never current.
        permis = true;
        QTest::keyClick(&g, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(QPoint(g.Col(), g.Row()), QPoint(1, 1));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.CellRect(2, 3).center());
        QCOMPARE(QPoint(g.Col(), g.Row()), QPoint(2, 3));
        // A click 10 pixels left of the header cell's centre leaves the current cell at (2, 3).
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.CellRect(2, 0).center() + QPoint(-10, 0));
        QCOMPARE(QPoint(g.Col(), g.Row()), QPoint(2, 3));
    }

    // Dragging a column's edge in the header row changes only the shown width; the next
    // layout rebuild brings back the column's Width.
    void latimeTrasaCuMouseul()
    {
        TZelVirtualGrid g;
        g.resize(600, 300);
        Umple(g, 3, 4);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const int inainte = g.ColWidths(1);
        // The right edge of column 1 at y = 20, inside the 48-pixel header row.
        const QPoint margine(g.ColumnX(2) - 1, 20);
        QTest::mousePress(g.viewport(), Qt::LeftButton, {}, margine);
        // Built by hand so the move event carries the held left button while dragging.
        QMouseEvent miscare(QEvent::MouseMove, QPointF(margine + QPoint(30, 0)),
                            g.viewport()->mapToGlobal(QPointF(margine + QPoint(30, 0))), Qt::NoButton, Qt::LeftButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(g.viewport(), &miscare);
        QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, margine + QPoint(30, 0));
        QCOMPARE(g.ColWidths(1), inainte + 30);
        // Only the shown width grows by 30; the column's Width stays the unscaled default 128.
        QCOMPARE(g.Coloane().Items(1)->Width(), 128);
        QCOMPARE(QPoint(g.Col(), g.Row()), QPoint(1, 1)); // a drag in the header selects nothing
        // Adding a line rebuilds the layout, which brings back the width from Width.
        g.Linii().Add(new TLinieTest(9));
        QCOMPARE(g.ColWidths(1), inainte);
    }

    void evenimenteleGrilei()
    {
        // The plain draw grid, sized directly without columns or lines objects.
        TZelCustomDrawGrid g;
        g.resize(300, 200);
        g.SetColCount(6);
        g.SetRowCount(50);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        // A distinctive width on column 2 shows whether MoveColumn carries it along.
        g.SetColWidths(2, 90);
        QList<QPoint> mutate;
        g.OnColumnMoved = [&](TZelCustomGrid *, int de, int la) { mutate << QPoint(de, la); };
        // Row moves are stored negated so column and row moves can be told apart in one list.
        g.OnRowMoved = [&](TZelCustomGrid *, int de, int la) { mutate << QPoint(-de, -la); };
        int schimbari = 0;
        g.OnTopLeftChanged = [&](TZelCustomGrid *) { ++schimbari; };
        g.MoveColumn(2, 4);
        QCOMPARE(g.ColWidths(4), 90);
        g.MoveRow(3, 1);
        // Column 9 does not exist in a 6-column grid: nothing moves and no event fires.
        g.MoveColumn(1, 9); // outside: nothing
        QCOMPARE(mutate, (QList<QPoint>{QPoint(2, 4), QPoint(-3, -1)}));
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // One wheel notch down (-120) scrolls the rows and reports one top-left change.
        QWheelEvent roata(QPointF(50, 50), g.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(g.viewport(), &roata);
        QVERIFY(g.TopRow() > 1);
        QCOMPARE(schimbari, 1);
    }

    void imagini()
    {
        TZelVirtualGrid g;
        g.resize(500, 200);
        Umple(g, 3, 2);
        QPixmap rosu(10, 10), albastru(10, 10);
        rosu.fill(Qt::red);
        albastru.fill(Qt::blue);
        g.SetListaDeImagini({rosu, albastru});
        // The grid handler gives image 0 to column 1 and none elsewhere; column 2's own handler
        // gives it image 1, overriding the grid's -1.
        g.OnGetImageIndex = [](TZelVirtualGridLine *, int c, int &i) { i = c == 1 ? 0 : -1; };
        g.Coloane().Items(2)->OnGetImageIndex = [](TZelVirtualGridLine *, int, int &i) { i = 1; };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QRect r1 = g.CellRect(1, 2), r2 = g.CellRect(2, 2);
        // Six pixels in from the left at mid height falls inside the 10 x 10 image.
        QCOMPARE(Pixel(g, QPoint(r1.left() + 6, r1.center().y())), QColor(Qt::red));
        QCOMPARE(Pixel(g, QPoint(r2.left() + 6, r2.center().y())), QColor(Qt::blue));
    }

    void panouDeasupraLaMargineaEcranului()
    {
        TZelVirtualGrid g;
        g.resize(400, 150);
        Umple(g, 2, 3);
        g.OnGetVarianteText = [](TZelVirtualGridLine *, int, TListaLiniiDeDateFiltrareCautareLink &t, QString &) {
            t.Add(1, {QStringLiteral("Unu")});
        };
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QRect ecran = QGuiApplication::primaryScreen()->availableVirtualGeometry();
        // Moved near the bottom of the available screen so a panel below the last line would not
        // fit.
        g.window()->move(ecran.left() + 10, ecran.bottom() - 140);
        QTest::qWait(20);
        // The editor is opened on the last line, row 3, the one closest to the screen's bottom.
        QVERIFY(g.FocusCell(1, 3));
        QVERIFY(g.DeschideEditorul(QString()));
        TZelVGridEditorForm *e = g.Editor();
        QVERIFY(e->PanouDeschis());
        // The panel opens above: the editor stays on screen and its text box moves down by the
        // panel's 128 pixels.
        QVERIFY(e->PanouDeasupra());
        QVERIFY(e->geometry().bottom() <= ecran.bottom());
        QCOMPARE(e->TextEdit()->y(), 128);
        e->Renunta();
        // Near the top of the screen the panel opens below and the box is back at y = 0.
        g.window()->move(ecran.left() + 10, ecran.top() + 10);
        QTest::qWait(20);
        QVERIFY(g.DeschideEditorul(QString()));
        QVERIFY(!g.Editor()->PanouDeasupra());
        QCOMPARE(g.Editor()->TextEdit()->y(), 0);
        g.Editor()->Renunta();
    }
};

// QTEST_MAIN creates the application object and runs every slot of TstGrid; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstGrid)
#include "tst_grid.moc"
