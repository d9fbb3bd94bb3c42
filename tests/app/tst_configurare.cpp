// The profile configuration windows on a real database, driven through their widgets.
#include "app/ConfigurareDiploma.h"
#include "db/DM.h"
#include "db/ValoriCampuri.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "text/Mesaje.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Reads both columns for one field as "ONOREZ_SIMILAR|ASOCIAT_CU", e.g. "DA|ELEVI", so one
// comparison checks both; the field code is pasted into the SQL text as it stands.
QString Onorez(TBazaDeTest &b, const QString &camp)
{
    return b.Scalar(QStringLiteral("SELECT ONOREZ_SIMILAR || '|' || ASOCIAT_CU FROM PROFIL_DIPLOMA WHERE COD_CAMP='%1'").arg(camp));
}

// Returns the field's index in c.Linii, which the tests use as the grid row, or -1 when no line
// has that code.
int RandulCampului(const TConfigurareDiploma &c, const QString &camp)
{
    for (std::size_t i = 0; i < c.Linii.size(); ++i)
        if (c.Linii[i].COD_CAMP == camp)
            return static_cast<int>(i);
    return -1;
}

} // namespace

class TstConfigurare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The profile is registered once, before any test function runs.
    void initTestCase() { InregistreazaProfilulLX(); }
    void init()
    {
        Mesaje::GolesteIstoric();
        Mesaje::GolesteRaspunsuri();
    }

    void listaArataFiecareLinie()
    {
        TBazaDeTest b;
        b.Start();
        // One label is set to NULL first, so its cell can be checked for empty text.
        b.Executa(QStringLiteral("UPDATE PROFIL_DIPLOMA SET ETICHETA_EDITOR=NULL WHERE COD_CAMP='C_ADRESA'"));
        TConfigurareDiploma c;
        QCOMPARE(c.windowTitle(), QStringLiteral("Configurare Diploma"));
        // The list holds one line per PROFIL_DIPLOMA row and the grid one row per line.
        QCOMPARE(int(c.Linii.size()), b.Scalar(QStringLiteral("SELECT COUNT(*) FROM PROFIL_DIPLOMA")).toInt());
        QCOMPARE(c.Grid->rowCount(), int(c.Linii.size()));
        QCOMPARE(c.Grid->horizontalHeaderItem(0)->text(), QStringLiteral("Eticheta editor"));
        QCOMPARE(c.Grid->columnWidth(0), 256);
        const int r = RandulCampului(c, QStringLiteral("D_NUME"));
        QCOMPARE(c.Grid->item(r, 0)->text(), QStringLiteral("[Diploma]Numele si prenumele pe diploma"));
        QCOMPARE(c.Grid->item(r, 1)->text(), QStringLiteral("DA"));
        QCOMPARE(c.Grid->item(r, 2)->text(), QStringLiteral("ELEVI"));
        // A NULL column reads as an empty text.
        QCOMPARE(c.Grid->item(RandulCampului(c, QStringLiteral("C_ADRESA")), 0)->text(), QString());

        // No row is selected yet, so Modifica only shows the request to select a line and opens
        // nothing.
        QTest::mouseClick(c.Modifica, Qt::LeftButton);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().text, QStringLiteral("Va rog selectati o linie pentru a o modifica!"));
    }

    // OnorezSimilar offers three choices; a stored value other than DA or SELECTIV, including
    // OPTIONAL, the empty text and lower-case "da", shows as NU. alesAsociat is only used for its
    // sign: below zero means ASOCIAT_CU is absent from TABELE and the table box stays at index -1.
    void pregatesteLinie_data()
    {
        QTest::addColumn<QString>("onorez");
        QTest::addColumn<QString>("asociat");
        QTest::addColumn<QString>("alesOnorez");
        QTest::addColumn<int>("alesAsociat");
        QTest::newRow("DA") << "DA" << "ELEVI" << "DA" << 0;
        QTest::newRow("SELECTIV") << "SELECTIV" << "SCOALA" << "SELECTIV" << 1;
        QTest::newRow("NU") << "NU" << "ELEVI" << "NU" << 0;
        QTest::newRow("OPTIONAL") << "OPTIONAL" << "ELEVI" << "NU" << 0;
        QTest::newRow("gol") << "" << "ELEVI" << "NU" << 0;
        QTest::newRow("da mic") << "da" << "ELEVI" << "NU" << 0;
        QTest::newRow("tabel necunoscut") << "DA" << "NIMIC" << "DA" << -1;
    }
    void pregatesteLinie()
    {
        QFETCH(QString, onorez);
        QFETCH(QString, asociat);
        QFETCH(QString, alesOnorez);
        QFETCH(int, alesAsociat);
        TBazaDeTest b;
        b.Start();
        // The row's values are pasted into the SQL text, so they must hold no quote.
        b.Executa(QStringLiteral("UPDATE PROFIL_DIPLOMA SET ONOREZ_SIMILAR='%1', ASOCIAT_CU='%2' WHERE COD_CAMP='D_NUME'")
                      .arg(onorez, asociat));
        TModificaLinieProfil m;
        QCOMPARE(m.windowTitle(), QStringLiteral("Modifica linie profil"));
        QCOMPARE(m.OnorezSimilar->count(), 3);
        // The tables of TABELE, in the database's order.
        QStringList tabele;
        for (int i = 0; i < m.AsociatCu->count(); ++i)
            tabele << m.AsociatCu->itemText(i);
        // The table box lists TABELE's names in the order the query returns them, which is why the
        // expected index is taken from this list.
        QCOMPARE(tabele, b.Randuri(QStringLiteral("select NUME_TABEL from TABELE")));
        m.PregatesteLinie(QStringLiteral("Lauridex"), QStringLiteral("FATA"), QStringLiteral("D_NUME"));
        QCOMPARE(m.OnorezSimilar->currentText(), alesOnorez);
        QCOMPARE(m.AsociatCu->currentIndex(), alesAsociat < 0 ? -1 : tabele.indexOf(asociat));
        // Loading a line must not leave the data module's transaction open.
        QVERIFY(!b.Dm().Tr.InTransaction());
        // Ok is only tried when a table is selected; the no-table case is okFaraTabel.
        if (alesAsociat >= 0) {
            QTest::mouseClick(m.Ok, Qt::LeftButton);
            QCOMPARE(m.result(), int(QDialog::Accepted));
            QCOMPARE(Onorez(b, QStringLiteral("D_NUME")), alesOnorez + u'|' + asociat);
        }
    }

    // "Ok" with no table chosen: reported, nothing written, the window stays open as it was.
    void okFaraTabel()
    {
        TBazaDeTest b;
        b.Start();
        // NIMIC is not in TABELE, so after loading the table box has no current item.
        b.Executa(QStringLiteral("UPDATE PROFIL_DIPLOMA SET ASOCIAT_CU='NIMIC' WHERE COD_CAMP='D_NUME'"));
        TModificaLinieProfil m;
        m.show();
        m.PregatesteLinie(QStringLiteral("Lauridex"), QStringLiteral("FATA"), QStringLiteral("D_NUME"));
        // Index 2 is the NU choice, which must still be shown after the failed Ok.
        m.OnorezSimilar->setCurrentIndex(2);
        QTest::mouseClick(m.Ok, Qt::LeftButton);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().tip, Mesaje::Tip::Eroare);
        QVERIFY(m.isVisible());
        QCOMPARE(m.OnorezSimilar->currentText(), QStringLiteral("NU"));
        QVERIFY(!b.Dm().Tr.InTransaction());
        // The stored row still holds its values from before the window was opened.
        QCOMPARE(Onorez(b, QStringLiteral("D_NUME")), QStringLiteral("DA|NIMIC"));
    }

    // Through the list: the line window opens on the selected line and its choice shows in
    // the list at once; "SELECTIV" takes the field out of its table's naming fields.
    void modificaPrinLista()
    {
        TBazaDeTest b;
        b.Start();
        // Every SCOALA field is set to DA, so C_ORDIN_NR, left at DA, must still be among SCOALA's
        // naming fields afterwards while C_SESIUNEA must not.
        b.Executa(QStringLiteral("UPDATE PROFIL_DIPLOMA SET ONOREZ_SIMILAR='DA' WHERE ASOCIAT_CU='SCOALA'"));
        TConfigurareDiploma c;
        c.show();
        const int r = RandulCampului(c, QStringLiteral("C_SESIUNEA"));
        c.Grid->selectRow(r);
        bool vazut = false;
        // The line window is modal, so the click on Modifica blocks until it closes; a zero-delay
        // timer queued before the click runs inside that modal loop and drives the window. vazut
        // proves the lambda ran, since a failing QVERIFY there only returns from the lambda.
        QTimer::singleShot(0, &c, [&] {
            auto *m = qobject_cast<TModificaLinieProfil *>(QApplication::activeModalWidget());
            QVERIFY(m);
            vazut = true;
            QCOMPARE(m->COD_CAMP, QStringLiteral("C_SESIUNEA"));
            QCOMPARE(m->OnorezSimilar->currentText(), QStringLiteral("DA"));
            QCOMPARE(m->AsociatCu->currentText(), QStringLiteral("SCOALA"));
            m->OnorezSimilar->setCurrentIndex(m->OnorezSimilar->findText(QStringLiteral("SELECTIV")));
            QTest::mouseClick(m->Ok, Qt::LeftButton);
        });
        QTest::mouseClick(c.Modifica, Qt::LeftButton);
        QVERIFY(vazut);
        QCOMPARE(Mesaje::Istoric().size(), 0);
        // The grid cell shows the new choice without reloading the list.
        QCOMPARE(c.Grid->item(r, 1)->text(), QStringLiteral("SELECTIV"));
        QCOMPARE(Onorez(b, QStringLiteral("C_SESIUNEA")), QStringLiteral("SELECTIV|SCOALA"));
        QVERIFY(!ListaCampuriOnorate(QStringLiteral("SCOALA")).contains(QLatin1String("C_SESIUNEA")));
        QVERIFY(ListaCampuriOnorate(QStringLiteral("SCOALA")).contains(QLatin1String("C_ORDIN_NR")));

        // "Renunt" writes nothing.
        QTimer::singleShot(0, &c, [&] {
            auto *m = qobject_cast<TModificaLinieProfil *>(QApplication::activeModalWidget());
            QVERIFY(m);
            // Index 0 is chosen before Renunt, so any write would change the row checked below.
            m->OnorezSimilar->setCurrentIndex(0);
            QTest::mouseClick(m->Renunt, Qt::LeftButton);
        });
        QTest::mouseClick(c.Modifica, Qt::LeftButton);
        QCOMPARE(Onorez(b, QStringLiteral("C_SESIUNEA")), QStringLiteral("SELECTIV|SCOALA"));
    }
};

QTEST_MAIN(TstConfigurare)
#include "tst_configurare.moc"
