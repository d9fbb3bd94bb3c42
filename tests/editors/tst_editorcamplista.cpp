// The link of a pupil to a record of another entity table, on a real database.
#include "db/DM.h"
#include "editors/EditorCampLista.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "text/Eroare.h"

#include <QComboBox>
#include <QtTest>
#include <memory>

// The test's linked table is CANDIDAT, given three fields on form "T": K1 and K2 name a
// record (ONOREZ_SIMILAR "DA"), K3 does not.
class TstEditorCampLista : public QObject {
    Q_OBJECT

    std::unique_ptr<TBazaDeTest> m_b;

    // One profile row per field, all on table CANDIDAT; K3 gets "NU" through the qstrcmp, K1 and
    // K2 get "DA".
    void Campuri()
    {
        for (const char *c : {"K1", "K2", "K3"})
            m_b->Executa(QStringLiteral("INSERT INTO PROFIL_DIPLOMA (COD_FORMULAR, COD_PAGINA, COD_CAMP, SIMILAR_CU, "
                                        "ONOREZ_SIMILAR, ETICHETA_EDITOR, TIP_DE_DATE, ASOCIAT_CU, GRUP) VALUES ('T', 'P', "
                                        "'%1', '', '%2', '[Candidat]%1', 'TEXT', 'CANDIDAT', 'Candidat')")
                             .arg(QLatin1String(c), QLatin1String(qstrcmp(c, "K3") == 0 ? "NU" : "DA")));
    }
    // Each candidate gets K1 and K2 from the arguments and K3 "nu apare", a value that must never
    // appear in a record's name.
    void Candidat(int id, const QString &k1, const QString &k2)
    {
        m_b->Executa(QStringLiteral("INSERT INTO CANDIDAT (ID_CANDIDAT) VALUES (%1)").arg(id));
        const QStringList valori{k1, k2, QStringLiteral("nu apare")};
        for (int i = 0; i < 3; ++i)
            m_b->Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, ID_CANDIDAT, VALOARE_TEXT, "
                                        "VALOARE_NUM) VALUES ('T', 'P', 'K%1', %2, '%3', 0)")
                             .arg(i + 1)
                             .arg(id)
                             .arg(valori[i]));
    }
    // The pupil's link rows: field|text|num|IDF_CANDIDAT.
    QStringList Legaturi(int elev)
    {
        // Rows are picked by pupil only and sorted by field code, so a list always reads K1, K2,
        // K3.
        return m_b->Randuri(QStringLiteral("SELECT COD_CAMP, VALOARE_TEXT, VALOARE_NUM, IDF_CANDIDAT FROM \"DATE\" WHERE "
                                           "ID_ELEVI=%1 ORDER BY COD_CAMP")
                                .arg(elev));
    }
    // Empty form, page and field codes; only the table CANDIDAT, the pupil id and linked id -1 are
    // given.
    std::unique_ptr<TEditorCampLista> Editor(int elev)
    {
        auto e = std::make_unique<TEditorCampLista>();
        e->Incarca(QString(), QString(), QString(), QStringLiteral("CANDIDAT"), elev, -1);
        return e;
    }
    // No rollback on an exception: cleanup drops the whole database anyway.
    void Salveaza(TEditorCampLista &e, int elev)
    {
        TDM &dm = m_b->Dm();
        dm.Tr.StartTransaction();
        e.Salveaza(elev, -1, QStringLiteral("ELEVI"));
        dm.Tr.Commit();
    }
    QStringList Intrari(const TEditorCampLista &e)
    {
        QStringList r;
        for (int i = 0; i < e.Lista()->count(); ++i)
            r << e.Lista()->itemText(i);
        return r;
    }

private Q_SLOTS:
    void initTestCase() { InregistreazaProfilulLX(); }
    // A fresh database per test, built here and dropped in cleanup, so fields and pupils are
    // inserted again each time.
    void init()
    {
        m_b = std::make_unique<TBazaDeTest>();
        m_b->Start();
        Campuri();
        for (int id : {1, 2})
            m_b->Executa(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (%1)").arg(id));
    }
    void cleanup() { m_b.reset(); }

    void curataNume_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("curat");
        QTest::newRow("plain") << "Liceul Sava; Bucuresti" << "Liceul Sava; Bucuresti";
        // Empty parts after the name are dropped, blanks included.
        QTest::newRow("trailing separators") << "Liceul Sava; ; ; " << "Liceul Sava";
        QTest::newRow("empty middle") << "a; ; b" << "a; b";
        QTest::newRow("two empty middles") << "a; ; ; b" << "a; b";
        // An empty first part is kept when something follows it, while "; ; " with no non-empty
        // part gives the empty string.
        QTest::newRow("empty first") << "; b" << "; b";
        QTest::newRow("all empty") << "; ; " << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("trailing blanks") << "x   " << "x";
        // Only trailing blanks are removed.
        QTest::newRow("leading blank kept") << " x" << " x";
    }
    void curataNume()
    {
        QFETCH(QString, nume);
        QFETCH(QString, curat);
        QCOMPARE(CurataNume(nume), curat);
    }

    // No record: only the no-link entry; saving writes NULL links under the pupil, one row
    // per field of the table, with the empty text.
    void faraInregistrari()
    {
        auto e = Editor(1);
        QCOMPARE(Intrari(*e), QStringList({"-= fara selectie =-"}));
        QCOMPARE(e->IdSelectat(), -1);
        Salveaza(*e, 1);
        // K3 gets a row too, although it does not name records.
        QCOMPARE(Legaturi(1), QStringList({"K1||0|<null>", "K2||0|<null>", "K3||0|<null>"}));
        // Salveaza committed, so no transaction is left.
        QVERIFY(!m_b->Dm().Tr.InTransaction());
    }

    // Records are named by their naming fields, tidied.
    void nume()
    {
        Candidat(30, QStringLiteral("Liceul Sava"), QStringLiteral("Bucuresti"));
        // K2 is empty, so the name keeps only K1, its own "; " included.
        Candidat(31, QStringLiteral("Colegiul Ion; Neculce"), QString());
        // Both naming fields empty give an empty name, still listed.
        Candidat(32, QString(), QString());
        auto e = Editor(1);
        QStringList intrari = Intrari(*e);
        QCOMPARE(intrari.takeFirst(), QStringLiteral("-= fara selectie =-"));
        intrari.sort();
        QCOMPARE(intrari, QStringList({"", "Colegiul Ion; Neculce", "Liceul Sava; Bucuresti"}));
        QStringList iduri = e->ListaIduri();
        iduri.sort();
        QCOMPARE(iduri, QStringList({"30", "31", "32"}));
        // Entry k is the record at position k - 1 of the id list.
        for (int k = 1; k < e->Lista()->count(); ++k) {
            e->Lista()->setCurrentIndex(k);
            QCOMPARE(e->IdSelectat(), e->ListaIduri().at(k - 1).toInt());
        }
    }

    void preselectie_data()
    {
        QTest::addColumn<int>("inregistrari");
        QTest::addColumn<int>("elev");
        QTest::addColumn<int>("selectat");
        // A record is preselected only for a new pupil when exactly one record exists; with two,
        // or for a pupil already saved, nothing is.
        QTest::newRow("new pupil, one record") << 1 << -1 << 30;
        QTest::newRow("new pupil, two records") << 2 << -1 << -1;
        QTest::newRow("existing pupil without link, one record") << 1 << 1 << -1;
    }
    void preselectie()
    {
        QFETCH(int, inregistrari);
        QFETCH(int, elev);
        QFETCH(int, selectat);
        for (int i = 0; i < inregistrari; ++i)
            Candidat(30 + i, QStringLiteral("C%1").arg(i), QString());
        auto e = Editor(elev);
        // 30 is the id of the first candidate made by the loop.
        QCOMPARE(e->IdSelectat(), selectat);
    }

    // Saving creates the link rows once and then only updates them; choosing no link keeps
    // the rows with a NULL link. Another pupil's rows are left alone.
    void salvareSiSchimbare()
    {
        Candidat(30, QStringLiteral("Liceul Sava"), QString());
        Candidat(31, QStringLiteral("Colegiul Neculce"), QString());
        {
            // Pupil 2 is linked to 30 first, to show later that pupil 1's saves leave it alone.
            auto e = Editor(2);
            e->SelecteazaId(30);
            Salveaza(*e, 2);
        }
        {
            auto e = Editor(1);
            // Pupil 1 has no link rows yet, and two records exist, so nothing is preselected.
            QCOMPARE(e->IdSelectat(), -1);
            e->SelecteazaId(31);
            Salveaza(*e, 1);
            QCOMPARE(Legaturi(1), QStringList({"K1||0|31", "K2||0|31", "K3||0|31"}));
        }
        {
            auto e = Editor(1);
            QCOMPARE(e->IdSelectat(), 31);
            e->SelecteazaId(30);
            Salveaza(*e, 1);
            QCOMPARE(Legaturi(1), QStringList({"K1||0|30", "K2||0|30", "K3||0|30"}));
        }
        {
            auto e = Editor(1);
            QCOMPARE(e->IdSelectat(), 30);
            // Entry 0 is the no-link entry.
            e->Lista()->setCurrentIndex(0);
            Salveaza(*e, 1);
            QCOMPARE(Legaturi(1), QStringList({"K1||0|<null>", "K2||0|<null>", "K3||0|<null>"}));
        }
        QCOMPARE(Legaturi(2), QStringList({"K1||0|30", "K2||0|30", "K3||0|30"}));
        // The pupil's own value in a link row is kept by the update.
        m_b->Executa(QStringLiteral("UPDATE \"DATE\" SET VALOARE_TEXT='pastrat' WHERE ID_ELEVI=1 AND COD_CAMP='K3'"));
        auto e = Editor(1);
        e->SelecteazaId(31);
        Salveaza(*e, 1);
        QCOMPARE(Legaturi(1), QStringList({"K1||0|31", "K2||0|31", "K3|pastrat|0|31"}));
    }

    // Deleting the linked record removes the pupil's link rows (cascading key).
    void stergereaInregistrarii()
    {
        Candidat(30, QStringLiteral("Liceul Sava"), QString());
        Candidat(31, QStringLiteral("Colegiul Neculce"), QString());
        auto e = Editor(1);
        e->SelecteazaId(31);
        Salveaza(*e, 1);
        m_b->Executa(QStringLiteral("DELETE FROM CANDIDAT WHERE ID_CANDIDAT=31"));
        // The pupil had rows only for candidate 31, so none are left.
        QCOMPARE(Legaturi(1), QStringList());
        // With the rows gone, a new editor for pupil 1 selects nothing.
        QCOMPARE(Editor(1)->IdSelectat(), -1);
    }

    void salvareFaraTranzactie()
    {
        Candidat(30, QStringLiteral("Liceul Sava"), QString());
        auto e = Editor(1);
        e->SelecteazaId(30);
        // Without an open transaction the save refuses with this message and writes nothing.
        QCOMPARE(MesajulErorii([&] { e->Salveaza(1, -1, QStringLiteral("ELEVI")); }),
                 QStringLiteral("Nu am tranzactia deschisa!"));
        QCOMPARE(Legaturi(1), QStringList());
    }

    // Inside the caller's transaction the load neither commits nor rolls back.
    void incarcareInTranzactiaApelantului()
    {
        Candidat(30, QStringLiteral("Liceul Sava"), QString());
        TDM &dm = m_b->Dm();
        dm.Tr.StartTransaction();
        // Candidate 33 exists only inside the uncommitted transaction.
        dm.Q8.SetSQL(QStringLiteral("INSERT INTO CANDIDAT (ID_CANDIDAT) VALUES (33)"));
        dm.Q8.ExecSQL();
        TEditorCampLista e;
        e.Incarca(QString(), QString(), QString(), QStringLiteral("CANDIDAT"), 1, -1);
        QVERIFY(dm.Tr.InTransaction());
        // Two ids, 30 and 33: the load reads through the caller's transaction.
        QCOMPARE(e.ListaIduri().size(), 2);
        // The rollback also removes 33.
        dm.Tr.Rollback();
        QVERIFY(!dm.Q4.Active());
        QVERIFY(!dm.Q7.Active());
    }

    void goleste()
    {
        Candidat(30, QStringLiteral("Liceul Sava"), QString());
        // A new pupil with one record, which Editor preselects (see preselectie); Goleste must
        // undo it.
        auto e = Editor(-1);
        e->Goleste();
        QCOMPARE(Intrari(*e), QStringList({"-= fara selectie =-"}));
        QVERIFY(e->ListaIduri().isEmpty());
        QCOMPARE(e->IdSelectat(), -1);
    }
};

QTEST_MAIN(TstEditorCampLista)
#include "tst_editorcamplista.moc"
