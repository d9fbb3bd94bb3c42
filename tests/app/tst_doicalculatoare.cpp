// Two workstations on one database, as two secretaries entering pupils at once: the
// program's windows work on the published data module, the other workstation is a
// second data module with its own attachment, whose transactions the test keeps open or
// commits at chosen moments.
#include "app/AdaugaElev.h"
#include "app/ListaElevi.h"
#include "db/Concurenta.h"
#include "db/DM.h"
#include "editors/EditoareCampuri.h"
#include "editors/EditorGenericComplex.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "support/PopulareElevi.h"
#include "text/Mesaje.h"

#include <QLineEdit>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

const QString kMesaj =
    QStringLiteral("Elevul a fost modificat sau sters de pe alt calculator. Reincarcati lista si incercati din nou.");

TEditorCampText *Text(TAdaugaElev &w, const QString &cod)
{
    for (int i = 0; i < w.Editor->Editoare().Count(); ++i)
        if (w.Editor->Editoare()[i]->CodCamp() == cod)
            return qobject_cast<TEditorCampText *>(w.Editor->Editoare()[i]);
    return nullptr;
}

void Ruleaza(TDM &dm, const QString &sql)
{
    dm.Q1.SetSQL(sql);
    dm.Q1.ExecSQL();
}

QStringList Mesajele()
{
    QStringList r;
    for (const Mesaje::Afisare &a : Mesaje::Istoric())
        r << a.text;
    return r;
}

QStringList Randuri(const TListaElevi &l)
{
    QStringList r;
    for (int i = 0; i < l.Model->rowCount(); ++i)
        r << l.Model->Linie(i)->Text;
    return r;
}

// Every value of one pupil, for "nothing was written" comparisons.
QStringList Valorile(TBazaDeTest &b, qint64 elev)
{
    return b.Randuri(QStringLiteral("SELECT COD_CAMP, VALOARE_TEXT FROM \"DATE\" WHERE ID_ELEVI=%1 ORDER BY 1").arg(elev));
}

// Closes the published data module's attachment from the other workstation just before
// the first statement whose text holds `tinta` runs: the connection drops in the middle
// of whatever the program is doing.
struct TUcigas {
    static inline TDM *alt = nullptr;
    static inline QString tinta;
    static inline int atasare = 0;
    static inline int deLasat = 0;
    static void Observator(const QString &sql, const QList<QPair<QString, QVariant>> &)
    {
        if (!alt || !sql.contains(tinta) || deLasat-- > 0)
            return;
        TDM *a = alt;
        alt = nullptr; // the kill's own statements pass through here too
        a->Tr.StartTransaction();
        Ruleaza(*a, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(atasare));
        a->Tr.Commit();
    }
    // `lasate` such statements run before the one that meets the closed connection.
    static void Arma(TBazaDeTest &b, TDM &altul, const QString &t, int lasate = 0)
    {
        atasare = b.Scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt();
        alt = &altul;
        tinta = t;
        deLasat = lasate;
        SeteazaObservatorInstructiuni(&Observator);
    }
    static void Dezarma()
    {
        alt = nullptr;
        SeteazaObservatorInstructiuni(nullptr);
    }
};

} // namespace

class TstDoiCalculatoare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InregistreazaProfilulLX(); }
    void init()
    {
        Mesaje::GolesteIstoric();
        Mesaje::GolesteRaspunsuri();
    }
    void cleanup()
    {
        TUcigas::Dezarma();
        TListaElevi::FereastraElev() = {};
        QCOMPARE(Mesaje::RaspunsuriRamase(), 0);
    }

    // The pupil window open on pupil 0 while the other workstation works. "Ok" either
    // saves everything, or gives the message, writes nothing and keeps the window (and
    // what was typed) open; "Ok" again after the other workstation is done then saves,
    // unless the pupil is gone.
    void salvareaElevului_data()
    {
        QTest::addColumn<QString>("altul");
        QTest::addColumn<bool>("comiteInainte");
        QTest::addColumn<bool>("mesaj");
        QTest::addColumn<bool>("reincercareaSalveaza");
        const QString numeleLui = QStringLiteral("UPDATE \"DATE\" SET VALOARE_TEXT='Numele lui' WHERE COD_CAMP='C_NUME' "
                                                 "AND ID_ELEVI=%1");
        QTest::newRow("salveaza alt elev in acelasi timp") << "blocheaza 1;" + numeleLui.arg("%E1") << false << false
                                                          << true;
        QTest::newRow("adauga un elev in acelasi timp") << QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES "
                                                                          "(GEN_ID(G_ID_ELEVI, 1))")
                                                        << false << false << true;
        QTest::newRow("salveaza acelasi elev in acelasi timp") << "blocheaza 0;" + numeleLui.arg("%E0") << false << true
                                                              << true;
        QTest::newRow("scrie o valoare a lui, nesalvata") << numeleLui.arg("%E0") << false << true << true;
        QTest::newRow("l-a modificat intre timp") << "blocheaza 0;" + numeleLui.arg("%E0") << true << false << true;
        QTest::newRow("il sterge, nesalvat") << QStringLiteral("DELETE FROM ELEVI WHERE ID_ELEVI=%E0") << false << true
                                             << false;
        QTest::newRow("l-a sters") << QStringLiteral("DELETE FROM ELEVI WHERE ID_ELEVI=%E0") << true << true << false;
    }
    void salvareaElevului()
    {
        QFETCH(QString, altul);
        QFETCH(bool, comiteInainte);
        QFETCH(bool, mesaj);
        QFETCH(bool, reincercareaSalveaza);
        TBazaDeTest b;
        b.Start();
        const TPopulare p = PopuleazaElevi(b.Dm(), 2, 7);
        std::unique_ptr<TDM> alt = b.AltCalculator();
        const QStringList inainte = Valorile(b, p.elevi[0]);

        TAdaugaElev w;
        w.PregatesteElev(static_cast<qint32>(p.elevi[0]));
        w.show();
        Text(w, QStringLiteral("C_NUME"))->SetText(QStringLiteral("Numele nostru"));
        Text(w, QStringLiteral("C_SPECIALITATEA"))->SetText(QStringLiteral("Specialitatea noastra"));

        // The other workstation, in the middle of its own save.
        alt->Tr.StartTransaction();
        for (QString pas : altul.split(QLatin1Char(';'))) {
            pas.replace(QLatin1String("%E0"), QString::number(p.elevi[0])).replace(QLatin1String("%E1"), QString::number(p.elevi[1]));
            if (pas.startsWith(QLatin1String("blocheaza ")))
                BlocheazaInregistrarea(alt->Q1, QStringLiteral("ELEVI"),
                                       static_cast<qint32>(p.elevi[pas.mid(10).toInt()]), kMesaj);
            else
                Ruleaza(*alt, pas);
        }
        if (comiteInainte)
            alt->Tr.Commit();

        QTest::mouseClick(w.Ok, Qt::LeftButton);
        QVERIFY(!b.Dm().Tr.InTransaction());
        if (mesaj) {
            QCOMPARE(Mesajele(), QStringList{kMesaj});
            QCOMPARE(Mesaje::Istoric().first().tip, Mesaje::Tip::Eroare);
            QVERIFY(w.isVisible());
            // Nothing of ours was written (what the other has not saved is not seen here).
            if (!comiteInainte)
                QCOMPARE(Valorile(b, p.elevi[0]), inainte);
            // The other workstation finishes; "Ok" again.
            if (alt->Tr.InTransaction())
                alt->Tr.Commit();
            Mesaje::GolesteIstoric();
            QTest::mouseClick(w.Ok, Qt::LeftButton);
        } else {
            if (alt->Tr.InTransaction())
                alt->Tr.Commit();
            QCOMPARE(Mesajele(), QStringList{});
        }
        QVERIFY(!b.Dm().Tr.InTransaction());
        if (reincercareaSalveaza) {
            QCOMPARE(Mesajele(), QStringList{});
            QCOMPARE(w.result(), int(QDialog::Accepted));
            QCOMPARE(b.Scalar(QStringLiteral("SELECT VALOARE_TEXT FROM \"DATE\" WHERE COD_CAMP='C_NUME' AND ID_ELEVI=%1")
                                  .arg(p.elevi[0])),
                     QStringLiteral("Numele nostru"));
            QCOMPARE(b.Scalar(QStringLiteral("SELECT VALOARE_TEXT FROM \"DATE\" WHERE COD_CAMP='C_SPECIALITATEA' AND "
                                             "ID_ELEVI=%1")
                                  .arg(p.elevi[0])),
                     QStringLiteral("Specialitatea noastra"));
        } else {
            QCOMPARE(Mesajele(), QStringList{kMesaj});
            QVERIFY(w.isVisible());
            QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\" WHERE ID_ELEVI=%1").arg(p.elevi[0])),
                     QStringLiteral("0"));
        }
        // The other workstation's own save of pupil 1 went through whole.
        if (altul.contains(QLatin1String("%E1")))
            QCOMPARE(b.Scalar(QStringLiteral("SELECT VALOARE_TEXT FROM \"DATE\" WHERE COD_CAMP='C_NUME' AND ID_ELEVI=%1")
                                  .arg(p.elevi[1])),
                     QStringLiteral("Numele lui"));
    }

    // "Sterge" ("Da") on pupil 0 while the other workstation has deleted it, is saving it,
    // or is saving pupil 1.
    void stergereaElevului_data()
    {
        QTest::addColumn<int>("elevulLui");
        QTest::addColumn<QString>("altul");
        QTest::addColumn<bool>("comite");
        QTest::addColumn<bool>("mesaj");
        QTest::newRow("l-a sters") << 0 << "DELETE FROM ELEVI WHERE ID_ELEVI=%1" << true << true;
        QTest::newRow("il salveaza") << 0 << "blocheaza" << false << true;
        QTest::newRow("salveaza alt elev") << 1 << "blocheaza" << false << false;
    }
    void stergereaElevului()
    {
        QFETCH(int, elevulLui);
        QFETCH(QString, altul);
        QFETCH(bool, comite);
        QFETCH(bool, mesaj);
        TBazaDeTest b;
        b.Start();
        const TPopulare p = PopuleazaElevi(b.Dm(), 2, 7);
        std::unique_ptr<TDM> alt = b.AltCalculator();
        TListaElevi l;
        l.Reincarca();
        l.SelecteazaElev(static_cast<qint32>(p.elevi[0]));
        const QStringList valori = Valorile(b, p.elevi[0]);

        const auto idLui = static_cast<qint32>(p.elevi[elevulLui]);
        alt->Tr.StartTransaction();
        if (altul == QLatin1String("blocheaza"))
            BlocheazaInregistrarea(alt->Q1, QStringLiteral("ELEVI"), idLui, kMesaj);
        else
            Ruleaza(*alt, altul.arg(idLui));
        if (comite)
            alt->Tr.Commit();

        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Da);
        QTest::mouseClick(l.Sterge, Qt::LeftButton);
        QVERIFY(!b.Dm().Tr.InTransaction());
        if (mesaj) {
            QCOMPARE(Mesajele(), (QStringList{QStringLiteral("Doriti sa stergeti elevul: "), kMesaj}));
            // Still listed until the user reloads.
            QCOMPARE(Randuri(l), p.nume);
        } else {
            QCOMPARE(Mesajele(), QStringList{QStringLiteral("Doriti sa stergeti elevul: ")});
            QCOMPARE(Randuri(l), QStringList{p.nume[1]});
        }
        if (alt->Tr.InTransaction())
            alt->Tr.Commit();
        if (!comite && mesaj)
            QCOMPARE(Valorile(b, p.elevi[0]), valori);
    }

    // "Reincarca" and F5 show what the other workstation saved; the search text stays and so
    // does the selected pupil while it exists.
    void reincarcaVedeModificarileAltuia()
    {
        TBazaDeTest b;
        b.Start();
        const TPopulare p = PopuleazaElevi(b.Dm(), 4, 11);
        std::unique_ptr<TDM> alt = b.AltCalculator();
        TListaElevi l;
        l.resize(700, 400);
        l.show();
        QVERIFY(QTest::qWaitForWindowActive(&l));
        l.Reincarca();
        QCOMPARE(l.ButonReincarca->text(), QStringLiteral("Reincarca"));
        QCOMPARE(l.ButonReincarca->geometry(), QRect(244, 4, 75, 23));
        // A search that keeps pupil 1 (the selected one) and maybe others.
        const QString cauta = p.nume[1].left(2);
        auto filtrate = [&](const QStringList &nume) {
            QStringList r;
            for (const QString &n : nume)
                if (n.contains(cauta))
                    r << n;
            return r;
        };
        l.Cauta->setText(cauta);
        const QStringList inainte = Randuri(l);
        QCOMPARE(inainte, filtrate(p.nume));
        l.SelecteazaElev(static_cast<qint32>(p.elevi[1]));

        const QString redenumit = cauta + QStringLiteral(" Zaharia");
        alt->Tr.StartTransaction();
        Ruleaza(*alt, QStringLiteral("UPDATE \"DATE\" SET VALOARE_TEXT='%1' WHERE COD_CAMP='C_NUME' AND ID_ELEVI=%2")
                          .arg(redenumit)
                          .arg(p.elevi[2]));
        Ruleaza(*alt, QStringLiteral("DELETE FROM ELEVI WHERE ID_ELEVI=%1").arg(p.elevi[3]));
        alt->Tr.Commit();
        QCOMPARE(Randuri(l), inainte); // nothing changes by itself

        l.Grid->setFocus();
        // A shortcut presses the button as a click would, a moment later.
        QTest::keyClick(l.Grid, Qt::Key_F5);
        QTRY_COMPARE(Randuri(l), filtrate({p.nume[0], p.nume[1], redenumit}));
        QCOMPARE(l.Cauta->text(), cauta);
        QCOMPARE(l.ElevSelectat(), static_cast<qint32>(p.elevi[1]));

        alt->Tr.StartTransaction();
        Ruleaza(*alt, QStringLiteral("DELETE FROM ELEVI WHERE ID_ELEVI=%1").arg(p.elevi[1]));
        alt->Tr.Commit();
        QTest::mouseClick(l.ButonReincarca, Qt::LeftButton);
        QVERIFY(!Randuri(l).contains(p.nume[1]));
        QCOMPARE(l.ElevSelectat(), -1);
        QCOMPARE(Mesajele(), QStringList{});
    }

    // The connection drops in the middle of a reload or of a save: the user reads why, the
    // list keeps its rows, the window what was typed, nothing is half-written; the next
    // attempt attaches again and works.
    void legaturaPierdutaInTimpulLucrului()
    {
        TBazaDeTest b;
        b.Start();
        const TPopulare p = PopuleazaElevi(b.Dm(), 3, 5);
        std::unique_ptr<TDM> alt = b.AltCalculator();
        TListaElevi l;
        l.Reincarca();
        l.SelecteazaElev(static_cast<qint32>(p.elevi[2]));

        TUcigas::Arma(b, *alt, QStringLiteral("\"DATE\""));
        QTest::mouseClick(l.ButonReincarca, Qt::LeftButton);
        QCOMPARE(Mesajele().size(), 1);
        QVERIFY2(Mesajele().first().startsWith(QLatin1String("S-a pierdut legatura cu baza de date")),
                 qPrintable(Mesajele().first()));
        QCOMPARE(Randuri(l), p.nume);
        QCOMPARE(l.ElevSelectat(), static_cast<qint32>(p.elevi[2]));
        Mesaje::GolesteIstoric();
        QTest::mouseClick(l.ButonReincarca, Qt::LeftButton);
        QCOMPARE(Mesajele(), QStringList{});
        QCOMPARE(Randuri(l), p.nume);

        const QStringList inainte = Valorile(b, p.elevi[0]);
        TAdaugaElev w;
        w.PregatesteElev(static_cast<qint32>(p.elevi[0]));
        w.show();
        Text(w, QStringLiteral("C_NUME"))->SetText(QStringLiteral("Numele nou"));
        Text(w, QStringLiteral("C_SPECIALITATEA"))->SetText(QStringLiteral("Specialitatea noua"));
        // Dropped after the first value is written, before the second.
        TUcigas::Arma(b, *alt, QStringLiteral("UPDATE \"DATE\""), 1);
        QTest::mouseClick(w.Ok, Qt::LeftButton);
        QCOMPARE(Mesajele().size(), 1);
        QVERIFY(Mesajele().first().startsWith(QLatin1String("S-a pierdut legatura cu baza de date")));
        QVERIFY(w.isVisible());
        QVERIFY(!b.Dm().Tr.InTransaction());
        QCOMPARE(Valorile(b, p.elevi[0]), inainte);
        Mesaje::GolesteIstoric();
        QTest::mouseClick(w.Ok, Qt::LeftButton);
        QCOMPARE(Mesajele(), QStringList{});
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(b.Scalar(QStringLiteral("SELECT VALOARE_TEXT FROM \"DATE\" WHERE COD_CAMP='C_SPECIALITATEA' AND ID_ELEVI=%1")
                              .arg(p.elevi[0])),
                 QStringLiteral("Specialitatea noua"));
    }
};

QTEST_MAIN(TstDoiCalculatoare)
#include "tst_doicalculatoare.moc"
