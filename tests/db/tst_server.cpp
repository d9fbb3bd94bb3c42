// The data module on a Firebird server over the loopback address: a new database made
// from the schema script, an old one upgraded, several connections at once, and a
// connection lost in the middle of a transaction.
#include "db/CopiiDeSiguranta.h"
#include "db/DM.h"
#include "support/BazaDeTest.h"
#include "support/ServerDeTest.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"

#include <QtTest>

namespace {

// A second workstation: its own connection to the same database.
struct TStatie {
    TBazaDeDate db;
    TTranzactie tr{db};
    TQuery q{db, tr};
    explicit TStatie(const QString &nume)
    {
        db.DatabaseName = nume;
        db.Params = ServerDeTest::Parametri();
        db.Open();
    }
    void Executa(const QString &sql)
    {
        q.SetSQL(sql);
        q.ExecSQL();
    }
    QString Scalar(const QString &sql)
    {
        tr.StartTransaction();
        q.SetSQL(sql);
        q.Open();
        const QString r = q.AsText(q.FieldNames().value(0));
        q.Close();
        tr.Rollback();
        return r;
    }
};

} // namespace

class TstServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("LX_TEST_SERVER", "1");
    }
    void init()
    {
        LX_CERE_SERVER();
        Mesaje::GolesteIstoric();
        Mesaje::GolesteRaspunsuri();
    }

    // A database the server does not have yet: made after the user agrees, from the
    // same script as the blank, and brought to the current version.
    void bazaNouaPeServer()
    {
        TFolderDeTest f({QStringLiteral("BLANK.sql"), QStringLiteral("LX2008.binprof")});
        QVERIFY(QFileInfo::exists(f.CaleFisier(QStringLiteral("BLANK.sql"))));
        ServerDeTest::DeschideFolderulPentruServer(f.Cale());
        AsiguraProfilulInregistrat();
        const QString nume = ServerDeTest::NumeBaza(f.CaleFisier(QStringLiteral("secretariat.fdb")));

        {
            TDM dm;
            dm.Conexiune = {nume, ServerDeTest::Utilizator(), ServerDeTest::Parola()};
            Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Nu);
            const QString m = MesajulErorii([&] { dm.DataModuleCreate(); });
            QVERIFY2(m.contains(QStringLiteral("nu am creat-o")), qPrintable(m));
            QVERIFY(!QFileInfo::exists(f.CaleFisier(QStringLiteral("secretariat.fdb"))));
        }
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QVERIFY(Mesaje::Istoric().first().text.contains(QStringLiteral("localhost")));

        TDM dm;
        dm.Conexiune = {nume, ServerDeTest::Utilizator(), ServerDeTest::Parola()};
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Da);
        dm.DataModuleCreate();
        QVERIFY(QFileInfo::exists(f.CaleFisier(QStringLiteral("secretariat.fdb"))));
        TStatie s(nume);
        QCOMPARE(s.Scalar(QStringLiteral("SELECT VERSIUNE FROM CONFID_DB")), QStringLiteral("5"));
        QCOMPARE(s.Scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ELEVI'")),
                 QStringLiteral("1"));
        QVERIFY(s.Scalar(QStringLiteral("SELECT COUNT(*) FROM PROFIL_DIPLOMA")).toInt() > 10);
    }

    // The blank (version 1) reached through the server is upgraded as the embedded one is.
    void bazaVecheActualizata()
    {
        TBazaDeTest b;
        b.Start();
        QVERIFY(b.Dm().CaleBaza().startsWith(QStringLiteral("localhost:")));
        QCOMPARE(b.Scalar(QStringLiteral("SELECT VERSIUNE FROM CONFID_DB")), QStringLiteral("5"));
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                         "'PROFIL_DIPLOMA' AND RDB$FIELD_NAME = 'ORDINE'")),
                 QStringLiteral("1"));
        // Checked over the server, not by the engine of this process.
        QVERIFY(b.Scalar(QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                                        "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")).startsWith(QStringLiteral("TCP")));
    }

    // A backup of the server's database lands on this computer, where the user chose, in a
    // folder the server's own user may not even enter; restored here, it holds the data.
    void salvareaAjungePeCalculatorulUtilizatorului()
    {
        TBazaDeTest b;
        b.Start();
        QVERIFY(b.Dm().CaleBaza().startsWith(QStringLiteral("localhost:")));
        b.Dm().Tr.StartTransaction();
        b.Dm().Q1.SetSQL(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (4242)"));
        b.Dm().Q1.ExecSQL();
        b.Dm().Tr.Commit();

        QTemporaryDir aici; // 0700, this process's user only
        QVERIFY(aici.isValid());
        const QString fbk = QDir(aici.path()).filePath(QStringLiteral("Lauridex-copie.fbk"));
        QStringList linii;
        SalveazaBazaCurenta(b.Dm(), fbk, [&](const QString &l) { linii << l; });
        QVERIFY(QFileInfo(fbk).size() > 0);
        QVERIFY(!QFileInfo::exists(fbk + QStringLiteral(".partial")));

        const QString restaurata = QDir(aici.path()).filePath(QStringLiteral("restaurata.fdb"));
        RestaureazaBaza(fbk, TBazaDeDate::ParametriProgram(), restaurata);
        TBazaDeDate db;
        db.DatabaseName = restaurata;
        db.Params = TBazaDeDate::ParametriProgram();
        db.Open();
        TTranzactie tr(db);
        TQuery q(db, tr);
        tr.StartTransaction();
        q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM ELEVI WHERE ID_ELEVI = 4242"));
        q.Open();
        QCOMPARE(q.AsInt(QStringLiteral("N")), 1);
        q.Close();
        tr.Rollback();
        db.Close();
    }

    // What the server refuses: a plain message naming the server and the database, never
    // the password, no offer to create a database, nothing attached.
    void conexiuneRefuzata_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("cale"); // "" = the test's own database on the server
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QString>("asteptat");
        const QString bun = ServerDeTest::Parola();
        QTest::newRow("server care nu raspunde") << "localhost/3999" << "" << bun
                                                 << "Serverul de baze de date localhost/3999 nu raspunde";
        QTest::newRow("parola gresita") << "localhost" << "" << "gresita-9"
                                        << "Serverul de baze de date localhost nu accepta utilizatorul \"LX_TEST\"";
        // A folder the server's own user may not enter.
        QTest::newRow("folder interzis") << "localhost" << "/root/lauridex/LX2008.FDB" << bun
                                         << "Serverul de baze de date localhost refuza baza de date localhost:/root/";
    }
    void conexiuneRefuzata()
    {
        QFETCH(QString, server);
        QFETCH(QString, cale);
        QFETCH(QString, parola);
        QFETCH(QString, asteptat);
        TBazaDeTest b;
        b.Start();
        const QString tinta = cale.isEmpty() ? b.CaleBaza() : cale;
        AsiguraProfilulInregistrat();
        TDM dm;
        dm.Conexiune = {server + QLatin1Char(':') + tinta, ServerDeTest::Utilizator(), parola};
        const QString m = MesajulErorii([&] { dm.DataModuleCreate(); });
        QVERIFY2(m.startsWith(asteptat), qPrintable(m));
        QVERIFY2(!m.contains(parola), qPrintable(m));
        QVERIFY(!dm.Db.Connected());
        QVERIFY(Mesaje::Istoric().isEmpty()); // no offer to create a database that may exist
        // The database itself is untouched: the data module of the test still reads it.
        QCOMPARE(b.Scalar(QStringLiteral("SELECT VERSIUNE FROM CONFID_DB")), QStringLiteral("5"));
    }
};

QTEST_GUILESS_MAIN(TstServer)
#include "tst_server.moc"
