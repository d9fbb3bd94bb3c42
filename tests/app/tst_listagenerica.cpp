// The generic entity list ("Configurare scoala") on a real database, through its widgets.
#include "app/LauridexMain.h"
#include "app/ListaGenerica.h"
#include "app/Pornire.h"
#include "db/DM.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A school record with the given values of its fields (code -> text).
qint32 AdaugaScoala(TBazaDeTest &b, const QList<QPair<QString, QString>> &valori)
{
    // Takes the next id from the SCOALA generator through the single-row RDB$DATABASE table, so
    // each call gets a fresh id. The bare row goes in first so the DATE rows below can refer to
    // it.
    const qint32 id = b.Scalar(QStringLiteral("SELECT GEN_ID(G_ID_SCOALA, 1) FROM RDB$DATABASE")).toInt();
    b.Executa(QStringLiteral("INSERT INTO SCOALA (ID_SCOALA) VALUES (%1)").arg(id));
    TDM &dm = b.Dm();
    // All field values go in one transaction on the data module's own query. With an empty list
    // the transaction commits nothing, and the school has no values, which is the empty-name case
    // the tests use.
    dm.Tr.StartTransaction();
    for (const auto &v : valori) {
        // Each value is a text row on form 'Lauridex', page 'FATA', keyed by field code and tied
        // to the school by ID_SCOALA. Parameters keep quotes, braces and percent signs as literal
        // text.
        dm.Q1.SetSQL(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, VALOARE_NUM, "
                                    "ID_SCOALA) VALUES ('Lauridex', 'FATA', :C, :V, 0, :ID)"));
        dm.Q1.SetParamText(QStringLiteral("C"), v.first);
        dm.Q1.SetParamText(QStringLiteral("V"), v.second);
        dm.Q1.SetParamInt(QStringLiteral("ID"), id);
        dm.Q1.ExecSQL();
    }
    dm.Tr.Commit();
    return id;
}

// A pupil with a name and a link to a school through every field of SCOALA.
qint32 AdaugaElevLegat(TBazaDeTest &b, const QString &nume, qint32 scoala)
{
    // Same id scheme as AdaugaScoala, from the pupils' generator.
    const qint32 id = b.Scalar(QStringLiteral("SELECT GEN_ID(G_ID_ELEVI, 1) FROM RDB$DATABASE")).toInt();
    b.Executa(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (%1)").arg(id));
    // The name is spliced into the SQL text, so a name used here must hold no single quote.
    b.Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, VALOARE_NUM, ID_ELEVI) "
                             "VALUES ('Lauridex', 'FATA', 'C_NUME', '%1', 0, %2)")
                  .arg(nume)
                  .arg(id));
    // Copies one empty row for each profile field associated with SCOALA, each pointing at the
    // school through IDF_SCOALA. stergeScoala counts these rows against PROFIL_DIPLOMA.
    b.Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, VALOARE_NUM, ID_ELEVI, "
                             "IDF_SCOALA) SELECT COD_FORMULAR, COD_PAGINA, COD_CAMP, '', 0, %1, %2 FROM PROFIL_DIPLOMA "
                             "WHERE ASOCIAT_CU='SCOALA'")
                  .arg(id)
                  .arg(scoala));
    return id;
}

// Column 0 text of each top-level row of the list's tree, in display order.
QStringList Randuri(const TListaGenerica &l)
{
    QStringList r;
    for (int i = 0; i < l.Grid->topLevelItemCount(); ++i)
        r << l.Grid->topLevelItem(i)->text(0);
    return r;
}

void Selecteaza(TListaGenerica &l, int rand)
{
    // The list's buttons act on the tree's current item, so making a row current is what selects
    // it.
    l.Grid->setCurrentItem(l.Grid->topLevelItem(rand));
}

} // namespace

class TstListaGenerica : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The profile is registered once, before any list is loaded.
    void initTestCase() { InregistreazaProfilulLX(); }
    void init()
    {
        // Message history and queued answers are global, so clearing them keeps one test's
        // messages out of another's counts.
        Mesaje::GolesteIstoric();
        Mesaje::GolesteRaspunsuri();
        // An empty hook drops any lambda left by deschidereaInregistrarii, which captures that
        // test's locals.
        TListaGenerica::FereastraInregistrare() = {};
    }
    void cleanup()
    {
        // Every queued answer must have been used by a question; a leftover means an expected
        // question never came.
        QCOMPARE(Mesaje::RaspunsuriRamase(), 0);
        TListaGenerica::FereastraInregistrare() = {};
        // Window factories registered by meniulConfigurareScoala are cleared for the next test.
        FerestreLauridex() = TFerestreLauridex();
    }

    // Records are named by the table's naming fields ("DA"), joined by "; ", in the order
    // the database returns them; a record with both fields empty is named "; ".
    void numeleInregistrarilor()
    {
        TBazaDeTest b;
        b.Start();
        // Marks exactly two SCOALA fields as naming fields ('DA') and every other SCOALA field as
        // 'NU'.
        b.Executa(QStringLiteral("UPDATE PROFIL_DIPLOMA SET ONOREZ_SIMILAR = CASE WHEN COD_CAMP IN ('C_INSTITUTIA_1', "
                                 "'C_SESIUNEA') THEN 'DA' ELSE 'NU' END WHERE ASOCIAT_CU='SCOALA'"));
        // C_RECTOR is not a naming field, so "x" must not appear in the name.
        AdaugaScoala(b, {{"C_INSTITUTIA_1", "Universitatea Iaşi"}, {"C_SESIUNEA", "iulie 2008"}, {"C_RECTOR", "x"}});
        AdaugaScoala(b, {});
        // A quote, a semicolon, braces and a percent sign, to show they reach the list as literal
        // text.
        AdaugaScoala(b, {{"C_SESIUNEA", "Sesiunea 'a doua'; {C_NUME} 100%"}});
        TListaGenerica l;
        QCOMPARE(l.windowTitle(), QStringLiteral("Lista generica"));
        QCOMPARE(l.size(), QSize(784, 446));
        l.Tabel = QStringLiteral("SCOALA");
        l.IncarcaLista();
        const QStringList r = Randuri(l);
        QCOMPARE(r.size(), 3);
        // The order of the two naming fields is the database's; both must be there.
        QVERIFY2(r[0] == QStringLiteral("Universitatea Iaşi; iulie 2008") || r[0] == QStringLiteral("iulie 2008; Universitatea Iaşi"),
                 qPrintable(r[0]));
        // The school with no values joins two empty fields into "; ".
        QCOMPARE(r[1], QStringLiteral("; "));
        // Only contains, since the other naming field is empty and its place depends on the
        // database's order.
        QVERIFY2(r[2].contains(QLatin1String("Sesiunea 'a doua'; {C_NUME} 100%")), qPrintable(r[2]));

        // No naming field: every row has an empty name.
        b.Executa(QStringLiteral("UPDATE PROFIL_DIPLOMA SET ONOREZ_SIMILAR='NU' WHERE ASOCIAT_CU='SCOALA'"));
        // Reloading the same list picks up the profile change without a new window, and the row
        // count stays 3.
        l.IncarcaLista();
        QCOMPARE(Randuri(l), (QStringList{"", "", ""}));
    }

    // Tables that are not entity tables: an ordinary one, one absent from the database, and a name
    // carrying a second statement.
    void tabelCareNuEsteDeEntitati_data()
    {
        QTest::addColumn<QString>("tabel");
        QTest::newRow("tabel obisnuit") << "TIPURI_DE_DATE";
        QTest::newRow("inexistent") << "NU_EXISTA";
        QTest::newRow("nume periculos") << "SCOALA; DROP TABLE ELEVI";
    }
    void tabelCareNuEsteDeEntitati()
    {
        QFETCH(QString, tabel);
        TBazaDeTest b;
        b.Start();
        TListaGenerica l;
        l.Tabel = tabel;
        bool eroare = false;
        try {
            // Each of these names must make the load throw EZel.
            l.IncarcaLista();
        } catch (const EZel &) {
            eroare = true;
        }
        QVERIFY(eroare);
        // An error must leave no transaction open on the data module.
        QVERIFY(!b.Dm().Tr.InTransaction());
        // ELEVI is still in the system catalogue, so the DROP TABLE inside the name was never run.
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='ELEVI'")),
                 QStringLiteral("1"));
    }

    // From the menu: "Configurare scoala" is enabled and lists SCOALA; when SCOALA cannot be
    // listed the error is reported and no window shows.
    void meniulConfigurareScoala()
    {
        TBazaDeTest b;
        b.Start();
        AdaugaScoala(b, {{"C_SESIUNEA", "iunie"}});
        // Registers the real windows, so the menu item creates a real TListaGenerica.
        InregistreazaFerestrele();
        TLauridexMain w;
        QVERIFY(w.ConfigurareScoala->isEnabled());
        QVERIFY(w.ConfigurareDiploma->isEnabled());
        QString titlu;
        QStringList randuri;
        // trigger() runs the list as a modal dialog and blocks. The zero-delay timer fires inside
        // that dialog's event loop, reads the title and rows, and rejects it so trigger() returns.
        QTimer::singleShot(0, &w, [&] {
            if (auto *l = qobject_cast<TListaGenerica *>(QApplication::activeModalWidget())) {
                titlu = l->windowTitle();
                randuri = Randuri(*l);
                l->reject();
            }
        });
        w.ConfigurareScoala->trigger();
        // The menu sets its own title over the default "Lista generica".
        QCOMPARE(titlu, QStringLiteral("Configurare scoala"));
        QCOMPARE(randuri.size(), 1);
        QVERIFY(Mesaje::Istoric().isEmpty());

        // Both foreign keys from DATE to SCOALA must go before the table can be dropped.
        b.Executa(QStringLiteral("ALTER TABLE \"DATE\" DROP CONSTRAINT FK_SCOALA_1"));
        b.Executa(QStringLiteral("ALTER TABLE \"DATE\" DROP CONSTRAINT FK_SCOALA_2"));
        b.Executa(QStringLiteral("DROP TABLE SCOALA"));
        bool aratata = false;
        // If no list dialog becomes modal, the callback finds nothing and aratata stays false.
        QTimer::singleShot(0, &w, [&] {
            if (auto *l = qobject_cast<TListaGenerica *>(QApplication::activeModalWidget())) {
                aratata = true;
                l->reject();
            }
        });
        w.ConfigurareScoala->trigger();
        QVERIFY(!aratata);
        // The failure is reported as exactly one error message instead of a window.
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().tip, Mesaje::Tip::Eroare);
        QVERIFY(!b.Dm().Tr.InTransaction());
        // The list that failed to load is not left behind as a child of the main window.
        QVERIFY(w.findChildren<TListaGenerica *>().isEmpty());
    }

    // Deleting a school removes its values and the links of the pupils that pointed to it;
    // the pupils and their own values stay.
    void stergeScoala()
    {
        TBazaDeTest b;
        b.Start();
        const qint32 s1 = AdaugaScoala(b, {{"C_SESIUNEA", "iunie"}});
        const qint32 s2 = AdaugaScoala(b, {{"C_SESIUNEA", "august"}});
        const qint32 e1 = AdaugaElevLegat(b, QStringLiteral("Popa Ion"), s1);
        const qint32 e2 = AdaugaElevLegat(b, QStringLiteral("Ionescu Ana"), s2);
        TListaGenerica l;
        l.Tabel = QStringLiteral("SCOALA");
        l.IncarcaLista();
        // With nothing selected, Sterge only warns, and that warning is the only message.
        QTest::mouseClick(l.Sterge, Qt::LeftButton);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().text, QStringLiteral("Va rog selectati o linie!"));
        Mesaje::GolesteIstoric();

        Selecteaza(l, 0);
        // The answer to the confirmation question; "Nu" keeps both rows.
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Nu);
        QTest::mouseClick(l.Sterge, Qt::LeftButton);
        QCOMPARE(Mesaje::Istoric().first().text, QStringLiteral("Doriti sa stergeti linia: "));
        QCOMPARE(Randuri(l).size(), 2);

        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Da);
        // "Da" deletes the selected row, the first school, s1.
        QTest::mouseClick(l.Sterge, Qt::LeftButton);
        QCOMPARE(Randuri(l).size(), 1);
        QVERIFY2(Randuri(l).at(0).contains(QLatin1String("august")), qPrintable(Randuri(l).at(0)));
        // Linii, the ids behind the rows, shrinks with the tree and keeps s2.
        QCOMPARE(int(l.Linii.size()), 1);
        QCOMPARE(l.Linii[0].ID, s2);
        // No DATE row refers to s1, either as owner (ID_SCOALA) or as a link (IDF_SCOALA).
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\" WHERE ID_SCOALA=%1 OR IDF_SCOALA=%1").arg(s1)),
                 QStringLiteral("0"));
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM ELEVI")), QStringLiteral("2"));
        QCOMPARE(b.Scalar(QStringLiteral("SELECT VALOARE_TEXT FROM \"DATE\" WHERE COD_CAMP='C_NUME' AND ID_ELEVI=%1").arg(e1)),
                 QStringLiteral("Popa Ion"));
        // e2's links to s2 are untouched: one for each SCOALA field of the profile, as
        // AdaugaElevLegat made them.
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\" WHERE ID_ELEVI=%1 AND IDF_SCOALA=%2").arg(e2).arg(s2)),
                 b.Scalar(QStringLiteral("SELECT COUNT(*) FROM PROFIL_DIPLOMA WHERE ASOCIAT_CU='SCOALA'")));
    }

    void stergeEsuataSeAnuleaza()
    {
        TBazaDeTest b;
        b.Start();
        AdaugaScoala(b, {{"C_SESIUNEA", "iunie"}});
        // The trigger raises a user exception on any delete from SCOALA, so the delete fails
        // inside the list's transaction.
        b.Executa(QStringLiteral("CREATE EXCEPTION E_PASTREAZA 'scoala nu se sterge'"));
        b.Executa(QStringLiteral("CREATE TRIGGER T_PASTREAZA FOR SCOALA BEFORE DELETE AS BEGIN EXCEPTION E_PASTREAZA; END"));
        TListaGenerica l;
        l.Tabel = QStringLiteral("SCOALA");
        l.IncarcaLista();
        Selecteaza(l, 0);
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Da);
        QTest::mouseClick(l.Sterge, Qt::LeftButton);
        // Two messages: the confirmation question, then the error carrying the exception's text.
        QCOMPARE(Mesaje::Istoric().size(), 2);
        QCOMPARE(Mesaje::Istoric().at(1).tip, Mesaje::Tip::Eroare);
        QVERIFY(Mesaje::Istoric().at(1).text.contains(QLatin1String("scoala nu se sterge")));
        QVERIFY(!b.Dm().Tr.InTransaction());
        // The school's single value row is still there, and the list keeps its row.
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\"")), QStringLiteral("1"));
        QCOMPARE(Randuri(l).size(), 1);
    }

    // "Adauga", "Modifica", a double click and Enter open the record window for the table;
    // the list reloads only after "Ok".
    void deschidereaInregistrarii()
    {
        TBazaDeTest b;
        b.Start();
        const qint32 s1 = AdaugaScoala(b, {{"C_SESIUNEA", "iunie"}});
        QList<QPair<QString, qint32>> deschise;
        bool ok = false;
        // The hook stands in for the record window. It records the table and id it was opened with
        // and returns ok as the dialog's result.
        TListaGenerica::FereastraInregistrare() = [&](QWidget *, const QString &t, qint32 id) {
            deschise << qMakePair(t, id);
            return ok;
        };
        TListaGenerica l;
        l.Tabel = QStringLiteral("SCOALA");
        // The window must be exposed so clicks and the double click reach the tree's viewport.
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        l.IncarcaLista();
        // Modifica with no selection warns instead of opening.
        QTest::mouseClick(l.Modifica, Qt::LeftButton);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        Selecteaza(l, 0);
        QTest::mouseClick(l.Modifica, Qt::LeftButton);
        const QRect r = l.Grid->visualItemRect(l.Grid->topLevelItem(0));
        // The single click only selects the row. The double click opens it, and Enter on the
        // focused tree opens it once more.
        QTest::mouseClick(l.Grid->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(l.Grid->viewport(), Qt::LeftButton, {}, r.center());
        l.Grid->setFocus();
        QTest::keyClick(l.Grid, Qt::Key_Return);
        // Adauga opens the record window with id -1 for a new record.
        QTest::mouseClick(l.Adauga, Qt::LeftButton);
        const QPair<QString, qint32> p{QStringLiteral("SCOALA"), s1};
        // Three openings for s1 (Modifica, double click, Enter) and one for a new record; the
        // single click opened nothing.
        QCOMPARE(deschise, (QList<QPair<QString, qint32>>{p, p, p, {QStringLiteral("SCOALA"), -1}}));
        AdaugaScoala(b, {});
        // ok was false, so none of the openings reloaded, and the school added behind the list's
        // back is not shown.
        QCOMPARE(Randuri(l).size(), 1);
        ok = true;
        QTest::mouseClick(l.Adauga, Qt::LeftButton);
        // With ok true, the list reloads after the record window, so the new school appears.
        QCOMPARE(Randuri(l).size(), 2);
    }
};

QTEST_MAIN(TstListaGenerica)
#include "tst_listagenerica.moc"
