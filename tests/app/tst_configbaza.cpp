// The server connection setting: the window "Configurare baza de date", its store, and
// the start-up that falls back to the embedded database when the server cannot be reached.
#include "app/ConfigurareBaza.h"
#include "app/Pornire.h"
#include "settings/Registru.h"
#include "support/BazaDeTest.h"
#include "support/ServerDeTest.h"
#include "text/Mesaje.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Each test function gets its own store file inside m_stoc, so a connection written by one test is
// never read by another; init points the store at that file and cleanup resets the path.
class TstConfigBaza : public QObject {
    Q_OBJECT

    QTemporaryDir m_stoc;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_stoc.isValid());
        // The file name carries the running test function's name, e.g. stoculSiFereastra writes to
        // registru-stoculSiFereastra.json; rows of one data-driven test share a file name.
        Registru::RedirectioneazaStocul(m_stoc.filePath(QStringLiteral("registru-%1.json"))
                                            .arg(QString::fromLatin1(QTest::currentTestFunction())));
        // Emptying the message history and queued answers here is what lets each test compare
        // Mesaje::Istoric().size() with its own count of 1 or 0.
        Mesaje::GolesteIstoric();
        Mesaje::GolesteRaspunsuri();
    }
    void cleanup()
    {
        // Passes an empty path so the redirection from init does not carry over past this test
        // function.
        Registru::RedirectioneazaStocul(QString());
    }

    void stoculSiFereastra()
    {
        // The connection is written through the store API, then the raw key is read back to check
        // the value names Server and Utilizator it lands under.
        ConexiuneaUtilizatorului::Scrie({QStringLiteral("secretariat/3051:lauridex"), QStringLiteral("ana"),
                                         QStringLiteral("taina-123")});
        {
            // The braces end k's lifetime before the window is built and reads the same key.
            TCheieRegistru k(QStringLiteral("Software\\Zelmora SOFT\\Brevia\\2008\\Lauridex\\Baza"));
            QCOMPARE(k.CitesteText(QStringLiteral("Server")), QStringLiteral("secretariat/3051:lauridex"));
            QCOMPARE(k.CitesteText(QStringLiteral("Utilizator")), QStringLiteral("ana"));
        }
        // The window fills its boxes from the stored connection when it is constructed, with no
        // further call.
        TConfigurareBazaDeDate d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Configurare baza de date"));
        QCOMPARE(d.Server->text(), QStringLiteral("secretariat/3051:lauridex"));
        QCOMPARE(d.Utilizator->text(), QStringLiteral("ana"));
        // The password is never shown back.
        QVERIFY(d.Parola->text().isEmpty());
        QCOMPARE(d.Parola->echoMode(), QLineEdit::Password);
        for (QLabel *l : d.findChildren<QLabel *>())
            QVERIFY(!l->text().contains(QStringLiteral("taina")));
        QCOMPARE(d.TesteazaConexiunea->text(), QStringLiteral("Testeaza conexiunea"));

        // An empty password box keeps the stored one; a new server is saved.
        d.Server->setText(QStringLiteral("  localhost:/srv/lx.fdb "));
        // Ok with an empty password box: the server text is trimmed of its surrounding spaces, so
        // "  localhost:/srv/lx.fdb " is saved as "localhost:/srv/lx.fdb", and the stored
        // "taina-123" is kept.
        QTest::mouseClick(d.Ok, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const TConexiuneBaza c = ConexiuneaUtilizatorului::Citeste();
        QCOMPARE(c.Server, QStringLiteral("localhost:/srv/lx.fdb"));
        QCOMPARE(c.Parola, QStringLiteral("taina-123"));
        QCOMPARE(Mesaje::Istoric().size(), 1); // the change applies at the next start

        // "Sterge" then Ok: back to the embedded database, nothing left in the store.
        TConfigurareBazaDeDate d2;
        // Sterge then Ok removes every value under the key, so Citeste afterwards returns a
        // connection for which PeServer() is false.
        QTest::mouseClick(d2.Sterge, Qt::LeftButton);
        QTest::mouseClick(d2.Ok, Qt::LeftButton);
        TCheieRegistru k(QStringLiteral("Software\\Zelmora SOFT\\Brevia\\2008\\Lauridex\\Baza"));
        QVERIFY(k.NumeValori().isEmpty());
        QVERIFY(!ConexiuneaUtilizatorului::Citeste().PeServer());
    }

    // Each row gives the server part, a file name inside the test folder, the password, whether
    // success is expected, and a fragment the message text must contain.
    void testulConexiunii_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("baza");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<bool>("reuseste");
        QTest::addColumn<QString>("raspuns");
        const QString bun = ServerDeTest::Parola();
        QTest::newRow("server care nu raspunde") << "localhost/3999" << "lx.fdb" << bun << false
                                                 << "Serverul de baze de date localhost/3999 nu raspunde";
        QTest::newRow("parola gresita") << "localhost" << "lx.fdb" << "gresita-9" << false
                                        << "Serverul de baze de date localhost nu accepta utilizatorul";
        // A folder the server's own user may not enter.
        QTest::newRow("cale refuzata") << "localhost" << "inchis/lx.fdb" << bun << false
                                       << "Serverul de baze de date localhost refuza baza de date";
        QTest::newRow("baza de pe server") << "localhost" << "lx.fdb" << bun << true << "serverul localhost reuseste";
        // A path to a file not yet created still counts as success; the message then says the
        // database does not exist yet.
        QTest::newRow("baza inca necreata") << "localhost" << "noua.fdb" << bun << true << "nu exista inca";
    }
    void testulConexiunii()
    {
        QFETCH(QString, server);
        QFETCH(QString, baza);
        QFETCH(QString, parola);
        QFETCH(bool, reuseste);
        QFETCH(QString, raspuns);
        LX_CERE_SERVER();
        TFolderDeTest f;
        ServerDeTest::DeschideFolderulPentruServer(f.Cale());
        {
            // A database of the test user on the server.
            TBazaDeDate db;
            db.DatabaseName = ServerDeTest::NumeBaza(f.CaleFisier(QStringLiteral("lx.fdb")));
            db.Params = ServerDeTest::Parametri();
            db.CreateDatabase();
        }
        // "inchis" gets owner-only read, write and execute rights with no group or other rights,
        // which is what the "cale refuzata" row relies on.
        QVERIFY(QDir(f.Cale()).mkdir(QStringLiteral("inchis")));
        QVERIFY(QFile::setPermissions(f.CaleFisier(QStringLiteral("inchis")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        TConfigurareBazaDeDate d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The server box takes "<server>:<full path>", e.g. "localhost:" followed by the test
        // folder's path to lx.fdb.
        d.Server->setText(server + QLatin1Char(':') + f.CaleFisier(baza));
        d.Utilizator->setText(ServerDeTest::Utilizator());
        d.Parola->setText(parola);
        // One click must give exactly one message: Informatie on success, Eroare otherwise, and
        // never containing the typed password.
        QTest::mouseClick(d.TesteazaConexiunea, Qt::LeftButton);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        const Mesaje::Afisare a = Mesaje::Istoric().last();
        QCOMPARE(a.tip, reuseste ? Mesaje::Tip::Informatie : Mesaje::Tip::Eroare);
        QVERIFY2(a.text.contains(raspuns), qPrintable(a.text));
        QVERIFY2(!a.text.contains(parola), qPrintable(a.text));
        // The same answer stays in the window, without the password either, whole: the
        // window grows to hold every wrapped line above the buttons.
        const QLabel *stare = d.findChild<QLabel *>(QStringLiteral("Stare"));
        QCOMPARE(stare->text(), a.text);
        // Polled rather than checked once, so the layout has time to apply the new text; on
        // failure the message shows the label's height against the height its width needs.
        QTRY_VERIFY2(stare->height() >= stare->heightForWidth(stare->width()),
                     qPrintable(QStringLiteral("%1 < %2").arg(stare->height()).arg(stare->heightForWidth(stare->width()))));
        QVERIFY(stare->geometry().bottom() < d.Ok->geometry().top());
        QVERIFY(d.rect().contains(d.Ok->geometry()));
    }

    // A server that does not answer at start-up: the user is offered the embedded database.
    void pornireFaraServer_data()
    {
        QTest::addColumn<int>("raspuns");
        // Da answers the start-up question with yes, Nu with no; the int is compared with
        // Mesaje::Da below.
        QTest::newRow("inapoi la baza locala") << int(Mesaje::Da);
        QTest::newRow("fara baza de date") << int(Mesaje::Nu);
    }
    void pornireFaraServer()
    {
        QFETCH(int, raspuns);
        // The stored server points at port 3999 with a password, so start-up meets a server that
        // does not answer.
        ConexiuneaUtilizatorului::Scrie({QStringLiteral("localhost/3999:/srv/lx.fdb"), QStringLiteral("ana"),
                                         QStringLiteral("taina-123")});
        // TBazaDeTest supplies the local database whose path the fallback must open when the
        // answer is Da.
        TBazaDeTest b;
        AsiguraProfilulInregistrat();
        TDM dm;
        // The queued answer is consumed by the question that CreeazaModululDeDate asks, so it must
        // be set before that call.
        Mesaje::SeteazaUrmatorulRaspuns(raspuns);
        CreeazaModululDeDate(dm);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        const QString intrebare = Mesaje::Istoric().first().text;
        QVERIFY2(intrebare.startsWith(QStringLiteral("Serverul de baze de date localhost/3999 nu raspunde"))
                     && intrebare.contains(QStringLiteral("Lucrati acum cu baza de date de pe acest calculator?"))
                     && !intrebare.contains(QStringLiteral("taina")),
                 qPrintable(intrebare));
        // Connected only when the user accepted the local database; with Nu the data module stays
        // without a connection.
        QCOMPARE(dm.Db.Connected(), raspuns == Mesaje::Da);
        if (raspuns == Mesaje::Da)
            QCOMPARE(QDir::toNativeSeparators(dm.CaleBaza()), b.CaleBaza());
        // The setting stays for the next start.
        QVERIFY(ConexiuneaUtilizatorului::Citeste().PeServer());
    }
};

QTEST_MAIN(TstConfigBaza)
#include "tst_configbaza.moc"
