// Field values, display expressions and naming fields, on a real database.
#include "db/DM.h"
#include "db/ValoriCampuri.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "text/Eroare.h"

#include <QtTest>
#include <optional>

namespace {

// Test fields live on form "T", page "P": (code, SIMILAR_CU, ONOREZ_SIMILAR, ASOCIAT_CU).
struct TCamp {
    // Field code, stored as COD_CAMP; the tests use it as the third part of a "{T.P.code}" key.
    const char *cod;
    // SIMILAR_CU text. Rows with an empty or all-blank value expect the field's own value.
    // "T.P.NOPE" points at a field that has no profile row.
    const char *similar;
    const char *onorez; // nullptr: NULL
    // ASOCIAT_CU text naming the table that owns the field's values. "NU E TABEL", "FANTOMA" and
    // lower-case "institutia" cover an owner that is not a table, one without the expected
    // columns, and an owner named in lower case.
    const char *asociat;
};
// The links form chains and loops on purpose. CH goes to D and then to A, C1 and C2 point at each
// other, C3 points at itself, and C4 and C5 point at each other with C4 OPTIONAL. The valoareCamp
// rows expect an empty text for every loop that reaches no own value.
const TCamp kCampuri[] = {
    {"A", "", "DA", "ELEVI"},
    {"N", "T.P.A", "NU", "ELEVI"},
    {"NL", "T.P.A", "nu", "ELEVI"},
    {"D", "T.P.A", "DA", "ELEVI"},
    {"OL", "T.P.A", "optional", "ELEVI"},
    {"SEL", "T.P.A", "SELECTIV", "ELEVI"},
    {"GOL", "T.P.A", nullptr, "ELEVI"},
    {"SPATII", "   ", "DA", "ELEVI"},
    {"O", "T.P.A", "OPTIONAL", "ELEVI"},
    {"I", "", "DA", "INSTITUTIA"},
    {"DI", "T.P.I", "DA", "ELEVI"},
    {"OI", "T.P.A", "OPTIONAL", "INSTITUTIA"},
    {"CH", "T.P.D", "DA", "ELEVI"},
    {"C1", "T.P.C2", "DA", "ELEVI"},
    {"C2", "T.P.C1", "DA", "ELEVI"},
    {"C3", "T.P.C3", "DA", "ELEVI"},
    {"C4", "T.P.C5", "OPTIONAL", "ELEVI"},
    {"C5", "T.P.C4", "DA", "ELEVI"},
    {"DX", "T.P.NOPE", "DA", "ELEVI"},
    {"RAU", "", "NU", "NU E TABEL"},
    {"IL", "", "DA", "institutia"},
    {"ORAU", "T.P.A", "OPTIONAL", "NU E TABEL"},
    {"OF", "T.P.A", "OPTIONAL", "FANTOMA"},
};

// Values: (code, text, owner column, owner id, link column or nullptr, link id).
struct TValoare {
    const char *cod;
    const char *text;
    // Column that receives the owner id: ID_ELEVI for pupil rows or ID_INSTITUTIA for institution
    // rows.
    const char *coloana;
    int id;
    // Extra column written on a pupil row to point at an owner record, such as IDF_INSTITUTIA;
    // nullptr leaves it out of the INSERT.
    const char *legatura;
    // Used only when legatura is set; an empty optional stores NULL, as in pupil 3's OI row.
    std::optional<int> idLegatura;
};
// The pupil rows for I, OI and IL carry no text of their own and only link the pupil to an
// institution: pupil 1 to 10, pupil 2 to 11, pupil 3 to none. The "ignorat" text is never expected
// back, because I's value for pupil 1 comes from institution 10.
const TValoare kValori[] = {
    {"A", "a1", "ID_ELEVI", 1, nullptr, {}},
    {"A", "a2", "ID_ELEVI", 2, nullptr, {}},
    {"N", "n1", "ID_ELEVI", 1, nullptr, {}},
    {"NL", "nl1", "ID_ELEVI", 1, nullptr, {}},
    {"D", "d1", "ID_ELEVI", 1, nullptr, {}},
    {"GOL", "gol1", "ID_ELEVI", 1, nullptr, {}},
    {"SPATII", "sp1", "ID_ELEVI", 1, nullptr, {}},
    {"O", "o2", "ID_ELEVI", 2, nullptr, {}},
    {"I", "inst10", "ID_INSTITUTIA", 10, nullptr, {}},
    {"I", "ignorat", "ID_ELEVI", 1, "IDF_INSTITUTIA", 10},
    {"OI", "oi10", "ID_INSTITUTIA", 10, nullptr, {}},
    {"OI", "", "ID_ELEVI", 1, "IDF_INSTITUTIA", 10},
    {"OI", "", "ID_ELEVI", 2, "IDF_INSTITUTIA", 11},
    {"OI", "", "ID_ELEVI", 3, "IDF_INSTITUTIA", std::nullopt},
    {"C1", "c1", "ID_ELEVI", 1, nullptr, {}},
    {"C4", "c4", "ID_ELEVI", 1, nullptr, {}},
    {"RAU", "x", "ID_ELEVI", 1, nullptr, {}},
    {"IL", "il10", "ID_INSTITUTIA", 10, nullptr, {}},
    {"IL", "", "ID_ELEVI", 1, "IDF_INSTITUTIA", 10},
};

// Sets the statement, lets the optional callback bind its parameters, then executes it. With the
// default empty callback the statement runs without parameters.
void Executa(TDM &dm, TQuery &q, const QString &sql, const std::function<void(TQuery &)> &parametri = {})
{
    (void)dm;
    q.SetSQL(sql);
    if (parametri)
        parametri(q);
    q.ExecSQL();
}

// Inserts one DATE row for a field value; VALOARE_NUM is always 0 because every test field is of
// type TEXT.
void ScrieValoare(TDM &dm, const QString &f, const QString &p, const QString &c, const QString &text, const QString &coloana,
                  int id, const char *legatura = nullptr, std::optional<int> idLegatura = {})
{
    // Column names cannot be bound, so they are spliced into the text. Example: coloana ID_ELEVI
    // with legatura IDF_INSTITUTIA gives "..., VALOARE_NUM, ID_ELEVI, IDF_INSTITUTIA) VALUES (:F,
    // :P, :C, :V, 0, :ID, :L)". Without legatura both extra arguments are empty and the statement
    // ends at ":ID)". DATE is quoted because it is an SQL reserved word.
    QString sql = QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, VALOARE_NUM, %1%2) "
                                 "VALUES (:F, :P, :C, :V, 0, :ID%3)")
                      .arg(coloana, legatura ? QStringLiteral(", ") + QLatin1String(legatura) : QString(),
                           legatura ? QStringLiteral(", :L") : QString());
    Executa(dm, dm.Q8, sql, [&](TQuery &q) {
        q.SetParamText(QStringLiteral("F"), f);
        q.SetParamText(QStringLiteral("P"), p);
        q.SetParamText(QStringLiteral("C"), c);
        q.SetParamText(QStringLiteral("V"), text);
        q.SetParamInt(QStringLiteral("ID"), id);
        // :L exists only when the link column was added to the statement, so it is bound only
        // then.
        if (legatura) {
            if (idLegatura)
                q.SetParamInt(QStringLiteral("L"), *idLegatura);
            else
                q.SetParamNull(QStringLiteral("L"));
        }
    });
}

// Builds the shared fixture in one committed transaction: pupils 1 to 3, institutions 10 and 11,
// the profile rows of kCampuri and the values of kValori. Because it is committed, every test sees
// this data again after rolling back its own changes.
void PregatesteDate(TBazaDeTest &b)
{
    b.Start();
    TDM &dm = b.Dm();
    dm.Tr.StartTransaction();
    // Pupil 3 gets only its OI row, which the "own, no row" case relies on.
    for (int id : {1, 2, 3})
        Executa(dm, dm.Q8, QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (%1)").arg(id));
    // Institution 11 gets no values, so a pupil linked to it finds no institution value.
    for (int id : {10, 11})
        Executa(dm, dm.Q8, QStringLiteral("INSERT INTO INSTITUTIA (ID_INSTITUTIA) VALUES (%1)").arg(id));
    // Every field goes on form T, page P, with data type TEXT.
    for (const TCamp &c : kCampuri)
        Executa(dm, dm.Q8,
                QStringLiteral("INSERT INTO PROFIL_DIPLOMA (COD_FORMULAR, COD_PAGINA, COD_CAMP, SIMILAR_CU, ONOREZ_SIMILAR, "
                               "ASOCIAT_CU, TIP_DE_DATE) VALUES ('T', 'P', :C, :S, :O, :A, 'TEXT')"),
                [&](TQuery &q) {
                    q.SetParamText(QStringLiteral("C"), QLatin1String(c.cod));
                    q.SetParamText(QStringLiteral("S"), QLatin1String(c.similar));
                    // A null onorez binds SQL NULL rather than an empty text, as the GOL row
                    // needs.
                    if (c.onorez)
                        q.SetParamText(QStringLiteral("O"), QLatin1String(c.onorez));
                    else
                        q.SetParamNull(QStringLiteral("O"));
                    q.SetParamText(QStringLiteral("A"), QLatin1String(c.asociat));
                });
    for (const TValoare &v : kValori)
        ScrieValoare(dm, "T", "P", QLatin1String(v.cod), QLatin1String(v.text), QLatin1String(v.coloana), v.id, v.legatura,
                     v.idLegatura);
    dm.Tr.Commit();
}

} // namespace

// All test functions share the one database in m_b. Each function that opens a transaction rolls
// it back, so the fixture data stays as committed.
class TstValori : public QObject {
    Q_OBJECT

    std::unique_ptr<TBazaDeTest> m_b;

private Q_SLOTS:
    // The LX profile is registered before the database is created and filled.
    void initTestCase()
    {
        InregistreazaProfilulLX();
        m_b = std::make_unique<TBazaDeTest>();
        PregatesteDate(*m_b);
    }
    // Drops the shared database after the last test function.
    void cleanupTestCase() { m_b.reset(); }
    // A failed QCOMPARE or QVERIFY returns from the test function at once, possibly with a
    // transaction still open. Rolling it back here keeps the next test from starting inside it.
    void cleanup()
    {
        if (m_b && m_b->Dm().Tr.InTransaction())
            m_b->Dm().Tr.Rollback();
    }

    // x is a pupil id and y an institution record id, with -1 meaning none; valoare is the
    // expected text.
    void valoareCamp_data()
    {
        QTest::addColumn<QString>("cod");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("valoare");
        QTest::newRow("own") << "A" << 1 << -1 << "a1";
        QTest::newRow("own, no row") << "A" << 3 << -1 << "";
        QTest::newRow("own, no pupil") << "A" << -1 << 10 << "";
        QTest::newRow("NU gives own") << "N" << 1 << -1 << "n1";
        QTest::newRow("NU, own empty") << "N" << 2 << -1 << "";
        QTest::newRow("nu lower case") << "NL" << 1 << -1 << "nl1";
        // D links to A with DA, so pupil 1 gets A's a1 even though D has its own d1.
        QTest::newRow("DA over own") << "D" << 1 << -1 << "a1";
        QTest::newRow("DA") << "D" << 2 << -1 << "a2";
        QTest::newRow("optional lower case is DA") << "OL" << 1 << -1 << "a1";
        QTest::newRow("SELECTIV is DA") << "SEL" << 2 << -1 << "a2";
        QTest::newRow("NULL onorez gives own") << "GOL" << 1 << -1 << "gol1";
        QTest::newRow("blank link gives own") << "SPATII" << 1 << -1 << "sp1";
        // O is OPTIONAL. Pupil 1 has no own O value, so A's a1 is used; pupil 2 has o2, which
        // wins.
        QTest::newRow("OPTIONAL, own empty") << "O" << 1 << -1 << "a1";
        QTest::newRow("OPTIONAL, own set") << "O" << 2 << -1 << "o2";
        QTest::newRow("institution of pupil") << "I" << 1 << -1 << "inst10";
        QTest::newRow("pupil without institution") << "I" << 2 << -1 << "";
        QTest::newRow("institution record") << "I" << -1 << 10 << "inst10";
        QTest::newRow("institution without value") << "I" << -1 << 11 << "";
        QTest::newRow("no record at all") << "I" << -1 << -1 << "";
        QTest::newRow("DA to institution field") << "DI" << 1 << -1 << "inst10";
        QTest::newRow("DA to institution, none chosen") << "DI" << 2 << -1 << "";
        QTest::newRow("OPTIONAL institution, own") << "OI" << 1 << -1 << "oi10";
        // Pupil 2 is linked to institution 11, which has no OI value, so the OPTIONAL link to A
        // gives pupil 2's a2.
        QTest::newRow("OPTIONAL institution, link") << "OI" << 2 << -1 << "a2";
        QTest::newRow("OPTIONAL institution, NULL link") << "OI" << 3 << -1 << "";
        // With no pupil, OI gives an empty text even when institution 10, which holds oi10, is
        // given directly.
        QTest::newRow("OPTIONAL institution, no pupil") << "OI" << -1 << 10 << "";
        // CH leads to D and then to A, both with DA: two hops end at a1.
        QTest::newRow("chain") << "CH" << 1 << -1 << "a1";
        QTest::newRow("cycle of two") << "C1" << 1 << -1 << "";
        QTest::newRow("cycle of one") << "C3" << 1 << -1 << "";
        // Pupil 1 has its own c4. Pupil 2 has none, so the lookup goes from C4 to C5 and back, a
        // loop that must end with an empty text.
        QTest::newRow("OPTIONAL cycle, own") << "C4" << 1 << -1 << "c4";
        QTest::newRow("OPTIONAL cycle, no own") << "C4" << 2 << -1 << "";
        QTest::newRow("not in profile") << "NOPE" << 1 << -1 << "";
        QTest::newRow("link to a missing field") << "DX" << 1 << -1 << "";
        QTest::newRow("owner named in lower case") << "IL" << 1 << -1 << "il10";
        QTest::newRow("owner named in lower case, record") << "IL" << -1 << 10 << "il10";
        // ORAU's owner is not a table, yet for a pupil without rows the answer is empty and no
        // error is raised, unlike RAU in valoareCamp_eroare.
        QTest::newRow("OPTIONAL, bad owner, no row of the pupil") << "ORAU" << 2 << -1 << "";
        QTest::newRow("OPTIONAL, owner without columns, no row") << "OF" << 2 << -1 << "";
    }
    // Each data row is checked three ways: alone, inside a caller's transaction, and through
    // ParseExp.
    void valoareCamp()
    {
        QFETCH(QString, cod);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, valoare);
        TDM &dm = m_b->Dm();
        // On its own: starts and ends its own transaction.
        QCOMPARE(ValoareCamp(QStringLiteral("T"), QStringLiteral("P"), cod, x, y), valoare);
        // The standalone call leaves no transaction behind.
        QVERIFY(!dm.Tr.InTransaction());
        // Inside the caller's transaction, which it leaves open; through ParseExp too.
        dm.Tr.StartTransaction();
        QCOMPARE(ValoareCamp(QStringLiteral("T"), QStringLiteral("P"), cod, x, y), valoare);
        // The key in braces is replaced and the text around it is kept; for row "own", "<{T.P.A}>"
        // gives "<a1>".
        QCOMPARE(ParseExp(QStringLiteral("<{T.P.%1}>").arg(cod), x, y), QStringLiteral("<%1>").arg(valoare));
        QVERIFY(dm.Tr.InTransaction());
        dm.Tr.Rollback();
    }

    // A value written in the caller's open transaction is seen at once, even after an empty answer
    // for the same record. It is gone once the transaction is rolled back.
    void valoareCamp_vedeScrierileApelantului()
    {
        TDM &dm = m_b->Dm();
        dm.Tr.StartTransaction();
        QCOMPARE(ValoareCamp("T", "P", "A", 3, -1), QString());
        ScrieValoare(dm, "T", "P", "A", "a3", "ID_ELEVI", 3);
        QCOMPARE(ValoareCamp("T", "P", "A", 3, -1), QStringLiteral("a3"));
        dm.Tr.Rollback();
        // After the rollback, ValoareCamp runs in a transaction of its own and sees only the
        // committed data.
        QCOMPARE(ValoareCamp("T", "P", "A", 3, -1), QString());
    }

    void valoareCamp_eroare_data()
    {
        QTest::addColumn<bool>("inTranzactie");
        QTest::newRow("own transaction") << false;
        QTest::newRow("caller's transaction") << true;
    }
    // RAU's owner "NU E TABEL" is not a table, and RAU has a row for pupil 1. The error message
    // must contain that owner name.
    void valoareCamp_eroare()
    {
        QFETCH(bool, inTranzactie);
        TDM &dm = m_b->Dm();
        if (inTranzactie)
            dm.Tr.StartTransaction();
        // MesajulErorii runs the lambda and returns the message of the error it raises.
        const QString m = MesajulErorii([] { ValoareCamp("T", "P", "RAU", 1, -1); });
        QVERIFY2(m.contains(QLatin1String("NU E TABEL")), qPrintable(m));
        // The failure neither closes the caller's transaction nor leaves a transaction of its own
        // open.
        QCOMPARE(dm.Tr.InTransaction(), inTranzactie);
        // Q1 to Q3 are also left closed after the error.
        for (TQuery *q : {&dm.Q1, &dm.Q2, &dm.Q3})
            QVERIFY(!q->Active());
        if (inTranzactie) {
            // The caller's transaction is still usable.
            QCOMPARE(ValoareCamp("T", "P", "A", 1, -1), QStringLiteral("a1"));
            dm.Tr.Rollback();
        }
    }

    // ParseExp rules checked here: an unknown key gives empty text, and an unclosed key drops
    // everything from its brace on. A lone closing brace outside a key is copied as is, and only
    // the first three dot-separated parts of a key are used.
    void parseExp_data()
    {
        QTest::addColumn<QString>("expresie");
        QTest::addColumn<QString>("rezultat");
        QTest::newRow("two empty keys") << "{T.P.NOPE} - {X.Y.Z}" << " - ";
        QTest::newRow("separators kept") << "{T.P.A}; {T.P.N} {T.P.D}" << "a1; n1 a1";
        QTest::newRow("no braces") << "fara acolade: x.y.z" << "fara acolade: x.y.z";
        QTest::newRow("open key") << "{T.P.A" << "";
        // The final "{T.P.N" is unclosed and dropped, while the space before it stays, giving "ab
        // a1 ".
        QTest::newRow("open key after text") << "ab {T.P.A} {T.P.N" << "ab a1 ";
        QTest::newRow("lone closing brace") << "x}{T.P.A}y" << "x}a1y";
        // A brace inside a key makes the key, and here the whole result, empty.
        QTest::newRow("brace inside key") << "{{T.P.A}" << "";
        QTest::newRow("empty key") << "[{}]" << "[]";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("four-part key") << "{T.P.A.rest}" << "a1";
    }
    void parseExp()
    {
        QFETCH(QString, expresie);
        QFETCH(QString, rezultat);
        TDM &dm = m_b->Dm();
        dm.Tr.StartTransaction();
        QCOMPARE(ParseExp(expresie, 1, -1), rezultat);
        dm.Tr.Rollback();
    }

    // Unlike ValoareCamp, ParseExp opens no transaction itself. Called without one, it raises this
    // message and still leaves no transaction open.
    void parseExp_faraTranzactie()
    {
        QCOMPARE(MesajulErorii([] { ParseExp(QStringLiteral("{T.P.A}"), 1, -1); }),
                 QStringLiteral("Tranzactia trebuie sa fie activa in momentul apelarii procedurii ParseExp"));
        QVERIFY(!m_b->Dm().Tr.InTransaction());
    }

    // A space goes before each capital A to Z, so "DatePersonale" gives " Date Personale".
    // Capitals outside A to Z, such as Ş and Î, get no space, and neither do digits or lower-case
    // letters.
    void despartePeCuvinte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rezultat");
        QTest::newRow("form code") << "DatePersonale" << " Date Personale";
        QTest::newRow("lower case only") << "lauridex" << "lauridex";
        QTest::newRow("capitals") << "AB" << " A B";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("not A to Z") << QStringLiteral("ŞcoalaÎn 1") << QStringLiteral("ŞcoalaÎn 1");
    }
    void despartePeCuvinte()
    {
        QFETCH(QString, text);
        QFETCH(QString, rezultat);
        QCOMPARE(DespartePeCuvinte(text), rezultat);
    }

    void listaCampuriOnorate()
    {
        TDM &dm = m_b->Dm();
        QStringList scoala = ListaCampuriOnorate(QStringLiteral("SCOALA")).split(QStringLiteral("; "));
        QVERIFY(!dm.Tr.InTransaction());
        // Sorted before comparing, so the order in which the keys come does not matter.
        scoala.sort();
        QCOMPARE(scoala, (QStringList{"{Lauridex.FATA.C_ADRESA}", "{Lauridex.FATA.C_DATA_VIGOARE}",
                                      "{Lauridex.FATA.C_DECAN/DIRECTOR}", "{Lauridex.FATA.C_INSTITUTIA_1}",
                                      "{Lauridex.FATA.C_INSTITUTIA_2}", "{Lauridex.FATA.C_ORDIN_DATA}",
                                      "{Lauridex.FATA.C_ORDIN_NR}", "{Lauridex.FATA.C_RECTOR}",
                                      "{Lauridex.FATA.C_SECRETAR_SEF}", "{Lauridex.FATA.C_SESIUNEA}"}));
        QCOMPARE(ListaCampuriOnorate(QStringLiteral("INSTITUTIA")), QStringLiteral("{T.P.I}"));
        // A table that no field belongs to gives an empty text.
        QCOMPARE(ListaCampuriOnorate(QStringLiteral("CANDIDAT")), QString());

        // Inside the caller's transaction: sees its change, leaves it open.
        dm.Tr.StartTransaction();
        // Setting every Lauridex field to SELECTIV inside the caller's transaction must empty the
        // SCOALA list, which shows that the list is read through that transaction.
        dm.Q8.SetSQL(QStringLiteral("UPDATE PROFIL_DIPLOMA SET ONOREZ_SIMILAR='SELECTIV' WHERE COD_FORMULAR='Lauridex'"));
        dm.Q8.ExecSQL();
        QCOMPARE(ListaCampuriOnorate(QStringLiteral("SCOALA")), QString());
        QVERIFY(dm.Tr.InTransaction());
        dm.Tr.Rollback();
    }

    // The read cache must follow every change made in the same transaction.
    void cache_nuServesteValoriVechi()
    {
        TDM &dm = m_b->Dm();
        dm.Tr.StartTransaction();
        // Pupils 100 to 139 each get their own A value, v100 to v139.
        for (int id = 100; id < 140; ++id) {
            dm.Q8.SetSQL(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (%1)").arg(id));
            dm.Q8.ExecSQL();
            ScrieValoare(dm, "T", "P", "A", QStringLiteral("v%1").arg(id), "ID_ELEVI", id);
        }
        // Reads {T.P.D} for each of the 40 pupils. D links to A with DA, so each read gives that
        // pupil's A value.
        auto toate = [] {
            QStringList r;
            for (int id = 100; id < 140; ++id)
                r << ParseExp(QStringLiteral("{T.P.D}"), id, -1);
            return r;
        };
        QStringList asteptat;
        for (int id = 100; id < 140; ++id)
            asteptat << QStringLiteral("v%1").arg(id);
        QCOMPARE(toate(), asteptat); // enough lookups for the whole field to be read at once
        // A second pass, served after the field was read whole, must give the same list.
        QCOMPARE(toate(), asteptat);

        // Changed through Q4 in the same transaction; index 5 of the list is pupil 105.
        dm.Q4.SetSQL(QStringLiteral("UPDATE \"DATE\" SET VALOARE_TEXT='schimbat' WHERE COD_CAMP='A' AND ID_ELEVI=105"));
        dm.Q4.ExecSQL();
        asteptat[5] = QStringLiteral("schimbat");
        QCOMPARE(toate(), asteptat);

        // Deleting pupil 106's row must turn that pupil's value into an empty text.
        dm.Q4.SetSQL(QStringLiteral("DELETE FROM \"DATE\" WHERE COD_CAMP='A' AND ID_ELEVI=106"));
        dm.Q4.ExecSQL();
        asteptat[6] = QString();
        QCOMPARE(toate(), asteptat);

        // A write whose statement gives a row back, opened rather than executed.
        dm.Q4.SetSQL(QStringLiteral("UPDATE \"DATE\" SET VALOARE_TEXT='intors' WHERE COD_CAMP='A' AND ID_ELEVI=107 "
                                    "RETURNING VALOARE_TEXT"));
        // Run with Open rather than ExecSQL; the update must still show in the next reads.
        dm.Q4.Open();
        dm.Q4.Close();
        asteptat[7] = QStringLiteral("intors");
        QCOMPARE(toate(), asteptat);

        // With D switched to NU, D's own values are used, and none of these pupils has one.
        dm.Q4.SetSQL(QStringLiteral("UPDATE PROFIL_DIPLOMA SET ONOREZ_SIMILAR='NU' WHERE COD_FORMULAR='T' AND COD_CAMP='D'"));
        dm.Q4.ExecSQL();
        QCOMPARE(toate(), QStringList(40, QString())); // D has no own values for these pupils
        dm.Tr.Rollback();

        // Rolled back: the old values and the old link again.
        dm.Tr.StartTransaction();
        // After the rollback D links to A again, and a key used twice gives a1 twice.
        QCOMPARE(ParseExp(QStringLiteral("{T.P.D}|{T.P.D}"), 1, -1), QStringLiteral("a1|a1"));
        // Pupil 105 was added in the rolled-back transaction, so it now has no value.
        QCOMPARE(ParseExp(QStringLiteral("{T.P.A}"), 105, -1), QString());
        dm.Tr.Rollback();
    }

    // A write run through a cursor (a block that returns rows) must show at once too.
    void cache_scriereCuCursor()
    {
        TDM &dm = m_b->Dm();
        dm.Tr.StartTransaction();
        // Rolls back even when a QCOMPARE fails and returns early.
        auto refa = qScopeGuard([&] { dm.Tr.Rollback(); });
        for (int i = 0; i < 20; ++i) // enough for the whole field to be read at once
            QCOMPARE(ValoareCamp("T", "P", "A", 1, -1), QStringLiteral("a1"));
        // An EXECUTE BLOCK with SUSPEND returns rows, so it is opened. The UPDATE inside it
        // changes pupil 1's A value to "bloc".
        dm.Q4.SetSQL(QStringLiteral("EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN UPDATE \"DATE\" SET VALOARE_TEXT='bloc' "
                                    "WHERE COD_FORMULAR='T' AND COD_CAMP='A' AND ID_ELEVI=1; N = 1; SUSPEND; END"));
        dm.Q4.Open();
        dm.Q4.Close();
        QCOMPARE(ValoareCamp("T", "P", "A", 1, -1), QStringLiteral("bloc"));
    }

    // Reading a field whole is only a shortcut: where it cannot be done (an owner with no
    // link column), the one-record queries decide, as they would without it.
    void cache_citireIntreagaImposibila()
    {
        // OF links to A with OPTIONAL, but its owner FANTOMA has no link column. For each of the
        // 40 new pupils, none of which has rows, the answer must be empty and no error raised.
        TDM &dm = m_b->Dm();
        dm.Tr.StartTransaction();
        for (int id = 300; id < 340; ++id) {
            dm.Q8.SetSQL(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (%1)").arg(id));
            dm.Q8.ExecSQL();
        }
        for (int id = 300; id < 340; ++id)
            QCOMPARE(ValoareCamp("T", "P", "OF", id, -1), QString());
        dm.Tr.Rollback();
    }

    // What another connection commits is seen exactly when the engine shows it to the
    // caller's transaction, never earlier or later.
    void cache_altaConexiune()
    {
        TDM &dm = m_b->Dm();
        // A second connection to the same database, with its own transaction and query.
        TBazaDeDate alta;
        alta.DatabaseName = m_b->NumeConexiune();
        alta.Params = m_b->ParametriConexiune();
        alta.Open();
        TTranzactie trAlta(alta);
        TQuery qAlta(alta, trAlta);
        // Commits a new text for pupil 1's A value in a transaction of the second connection.
        auto scrie = [&](const QString &text) {
            trAlta.StartTransaction();
            qAlta.SetSQL(QStringLiteral("UPDATE \"DATE\" SET VALOARE_TEXT=:V WHERE COD_FORMULAR='T' AND COD_PAGINA='P' AND "
                                        "COD_CAMP='A' AND ID_ELEVI=1"));
            qAlta.SetParamText(QStringLiteral("V"), text);
            qAlta.ExecSQL();
            trAlta.Commit();
        };
        // Reads pupil 1's A row directly through Q4 in dm's open transaction, which is what the
        // engine itself shows there.
        auto motorul = [&] {
            dm.Q4.SetSQL(QStringLiteral("SELECT VALOARE_TEXT FROM \"DATE\" WHERE COD_FORMULAR='T' AND COD_PAGINA='P' AND "
                                        "COD_CAMP='A' AND ID_ELEVI=1"));
            dm.Q4.Open();
            const QString v = dm.Q4.AsText(QStringLiteral("VALOARE_TEXT"));
            dm.Q4.Close();
            return v;
        };
        // The other connection's write is committed and would outlive the test, so after rolling
        // dm back the guard writes a1 back.
        auto refa = qScopeGuard([&] {
            if (dm.Tr.InTransaction())
                dm.Tr.Rollback();
            scrie(QStringLiteral("a1"));
        });

        dm.Tr.StartTransaction();
        // Both pupils are read many times so that the field is cached before the other connection
        // writes.
        for (int i = 0; i < 20; ++i) // enough for the whole field to be read at once
            for (int id : {1, 2})
                QCOMPARE(ParseExp(QStringLiteral("{T.P.A}"), id, -1), id == 1 ? QStringLiteral("a1") : QStringLiteral("a2"));
        scrie(QStringLiteral("de alaturi"));
        // Whether the committed text is visible depends on the transaction's isolation, so the
        // answer is compared with the engine's answer rather than a fixed text.
        QCOMPARE(ParseExp(QStringLiteral("{T.P.A}"), 1, -1), motorul());
        dm.Tr.Rollback();
        // A new transaction sees the committed text.
        QCOMPARE(ValoareCamp("T", "P", "A", 1, -1), QStringLiteral("de alaturi"));
        dm.Tr.StartTransaction();
        // D's link to A carries the new text too.
        QCOMPARE(ParseExp(QStringLiteral("{T.P.A}|{T.P.D}"), 1, -1), QStringLiteral("de alaturi|de alaturi"));
        dm.Tr.Rollback();
    }

    // A record with two rows of one field: reading the field whole answers as the
    // one-record query does.
    void cache_randuriDuble()
    {
        // Pupils 200 to 229 each get their own A value, w200 to w229.
        TDM &dm = m_b->Dm();
        dm.Tr.StartTransaction();
        for (int id = 200; id < 230; ++id) {
            dm.Q8.SetSQL(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (%1)").arg(id));
            dm.Q8.ExecSQL();
            ScrieValoare(dm, "T", "P", "A", QStringLiteral("w%1").arg(id), "ID_ELEVI", id);
        }
        // A second A row for pupil 229, so that record has two values.
        ScrieValoare(dm, "T", "P", "A", QStringLiteral("dublura"), "ID_ELEVI", 229);
        const QString singur = ValoareCamp("T", "P", "A", 229, -1); // first lookup: one-record query
        // These further lookups read the field whole. Pupil 229's answer afterwards must equal the
        // one-record answer taken before.
        for (int id = 200; id < 229; ++id)
            QCOMPARE(ValoareCamp("T", "P", "A", id, -1), QStringLiteral("w%1").arg(id));
        QCOMPARE(ValoareCamp("T", "P", "A", 229, -1), singur);
        dm.Tr.Rollback();
    }

    // A database opened after another one never sees the first one's values, even when
    // its data module takes the same place in memory and does the same work.
    void cache_bazaNouaNuVedeBazaVeche()
    {
        // Each pass builds and drops a separate database and writes a different name. The second
        // pass must read its own name, not the first one's.
        for (const QString &nume : {QStringLiteral("prima"), QStringLiteral("a doua")}) {
            TBazaDeTest b;
            b.Start();
            TDM &dm = b.Dm();
            dm.Tr.StartTransaction();
            dm.Q8.SetSQL(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (1)"));
            dm.Q8.ExecSQL();
            // A Lauridex field, present in a fresh database, rather than one of the T fixture
            // fields.
            ScrieValoare(dm, "Lauridex", "FATA", "C_NUME", nume, "ID_ELEVI", 1);
            dm.Tr.Commit();
            dm.Tr.StartTransaction();
            QCOMPARE(ParseExp(QStringLiteral("{Lauridex.FATA.C_NUME}"), 1, -1), nume);
            dm.Tr.Rollback();
        }
    }

    // The certificate's own profile: each value typed once, on the stub or the record.
    void profilulCertificatului()
    {
        // Uses a fresh database of its own rather than the shared T fixture.
        TBazaDeTest b;
        b.Start();
        TDM &dm = b.Dm();
        dm.Tr.StartTransaction();
        for (const char *s : {"INSERT INTO ELEVI (ID_ELEVI) VALUES (1)", "INSERT INTO ELEVI (ID_ELEVI) VALUES (2)",
                              "INSERT INTO SCOALA (ID_SCOALA) VALUES (8)"}) {
            dm.Q8.SetSQL(QString::fromLatin1(s));
            dm.Q8.ExecSQL();
        }
        ScrieValoare(dm, "Lauridex", "FATA", "C_NUME", QStringLiteral("Popescu Ana"), "ID_ELEVI", 1);
        ScrieValoare(dm, "Lauridex", "FATA", "C_GRAD_1_L1", QStringLiteral("gradul I"), "ID_ELEVI", 1);
        // The institution and the session are stored once on school 8's record, and pupil 1's row
        // links to it through IDF_SCOALA.
        ScrieValoare(dm, "Lauridex", "FATA", "C_INSTITUTIA_1", QStringLiteral("Universitatea din Iaşi"), "ID_SCOALA", 8);
        ScrieValoare(dm, "Lauridex", "FATA", "C_INSTITUTIA_1", QString(), "ID_ELEVI", 1, "IDF_SCOALA", 8);
        ScrieValoare(dm, "Lauridex", "FATA", "C_SESIUNEA", QStringLiteral("iulie 2008"), "ID_SCOALA", 8);
        ScrieValoare(dm, "Lauridex", "FATA", "C_SESIUNEA", QString(), "ID_ELEVI", 1, "IDF_SCOALA", 8);
        // The pupil field list renders to just the name for pupil 1, and to nothing for pupil 2,
        // who has no values.
        QCOMPARE(ParseExp(TListaLiniiProfilLX::Clasa().ListaCampuriElev(), 1, -1), QStringLiteral("Popescu Ana"));
        QCOMPARE(ParseExp(TListaLiniiProfilLX::Clasa().ListaCampuriElev(), 2, -1), QString());
        // The D_ fields take their text from the matching C_ fields; institution and session come
        // through school 8's record.
        QCOMPARE(ValoareCamp("Lauridex", "FATA", "D_NUME", 1, -1), QStringLiteral("Popescu Ana"));
        QCOMPARE(ValoareCamp("Lauridex", "FATA", "D_GRAD_1", 1, -1), QStringLiteral("gradul I"));
        QCOMPARE(ValoareCamp("Lauridex", "FATA", "D_INSTITUTIA", 1, -1), QStringLiteral("Universitatea din Iaşi"));
        QCOMPARE(ValoareCamp("Lauridex", "FATA", "D_SESIUNEA", 1, -1), QStringLiteral("iulie 2008"));
        // Pupil 2 has no link to a school, so the session is empty.
        QCOMPARE(ValoareCamp("Lauridex", "FATA", "D_SESIUNEA", 2, -1), QString());
        // The school record named by its institution field, as the lists do.
        QCOMPARE(ParseExp(QStringLiteral("{Lauridex.FATA.C_INSTITUTIA_1}"), -1, 8), QStringLiteral("Universitatea din Iaşi"));
        // One certificate may differ: its link switched off, it shows its own value.
        ScrieValoare(dm, "Lauridex", "FATA", "D_NUME", QStringLiteral("POPESCU ANA"), "ID_ELEVI", 1);
        // With D_NUME set to NU, its own row for pupil 1 is used instead of the linked name.
        dm.Q8.SetSQL(QStringLiteral("UPDATE PROFIL_DIPLOMA SET ONOREZ_SIMILAR='NU' WHERE COD_CAMP='D_NUME'"));
        dm.Q8.ExecSQL();
        QCOMPARE(ValoareCamp("Lauridex", "FATA", "D_NUME", 1, -1), QStringLiteral("POPESCU ANA"));
        dm.Tr.Rollback();
    }
};

// The tests need no GUI, so a non-GUI application runs them.
QTEST_GUILESS_MAIN(TstValori)
#include "tst_valori.moc"
