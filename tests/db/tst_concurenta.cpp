// Two workstations on one database: two data modules, each with its own attachment, as
// two copies of the program have. Their transactions are interleaved by hand.
#include "db/Concurenta.h"
#include "db/DM.h"
#include "support/BazaDeTest.h"
#include "text/Eroare.h"

#include <QtTest>

#include <memory>

namespace {

// Runs one statement in the data module's active transaction; a SELECT is fetched (its
// first row), so that "WITH LOCK" takes its lock.
void Ruleaza(TDM &dm, const QString &sql)
{
    TQuery q(dm.Db, dm.Tr);
    q.SetSQL(sql);
    if (sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
        q.Open();
        q.Close();
    } else {
        q.ExecSQL();
    }
}

QString Scalar(TDM &dm, const QString &sql)
{
    const bool propria = !dm.Tr.InTransaction();
    if (propria)
        dm.Tr.StartTransaction();
    TQuery q(dm.Db, dm.Tr);
    q.SetSQL(sql);
    q.Open();
    const QString r = q.Eof() ? QString() : q.AsText(q.FieldNames().value(0));
    q.Close();
    if (propria)
        dm.Tr.Rollback();
    return r;
}

void InsereazaElev(TBazaDeTest &b, int id, const QString &nume)
{
    b.Executa(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (%1)").arg(id));
    b.Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, ID_ELEVI) "
                             "VALUES ('Lauridex', 'FATA', 'C_NUME', '%1', %2)")
                  .arg(nume)
                  .arg(id));
}

QString Nume(TDM &dm, int id)
{
    return Scalar(dm, QStringLiteral("SELECT VALOARE_TEXT FROM \"DATE\" WHERE COD_CAMP='C_NUME' AND ID_ELEVI=%1").arg(id));
}

// Our first write of every case, made before the one that may conflict: it must be
// there after a commit and gone after a roll back.
const QString kPrimaScriere = QStringLiteral(
    "INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, ID_ELEVI) "
    "VALUES ('Lauridex', 'FATA', 'C_SPECIALITATEA', 'scris de noi', 2)");
const QString kAmScrisPrimul =
    QStringLiteral("SELECT COUNT(*) FROM \"DATE\" WHERE COD_CAMP='C_SPECIALITATEA' AND VALOARE_TEXT='scris de noi'");

QString Ucide(int atasare)
{
    return QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(atasare);
}

} // namespace

class TstConcurenta : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What the other workstation does (in a transaction still open, or committed after
    // ours started) and what we then write. A write that meets the other's work fails at
    // once as a lock conflict (were it to wait, this single-threaded test would hang on
    // the other's open transaction); a roll back then leaves nothing of ours. Writes that
    // do not meet both commit.
    void scrieriSimultane_data()
    {
        QTest::addColumn<QString>("altul");
        QTest::addColumn<bool>("altulComiteIntai");
        QTest::addColumn<QString>("noi");
        QTest::addColumn<bool>("conflict");
        const QString numeleLui1 =
            QStringLiteral("UPDATE \"DATE\" SET VALOARE_TEXT='%1' WHERE COD_CAMP='C_NUME' AND ID_ELEVI=1");
        QTest::newRow("acelasi elev, nesalvat") << numeleLui1.arg("al lui") << false << numeleLui1.arg("al nostru") << true;
        QTest::newRow("acelasi elev, salvat dupa ce am inceput")
            << numeleLui1.arg("al lui") << true << numeleLui1.arg("al nostru") << true;
        QTest::newRow("elev sters, nesalvat") << "DELETE FROM ELEVI WHERE ID_ELEVI=1" << false << numeleLui1.arg("al nostru")
                                              << true;
        QTest::newRow("stergem elevul blocat de salvarea lui")
            << "SELECT ID_ELEVI FROM ELEVI WHERE ID_ELEVI = 1 WITH LOCK" << false << "DELETE FROM ELEVI WHERE ID_ELEVI=1"
            << true;
        QTest::newRow("stergem ce salveaza el") << numeleLui1.arg("al lui") << false << "DELETE FROM ELEVI WHERE ID_ELEVI=1"
                                                << true;
        QTest::newRow("alt elev") << "UPDATE \"DATE\" SET VALOARE_TEXT='al lui' WHERE COD_CAMP='C_NUME' AND ID_ELEVI=3"
                                  << false << numeleLui1.arg("al nostru") << false;
        QTest::newRow("elevi noi amandoi") << "INSERT INTO ELEVI (ID_ELEVI) VALUES (GEN_ID(G_ID_ELEVI, 1))" << false
                                           << "INSERT INTO ELEVI (ID_ELEVI) VALUES (GEN_ID(G_ID_ELEVI, 1))" << false;
    }
    void scrieriSimultane()
    {
        QFETCH(QString, altul);
        QFETCH(bool, altulComiteIntai);
        QFETCH(QString, noi);
        QFETCH(bool, conflict);
        TBazaDeTest b;
        b.Start();
        for (int id : {1, 2, 3})
            InsereazaElev(b, id, QStringLiteral("Elev %1").arg(id));
        b.Executa(QStringLiteral("SET GENERATOR G_ID_ELEVI TO 3"));
        TDM &dm = b.Dm();
        std::unique_ptr<TDM> alt = b.AltCalculator();

        dm.Tr.StartTransaction();
        Ruleaza(dm, kPrimaScriere);
        alt->Tr.StartTransaction();
        Ruleaza(*alt, altul);
        if (altulComiteIntai)
            alt->Tr.Commit();

        bool aEsuat = false;
        try {
            Ruleaza(dm, noi);
            dm.Tr.Commit();
        } catch (const EZel &e) {
            aEsuat = true;
            QVERIFY2(conflict && EsteConflictDeBlocare(e), qPrintable(e.Mesaj()));
            QVERIFY(!EsteLegaturaPierduta(e));
            QVERIFY(dm.Tr.InTransaction());
            dm.Tr.Rollback();
        }
        QCOMPARE(aEsuat, conflict);
        if (alt->Tr.InTransaction())
            alt->Tr.Commit();
        QVERIFY(!dm.Tr.InTransaction());
        QCOMPARE(Scalar(*alt, kAmScrisPrimul), conflict ? QStringLiteral("0") : QStringLiteral("1"));
        if (!conflict && noi.contains(QLatin1String("al nostru")))
            QCOMPARE(Nume(*alt, 1), QStringLiteral("al nostru"));
        if (altul.contains(QLatin1String("ID_ELEVI=3")))
            QCOMPARE(Nume(dm, 3), QStringLiteral("al lui"));
        if (altul.startsWith(QLatin1String("INSERT")))
            QCOMPARE(Scalar(dm, QStringLiteral("SELECT COUNT(*) FROM ELEVI")), QStringLiteral("5"));
    }

    // Other engine errors are neither a conflict nor a lost connection.
    void alteEroriNuSuntConflicte()
    {
        TBazaDeTest b;
        b.Start();
        InsereazaElev(b, 1, QStringLiteral("Elev 1"));
        TDM &dm = b.Dm();
        for (const QString &sql : {QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (1)"),
                                   QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, ID_ELEVI) "
                                                  "VALUES ('Lauridex', 'FATA', 'C_NUME', 99)"),
                                   QStringLiteral("SELECT NIMIC FROM ELEVI")}) {
            dm.Tr.StartTransaction();
            try {
                Ruleaza(dm, sql);
                QFAIL(qPrintable(QStringLiteral("No error: ") + sql));
            } catch (const EZel &e) {
                QVERIFY2(dynamic_cast<const EZelMotor *>(&e), qPrintable(e.Mesaj()));
                QVERIFY2(!EsteConflictDeBlocare(e) && !EsteLegaturaPierduta(e), qPrintable(e.Mesaj()));
            }
            dm.Tr.Rollback();
        }
    }

    // The record lock a save takes before writing: a row already gone is the caller's
    // message; a row another workstation is writing is a lock conflict.
    void blocareaInregistrarii()
    {
        TBazaDeTest b;
        b.Start();
        InsereazaElev(b, 1, QStringLiteral("Elev 1"));
        TDM &dm = b.Dm();
        std::unique_ptr<TDM> alt = b.AltCalculator();
        const QString mesaj = QStringLiteral("mesajul apelantului");

        dm.Tr.StartTransaction();
        BlocheazaInregistrarea(dm.Q1, QStringLiteral("ELEVI"), 1, mesaj);
        QVERIFY(!dm.Q1.Active());
        alt->Tr.StartTransaction();
        try {
            BlocheazaInregistrarea(alt->Q1, QStringLiteral("ELEVI"), 1, mesaj);
            QFAIL("the second lock was granted");
        } catch (const EZel &e) {
            QVERIFY2(EsteConflictDeBlocare(e), qPrintable(e.Mesaj()));
        }
        alt->Tr.Rollback();
        dm.Tr.Commit();

        alt->Tr.StartTransaction();
        Ruleaza(*alt, QStringLiteral("DELETE FROM ELEVI WHERE ID_ELEVI=1"));
        alt->Tr.Commit();
        dm.Tr.StartTransaction();
        QCOMPARE(MesajulErorii([&] { BlocheazaInregistrarea(dm.Q1, QStringLiteral("ELEVI"), 1, mesaj); }), mesaj);
        dm.Tr.Rollback();
        QCOMPARE(MesajulErorii([&] { ConflictCaMesaj(EZel(QStringLiteral("altceva")), mesaj); }),
                 QStringLiteral("<no error>"));
    }

    // A workstation starts while another is in the middle of writing the profile lines and
    // the table list (its own start, or a field's link being changed): with the profile
    // unchanged the start writes none of those rows and so meets no lock.
    void pornireInTimpCeAltulScrieProfilul()
    {
        TBazaDeTest b;
        b.Start();
        const QStringList profil = b.Randuri(QStringLiteral("SELECT * FROM PROFIL_DIPLOMA ORDER BY 1, 2, 3"));
        std::unique_ptr<TDM> alt = b.AltCalculator();
        alt->Tr.StartTransaction();
        Ruleaza(*alt, QStringLiteral("UPDATE PROFIL_DIPLOMA SET ONOREZ_SIMILAR = ONOREZ_SIMILAR"));
        Ruleaza(*alt, QStringLiteral("UPDATE TABELE SET EXP_DENUMIRE = EXP_DENUMIRE"));
        TDM alTreilea;
        alTreilea.Conexiune = b.Dm().Conexiune; // the server's database, when the tests use one
        b.Stop();
        alTreilea.DataModuleCreate();
        alt->Tr.Commit();
        QCOMPARE(Scalar(alTreilea, QStringLiteral("SELECT COUNT(*) FROM PROFIL_DIPLOMA")), QString::number(profil.size()));
    }

    // The attachment closed under a workstation (an administrator's kill; a stopped server
    // looks the same to it): the transaction in progress is lost whole, the error says so
    // in plain words and the roll back after it does not fail; the next transaction
    // attaches again by itself and works.
    void legaturaPierduta_data()
    {
        QTest::addColumn<QString>("cand");
        QTest::newRow("intre tranzactii") << "intre";
        QTest::newRow("inainte de o instructiune") << "instructiune";
        QTest::newRow("inainte de commit") << "commit";
    }
    void legaturaPierduta()
    {
        QFETCH(QString, cand);
        TBazaDeTest b;
        b.Start();
        InsereazaElev(b, 1, QStringLiteral("Elev 1"));
        InsereazaElev(b, 2, QStringLiteral("Elev 2"));
        TDM &dm = b.Dm();
        std::unique_ptr<TDM> alt = b.AltCalculator();
        const int atasare = Scalar(dm, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt();
        auto ucide = [&] {
            alt->Tr.StartTransaction();
            Ruleaza(*alt, Ucide(atasare));
            alt->Tr.Commit();
        };

        if (cand == QLatin1String("intre")) {
            ucide();
        } else {
            dm.Tr.StartTransaction();
            Ruleaza(dm, kPrimaScriere);
            if (cand == QLatin1String("instructiune")) {
                ucide();
                const QString m = MesajulErorii([&] {
                    Ruleaza(dm, QStringLiteral("UPDATE \"DATE\" SET VALOARE_TEXT='x' WHERE ID_ELEVI=1"));
                });
                QVERIFY2(m.startsWith(QLatin1String("S-a pierdut legatura cu baza de date")), qPrintable(m));
            } else {
                ucide();
                try {
                    dm.Tr.Commit();
                    QFAIL("commit on a closed attachment succeeded");
                } catch (const EZel &e) {
                    QVERIFY2(EsteLegaturaPierduta(e), qPrintable(e.Mesaj()));
                    QVERIFY(!EsteConflictDeBlocare(e));
                }
            }
            QVERIFY(dm.Tr.InTransaction());
            dm.Tr.Rollback(); // must not throw
            QVERIFY(!dm.Tr.InTransaction());
            QCOMPARE(Scalar(*alt, kAmScrisPrimul), QStringLiteral("0"));
        }

        // The next attempt attaches again.
        dm.Tr.StartTransaction();
        QVERIFY(Scalar(dm, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt() != atasare);
        Ruleaza(dm, kPrimaScriere);
        dm.Tr.Commit();
        QCOMPARE(Scalar(*alt, kAmScrisPrimul), QStringLiteral("1"));
        QCOMPARE(Nume(dm, 1), QStringLiteral("Elev 1"));
    }
};

QTEST_GUILESS_MAIN(TstConcurenta)
#include "tst_concurenta.moc"
