// Backup copies through the engine's services: a backup restored gives back every table
// exactly, a damaged or foreign copy is refused with the current database untouched, and
// the daily copies rotate.
#include "db/CopiiDeSiguranta.h"
#include "db/DM.h"
#include "support/BazaDeTest.h"
#include "text/Ceas.h"
#include "text/Eroare.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// Every row of every user table and the value of every generator, sorted, as text.
QStringList Continut(TBazaDeTest &b)
{
    // Builds a snapshot of the whole database as text lines, so two snapshots compare equal only
    // when every user table and every generator has the same contents.
    QStringList r;
    // A table counts as a user table when it has no system flag and no view BLR, so views and the
    // engine's own tables are left out.
    const QStringList tabele = b.Randuri(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
    for (const QString &t : tabele) {
        QStringList randuri = b.Randuri(QStringLiteral("SELECT * FROM \"%1\"").arg(t));
        // Sorting makes the snapshot independent of the order the engine returns rows in; the
        // header line with the row count follows, so rows cannot shift unnoticed from one table to
        // the next.
        randuri.sort();
        r << QStringLiteral("== %1 (%2)").arg(t).arg(randuri.size());
        r << randuri;
    }
    // GEN_ID with a step of 0 reads a generator without advancing it, so taking a snapshot does
    // not change what it records; after two AdaugaElev calls on a fresh start the line reads
    // G_ID_ELEVI=2.
    for (const QString &g : b.Randuri(QStringLiteral(
             "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")))
        r << g + QLatin1Char('=') + b.Scalar(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(g));
    return r;
}

void AdaugaElev(TBazaDeTest &b, const QString &nume, const QString &nota)
{
    // Adds one pupil in a single committed transaction: the next G_ID_ELEVI value becomes the id
    // of one ELEVI row and of two DATE rows, a name and an average.
    TDM &dm = b.Dm();
    dm.Tr.StartTransaction();
    dm.Q1.SetSQL(QStringLiteral("SELECT GEN_ID(G_ID_ELEVI, 1) AS ID FROM RDB$DATABASE"));
    dm.Q1.Open();
    // The id is read before Close, since it is reused for all three inserts.
    const qint64 id = dm.Q1.AsInt(QStringLiteral("ID"));
    dm.Q1.Close();
    dm.Q1.SetSQL(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (:ID)"));
    dm.Q1.SetParamInt(QStringLiteral("ID"), id);
    dm.Q1.ExecSQL();
    // One statement serves both DATE rows; each execution sets all four parameters again, and the
    // name row has VALOARE_NUM null.
    dm.Q1.SetSQL(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, VALOARE_NUM, ID_ELEVI) "
                                "VALUES ('Lauridex', 'FATA', :C, :V, :N, :ID)"));
    dm.Q1.SetParamText(QStringLiteral("C"), QStringLiteral("C_NUME"));
    dm.Q1.SetParamText(QStringLiteral("V"), nume);
    dm.Q1.SetParamNull(QStringLiteral("N"));
    dm.Q1.SetParamInt(QStringLiteral("ID"), id);
    dm.Q1.ExecSQL();
    dm.Q1.SetParamText(QStringLiteral("C"), QStringLiteral("D_MEDIA"));
    dm.Q1.SetParamText(QStringLiteral("V"), nota);
    // The average is kept both as the given text and as a number divided by 100, so "963" is
    // stored as 9.63.
    dm.Q1.SetParamFloat(QStringLiteral("N"), nota.toDouble() / 100.0);
    dm.Q1.SetParamInt(QStringLiteral("ID"), id);
    dm.Q1.ExecSQL();
    dm.Tr.Commit();
}

// A database of another program: valid Firebird, none of our tables.
QString CopieStraina(const QString &folder)
{
    const QString fdb = folder + QStringLiteral("/strain.fdb");
    {
        // The inner scope ends with the attachment closed, before SalveazaBaza reads the file.
        TBazaDeDate db;
        db.DatabaseName = fdb;
        db.Params = TBazaDeDate::ParametriProgram();
        db.CreateDatabase();
        TTranzactie tr(db);
        TQuery q(db, tr);
        tr.StartTransaction();
        q.SetSQL(QStringLiteral("CREATE TABLE FACTURI (NR INTEGER)"));
        q.ExecSQL();
        tr.Commit();
        db.Close();
    }
    const QString fbk = folder + QStringLiteral("/strain.fbk");
    // The result is the backup, not the database, since copieRefuzata uses it as a copy to
    // restore.
    SalveazaBaza(fdb, TBazaDeDate::ParametriProgram(), fbk);
    return fbk;
}

} // namespace

class TstCopii : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // Runs after every case, so the clock replacement set in copiaZilnica does not outlive
        // that case, even when a failed check leaves it early.
        Ceas::Inlocuieste({});
    }

    // The server part is what comes before the first colon, unless that colon follows a single
    // drive letter or the text before it holds a slash; in those cases the whole name is a local
    // path.
    void numeleBazei_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("cale");
        QTest::newRow("fisier local") << "/home/a/DB/LX2008.FDB" << "" << "/home/a/DB/LX2008.FDB";
        QTest::newRow("doua puncte in cale") << "/home/a:b/LX.FDB" << "" << "/home/a:b/LX.FDB";
        QTest::newRow("disc Windows") << "C:\\Lauridex\\DB\\LX2008.FDB" << "" << "C:\\Lauridex\\DB\\LX2008.FDB";
        QTest::newRow("server") << "localhost:/srv/lx.fdb" << "localhost" << "/srv/lx.fdb";
        // A port follows the host after a slash and stays in the server part.
        QTest::newRow("server si port") << "10.0.0.5/3051:lauridex" << "10.0.0.5/3051" << "lauridex";
        QTest::newRow("server cu disc Windows") << "secretariat:D:\\db\\lx.fdb" << "secretariat" << "D:\\db\\lx.fdb";
    }
    void numeleBazei()
    {
        QFETCH(QString, nume);
        QFETCH(QString, server);
        QFETCH(QString, cale);
        const TNumeBaza nb = DesparteNumeleBazei(nume);
        QCOMPARE(nb.server, server);
        QCOMPARE(nb.cale, cale);
    }

    // Backup, then change everything, then restore: the database is again exactly what
    // was backed up, and the data module works on it.
    void salvareSiRestaurare()
    {
        TBazaDeTest b;
        b.Start();
        AdaugaElev(b, QStringLiteral("Popescu Ştefan"), QStringLiteral("963"));
        AdaugaElev(b, QStringLiteral("Ţăranu Ioana"), QStringLiteral("1000"));
        const QStringList inainte = Continut(b);
        QVERIFY(inainte.contains(QStringLiteral("G_ID_ELEVI=2")));

        QStringList linii;
        const QString fbk = b.CaleFisier(QStringLiteral("copii/") + NumeCopie(QDate(2026, 6, 30)));
        // The callback gathers the engine's progress lines; only their mention of the ELEVI table
        // is checked.
        SalveazaBazaCurenta(b.Dm(), fbk, [&](const QString &l) { linii << l; });
        QVERIFY(QFileInfo(fbk).size() > 0);
        QVERIFY(!QFileInfo::exists(fbk + QStringLiteral(".partial")));
        QVERIFY2(linii.join(QLatin1Char('\n')).contains(QStringLiteral("ELEVI")), qPrintable(linii.join(QLatin1Char('\n'))));
        QVERIFY(TabeleDeCopiat(b.Dm()) >= 6);

        // Three kinds of change, deleted rows, an edited value and a new row that also advances
        // the generator, so the restore must undo each of them.
        b.Executa(QStringLiteral("DELETE FROM \"DATE\""));
        b.Executa(QStringLiteral("UPDATE CONFID_DB SET VERSIUNE = 5"));
        AdaugaElev(b, QStringLiteral("Altcineva"), QStringLiteral("700"));
        QVERIFY(Continut(b) != inainte);

        // The restore replaces the open database: the old file is kept under the
        // .inainte-de-restaurare name, the temporary .restaurare file is gone and the data module
        // is connected again.
        RestaureazaBazaCurenta(b.Dm(), fbk);
        QCOMPARE(Continut(b), inainte);
        QVERIFY(b.Dm().Db.Connected());
        QVERIFY(QFileInfo::exists(b.CaleFisier(QStringLiteral("DB/LX2008.inainte-de-restaurare.FDB"))));
        QVERIFY(!QFileInfo::exists(b.CaleFisier(QStringLiteral("DB/LX2008.restaurare.FDB"))));
        // The generator goes on from where the backup left it.
        AdaugaElev(b, QStringLiteral("Nou"), QStringLiteral("800"));
        // The backup held the generator at 2; Altcineva took 3 before the restore, and after it
        // Nou takes 3 again, so the maximum is 3, not 4.
        QCOMPARE(b.Scalar(QStringLiteral("SELECT MAX(ID_ELEVI) FROM ELEVI")), QStringLiteral("3"));
    }

    void copieRefuzata_data()
    {
        QTest::addColumn<QString>("fel");
        QTest::newRow("trunchiata") << "trunchiata";
        QTest::newRow("text oarecare") << "text";
        QTest::newRow("goala") << "goala";
        QTest::newRow("baza altui program") << "straina";
    }
    void copieRefuzata()
    {
        QFETCH(QString, fel);
        TBazaDeTest b;
        b.Start();
        AdaugaElev(b, QStringLiteral("Ionescu Ana"), QStringLiteral("875"));
        const QString fbk = b.CaleFisier(QStringLiteral("copie.fbk"));
        if (fel == QLatin1String("straina")) {
            QFile::copy(CopieStraina(b.Cale()), fbk);
        } else if (fel == QLatin1String("trunchiata")) {
            // A real backup cut to half its length, so it begins like a good copy and breaks
            // partway through.
            SalveazaBazaCurenta(b.Dm(), fbk);
            QFile f(fbk);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(f.size() / 2));
        } else {
            // The text case writes one line of text, the empty case a zero-length file.
            QVERIFY(b.ScrieFisier(QStringLiteral("copie.fbk"), fel == QLatin1String("text") ? "nu sunt o copie\n" : ""));
        }
        const QStringList inainte = Continut(b);
        // The engine rewrites its header at every attachment, so "untouched" is: the same
        // file (not one put in its place) with the same rows.
        const auto nod = [&] {
            struct stat st = {};
            // A failed stat gives 0, which is checked right after, so a comparison of two failures
            // cannot pass.
            return ::stat(QFile::encodeName(b.CaleBaza()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        const ino_t nodInainte = nod();
        QVERIFY(nodInainte != 0);

        // Whatever the kind of bad copy, the message must name the backup file.
        const QString mesaj = MesajulErorii([&] { RestaureazaBazaCurenta(b.Dm(), fbk); });
        QVERIFY2(mesaj.contains(QStringLiteral("copie.fbk")), qPrintable(mesaj));

        // Untouched: still open, the same file, the same rows, no leftovers, still writable.
        QVERIFY(b.Dm().Db.Connected());
        QCOMPARE(nod(), nodInainte);
        QCOMPARE(Continut(b), inainte);
        // Neither the temporary restore file nor a renamed old database may be left in DB after a
        // refusal.
        QVERIFY(!QFileInfo::exists(b.CaleFisier(QStringLiteral("DB/LX2008.restaurare.FDB"))));
        QVERIFY(!QFileInfo::exists(b.CaleFisier(QStringLiteral("DB/LX2008.inainte-de-restaurare.FDB"))));
        AdaugaElev(b, QStringLiteral("Dupa"), QStringLiteral("900"));
    }

    // One copy per day at the first start, the newest seven kept, the user's own files
    // in the folder left alone.
    void copiaZilnica()
    {
        TBazaDeTest b;
        b.Start();
        QDate zi(2026, 9, 1);
        // The clock reads the local zi, so advancing zi in the loop moves the program's day with
        // it.
        Ceas::Inlocuieste([&] { return QDateTime(zi, QTime(8, 30)); });
        const QString folder = b.CaleFisier(QStringLiteral("DB/Copii"));
        // The user's file also ends in .fbk, so the check below fails if rotation picks files by
        // their extension alone.
        QVERIFY(b.ScrieFisier(QStringLiteral("DB/Copii/a mea.fbk"), "x"));

        // Ten days with two starts each: the first start of a day returns the path of the copy it
        // made, the second returns an empty string.
        for (int i = 0; i < 10; ++i) {
            const QString facuta = CopieZilnica(b.Dm());
            QCOMPARE(QDir::toNativeSeparators(facuta), QDir::toNativeSeparators(folder + QLatin1Char('/') + NumeCopie(zi)));
            QCOMPARE(CopieZilnica(b.Dm()), QString()); // the second start of the day
            zi = zi.addDays(1);
        }
        QStringList asteptate;
        // Of ten daily copies the seven newest remain, days 4 to 10 of the month; days 1 to 3 were
        // removed as newer ones came.
        for (int i = 4; i <= 10; ++i)
            asteptate << NumeCopie(QDate(2026, 9, i));
        asteptate << QStringLiteral("a mea.fbk");
        // entryList sorts by name, so the expected list is sorted the same way.
        asteptate.sort();
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), asteptate);

        // The copy is a real backup: restoring it gives the database back.
        const QStringList inainte = Continut(b);
        // Restores the copy made last; nothing was written after it, so the contents must match
        // the snapshot just taken.
        RestaureazaBazaCurenta(b.Dm(), folder + QLatin1Char('/') + NumeCopie(QDate(2026, 9, 10)));
        QCOMPARE(Continut(b), inainte);
    }
};

QTEST_GUILESS_MAIN(TstCopii)
#include "tst_copii.moc"
