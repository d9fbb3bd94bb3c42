// The field editors on a real database and real widgets: what they load, what they ask and
// what they write.
#include "db/DM.h"
#include "editors/EditoareCampuri.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"
#include "widgets/UZelEditors.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace {

// Loads inside a transaction that is rolled back, as the record window does.
void Incarca(TEditorGeneric &e, const QString &camp, const QString &tabel, int elev, int alt)
{
    // Rolled back both on success and on an exception, since a load only reads; either way no
    // transaction stays open for the test's later Salveaza, which starts its own.
    TDM &dm = DM();
    dm.Tr.StartTransaction();
    try {
        e.Incarca(QStringLiteral("T"), QStringLiteral("P"), camp, tabel, elev, alt);
    } catch (...) {
        dm.Tr.Rollback();
        throw;
    }
    dm.Tr.Rollback();
}

// Saves inside a transaction that is committed.
void Salveaza(TEditorGeneric &e, int elev, int alt, const QString &tabel)
{
    // Commits only when the editor's save returns; an exception rolls back and is rethrown so
    // QtTest reports it and no half-written row is left for the row comparisons.
    TDM &dm = DM();
    dm.Tr.StartTransaction();
    try {
        e.Salveaza(elev, alt, tabel);
    } catch (...) {
        dm.Tr.Rollback();
        throw;
    }
    dm.Tr.Commit();
}

// Sets the text of any of the seven editors as a user would leave it.
void ScrieText(TEditorGeneric *e, const QString &text)
{
    // The casts are tried in this order, so an editor whose class derives from one of these takes
    // the first matching branch; an editor of none of them gets no text and no error. The grade
    // editor is written through its box, as typing would.
    if (auto *t = qobject_cast<TEditorCampText *>(e))
        t->SetText(text);
    else if (auto *l = qobject_cast<TEditorCampLinie *>(e))
        l->SetText(text);
    else if (auto *n = qobject_cast<TEditorCampNota *>(e))
        n->Cutie()->SetText(text);
}

// Returns "<?>" for an editor of none of the three classes, so a comparison with an empty or typed
// value fails visibly instead of passing.
QString CitesteText(TEditorGeneric *e)
{
    if (auto *t = qobject_cast<TEditorCampText *>(e))
        return t->Text();
    if (auto *l = qobject_cast<TEditorCampLinie *>(e))
        return l->Text();
    if (auto *n = qobject_cast<TEditorCampNota *>(e))
        return n->Text();
    return QStringLiteral("<?>");
}

// The seven codes that CreeazaEditorCamp maps to a class (see creareDupaTip); the data functions
// loop over this list so each type gets its own row.
QStringList Tipuri()
{
    return {QStringLiteral("TEXT"), QStringLiteral("CNP"), QStringLiteral("CF"), QStringLiteral("SIRUES"),
            QStringLiteral("CALIFICATIV"), QStringLiteral("NOTA"), QStringLiteral("NOTA sau CALIFICATIV")};
}

} // namespace

class TstEditoareCampuri : public QObject {
    Q_OBJECT

    std::unique_ptr<TBazaDeTest> m_b;

    // Every row of "DATE" for one field code: text|num|ID_ELEVI|ID_SCOALA|ID_INSTITUTIA|ID_CANDIDAT.
    QStringList Randuri(const QString &camp)
    {
        // The rows are compared as whole lists, so the ORDER BY matters: pupil 1's row comes
        // before pupil 2's, and null pupil ids sort by school.
        return m_b->Randuri(QStringLiteral("SELECT VALOARE_TEXT, VALOARE_NUM, ID_ELEVI, ID_SCOALA, ID_INSTITUTIA, "
                                           "ID_CANDIDAT FROM \"DATE\" WHERE COD_FORMULAR='T' AND COD_PAGINA='P' AND "
                                           "COD_CAMP='%1' ORDER BY ID_ELEVI, ID_SCOALA")
                                .arg(camp));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The profile is registered before the database starts; pupils 1 to 3, institution 10,
        // school 20 and candidate 30 are created once for all tests, and the "DATE" rows below
        // refer to them.
        InregistreazaProfilulLX();
        m_b = std::make_unique<TBazaDeTest>();
        m_b->Start();
        for (int id : {1, 2, 3})
            m_b->Executa(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (%1)").arg(id));
        m_b->Executa(QStringLiteral("INSERT INTO INSTITUTIA (ID_INSTITUTIA) VALUES (10)"));
        m_b->Executa(QStringLiteral("INSERT INTO SCOALA (ID_SCOALA) VALUES (20)"));
        m_b->Executa(QStringLiteral("INSERT INTO CANDIDAT (ID_CANDIDAT) VALUES (30)"));
    }
    void cleanupTestCase() { m_b.reset(); }
    void init()
    {
        // Only rows of form 'T' are removed, the ones these tests write; queued answers and the
        // message history are emptied so each test counts only its own messages.
        m_b->Executa(QStringLiteral("DELETE FROM \"DATE\" WHERE COD_FORMULAR='T'"));
        Mesaje::GolesteRaspunsuri();
        Mesaje::GolesteIstoric();
    }
    void cleanup()
    {
        // A failed test can leave a transaction open; rolling it back lets the next test start its
        // own. The answers check then requires that every answer queued with
        // SeteazaUrmatorulRaspuns was used, so an expected question was really asked.
        if (m_b->Dm().Tr.InTransaction())
            m_b->Dm().Tr.Rollback();
        QCOMPARE(Mesaje::RaspunsuriRamase(), 0);
    }

    void creareDupaTip_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("clasa");
        QTest::newRow("TEXT") << "TEXT" << "TEditorCampText";
        QTest::newRow("CNP") << "CNP" << "TEditorCampCNP";
        QTest::newRow("NOTA") << "NOTA" << "TEditorCampNota";
        QTest::newRow("CALIFICATIV") << "CALIFICATIV" << "TEditorCampCalificativ";
        QTest::newRow("CF") << "CF" << "TEditorCampCF";
        QTest::newRow("SIRUES") << "SIRUES" << "TEditorCampSirues";
        QTest::newRow("NOTA sau CALIFICATIV") << "NOTA sau CALIFICATIV" << "TEditorGenericNotaSauCalificativ";
        // The lookup is exact: a lower-case code or a trailing blank gives no editor, and the test
        // expects a null pointer.
        QTest::newRow("lower case is unknown") << "text" << "";
        QTest::newRow("blank is unknown") << "NOTA " << "";
    }
    void creareDupaTip()
    {
        QFETCH(QString, tip);
        QFETCH(QString, clasa);
        std::unique_ptr<TEditorGeneric> e(CreeazaEditorCamp(tip));
        // A null editor is turned into an empty class name so the unknown rows compare against "".
        QCOMPARE(e ? QString::fromLatin1(e->metaObject()->className()) : QString(), clasa);
    }

    // A new record shows empty controls; its first save inserts one row with the empty text,
    // the second save updates that row.
    void nouGolInsereazaApoiActualizeaza_data()
    {
        QTest::addColumn<QString>("tip");
        for (const QString &t : Tipuri())
            QTest::newRow(qPrintable(t)) << t;
    }
    void nouGolInsereazaApoiActualizeaza()
    {
        QFETCH(QString, tip);
        // A value of another pupil must not show up in the new record.
        m_b->Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, ID_ELEVI, VALOARE_TEXT, "
                                    "VALOARE_NUM) VALUES ('T', 'P', 'X', 2, '9,50', 0)"));
        std::unique_ptr<TEditorGeneric> e(CreeazaEditorCamp(tip));
        // Ids -1, -1 mark a new record: the editor reads no row for it, so pupil 2's '9,50' must
        // not show and the record id stays -1.
        Incarca(*e, QStringLiteral("X"), QStringLiteral("ELEVI"), -1, -1);
        QCOMPARE(CitesteText(e.get()), QString());
        QCOMPARE(e->IdInregistrare(), -1);
        QVERIFY(!DM().Q4.Active());
        QVERIFY(!DM().Q5.Active());

        // The first save inserts pupil 1's row with VALOARE_NUM 0 and the other entity ids null;
        // pupil 2's row is unchanged.
        Salveaza(*e, 1, -1, QStringLiteral("ELEVI"));
        QCOMPARE(Randuri(QStringLiteral("X")),
                 QStringList({"|0|1|<null>|<null>|<null>", "9,50|0|2|<null>|<null>|<null>"}));

        // The same editor object now updates pupil 1's row: the list still has two rows, not
        // three.
        ScrieText(e.get(), QStringLiteral("9,63"));
        Salveaza(*e, 1, -1, QStringLiteral("ELEVI"));
        QCOMPARE(Randuri(QStringLiteral("X")),
                 QStringList({"9,63|0|1|<null>|<null>|<null>", "9,50|0|2|<null>|<null>|<null>"}));
        // Three queries are checked as closed after the saves.
        QVERIFY(!DM().Q4.Active());
        QVERIFY(!DM().Q5.Active());
        QVERIFY(!DM().Q6.Active());
    }

    // The update detaches the row from every other entity table.
    void actualizareaDesprinde()
    {
        // One row tied to all four entity tables, with VALOARE_NUM 7.
        m_b->Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, ID_ELEVI, ID_INSTITUTIA, "
                                    "ID_SCOALA, ID_CANDIDAT, VALOARE_TEXT, VALOARE_NUM) VALUES ('T', 'P', 'X', 1, 10, 20, 30, "
                                    "'vechi', 7)"));
        TEditorCampText e;
        Incarca(e, QStringLiteral("X"), QStringLiteral("ELEVI"), 1, -1);
        QCOMPARE(e.Text(), QStringLiteral("vechi"));
        e.SetText(QStringLiteral("nou"));
        Salveaza(e, 1, -1, QStringLiteral("ELEVI"));
        // After the save only ID_ELEVI 1 is left, and VALOARE_NUM goes from 7 to 0.
        QCOMPARE(Randuri(QStringLiteral("X")), QStringList({"nou|0|1|<null>|<null>|<null>"}));
    }

    // A field owned by another table is the other record's value: the pupil id plays no part.
    void tabelAlt()
    {
        m_b->Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, ID_SCOALA, ID_ELEVI, "
                                    "VALOARE_TEXT, VALOARE_NUM) VALUES ('T', 'P', 'S', 20, 1, 'Sesiunea iunie', 0)"));
        TEditorCampCF e;
        // Pupil 1 with linked id 20 and owner SCOALA: the record id becomes 20, and the row read
        // is the school's.
        Incarca(e, QStringLiteral("S"), QStringLiteral("SCOALA"), 1, 20);
        QCOMPARE(e.IdInregistrare(), 20);
        QCOMPARE(e.Text(), QStringLiteral("Sesiunea iunie"));
        e.SetText(QStringLiteral("Sesiunea iulie"));
        Salveaza(e, 1, 20, QStringLiteral("SCOALA"));
        // The pupil id 1 that the inserted row carried is cleared: the row now belongs to school
        // 20 only.
        QCOMPARE(Randuri(QStringLiteral("S")), QStringList({"Sesiunea iulie|0|<null>|20|<null>|<null>"}));

        // The owner table is compared exactly: "elevi" is not the pupils.
        QCOMPARE(TEditorGeneric::IdPentruTabel(QStringLiteral("ELEVI"), 1, 20), 1);
        // IdPentruTabel(table, pupil id, other id) gives the pupil id only for exactly "ELEVI";
        // any other name, "elevi" included, gives the other id.
        QCOMPARE(TEditorGeneric::IdPentruTabel(QStringLiteral("elevi"), 1, 20), 20);
    }

    // Table names go into the statement text: anything but an entity table name is refused.
    void tabelNesigur()
    {
        TEditorCampCF e;
        // The table name carries an SQL fragment; the load must raise an error, not return
        // MesajulErorii's "<no error>", and leave Q4 closed.
        const QString mesaj = MesajulErorii([&] { Incarca(e, QStringLiteral("X"), QStringLiteral("ELEVI=0) OR (1"), 1, -1); });
        QVERIFY2(mesaj != QLatin1String("<no error>"), qPrintable(mesaj));
        QVERIFY(!DM().Q4.Active());
    }

    void lungimiSiSpatii_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("scris");
        QTest::addColumn<QString>("salvat");
        // 300 characters, over every type's limit below.
        const QString lung(300, u'a');
        for (const QString &t : Tipuri()) {
            // NOTA's box holds grades only, so it gets its own single row after the loop.
            if (t == QLatin1String("NOTA"))
                continue;
            // For example, 300 'a' saved through CNP keeps 64 'a', through TEXT 256.
            const int max = t == QLatin1String("TEXT") ? 256 : 64;
            QTest::addRow("%s cut", qPrintable(t)) << t << lung << lung.left(max);
            QTest::addRow("%s blanks", qPrintable(t)) << t << "  \tIon Pop \t " << "Ion Pop";
            // The cut comes before the trim: for a 64 limit, 63 'b', two blanks and 'c' are 66
            // characters, cut to 63 'b' and one blank, and trimming leaves 63 'b'.
            QTest::addRow("%s cut then trimmed", qPrintable(t)) << t << QString(max - 1, u'b') + "  c"
                                                               << QString(max - 1, u'b');
        }
        // A decimal point is stored as a comma: "9.5" is saved as "9,5".
        QTest::newRow("NOTA") << "NOTA" << "9.5" << "9,5";
    }
    void lungimiSiSpatii()
    {
        QFETCH(QString, tip);
        QFETCH(QString, scris);
        QFETCH(QString, salvat);
        std::unique_ptr<TEditorGeneric> e(CreeazaEditorCamp(tip));
        // Pupil 3 has no 'L' row before the save.
        Incarca(*e, QStringLiteral("L"), QStringLiteral("ELEVI"), 3, -1);
        ScrieText(e.get(), scris);
        Salveaza(*e, 3, -1, QStringLiteral("ELEVI"));
        // The stored VALOARE_TEXT is read, not the editor's text, so the cut and trim are checked
        // as written.
        QCOMPARE(m_b->Scalar(QStringLiteral("SELECT VALOARE_TEXT FROM \"DATE\" WHERE COD_FORMULAR='T' AND COD_CAMP='L'")),
                 salvat);
    }

    // Texts that would break a pasted statement, and Romanian letters with the comma below,
    // come back as typed (ș ț as ş ţ, the code page's letters).
    void textePericuloaseSiDiacritice_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("scris");
        QTest::addColumn<QString>("inapoi");
        // A quote, statement separators, a brace placeholder, a percent sign and double quotes;
        // each must be stored and read back unchanged.
        const QString periculos = QStringLiteral("O'Brien; DROP TABLE ELEVI; {Lauridex.FATA.C_NUME} 100% \"x\"");
        const QString ro = QString::fromUtf8("Știință și Țară, Ăă Îî Ââ");
        const QString roCp = QString::fromUtf8("Ştiinţă şi Ţară, Ăă Îî Ââ");
        for (const QString &t : Tipuri()) {
            if (t == QLatin1String("NOTA"))
                continue;
            QTest::addRow("%s quotes", qPrintable(t)) << t << periculos << periculos;
            QTest::addRow("%s diacritics", qPrintable(t)) << t << ro << roCp;
        }
    }
    void textePericuloaseSiDiacritice()
    {
        QFETCH(QString, tip);
        QFETCH(QString, scris);
        QFETCH(QString, inapoi);
        {
            std::unique_ptr<TEditorGeneric> e(CreeazaEditorCamp(tip));
            Incarca(*e, QStringLiteral("Q"), QStringLiteral("ELEVI"), 2, -1);
            ScrieText(e.get(), scris);
            Salveaza(*e, 2, -1, QStringLiteral("ELEVI"));
        }
        std::unique_ptr<TEditorGeneric> e(CreeazaEditorCamp(tip));
        Incarca(*e, QStringLiteral("Q"), QStringLiteral("ELEVI"), 2, -1);
        QCOMPARE(CitesteText(e.get()), inapoi);
        // ELEVI still has its three rows: the DROP TABLE in the text was stored as text.
        QCOMPARE(m_b->Scalar(QStringLiteral("SELECT COUNT(*) FROM ELEVI")), QStringLiteral("3"));
    }

    // "@" codes typed into a text field become letters when the value is checked.
    void coduriDiacritice()
    {
        TEditorCampText e;
        Incarca(e, QStringLiteral("D"), QStringLiteral("ELEVI"), 1, -1);
        // "@S" becomes "Ş" and "@t" becomes "ţ"; the rest of the text is kept.
        e.SetText(QStringLiteral("@Scoala de la @tarm"));
        // The text is compared after PotSalva, the check that does the conversion.
        QVERIFY(e.PotSalva());
        QCOMPARE(e.Text(), QString::fromUtf8("Şcoala de la ţarm"));
        Salveaza(e, 1, -1, QStringLiteral("ELEVI"));
        QCOMPARE(m_b->Scalar(QStringLiteral("SELECT VALOARE_TEXT FROM \"DATE\" WHERE COD_FORMULAR='T' AND COD_CAMP='D'")),
                 QString::fromUtf8("Şcoala de la ţarm"));
        // The conversion shows no message.
        QVERIFY(Mesaje::Istoric().isEmpty());
    }

    void notaVerificare_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("poate");
        QTest::addColumn<QString>("mesaj");
        // Accepted: empty, and grades from 5 to 10 written with a comma.
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("5") << "5" << true << "";
        QTest::newRow("10") << "10" << true << "";
        QTest::newRow("9,63") << "9,63" << true << "";
        // 4,99 is just under 5 and 10,01 just over 10; each refusal is one warning with an Ok
        // button.
        QTest::newRow("4,99") << "4,99" << false << "Nota este prea mica";
        QTest::newRow("0") << "0" << false << "Nota este prea mica";
        QTest::newRow("minus") << "-7" << false << "Nota este prea mica";
        QTest::newRow("10,01") << "10,01" << false << "Nota este prea mare";
        QTest::newRow("100") << "100" << false << "Nota este prea mare";
    }
    void notaVerificare()
    {
        QFETCH(QString, text);
        QFETCH(bool, poate);
        QFETCH(QString, mesaj);
        TEditorCampNota e;
        Incarca(e, QStringLiteral("N"), QStringLiteral("ELEVI"), 1, -1);
        // Only the empty text is excused from the box accepting it; every other row must enter the
        // box, so the refusal comes from PotSalva's range check, not from the box.
        QVERIFY(e.Cutie()->SetText(text) || text.isEmpty());
        QCOMPARE(e.PotSalva(), poate);
        const auto &istoric = Mesaje::Istoric();
        // Accepted texts leave no message.
        QCOMPARE(istoric.size(), mesaj.isEmpty() ? 0 : 1);
        if (!mesaj.isEmpty()) {
            QCOMPARE(istoric[0].text, mesaj);
            QCOMPARE(istoric[0].tip, Mesaje::Tip::Avertisment);
            QCOMPARE(istoric[0].butoane, int(Mesaje::Ok));
        }
    }

    void notaIncarcata_data()
    {
        QTest::addColumn<QString>("stocat");
        QTest::addColumn<QString>("afisat");
        // Shown with two decimals and a comma: stored "9.6" shows as "9,60" and "10" as "10,00".
        QTest::newRow("9,63") << "9,63" << "9,63";
        QTest::newRow("9.6") << "9.6" << "9,60";
        QTest::newRow("10") << "10" << "10,00";
        // "9,635" shows as "9,63", not "9,64".
        QTest::newRow("9,635") << "9,635" << "9,63";
        // A zero, letters or nothing stored all show as an empty box.
        QTest::newRow("zero") << "0" << "";
        QTest::newRow("letters") << "abc" << "";
        QTest::newRow("empty") << "" << "";
    }
    void notaIncarcata()
    {
        QFETCH(QString, stocat);
        QFETCH(QString, afisat);
        m_b->Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, ID_ELEVI, VALOARE_TEXT, "
                                    "VALOARE_NUM) VALUES ('T', 'P', 'N', 1, '%1', 0)")
                         .arg(stocat));
        TEditorCampNota e;
        Incarca(e, QStringLiteral("N"), QStringLiteral("ELEVI"), 1, -1);
        QCOMPARE(e.Text(), afisat);
    }

    void notaSauCalificativ_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("raspuns"); // 0: no question expected
        QTest::addColumn<bool>("poate");
        // No question for a text without digits, for empty, or for a grade from 5 to 10.
        QTest::newRow("ADMIS") << "ADMIS" << 0 << true;
        QTest::newRow("empty") << "" << 0 << true;
        QTest::newRow("9,50") << "9,50" << 0 << true;
        QTest::newRow("10") << "10" << 0 << true;
        // A text with digits that is not a grade asks; the queued answer decides, Yes accepts and
        // No refuses.
        QTest::newRow("Nota 9, Yes") << "Nota 9" << int(Mesaje::Da) << true;
        QTest::newRow("Nota 9, No") << "Nota 9" << int(Mesaje::Nu) << false;
        // 4,50 is under 5, so it counts as a text with digits and asks.
        QTest::newRow("4,50 is no grade") << "4,50" << int(Mesaje::Nu) << false;
        QTest::newRow("9,5a") << "9,5a" << int(Mesaje::Da) << true;
    }
    void notaSauCalificativ()
    {
        QFETCH(QString, text);
        QFETCH(int, raspuns);
        QFETCH(bool, poate);
        TEditorGenericNotaSauCalificativ e;
        e.SetText(text);
        // Queued before PotSalva, which takes it when it asks; cleanup fails if it is left over.
        if (raspuns)
            Mesaje::SeteazaUrmatorulRaspuns(raspuns);
        QCOMPARE(e.PotSalva(), poate);
        const auto &istoric = Mesaje::Istoric();
        QCOMPARE(istoric.size(), raspuns ? 1 : 0);
        if (raspuns) {
            // The question is compared character for character, CR LF included, and must offer Yes
            // and No.
            QCOMPARE(istoric[0].text, QStringLiteral("Textul introdus ar putea fi o nota (include cifre) dar va fi "
                                                     "tiparit ca un calfiicativ!\r\nContinuati?"));
            QCOMPARE(istoric[0].butoane, int(Mesaje::Da | Mesaje::Nu));
        }
    }

    void cnp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("raspuns"); // 0: no question expected
        QTest::addColumn<bool>("poate");
        // The two numbers differ only in the last digit: the first passes the check, the second
        // asks.
        QTest::newRow("valid") << "1800101220126" << 0 << true;
        QTest::newRow("valid with blanks around") << " 1800101220126 " << 0 << true;
        QTest::newRow("wrong, Yes") << "1800101220127" << int(Mesaje::Da) << true;
        QTest::newRow("wrong, No") << "1800101220127" << int(Mesaje::Nu) << false;
        // An empty CNP asks too, and No refuses it.
        QTest::newRow("empty asks") << "" << int(Mesaje::Nu) << false;
    }
    void cnp()
    {
        QFETCH(QString, text);
        QFETCH(int, raspuns);
        QFETCH(bool, poate);
        TEditorCampCNP e;
        e.SetText(text);
        if (raspuns)
            Mesaje::SeteazaUrmatorulRaspuns(raspuns);
        QCOMPARE(e.PotSalva(), poate);
        const auto &istoric = Mesaje::Istoric();
        QCOMPARE(istoric.size(), raspuns ? 1 : 0);
        if (raspuns) {
            QCOMPARE(istoric[0].text, QStringLiteral("Codul numeric personal este eronat! Sigur doriti sa continuati?"));
            QCOMPARE(istoric[0].tip, Mesaje::Tip::Intrebare);
        }
        // Checking does not trim: " 1800101220126 " keeps its blanks in Text, and the answer to
        // the question does not change it either.
        QCOMPARE(e.Text(), text);
    }

    void faraVerificare_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::newRow("CF") << "CF";
        QTest::newRow("SIRUES") << "SIRUES";
        QTest::newRow("CALIFICATIV") << "CALIFICATIV";
    }
    void faraVerificare()
    {
        QFETCH(QString, tip);
        std::unique_ptr<TEditorGeneric> e(CreeazaEditorCamp(tip));
        // A text with digits and semicolons, which these three types accept without any check or
        // message.
        ScrieText(e.get(), QStringLiteral("Nota 9 ; 12"));
        QVERIFY(e->PotSalva());
        QVERIFY(Mesaje::Istoric().isEmpty());
    }

    // The base class does not know how to check a value: it says so and refuses.
    void bazaNuVerifica()
    {
        // The base editor, built directly.
        TEditorGeneric e;
        QVERIFY(!e.PotSalva());
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric()[0].text,
                 QStringLiteral("Functioa \"PotSalva\" nu este implementata pentru TEditorGeneric"));
    }

    // The suggestions are the field's values across every record.
    void sugestii()
    {
        // Three pupils' values; id goes 1, 2, 3.
        int id = 1;
        for (const char *v : {"Istorie", "Matematica", "Geografie"})
            m_b->Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, ID_ELEVI, VALOARE_TEXT, "
                                        "VALOARE_NUM) VALUES ('T', 'P', 'G', %1, '%2', 0)")
                             .arg(id++)
                             .arg(QLatin1String(v)));
        // A school's row repeats "Istorie".
        m_b->Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, ID_SCOALA, VALOARE_TEXT, "
                                    "VALOARE_NUM) VALUES ('T', 'P', 'G', 20, 'Istorie', 0)"));
        TEditorCampText e;
        // Loaded for pupil 2, so the field's text is "Matematica".
        Incarca(e, QStringLiteral("G"), QStringLiteral("ELEVI"), 2, -1);
        // Read when first needed, not by the load.
        QVERIFY(!e.SugestiiIncarcate());
        QCOMPARE(e.Lista()->count(), 0);
        // Caret placed before the fill, to see that the fill keeps it.
        e.Lista()->lineEdit()->setCursorPosition(4);
        e.IncarcaSugestiile();
        QVERIFY(e.SugestiiIncarcate());
        // The read leaves no transaction open and Q5 closed.
        QVERIFY(!DM().Tr.InTransaction());
        QVERIFY(!DM().Q5.Active());
        QStringList lista;
        for (int i = 0; i < e.Lista()->count(); ++i)
            lista << e.Lista()->itemText(i);
        lista.sort();
        // Four rows give three entries: "Istorie" appears once although both a pupil and the
        // school hold it.
        QCOMPARE(lista, QStringList({"Geografie", "Istorie", "Matematica"}));
        // Filling the list leaves the field's own text and caret alone.
        QCOMPARE(e.Text(), QStringLiteral("Matematica"));
        QCOMPARE(e.Lista()->lineEdit()->cursorPosition(), 4);
        QVERIFY(!e.Lista()->lineEdit()->hasSelectedText());
        // A second call reads nothing again.
        m_b->Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, ID_ELEVI, VALOARE_TEXT, "
                                    "VALOARE_NUM) VALUES ('T', 'P', 'G', 3, 'Chimie', 0)"));
        // "Chimie" was added after the first read.
        e.IncarcaSugestiile();
        // Still 3: the list is read only while SugestiiIncarcate is false.
        QCOMPARE(e.Lista()->count(), 3);
    }

    // "Ghiceste": typing the start of a known value proposes the rest, selected, and the user
    // can still type something else.
    void ghiceste()
    {
        int id = 1;
        for (const char *v : {"Istorie", "Matematica", "Geografie"})
            m_b->Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, ID_ELEVI, VALOARE_TEXT, "
                                        "VALOARE_NUM) VALUES ('T', 'P', 'G', %1, '%2', 0)")
                             .arg(id++)
                             .arg(QLatin1String(v)));
        // A real window is needed: the suggestions are read when the field gets the focus.
        QWidget fereastra;
        fereastra.resize(300, 60);
        // Takes the focus when the window opens.
        auto *alta = new QLineEdit(&fereastra);
        alta->setGeometry(0, 38, 100, 20);
        auto *e = new TEditorCampText(&fereastra);
        // The editor's own fixed height.
        e->setGeometry(0, 0, 300, TEditorGeneric::Inaltime);
        // A new record, so the field starts empty.
        Incarca(*e, QStringLiteral("G"), QStringLiteral("ELEVI"), -1, -1);
        fereastra.show();
        fereastra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fereastra));
        QLineEdit *linie = e->Lista()->lineEdit();
        // Focus arrives through the event loop, so the checks wait for it with QTRY.
        QTRY_VERIFY(alta->hasFocus());
        QVERIFY(!e->SugestiiIncarcate());
        // Entering the field reads its suggestions.
        linie->setFocus();
        QTRY_VERIFY(e->SugestiiIncarcate());
        QCOMPARE(e->Lista()->count(), 3);
        QCOMPARE(e->Text(), QString());
        // Proposals are on by default.
        QVERIFY(e->Ghiceste());

        QTest::keyClicks(linie, QStringLiteral("Ist"));
        QCOMPARE(linie->text(), QStringLiteral("Istorie"));
        // After "Ist", the rest "orie" is appended and selected, so the next key replaces it.
        QCOMPARE(linie->selectedText(), QStringLiteral("orie"));

        // Typing on replaces the proposal.
        QTest::keyClicks(linie, QStringLiteral("m"));
        QCOMPARE(e->Text(), QStringLiteral("Istm"));

        // Delete drops the proposal and keeps what was typed.
        linie->clear();
        QTest::keyClicks(linie, QStringLiteral("Mate"));
        QCOMPARE(linie->text(), QStringLiteral("Matematica"));
        // Delete removes the selected "matica".
        QTest::keyClick(linie, Qt::Key_Delete);
        QCOMPARE(e->Text(), QStringLiteral("Mate"));

        // Off: nothing is proposed.
        e->SetGhiceste(false);
        QVERIFY(!e->Ghiceste());
        linie->clear();
        QTest::keyClicks(linie, QStringLiteral("Ist"));
        QCOMPARE(e->Text(), QStringLiteral("Ist"));
        e->SetGhiceste(true);
        linie->clear();
        QTest::keyClicks(linie, QStringLiteral("Geo"));
        // Turned on again, the proposal comes back: "Geo" completes to "Geografie".
        QCOMPARE(e->Text(), QStringLiteral("Geografie"));

        // The after-show step leaves no text selected.
        linie->selectAll();
        e->LaAfisare();
        QVERIFY(!linie->hasSelectedText());
        QCOMPARE(linie->cursorPosition(), 0);

        // Emptying clears the text and the suggestions.
        e->Goleste();
        QCOMPARE(e->Text(), QString());
        QCOMPARE(e->Lista()->count(), 0);
    }

    // Label on top, the control under it, inside the margins, on the editor's colour.
    void asezare_data()
    {
        QTest::addColumn<QString>("tip");
        for (const QString &t : Tipuri())
            QTest::newRow(qPrintable(t)) << t;
    }
    void asezare()
    {
        QFETCH(QString, tip);
        std::unique_ptr<TEditorGeneric> e(CreeazaEditorCamp(tip));
        e->SeteazaEticheta(QStringLiteral("Numele si prenumele"));
        e->resize(300, 50);
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        // Resized to 50 but stays 36: the 13-pixel label at y 0, the 21-pixel control at y 13
        // ending at 34, then 2 pixels below.
        QCOMPARE(e->height(), 36);
        // Left margin 8 and width 288 leave 4 pixels on the right of a 300-pixel editor.
        QCOMPARE(e->EtichetaControl()->geometry(), QRect(8, 0, 288, 13));
        QCOMPARE(e->EtichetaControl()->text(), QStringLiteral("Numele si prenumele"));
        QWidget *intrare = nullptr;
        // The input is the direct child other than the label; if there were several, the last one
        // found would be taken.
        for (QWidget *w : e->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w != e->EtichetaControl())
                intrare = w;
        QVERIFY(intrare);
        QCOMPARE(intrare->geometry(), QRect(8, 13, 288, 21));
        // The editor's background colour.
        QCOMPARE(e->palette().color(QPalette::Window), QColor(247, 246, 245));
        // The label's text fits its 13 pixels.
        QVERIFY(e->EtichetaControl()->fontMetrics().height() <= 13);
    }

    void valoriApelant()
    {
        TEditorCampSirues e;
        // The values the caller sets go through the editor's interface.
        IEditorGeneric *i = e.Interfata();
        // No linked id until one is set.
        QCOMPARE(i->IdLegat(), -1);
        i->SetIdLegat(20);
        i->SetIdElev(3);
        i->SetTabel(QStringLiteral("SCOALA"));
        QCOMPARE(i->IdLegat(), 20);
        QCOMPARE(i->IdElev(), 3);
        QCOMPARE(i->Tabel(), QStringLiteral("SCOALA"));
        // The control the interface hands out is the editor widget itself.
        QCOMPARE(i->Control(), static_cast<QWidget *>(&e));
    }
};

QTEST_MAIN(TstEditoareCampuri)
#include "tst_editoarecampuri.moc"
