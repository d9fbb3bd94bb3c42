// The pupil list on a real database, driven through its widgets.
#include "app/ListaElevi.h"
#include "db/DM.h"
#include "print/HandlerFormular.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "text/Mesaje.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QtTest>

namespace {

// Adds pupils named by their C_NUME, in the order given; returns their ids.
QList<qint32> AdaugaElevi(TBazaDeTest &b, const QStringList &nume)
{
    QList<qint32> ids;
    for (const QString &n : nume) {
        // The ELEVI row is written first, outside the transaction, with an id taken from the
        // generator.
        const qint32 id = b.Scalar(QStringLiteral("SELECT GEN_ID(G_ID_ELEVI, 1) FROM RDB$DATABASE")).toInt();
        b.Executa(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (%1)").arg(id));
        TDM &dm = b.Dm();
        // Each pupil then gets exactly two DATE rows, C_NUME and CNP, committed together. Two
        // pupils therefore give four rows. Bound parameters let names with diacritics or quotes go
        // in unchanged.
        dm.Tr.StartTransaction();
        dm.Q1.SetSQL(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, VALOARE_NUM, "
                                    "ID_ELEVI) VALUES ('Lauridex', 'FATA', 'C_NUME', :V, 0, :ID)"));
        dm.Q1.SetParamText(QStringLiteral("V"), n);
        dm.Q1.SetParamInt(QStringLiteral("ID"), id);
        dm.Q1.ExecSQL();
        dm.Q1.SetSQL(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, VALOARE_NUM, "
                                    "ID_ELEVI) VALUES ('Lauridex', 'FATA', 'CNP', :V, 0, :ID)"));
        // "cnp <id>" makes every pupil's CNP distinct.
        dm.Q1.SetParamText(QStringLiteral("V"), QStringLiteral("cnp %1").arg(id));
        dm.Q1.SetParamInt(QStringLiteral("ID"), id);
        dm.Q1.ExecSQL();
        dm.Tr.Commit();
        ids << id;
    }
    return ids;
}

// Reads the model's rows, which are the rows left after the current search filter, in model order.
QStringList Randuri(const TListaElevi &l)
{
    QStringList r;
    for (int i = 0; i < l.Model->rowCount(); ++i)
        r << l.Model->Linie(i)->Text;
    return r;
}

// Makes the row current and selects it whole, replacing any earlier selection. This is the
// selection the list's buttons act on.
void Selecteaza(TListaElevi &l, int rand)
{
    const QModelIndex i = l.Model->index(rand, 0);
    l.Grid->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Texts of all messages shown since the history was last cleared, in order.
QStringList Mesajele()
{
    QStringList r;
    for (const Mesaje::Afisare &a : Mesaje::Istoric())
        r << a.text;
    return r;
}

// A bare dialog, so the window made by the test handler is a distinct type.
class TFereastraDeProba : public QDialog {
public:
    using QDialog::QDialog;
};

// A document handler that counts how many windows it creates.
class THandlerDeProba : public THandlerFormularDePrintat {
public:
    using THandlerFormularDePrintat::THandlerFormularDePrintat;
    int create = 0;
    QDialog *CreeazaFereastra(QWidget *proprietar) override
    {
        ++create;
        // The dialog is parented to `proprietar`, so Qt deletes it with its owner. butoaneFormular
        // checks that this owner is the button.
        auto *d = new TFereastraDeProba(proprietar);
        return d;
    }
};

} // namespace

class TstListaElevi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InregistreazaProfilulLX(); }
    // Each test starts with no document handlers and no pupil-window hook. A test that needs the
    // hook sets it before building the list, as deschidereaElevului does.
    void init()
    {
        Mesaje::GolesteIstoric();
        Mesaje::GolesteRaspunsuri();
        ListaHandlerFormularDePrintat().Goleste();
        TListaElevi::FereastraElev() = {};
    }
    void cleanup()
    {
        QCOMPARE(Mesaje::RaspunsuriRamase(), 0);
        // The fill hook set by butoaneFormular is cleared, so a failed test cannot leave it set.
        TButonFormular::Completeaza() = {};
        ListaHandlerFormularDePrintat().Goleste();
        TListaElevi::FereastraElev() = {};
    }

    void filtru_data()
    {
        QTest::addColumn<QString>("cauta");
        QTest::addColumn<QStringList>("asteptat");
        // The search matches a substring and is sensitive to case and diacritics. "an" finds
        // "banca Maria" and "Ionescu an", but not "BANCA Ion" and not "Ştefănescu Ana", which has
        // "ăn" and "An". A search of only blanks shows everyone, yet a blank before letters stays
        // part of the search: " an" finds only "Ionescu an".
        const QStringList toti{"BANCA Ion", "banca Maria", "Ionescu an", "Ştefănescu Ana", "Popa"};
        QTest::newRow("gol") << "" << toti;
        QTest::newRow("doar blancuri") << "   " << toti;
        QTest::newRow("litere mici") << "an" << QStringList{"banca Maria", "Ionescu an"};
        QTest::newRow("majuscule") << "AN" << QStringList{"BANCA Ion"};
        QTest::newRow("blanc in fata") << " an" << QStringList{"Ionescu an"};
        QTest::newRow("diacritice") << "Ştef" << QStringList{"Ştefănescu Ana"};
        QTest::newRow("nimic") << "xyz" << QStringList{};
    }
    void filtru()
    {
        QFETCH(QString, cauta);
        QFETCH(QStringList, asteptat);
        TBazaDeTest b;
        b.Start();
        AdaugaElevi(b, {"BANCA Ion", "banca Maria", "Ionescu an", "Ştefănescu Ana", "Popa"});
        TListaElevi l;
        l.Reincarca();
        // Typed as the user types it: every change of the text filters.
        for (int i = 1; i <= cauta.size(); ++i)
            l.Cauta->setText(cauta.left(i));
        QCOMPARE(Randuri(l), asteptat);
        // Clearing the search brings back all five pupils.
        l.Cauta->clear();
        QCOMPARE(Randuri(l).size(), 5);
    }

    // The rows keep the database's order (not sorted), a pupil without a name is an empty row,
    // and a pupil added since shows after Reincarca.
    void ordineaBazeiSiReincarcarea()
    {
        TBazaDeTest b;
        b.Start();
        AdaugaElevi(b, {"Zamfir Ion", "Albu Ana"});
        // A pupil with an ELEVI row but no DATE values shows as an empty row.
        const qint32 fara = b.Scalar(QStringLiteral("SELECT GEN_ID(G_ID_ELEVI, 1) FROM RDB$DATABASE")).toInt();
        b.Executa(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (%1)").arg(fara));
        TListaElevi l;
        l.Reincarca();
        QCOMPARE(Randuri(l), (QStringList{"Zamfir Ion", "Albu Ana", ""}));
        // After a load nothing is selected, so ElevSelectat gives -1.
        QCOMPARE(l.ElevSelectat(), -1);
        // Selects "Albu Ana", the second row, before the reload.
        Selecteaza(l, 1);
        AdaugaElevi(b, {"Bălan Ion"});
        l.Reincarca();
        QCOMPARE(Randuri(l), (QStringList{"Zamfir Ion", "Albu Ana", "", "Bălan Ion"}));
        // The selected pupil stays selected.
        QCOMPARE(l.Model->Linie(l.Grid->selectionModel()->selectedRows().first().row())->Text, QStringLiteral("Albu Ana"));
    }

    // A shown list with rows, closed with its window: by the time the grid is hidden on the
    // way out (it lays its rows out then) it refers to no row of the list, which is gone.
    void inchidereaNuCitesteRanduriEliberate()
    {
        // On the grid's Hide event, records how many rows the model reports at that moment. It is
        // declared before the list, so it outlives it.
        struct TLaAscundere : QObject {
            const TModelListaElevi *model = nullptr;
            int randuri = -1;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Hide)
                    randuri = model->rowCount();
                return false;
            }
        } laAscundere;
        TBazaDeTest b;
        b.Start();
        AdaugaElevi(b, {"Popa Ion", "Ionescu Ana"});
        auto *l = new TListaElevi;
        l->resize(600, 400);
        l->show();
        QVERIFY(QTest::qWaitForWindowExposed(l));
        l->Reincarca();
        QCOMPARE(Randuri(*l).size(), 2);
        // The model pointer is taken while the list is alive and is read only during the list's
        // own destruction.
        laAscundere.model = l->Model;
        l->Grid->installEventFilter(&laAscundere);
        delete l;
        // 0 rows means the model was emptied before the grid was hidden during the delete.
        QCOMPARE(laAscundere.randuri, 0);
    }

    void stergeFaraSelectieSauRefuzat()
    {
        TBazaDeTest b;
        b.Start();
        AdaugaElevi(b, {"Popa Ion"});
        TListaElevi l;
        l.Reincarca();
        // Sterge with no selection only shows the request to select a pupil.
        QTest::mouseClick(l.Sterge, Qt::LeftButton);
        QCOMPARE(Mesajele(), QStringList{"Va rog selectati un elev!"});
        Mesaje::GolesteIstoric();
        Selecteaza(l, 0);
        // Answering "Nu" to the confirmation leaves the pupil in the database and in the list.
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Nu);
        QTest::mouseClick(l.Sterge, Qt::LeftButton);
        QCOMPARE(Mesajele(), QStringList{"Doriti sa stergeti elevul: "});
        QCOMPARE(Mesaje::Istoric().first().tip, Mesaje::Tip::Intrebare);
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM ELEVI")), QStringLiteral("1"));
        QCOMPARE(Randuri(l), QStringList{"Popa Ion"});
    }

    // Yes removes the pupil and its values, nothing else: the other pupil's values and a
    // school record stay.
    void stergeElevulSiValorileLui()
    {
        TBazaDeTest b;
        b.Start();
        const QList<qint32> ids = AdaugaElevi(b, {"Popa Ion", "Ionescu Ana"});
        // School 1 with its own session value, and a value of the first pupil linked to that
        // school through IDF_SCOALA.
        b.Executa(QStringLiteral("INSERT INTO SCOALA (ID_SCOALA) VALUES (1)"));
        b.Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, ID_SCOALA) "
                                 "VALUES ('Lauridex', 'FATA', 'C_SESIUNEA', 'iunie', 1)"));
        b.Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, ID_ELEVI, IDF_SCOALA) "
                                 "VALUES ('Lauridex', 'FATA', 'C_SESIUNEA', '', %1, 1)")
                      .arg(ids[0]));
        TListaElevi l;
        l.Reincarca();
        Selecteaza(l, 0);
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Da);
        QTest::mouseClick(l.Sterge, Qt::LeftButton);
        QCOMPARE(Randuri(l), QStringList{"Ionescu Ana"});
        // Rows come back as the selected columns joined by '|', with NULL ids shown as -1. What is
        // left is the school's value and the second pupil's two values, so the first pupil's
        // linked value went with it.
        QCOMPARE(b.Randuri(QStringLiteral("SELECT COALESCE(ID_ELEVI, -1) AS E, COALESCE(ID_SCOALA, -1) AS S, COD_CAMP FROM \"DATE\" "
                                          "ORDER BY 1, 2, 3")),
                 (QStringList{QStringLiteral("-1|1|C_SESIUNEA"), QStringLiteral("%1|-1|CNP").arg(ids[1]),
                              QStringLiteral("%1|-1|C_NUME").arg(ids[1])}));
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM SCOALA")), QStringLiteral("1"));
    }

    // A database error in "Sterge" is rolled back and reported; the pupil stays, listed and
    // selected.
    void stergeEsuataSeAnuleaza()
    {
        TBazaDeTest b;
        b.Start();
        AdaugaElevi(b, {"Popa Ion", "Ionescu Ana"});
        b.Executa(QStringLiteral("CREATE EXCEPTION E_PASTREAZA 'elevul nu se sterge'"));
        // A BEFORE DELETE trigger makes any delete from DATE fail with the exception text.
        b.Executa(QStringLiteral("CREATE TRIGGER T_PASTREAZA FOR \"DATE\" BEFORE DELETE AS BEGIN EXCEPTION E_PASTREAZA; END"));
        TListaElevi l;
        l.Reincarca();
        Selecteaza(l, 1);
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Da);
        QTest::mouseClick(l.Sterge, Qt::LeftButton);
        // Two messages, the confirmation and then the error.
        QCOMPARE(Mesaje::Istoric().size(), 2);
        QCOMPARE(Mesaje::Istoric().at(1).tip, Mesaje::Tip::Eroare);
        QVERIFY2(Mesaje::Istoric().at(1).text.contains(QLatin1String("elevul nu se sterge")),
                 qPrintable(Mesaje::Istoric().at(1).text));
        QVERIFY(!b.Dm().Tr.InTransaction());
        // All four DATE rows remain, two per pupil.
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\"")), QStringLiteral("4"));
        QCOMPARE(Randuri(l), (QStringList{"Popa Ion", "Ionescu Ana"}));
        // The selection stays on the second pupil.
        QCOMPARE(l.ElevSelectat(), l.Model->Linie(1)->ID_ELEVI);
    }

    // "Modifica", a double click and Enter open the selected pupil; "Adauga" opens a new one;
    // the list is reloaded only when the window closed with "Ok".
    void deschidereaElevului()
    {
        TBazaDeTest b;
        b.Start();
        const QList<qint32> ids = AdaugaElevi(b, {"Popa Ion", "Ionescu Ana"});
        QList<qint32> deschise;
        bool ok = false;
        // Records each id the list asks to open and returns `ok` as the window's outcome. It is
        // set before the list is built, so Adauga and Modifica are enabled.
        TListaElevi::FereastraElev() = [&](QWidget *, qint32 id) {
            deschise << id;
            return ok;
        };
        TListaElevi l;
        l.resize(600, 400);
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        l.Reincarca();
        QVERIFY(l.Adauga->isEnabled() && l.Modifica->isEnabled());
        QTest::mouseClick(l.Modifica, Qt::LeftButton);
        QCOMPARE(Mesajele(), QStringList{"Va rog selectati un elev!"});
        QVERIFY(deschise.isEmpty());

        Selecteaza(l, 1);
        // Modifica opens the selected second pupil. The single click that follows only selects the
        // first row, and the double click and Return each open it. That is why ids[0] appears
        // twice, followed by -1 for Adauga.
        QTest::mouseClick(l.Modifica, Qt::LeftButton);
        const QRect r = l.Grid->visualRect(l.Model->index(0, 0));
        QTest::mouseClick(l.Grid->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(l.Grid->viewport(), Qt::LeftButton, {}, r.center());
        l.Grid->setFocus();
        QTest::keyClick(l.Grid, Qt::Key_Return);
        QTest::mouseClick(l.Adauga, Qt::LeftButton);
        QCOMPARE(deschise, (QList<qint32>{ids[1], ids[0], ids[0], -1}));

        // "Ok" reloads: a pupil added by the window shows.
        AdaugaElevi(b, {"Bălan Ion"});
        // While the hook returned false no reload happened, so the pupil added behind the list's
        // back is not shown yet.
        QCOMPARE(Randuri(l).size(), 2);
        ok = true;
        // With the hook returning true, Adauga reloads the list afterwards and the third pupil
        // appears.
        QTest::mouseClick(l.Adauga, Qt::LeftButton);
        QCOMPARE(Randuri(l), (QStringList{"Popa Ion", "Ionescu Ana", "Bălan Ion"}));
    }

    void faraFereastraElevului()
    {
        TBazaDeTest b;
        b.Start();
        TListaElevi l;
        // With no pupil-window hook Adauga and Modifica are disabled; Sterge still works.
        QVERIFY(!l.Adauga->isEnabled());
        QVERIFY(!l.Modifica->isEnabled());
        QVERIFY(l.Sterge->isEnabled());
    }

    void butoaneFormular()
    {
        TBazaDeTest b;
        b.Start();
        {
            TListaElevi l;
            // Without handlers the button panel is 8 px wide and holds no buttons.
            QCOMPARE(l.PanelButoane->width(), 8);
            QVERIFY(l.ButoaneFormular.empty());
            QCOMPARE(l.Cauta->width(), 257);
            QCOMPARE(l.PanelSus->height(), 49);
        }
        auto *h1 = new THandlerDeProba(QStringLiteral("Lauridex"));
        ListaHandlerFormularDePrintat().Inregistreaza(std::unique_ptr<THandlerFormularDePrintat>(h1));
        ListaHandlerFormularDePrintat().Inregistreaza(std::make_unique<THandlerDeProba>(QStringLiteral("Altul")));
        const QList<qint32> ids = AdaugaElevi(b, {"Popa Ion", "Ionescu Ana"});
        TListaElevi l;
        l.Reincarca();
        // Each handler adds 132 px: a 128 px button plus a 4 px gap. Two handlers give 8 + 264 =
        // 272. The buttons sit at x = 4 and x = 4 + 132 = 136.
        QCOMPARE(l.PanelButoane->width(), 8 + 2 * 132);
        QCOMPARE(int(l.ButoaneFormular.size()), 2);
        QCOMPARE(l.ButoaneFormular[0]->text(), QStringLiteral("Lauridex"));
        QCOMPARE(l.ButoaneFormular[0]->geometry(), QRect(4, 4, 128, 40));
        QCOMPARE(l.ButoaneFormular[1]->geometry(), QRect(136, 4, 128, 40));
        QVERIFY(l.Cauta->x() >= l.PanelButoane->width());

        QTest::mouseClick(l.ButoaneFormular[0], Qt::LeftButton);
        // Pressing a document button with no pupil selected shows the request and creates no
        // window.
        QCOMPARE(Mesajele(), QStringList{"Va rog selectati un elev!"});
        QCOMPARE(h1->create, 0);

        // Each press fills the window for the selected pupil, then shows it modally.
        QList<int> completate, aratate;
        // Called with the window at each press. It records the pupil filled in, then, from inside
        // the modal loop, records the pupil shown and accepts the window to end that loop.
        TButonFormular::Completeaza() = [&](QDialog *d) {
            completate << VariabileFormular(d, false)->IdElev;
            QTimer::singleShot(0, d, [d, &aratate] {
                aratate << (d->isVisible() ? VariabileFormular(d, false)->IdElev : -1);
                d->accept();
            });
        };
        Selecteaza(l, 0);
        QTest::mouseClick(l.ButoaneFormular[0], Qt::LeftButton);
        QDialog *prima = l.ButoaneFormular[0]->Fereastra();
        QVERIFY(prima);
        Selecteaza(l, 1);
        QTest::mouseClick(l.ButoaneFormular[0], Qt::LeftButton);
        TButonFormular::Completeaza() = {};
        // One window, made once, owned by its button, refilled for the pupil selected at each press.
        QCOMPARE(h1->create, 1);
        QCOMPARE(l.ButoaneFormular[0]->Fereastra(), prima);
        QCOMPARE(prima->parent(), l.ButoaneFormular[0]);
        QCOMPARE(completate, (QList<int>{ids[0], ids[1]}));
        QCOMPARE(aratate, (QList<int>{ids[0], ids[1]}));
        // Two fills still leave a single variables object on the window.
        QCOMPARE(prima->findChildren<TVariabileFormular *>().size(), 1);
    }

    // "Tiparire in serie" beside the document buttons lists exactly the pupils the search
    // shows, in the list's order, all ticked; with nothing found it says so.
    void tiparireInSerie_data()
    {
        QTest::addColumn<QString>("cauta");
        QTest::addColumn<QStringList>("asteptat");
        QTest::newRow("everybody") << "" << QStringList{"Popa Ion", "Ionescu Ana", "Popa Maria"};
        QTest::newRow("search") << "Popa" << QStringList{"Popa Ion", "Popa Maria"};
        QTest::newRow("nobody") << "xyz" << QStringList{};
    }
    void tiparireInSerie()
    {
        QFETCH(QString, cauta);
        QFETCH(QStringList, asteptat);
        TBazaDeTest b;
        b.Start();
        {
            TListaElevi l;
            QVERIFY(!l.TiparireInSerie); // nothing to print without a document type
        }
        // One handler is enough to make the serial-print button appear.
        ListaHandlerFormularDePrintat().Inregistreaza(std::make_unique<THandlerDeProba>(QStringLiteral("Lauridex")));
        const QList<qint32> ids = AdaugaElevi(b, {"Popa Ion", "Ionescu Ana", "Popa Maria"});
        TListaElevi l;
        l.Reincarca();
        QVERIFY(l.TiparireInSerie);
        QCOMPARE(l.TiparireInSerie->text(), QStringLiteral("Tiparire in serie"));
        // The button starts right where the document buttons' panel ends, and the search box
        // starts after its right edge.
        QCOMPARE(l.TiparireInSerie->geometry(), QRect(l.PanelButoane->width(), 4, 128, 40));
        QVERIFY(l.Cauta->x() >= l.TiparireInSerie->geometry().right());
        l.Cauta->setText(cauta);
        QStringList listati;
        QList<bool> bifati;
        QList<qint32> idListati;
        // A modal list is expected only when the search found pupils. The callback reads every
        // entry and then closes the window with reject.
        if (!asteptat.isEmpty())
            QTimer::singleShot(0, &l, [&] {
            auto *w = qobject_cast<TTiparireInSerie *>(QApplication::activeModalWidget());
            QVERIFY(w);
            for (int i = 0; i < w->Count(); ++i) {
                listati << w->Elev(i).Nume;
                idListati << w->Elev(i).Id;
                bifati << w->Bifat(i);
            }
            w->reject();
        });
        if (asteptat.isEmpty())
            Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        QTest::mouseClick(l.TiparireInSerie, Qt::LeftButton);
        QCOMPARE(listati, asteptat);
        QCOMPARE(bifati, QList<bool>(asteptat.size(), true));
        const QStringList toti{"Popa Ion", "Ionescu Ana", "Popa Maria"};
        // Each listed name maps back to its id through its place in `toti`. The names are
        // distinct, so indexOf is unambiguous.
        for (int i = 0; i < idListati.size(); ++i)
            QCOMPARE(idListati[i], ids[toti.indexOf(listati[i])]);
        QCOMPARE(Mesajele(), asteptat.isEmpty() ? QStringList{"Cautarea nu a gasit nici un elev de tiparit."} : QStringList{});
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed for the Q_OBJECT class defined in this
// file.
QTEST_MAIN(TstListaElevi)
#include "tst_listaelevi.moc"
