/*
 * Qt Test suite for the JSON file store behind TCheieRegistru. The store is created on first open,
 * and key paths and value names are matched regardless of case. Reads check the value's type, a
 * write that changes nothing leaves the file alone, a damaged file is refused, and two processes
 * can write at once through a lock file. init points the store at a fresh file named after the
 * current test function, and cleanup removes the redirection. main doubles as a helper program:
 * given "--scrie", it runs ScrieInBucla instead of the tests. This lets
 * twoProgramsWritingAtOnceLoseNothing start this same executable twice as concurrent writers.
 */
#include "settings/Registru.h"
#include "text/Eroare.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as empty
// content.
QByteArray Continut(const QString &cale)
{
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QJsonObject Document(const QString &cale)
{
    // Bytes that are not a JSON object give an empty object.
    return QJsonDocument::fromJson(Continut(cale)).object();
}

// The second program of the two-writer tests: this test executable started again with
// "--scrie <store> <key> <prefix> <count>" writes <count> values <prefix>0.. into <key>,
// each through a handle of its own, as separate saves of the program do.
int ScrieInBucla(const QStringList &a)
{
    // The arguments are: 0 the program, 1 "--scrie", 2 the store file, 3 the key, 4 the value-name
    // prefix and 5 the count.
    Registru::RedirectioneazaStocul(a.at(2));
    const int n = a.at(5).toInt();
    try {
        for (int i = 0; i < n; ++i) {
            TCheieRegistru cheie(a.at(3));
            // Value prefix+i holds i, e.g. "a0" = 0 up to "a299" = 299, which the parent test
            // reads back.
            cheie.ScrieIntreg(a.at(4) + QString::number(i), i);
        }
    } catch (const EZel &e) {
        // The message goes to the warning output and the exit code becomes 1, which the parent's
        // exit-code check catches.
        qWarning().noquote() << e.Mesaj();
        return 1;
    }
    return 0;
}

} // namespace

class TstRegistru : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_fisier;

private Q_SLOTS:
    void init()
    {
        // An empty redirection would put the test on the user's real settings.
        QVERIFY(m_dir.isValid());
        // A folder that does not exist yet: the store creates it.
        m_fisier = m_dir.filePath(QStringLiteral("%1/conf/registru.json").arg(QTest::currentTestFunction()));
        QFile::remove(m_fisier); // rows of one table start alike
        Registru::RedirectioneazaStocul(m_fisier);
    }
    // An empty path restores the default location, as
    // withoutRedirectionTheFileIsInTheUsersConfigFolder shows.
    void cleanup() { Registru::RedirectioneazaStocul(QString()); }

    void openingCreatesTheKey()
    {
        // Opening a key is what creates the file: the key is stored as an empty object under the
        // spelling it was opened with.
        QVERIFY(!QFile::exists(m_fisier));
        TCheieRegistru cheie(QStringLiteral("Software\\A\\B"));
        QVERIFY(QFile::exists(m_fisier));
        const QJsonObject doc = Document(m_fisier);
        QCOMPARE(doc.keys(), QStringList{QStringLiteral("Software\\A\\B")});
        QVERIFY(doc.value(QStringLiteral("Software\\A\\B")).toObject().isEmpty());
        QVERIFY(cheie.NumeValori().isEmpty());
    }

    void keyPathsIgnoreCaseAndNewKeysKeepTheirOwnSpelling_data()
    {
        // Each row opens a path, writes one value, then checks two things: whether the value
        // written as "X" under the global key is seen as "x", and which keys the file ends up
        // holding.
        const QString global = QStringLiteral("Software\\Zelmora SOFT\\Brevia\\2008\\Global");
        QTest::addColumn<QString>("deschisa");
        QTest::addColumn<bool>("aceeasi");
        QTest::addColumn<QStringList>("chei");
        QTest::newRow("same spelling") << global << true << QStringList{global};
        QTest::newRow("other case, trailing separator")
            << QStringLiteral("SOFTWARE\\ZELMORA soft\\Brevia\\2008\\GLOBAL\\") << true << QStringList{global};
        QTest::newRow("doubled separator") << QStringLiteral("Software\\\\Zelmora SOFT\\Brevia\\2008\\Global") << true
                                           << QStringList{global};
        // The printer settings' key: its parents exist in another case, it is still
        // stored under the path its owner names.
        QTest::newRow("sibling with parents in another case")
            << QStringLiteral("SOFTWARE\\Zelmora SOFT\\Brevia\\2008\\Lauridex") << false
            << QStringList{global, QStringLiteral("SOFTWARE\\Zelmora SOFT\\Brevia\\2008\\Lauridex")};
        QTest::newRow("parent is another key") << QStringLiteral("Software\\Zelmora SOFT\\Brevia\\2008") << false
                                               << QStringList{global, QStringLiteral("Software\\Zelmora SOFT\\Brevia\\2008")};
    }
    void keyPathsIgnoreCaseAndNewKeysKeepTheirOwnSpelling()
    {
        QFETCH(QString, deschisa);
        QFETCH(bool, aceeasi);
        QFETCH(QStringList, chei);
        {
            // The block closes the first handle before the second key is opened.
            TCheieRegistru a(QStringLiteral("Software\\Zelmora SOFT\\Brevia\\2008\\Global"));
            a.ScrieText(QStringLiteral("X"), QStringLiteral("global"));
        }
        TCheieRegistru b(deschisa);
        QCOMPARE(b.ExistaValoare(QStringLiteral("x")), aceeasi);
        b.ScrieText(QStringLiteral("y"), QStringLiteral("1"));
        // The lists are sorted so the comparison depends only on which keys exist.
        QStringList gasite = Document(m_fisier).keys();
        gasite.sort();
        chei.sort();
        QCOMPARE(gasite, chei);
    }

    void valueNamesIgnoreCaseAndKeepTheirSpelling()
    {
        TCheieRegistru cheie(QStringLiteral("K"));
        cheie.ScrieText(QStringLiteral("NotaDiploma"), QStringLiteral("NOTA"));
        QVERIFY(cheie.ExistaValoare(QStringLiteral("notadiploma")));
        QCOMPARE(cheie.CitesteText(QStringLiteral("NOTADIPLOMA")), QStringLiteral("NOTA"));
        // A write under another case updates the existing entry, and the name keeps its first
        // spelling.
        cheie.ScrieText(QStringLiteral("notaDIPLOMA"), QStringLiteral("NOTA/LITERE"));
        QCOMPARE(cheie.NumeValori(), QStringList{QStringLiteral("NotaDiploma")});
        QCOMPARE(cheie.CitesteText(QStringLiteral("NotaDiploma")), QStringLiteral("NOTA/LITERE"));
    }

    void valuesRoundTripThroughTheFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("romanian") << QStringLiteral("Şcoala „Ţăndărei” – îâ");
        QTest::newRow("quotes, commas, blanks") << QStringLiteral("  \"a\",b , \\c\\ ");
        QTest::newRow("control characters") << QStringLiteral("a\nb\tc\rd");
    }
    void valuesRoundTripThroughTheFile()
    {
        QFETCH(QString, text);
        {
            TCheieRegistru cheie(QStringLiteral("K"));
            cheie.ScrieText(QStringLiteral("t"), text);
            // The 32-bit extremes must come back exactly after the handle is closed and the key
            // reopened under another case.
            cheie.ScrieIntreg(QStringLiteral("min"), INT32_MIN);
            cheie.ScrieIntreg(QStringLiteral("max"), INT32_MAX);
        }
        TCheieRegistru cheie(QStringLiteral("k"));
        QCOMPARE(cheie.CitesteText(QStringLiteral("T")), text);
        QCOMPARE(cheie.CitesteIntreg(QStringLiteral("MIN")), INT32_MIN);
        QCOMPARE(cheie.CitesteIntreg(QStringLiteral("Max")), INT32_MAX);
        QCOMPARE(cheie.TipValoare(QStringLiteral("t")), TCheieRegistru::Tip::Text);
        QCOMPARE(cheie.TipValoare(QStringLiteral("min")), TCheieRegistru::Tip::Intreg);
    }

    void readingTheOtherTypeIsAnError()
    {
        TCheieRegistru cheie(QStringLiteral("Software\\K"));
        cheie.ScrieIntreg(QStringLiteral("Numar"), 7);
        cheie.ScrieText(QStringLiteral("Text"), QStringLiteral("7"));
        try {
            // The message names the value as it was asked for, the key path and the expected kind.
            cheie.CitesteText(QStringLiteral("numar"));
            QFAIL("no error");
        } catch (const EZel &e) {
            QVERIFY2(e.Mesaj().contains(QStringLiteral("\"numar\"")) && e.Mesaj().contains(QStringLiteral("Software\\K"))
                         && e.Mesaj().contains(QStringLiteral("se astepta un text")),
                     qPrintable(e.Mesaj()));
        }
        QVERIFY_THROWS_EXCEPTION(EZel, cheie.CitesteIntreg(QStringLiteral("Text")));
        // A missing value is an error for both read kinds.
        QVERIFY_THROWS_EXCEPTION(EZel, cheie.CitesteIntreg(QStringLiteral("lipsa")));
        QVERIFY_THROWS_EXCEPTION(EZel, cheie.CitesteText(QStringLiteral("lipsa")));
    }

    void handEditedValuesOfOtherKinds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("fraction") << QByteArray("1.5");
        QTest::newRow("beyond 32 bits") << QByteArray("4294967296");
        QTest::newRow("boolean") << QByteArray("true");
        QTest::newRow("list") << QByteArray("[1]");
    }
    void handEditedValuesOfOtherKinds()
    {
        QFETCH(QByteArray, json);
        // The folder must exist before writing the file by hand, since the store has not been
        // opened yet in this test.
        QDir().mkpath(QFileInfo(m_fisier).absolutePath());
        QFile f(m_fisier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"K\": {\"v\": " + json + "}}");
        f.close();
        TCheieRegistru cheie(QStringLiteral("K"));
        // Valid JSON that is neither a 32-bit integer nor a string reports Tip::Altul, and both
        // reads refuse it.
        QCOMPARE(cheie.TipValoare(QStringLiteral("v")), TCheieRegistru::Tip::Altul);
        QVERIFY_THROWS_EXCEPTION(EZel, cheie.CitesteIntreg(QStringLiteral("v")));
        QVERIFY_THROWS_EXCEPTION(EZel, cheie.CitesteText(QStringLiteral("v")));
    }

    void aDamagedFileIsReportedAndNeverOverwritten()
    {
        QDir().mkpath(QFileInfo(m_fisier).absolutePath());
        QFile f(m_fisier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The JSON is cut off before its closing braces.
        f.write("{\"K\": {\"v\": \"a\"");
        f.close();
        const QByteArray inainte = Continut(m_fisier);
        try {
            TCheieRegistru cheie(QStringLiteral("K"));
            QFAIL("no error");
        } catch (const EZel &e) {
            QVERIFY2(e.Mesaj().contains(QStringLiteral("deteriorat")), qPrintable(e.Mesaj()));
        }
        // The bytes are identical after the failed open, so the store did not rewrite the file.
        QCOMPARE(Continut(m_fisier), inainte);
    }

    void anUnchangedWriteLeavesTheFileAlone()
    {
        TCheieRegistru cheie(QStringLiteral("K"));
        cheie.ScrieText(QStringLiteral("a"), QStringLiteral("x"));
        cheie.ScrieIntreg(QStringLiteral("b"), 1);
        // Same content, other layout: a rewrite would bring back the indented layout.
        const QByteArray compact = QJsonDocument(Document(m_fisier)).toJson(QJsonDocument::Compact);
        {
            QFile f(m_fisier);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(compact);
        }
        // These writes repeat the same names (in another case), values and types. A file still in
        // the compact layout afterwards shows that nothing was written.
        cheie.ScrieText(QStringLiteral("A"), QStringLiteral("x"));
        cheie.ScrieIntreg(QStringLiteral("B"), 1);
        QCOMPARE(Continut(m_fisier), compact);
        // Changing the type is a change.
        cheie.ScrieText(QStringLiteral("b"), QStringLiteral("1"));
        QCOMPARE(cheie.TipValoare(QStringLiteral("b")), TCheieRegistru::Tip::Text);
    }

    void twoHandlesSeeEachOthersWrites()
    {
        // Both handles open one key under different case. Each reads back the value the other
        // wrote.
        TCheieRegistru a(QStringLiteral("K"));
        TCheieRegistru b(QStringLiteral("k"));
        a.ScrieText(QStringLiteral("x"), QStringLiteral("1"));
        b.ScrieText(QStringLiteral("y"), QStringLiteral("2"));
        QCOMPARE(a.CitesteText(QStringLiteral("y")), QStringLiteral("2"));
        QCOMPARE(b.CitesteText(QStringLiteral("x")), QStringLiteral("1"));
    }

    // Two programs writing the store at once: every value of both is there at the end.
    void twoProgramsWritingAtOnceLoseNothing_data()
    {
        QTest::addColumn<QString>("cheie1");
        QTest::addColumn<QString>("cheie2");
        QTest::newRow("same key") << "Software\\Zelmora SOFT\\Brevia\\2008\\Global"
                                  << "Software\\Zelmora SOFT\\Brevia\\2008\\Global";
        QTest::newRow("global settings and calibration") << "Software\\Zelmora SOFT\\Brevia\\2008\\Global"
                                                         << "SOFTWARE\\Zelmora SOFT\\Brevia\\2008\\Lauridex";
    }
    void twoProgramsWritingAtOnceLoseNothing()
    {
        QFETCH(QString, cheie1);
        QFETCH(QString, cheie2);
        // Each writer stores 300 values, and each process gets up to two minutes to finish.
        constexpr int N = 300;
        QProcess p1, p2;
        const QString exe = QCoreApplication::applicationFilePath();
        p1.start(exe, {QStringLiteral("--scrie"), m_fisier, cheie1, QStringLiteral("a"), QString::number(N)});
        p2.start(exe, {QStringLiteral("--scrie"), m_fisier, cheie2, QStringLiteral("b"), QString::number(N)});
        QVERIFY(p1.waitForFinished(120000));
        QVERIFY(p2.waitForFinished(120000));
        QCOMPARE(p1.exitCode(), 0);
        QCOMPARE(p2.exitCode(), 0);
        // The handles are opened only after both writers have exited, so they read the final file.
        TCheieRegistru k1(cheie1), k2(cheie2);
        int gasite = 0;
        for (int i = 0; i < N; ++i) {
            if (k1.ExistaValoare(QStringLiteral("a%1").arg(i)) && k1.CitesteIntreg(QStringLiteral("a%1").arg(i)) == i)
                ++gasite;
            if (k2.ExistaValoare(QStringLiteral("b%1").arg(i)) && k2.CitesteIntreg(QStringLiteral("b%1").arg(i)) == i)
                ++gasite;
        }
        // All 600 values must be present with the right numbers.
        QCOMPARE(gasite, 2 * N);
        // The lock file is the store's path plus ".lock". No lock may remain once both writers are
        // done.
        QVERIFY(!QFile::exists(m_fisier + QStringLiteral(".lock")));
    }

    // A lock left behind by a program that ended without removing it does not stop the store.
    void aLockLeftByAProgramThatDiedIsTakenOver()
    {
        // The store file is created before the stale lock appears beside it.
        TCheieRegistru cheie(QStringLiteral("K"));
        QFile lacat(m_fisier + QStringLiteral(".lock"));
        QVERIFY(lacat.open(QIODevice::WriteOnly));
        // A process number no process has, on this machine.
        lacat.write("2147480000\nlauridex\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lacat.close();
        cheie.ScrieIntreg(QStringLiteral("x"), 5);
        QCOMPARE(cheie.CitesteIntreg(QStringLiteral("x")), 5);
        // The write succeeds, and the lock it took over is removed afterwards.
        QVERIFY(!QFile::exists(m_fisier + QStringLiteral(".lock")));
    }

    void aFailedWriteIsAnErrorNamingTheFile()
    {
        // The store's folder cannot be created: its parent is a file.
        QFile blocaj(m_dir.filePath(QStringLiteral("blocaj")));
        QVERIFY(blocaj.open(QIODevice::WriteOnly));
        blocaj.close();
        // The store's folder would have to be created under a plain file, so creating it fails.
        Registru::RedirectioneazaStocul(m_dir.filePath(QStringLiteral("blocaj/registru.json")));
        try {
            TCheieRegistru cheie(QStringLiteral("K"));
            QFAIL("no error");
        } catch (const EZel &e) {
            QVERIFY2(e.Mesaj().contains(QStringLiteral("blocaj")), qPrintable(e.Mesaj()));
        }
    }

    void withoutRedirectionTheFileIsInTheUsersConfigFolder()
    {
        Registru::RedirectioneazaStocul(QString());
        // Test mode moves the standard locations to test-only folders, so asking for the path does
        // not touch the user's real settings.
        QStandardPaths::setTestModeEnabled(true);
        const QString cale = Registru::CaleaStocului();
        QVERIFY(cale.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'));
        QStandardPaths::setTestModeEnabled(false);
        QVERIFY(cale.endsWith(QStringLiteral(".json")));
    }

    void removedValueIsGone()
    {
        TCheieRegistru cheie(QStringLiteral("K"));
        cheie.ScrieIntreg(QStringLiteral("a"), 1);
        // Removal matches the name regardless of case.
        cheie.StergeValoare(QStringLiteral("A"));
        QVERIFY(!cheie.ExistaValoare(QStringLiteral("a")));
        cheie.StergeValoare(QStringLiteral("a")); // missing: nothing to do
    }
};

int main(int argc, char **argv)
{
    // The helper mode is checked before QTest sees the arguments, so a writer process runs no
    // tests and prints no test output.
    if (argc >= 2 && std::strcmp(argv[1], "--scrie") == 0) {
        QCoreApplication app(argc, argv);
        return ScrieInBucla(app.arguments());
    }
    QCoreApplication app(argc, argv);
    TstRegistru t;
    // Records the source folder so QFINDTESTDATA can resolve test files relative to this source.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_registru.moc"
