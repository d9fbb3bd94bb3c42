// The data module's creation step on temporary program folders.
#include "db/DM.h"
#include "profile/ClasaProfil.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"

#include <QProcess>
#include <QtTest>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

#ifndef Q_OS_WIN
// File permissions do not bind root. Run as root (CI), a permission case runs again in a
// copy of this program as user nobody (LX_CA_NEPRIVILEGIAT), and that run's
// result is the case's. Returns false when this process may run the case itself.
bool RulatCaNeprivilegiat(const QString &caz)
{
    // Only an effective user id of 0 sends the case elsewhere; any other user runs it here, where
    // the permission change really takes effect.
    if (::geteuid() != 0)
        return false;
    QProcess p;
    // Output and errors share one channel, so the failure report shows them in the order they
    // came.
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
    mediu.insert(QStringLiteral("LX_BIN_DIR"), QStringLiteral(LX_BIN_DIR));
    p.setProcessEnvironment(mediu);
    // The script gets this test binary, the file names BLANK.FDB and LX2008.binprof, and after
    // "--" the case as function:row.
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral(LX_CA_NEPRIVILEGIAT),
                                        QCoreApplication::applicationFilePath(), QStringLiteral("BLANK.FDB"),
                                        QStringLiteral("LX2008.binprof"), QStringLiteral("--"), caz});
    // Waits up to two minutes; a timeout, a crash or a nonzero exit code each record a failure
    // carrying the copy's output.
    const bool gata = p.waitForFinished(120000);
    const QByteArray iesire = p.readAll();
    if (!gata || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        QTest::qFail(qPrintable(QStringLiteral("the case run as nobody failed:\n") + QString::fromLocal8Bit(iesire)),
                     __FILE__, __LINE__);
    // True even when the copy failed: the failure is already recorded, and the caller must not run
    // the case a second time as root.
    return true;
}
#endif

// Lists PROFIL_DIPLOMA's columns in position order, inside a transaction that is rolled back, so
// the data module is left with no transaction open.
QStringList ColoaneProfil(TBazaDeTest &b)
{
    TDM &dm = b.Dm();
    QStringList r;
    dm.Tr.StartTransaction();
    dm.Q8.SetSQL(QStringLiteral("SELECT RDB$FIELD_NAME AS N FROM RDB$RELATION_FIELDS "
                                "WHERE RDB$RELATION_NAME=:T ORDER BY RDB$FIELD_POSITION"));
    dm.Q8.SetParamText(QStringLiteral("T"), QStringLiteral("PROFIL_DIPLOMA"));
    for (dm.Q8.Open(); !dm.Q8.Eof(); dm.Q8.Next())
        r << dm.Q8.AsText(QStringLiteral("N"));
    dm.Tr.Rollback();
    return r;
}

// Every column of every user table, for "nothing changed" comparisons.
QStringList Schema(TBazaDeTest &b)
{
    TDM &dm = b.Dm();
    QStringList r;
    dm.Tr.StartTransaction();
    // RDB$SYSTEM_FLAG = 0 keeps user tables only; ordering by table and then by position lets two
    // snapshots be compared as lists.
    dm.Q8.SetSQL(QStringLiteral("SELECT RDB$RELATION_NAME AS T, RDB$FIELD_NAME AS C FROM RDB$RELATION_FIELDS "
                                "WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1, RDB$FIELD_POSITION"));
    for (dm.Q8.Open(); !dm.Q8.Eof(); dm.Q8.Next())
        r << dm.Q8.AsText(QStringLiteral("T")) + QLatin1Char('.') + dm.Q8.AsText(QStringLiteral("C"));
    dm.Tr.Rollback();
    return r;
}

QString Versiune(TBazaDeTest &b)
{
    // After a normal start CONFID_DB holds one row, so this reads the single version value as
    // text.
    return b.Scalar(QStringLiteral("SELECT VERSIUNE FROM CONFID_DB"));
}

struct TIesire {
    int cod;
};

} // namespace

class TstDm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Each case starts with the profile registered and with no messages or prepared answers
        // left from the one before; faraProfil unregisters the profile and fisiereDefecte checks
        // the message history.
        AsiguraProfilulInregistrat();
        Mesaje::GolesteIstoric();
        Mesaje::GolesteRaspunsuri();
    }
    // Clears the exit hook fisiereDefecte installs, since that hook writes to a local variable of
    // the case and must not be called after the case ends.
    void cleanup() { SeteazaTerminareaProcesului({}); }

    void pornirePeBlank()
    {
        TBazaDeTest b;
        QVERIFY(!QFileInfo::exists(b.CaleBaza()));
        // Starting with no database file creates the DB folder and the database from the blank,
        // and brings the schema to version 5.
        b.Start();
        QVERIFY(QFileInfo(b.CaleFisier(QStringLiteral("DB"))).isDir());
        QVERIFY(QFileInfo::exists(b.CaleBaza()));
        QCOMPARE(b.Dm().CaleBaza(), b.CaleBaza());
        // The started module is published as the current one, and DM() returns that same object;
        // Stop removes it again.
        QCOMPARE(DMCurent(), &b.Dm());
        QCOMPARE(&DM().Q1, &b.Dm().Q1);
        QCOMPARE(Versiune(b), QStringLiteral("5"));
        const QStringList col = ColoaneProfil(b);
        QVERIFY(col.contains(QLatin1String("LATIME_SUGERATA")));
        QVERIFY(col.contains(QLatin1String("COD_LINIE")));
        QVERIFY(col.contains(QLatin1String("ORDINE")));
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM CONFID_DB")), QStringLiteral("1"));
        QVERIFY(!b.Dm().Tr.InTransaction());
        const QStringList schema = Schema(b);
        b.Stop();
        QCOMPARE(DMCurent(), nullptr);

        // The blank is only read; a second start changes nothing.
        QFile::remove(b.CaleFisier(QStringLiteral("BLANK.FDB")));
        // With the blank removed, the second start can only use the existing file; the same schema
        // and an empty message history show it neither copied nor upgraded anything.
        b.Start();
        QCOMPARE(Versiune(b), QStringLiteral("5"));
        QCOMPARE(Schema(b), schema);
        QVERIFY(Mesaje::Istoric().isEmpty());
    }

    void copiaEsteBlankul()
    {
        TBazaDeTest b;
        b.Conecteaza();
        b.Stop();
        QFile a(b.CaleBaza()), bl(b.CaleFisier(QStringLiteral("BLANK.FDB")));
        QVERIFY(a.open(QIODevice::ReadOnly));
        QVERIFY(bl.open(QIODevice::ReadOnly));
        // Right after the first connection the database has the blank's size, so it was copied
        // from the blank rather than built some other way.
        QCOMPARE(a.size(), bl.size());
        // The blank itself is still at version 1 after the copy was upgraded.
        b.Start();
        QCOMPARE(Versiune(b), QStringLiteral("5"));
        b.Stop();
        // The blank is opened directly, outside any data module, to read the version it still
        // holds.
        TBazaDeDate db;
        db.DatabaseName = b.CaleFisier(QStringLiteral("BLANK.FDB"));
        db.Params = TBazaDeDate::ParametriProgram();
        db.Open();
        TTranzactie tr(db);
        TQuery q(db, tr);
        tr.StartTransaction();
        q.SetSQL(QStringLiteral("SELECT VERSIUNE FROM CONFID_DB"));
        q.Open();
        QCOMPARE(q.AsInt(QStringLiteral("VERSIUNE")), 1);
        tr.Rollback();
    }

    void bazaLaVersiunea2()
    {
        TBazaDeTest b;
        b.Conecteaza();
        // Makes the database look as version 2 left it: the columns of that version exist and the
        // version reads 2.
        b.Executa(QStringLiteral("ALTER TABLE PROFIL_DIPLOMA ADD LATIME_SUGERATA INTEGER, ADD COD_LINIE VARCHAR(32)"));
        b.Executa(QStringLiteral("UPDATE CONFID_DB SET VERSIUNE=2"));
        // A value in a column of version 2 survives the upgrade.
        b.Executa(QStringLiteral("INSERT INTO PROFIL_DIPLOMA (COD_FORMULAR, COD_PAGINA, COD_CAMP, COD_LINIE) "
                                 "VALUES ('X', 'Y', 'Z', 'L1')"));
        b.Stop();
        b.Conecteaza();
        // The upgrade must start after version 2; running the version 2 step again would try to
        // add its columns a second time.
        b.Dm().ActualizeazaSchema();
        QCOMPARE(Versiune(b), QStringLiteral("5"));
        const QStringList col = ColoaneProfil(b);
        // Each column appears once, so no step added its column twice.
        QCOMPARE(col.count(QStringLiteral("LATIME_SUGERATA")), 1);
        QCOMPARE(col.count(QStringLiteral("ORDINE")), 1);
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COD_LINIE FROM PROFIL_DIPLOMA WHERE COD_CAMP='Z'")), QStringLiteral("L1"));
    }

    // Each step commits on its own: a step the engine refuses leaves the steps before it
    // in place, its own version update undone and no transaction open.
    void pasRefuzatPastreazaPasiiDinainte()
    {
        TBazaDeTest b;
        b.Conecteaza();
        // ORDINE is added ahead of its step, so when the upgrade reaches that step the engine
        // refuses the duplicate column.
        b.Executa(QStringLiteral("ALTER TABLE PROFIL_DIPLOMA ADD ORDINE INTEGER"));
        try {
            b.Dm().ActualizeazaSchema();
            QFAIL("adding ORDINE a second time must fail");
        } catch (const EZel &e) {
            QVERIFY2(e.Mesaj().contains(QLatin1String("ORDINE")), qPrintable(e.Mesaj()));
        }
        QVERIFY(!b.Dm().Tr.InTransaction());
        QVERIFY(!b.Dm().Q1.Active());
        // The version stops at 2: the step after 2 was refused, while COD_LINIE, added by an
        // earlier step, stays.
        QCOMPARE(Versiune(b), QStringLiteral("2"));
        QVERIFY(ColoaneProfil(b).contains(QLatin1String("COD_LINIE")));
    }

    void versiuneViitoareNeatinsa()
    {
        TBazaDeTest b;
        b.Conecteaza();
        b.Executa(QStringLiteral("UPDATE CONFID_DB SET VERSIUNE=7"));
        // Version 7 is above the 5 this program knows, so no step runs and the version stays as it
        // was.
        b.Dm().ActualizeazaSchema();
        QCOMPARE(Versiune(b), QStringLiteral("7"));
        QVERIFY(!ColoaneProfil(b).contains(QLatin1String("ORDINE")));
    }

    void confidDbGol()
    {
        TBazaDeTest b;
        b.Conecteaza();
        b.Executa(QStringLiteral("DELETE FROM CONFID_DB"));
        b.Stop();
        try {
            // With no row in CONFID_DB the version cannot be read, so the start throws after it
            // has connected; the message names the table and the database path in native
            // separators.
            b.Start();
            QFAIL("an empty CONFID_DB must stop the creation step");
        } catch (const EZel &e) {
            QVERIFY2(e.Mesaj().contains(QLatin1String("CONFID_DB")), qPrintable(e.Mesaj()));
            QVERIFY2(e.Mesaj().contains(QDir::toNativeSeparators(b.CaleBaza())), qPrintable(e.Mesaj()));
        }
        // Connected and published, nothing upgraded, no transaction left open.
        QVERIFY(b.Dm().Db.Connected());
        QVERIFY(!b.Dm().Tr.InTransaction());
        QVERIFY(!b.Dm().Q1.Active());
        QVERIFY(!ColoaneProfil(b).contains(QLatin1String("LATIME_SUGERATA")));
        // TABELE still has 2 rows, which checks that the failed start did not go on to rewrite the
        // table list.
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM TABELE")), QStringLiteral("2"));
    }

    void faraProfil()
    {
        TBazaDeTest b;
        // With no profile registered the creation step throws before making anything: no DB folder
        // is created and no module is published.
        AnuleazaInregistrareaProfilului();
        TDM dm;
        try {
            dm.DataModuleCreate();
            QFAIL("no profile registered");
        } catch (const EZel &e) {
            QCOMPARE(e.Mesaj(), QStringLiteral("NU ai definit profilul diplomei"));
        }
        AsiguraProfilulInregistrat();
        QCOMPARE(DMCurent(), nullptr);
        QVERIFY(!QFileInfo::exists(b.CaleFisier(QStringLiteral("DB"))));
    }

    void fisiereDefecte_data()
    {
        QTest::addColumn<QString>("caz");
        QTest::newRow("octeti oarecare") << "gunoi";
        QTest::newRow("fisier gol") << "gol";
        QTest::newRow("fisier numai pentru citire") << "citire";
        QTest::newRow("blank lipsa") << "faraBlank";
        QTest::newRow("blank defect") << "blankDefect";
    }
    void fisiereDefecte()
    {
        QFETCH(QString, caz);
        // The faraBlank case builds the folder without the default files, so neither a database
        // nor a blank exists.
        TBazaDeTest b(caz == QLatin1String("faraBlank") ? QStringList() : TFolderDeTest::FisiereImplicite());
        const QString cale = b.CaleBaza();
        // The file the error must name: the database by default, and the blank when the blank is
        // the damaged file.
        QString numit = cale;
        if (caz == QLatin1String("gunoi")) {
            QByteArray g;
            for (int i = 0; i < 70000; ++i)
                g.append(static_cast<char>((i * 7919) % 251));
            QVERIFY(b.ScrieFisier(QStringLiteral("DB/LX2008.FDB"), g));
        } else if (caz == QLatin1String("gol")) {
            QVERIFY(b.ScrieFisier(QStringLiteral("DB/LX2008.FDB"), QByteArray()));
        } else if (caz == QLatin1String("citire")) {
#ifndef Q_OS_WIN
            // As root the case runs as nobody in a copy of the program, and this run stops here.
            if (RulatCaNeprivilegiat(QStringLiteral("fisiereDefecte:fisier numai pentru citire")))
                return;
#endif
            QVERIFY(b.CopiazaDinBuild(QStringLiteral("BLANK.FDB"), QStringLiteral("DB/LX2008.FDB")));
            // No write bit for anyone, so a non-root user cannot open the file for writing.
            QVERIFY(QFile::setPermissions(cale, QFile::ReadOwner | QFile::ReadGroup));
        } else if (caz == QLatin1String("blankDefect")) {
            QVERIFY(b.ScrieFisier(QStringLiteral("BLANK.FDB"), QByteArray("nu sunt o baza de date")));
            numit = b.CaleFisier(QStringLiteral("BLANK.FDB"));
        }

        int cod = -1;
        // The hook only records the code, so a start that would end the process returns here
        // instead; -1 means the hook was never called.
        SeteazaTerminareaProcesului([&cod](int c) { cod = c; });
        try {
            b.Start();
            QFAIL("a broken database file must fail");
        } catch (const EZel &e) {
            QVERIFY2(e.Mesaj().contains(QDir::toNativeSeparators(numit)), qPrintable(e.Mesaj()));
        }
        // Only a missing blank ends the process, with code 1 after one warning with an OK button
        // naming both paths, its lines joined by \r\n.
        if (caz == QLatin1String("faraBlank")) {
            QCOMPARE(cod, 1);
            QCOMPARE(Mesaje::Istoric().size(), 1);
            const Mesaje::Afisare &a = Mesaje::Istoric().first();
            QCOMPARE(a.tip, Mesaje::Tip::Avertisment);
            QCOMPARE(a.butoane, int(Mesaje::Ok));
            QCOMPARE(a.text, QStringLiteral("Nu exista baza de date curenta si nu gasesc baza de date \"BLANK\" "
                                            "pentru initializare.\r\nDB Curent:")
                                 + cale + QStringLiteral("\r\nDB Blank:") + b.CaleFisier(QStringLiteral("BLANK.FDB")));
            QVERIFY(!QFileInfo::exists(cale));
        } else {
            QCOMPARE(cod, -1);
            QVERIFY(Mesaje::Istoric().isEmpty());
        }
        if (caz == QLatin1String("citire"))
            QFile::setPermissions(cale, QFile::ReadOwner | QFile::WriteOwner);
        // A damaged blank must not be left behind as the database.
        if (caz == QLatin1String("blankDefect"))
            QVERIFY(!QFileInfo::exists(cale));
    }

    // A damaged blank leaves no copy behind: once a good blank is put back, the next start
    // works without the user deleting anything by hand.
    void blankDefectApoiBlankBun_data()
    {
        QTest::addColumn<QByteArray>("blank");
        QTest::newRow("not a database") << QByteArray("nu sunt o baza de date");
        QByteArray g;
        for (int i = 0; i < 70000; ++i)
            g.append(static_cast<char>((i * 7919) % 251));
        QTest::newRow("random bytes") << g;
    }
    void blankDefectApoiBlankBun()
    {
        QFETCH(QByteArray, blank);
        TBazaDeTest b;
        QVERIFY(b.ScrieFisier(QStringLiteral("BLANK.FDB"), blank));
        // Two tries in a row: the first must leave nothing that changes how the second fails.
        for (int incercare = 0; incercare < 2; ++incercare) {
            try {
                b.Start();
                QFAIL("a damaged blank must fail");
            } catch (const EZel &e) {
                QVERIFY2(e.Mesaj().contains(QDir::toNativeSeparators(b.CaleFisier(QStringLiteral("BLANK.FDB")))),
                         qPrintable(e.Mesaj()));
                // The message names the blank, not the database, since the blank is the damaged
                // file.
                QVERIFY2(!e.Mesaj().contains(QDir::toNativeSeparators(b.CaleBaza())), qPrintable(e.Mesaj()));
            }
            QVERIFY(!QFileInfo::exists(b.CaleBaza()));
            QCOMPARE(DMCurent(), nullptr);
            // Stopping between tries makes each try start like a fresh program.
            b.Stop();
        }
        QFile::remove(b.CaleFisier(QStringLiteral("BLANK.FDB")));
        QVERIFY(b.CopiazaDinBuild(QStringLiteral("BLANK.FDB")));
        // With a good blank in place the start now works and upgrades to 5, without any file
        // removed by hand.
        b.Start();
        QCOMPARE(Versiune(b), QStringLiteral("5"));
    }

    // A blank that is a database but not the program's: the copy goes as well.
    void blankStrainEsteSters()
    {
        TBazaDeTest b;
        {
            // A valid database made with the program's parameters but none of its tables; the
            // scope ends before the file is copied over the blank.
            TBazaDeDate db;
            db.DatabaseName = b.CaleFisier(QStringLiteral("strain.fdb"));
            db.Params = TBazaDeDate::ParametriProgram();
            db.CreateDatabase();
        }
        QFile::remove(b.CaleFisier(QStringLiteral("BLANK.FDB")));
        QVERIFY(QFile::copy(b.CaleFisier(QStringLiteral("strain.fdb")), b.CaleFisier(QStringLiteral("BLANK.FDB"))));
        try {
            b.Start();
            QFAIL("a blank without the program's tables must fail");
        } catch (const EZel &e) {
            QVERIFY2(e.Mesaj().contains(QStringLiteral("BLANK")), qPrintable(e.Mesaj()));
        }
        // A blank without the program's tables leaves no database copy behind either.
        QVERIFY(!QFileInfo::exists(b.CaleBaza()));
    }

    // The database folder cannot be written: the message says so and names the folder.
    void folderFaraDreptDeScriere()
    {
#ifndef Q_OS_WIN
        if (RulatCaNeprivilegiat(QStringLiteral("folderFaraDreptDeScriere")))
            return;
#endif
        TBazaDeTest b;
        QVERIFY(QDir().mkpath(b.CaleFisier(QStringLiteral("DB"))));
        // Read and enter but no write, so the database file cannot be created inside the folder.
        QVERIFY(QFile::setPermissions(b.CaleFisier(QStringLiteral("DB")), QFile::ReadOwner | QFile::ExeOwner));
        try {
            b.Start();
            QFAIL("a folder that cannot be written must fail");
        } catch (const EZel &e) {
            QVERIFY2(e.Mesaj().contains(QStringLiteral("drept de scriere")), qPrintable(e.Mesaj()));
            QVERIFY2(e.Mesaj().contains(QDir::toNativeSeparators(b.CaleFisier(QStringLiteral("DB")))), qPrintable(e.Mesaj()));
        }
        // Gives the owner write permission back, so the folder and its contents can be removed
        // afterwards.
        QFile::setPermissions(b.CaleFisier(QStringLiteral("DB")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QTEST_GUILESS_MAIN(TstDm)
#include "tst_dm.moc"
