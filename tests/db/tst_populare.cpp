// The pupil generator the benchmarks use, and the index that one-record lookups need,
// on a real database.
#include "db/DM.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "support/PopulareElevi.h"

#include <QSet>
#include <QtTest>

// Runs the pupil generator and the start-up indexing against a real database started through
// TBazaDeTest.
class TstPopulare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Registers the LX profile once, before any test of this class starts a database.
    void initTestCase() { InregistreazaProfilulLX(); }

    void fiecareCampAlElevuluiAreValoare()
    {
        TBazaDeTest b;
        b.Start();
        // Asks for 40 pupils from seed 7. The returned TPopulare lists the names, the record made
        // for each other table and the number of DATE rows written.
        const TPopulare p = PopuleazaElevi(b.Dm(), 40, 7);
        QCOMPARE(p.elevi.size(), 40);
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM ELEVI")), QStringLiteral("40"));
        // No field of the pupil's own is missing or empty for any pupil.
        QCOMPARE(b.Randuri(QStringLiteral("SELECT e.ID_ELEVI, p.COD_CAMP FROM ELEVI e CROSS JOIN PROFIL_DIPLOMA p WHERE "
                                          "p.ASOCIAT_CU='ELEVI' AND NOT EXISTS (SELECT 1 FROM \"DATE\" d WHERE "
                                          "d.ID_ELEVI=e.ID_ELEVI AND d.COD_FORMULAR=p.COD_FORMULAR AND "
                                          "d.COD_PAGINA=p.COD_PAGINA AND d.COD_CAMP=p.COD_CAMP AND d.VALOARE_TEXT<>'')")),
                 QStringList());
        // Each other table has one filled record, and every pupil links to it through every one
        // of that table's fields.
        QVERIFY(!p.inregistrari.isEmpty());
        for (auto it = p.inregistrari.cbegin(); it != p.inregistrari.cend(); ++it) {
            const QString t = it.key();
            // For each field the profile gives to table t, this counts whether the table's one
            // record lacks a non-empty value for it. The result must be zero.
            QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM PROFIL_DIPLOMA p WHERE p.ASOCIAT_CU='%1' AND NOT EXISTS "
                                             "(SELECT 1 FROM \"DATE\" d WHERE d.ID_%1=%2 AND d.COD_CAMP=p.COD_CAMP AND "
                                             "d.VALOARE_TEXT<>'')")
                                  .arg(t)
                                  .arg(it.value())),
                     QStringLiteral("0"));
            // Each pupil points at the shared record through every field of that table. A table
            // with 10 profile fields must therefore have 400 DATE rows carrying its IDF_ column.
            QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\" WHERE IDF_%1=%2").arg(t).arg(it.value())),
                     QString::number(40 * b.Scalar(QStringLiteral("SELECT COUNT(*) FROM PROFIL_DIPLOMA WHERE ASOCIAT_CU='%1'")
                                                       .arg(t))
                                              .toInt()));
        }
        // The generator's own row count must match the table exactly, so it wrote nothing that it
        // did not count.
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\"")), QString::number(p.randuri));
        // The names come back as written, diacritics included.
        const QStringList nume = b.Randuri(QStringLiteral("SELECT VALOARE_TEXT FROM \"DATE\" WHERE COD_CAMP='C_NUME' "
                                                          "AND ID_ELEVI IS NOT NULL ORDER BY ID_ELEVI"));
        // The names are read in ID_ELEVI order and must equal p.nume, so p.nume follows the order
        // of the pupil ids.
        QCOMPARE(nume, p.nume);
        const QString tot = nume.join(u' ');
        // At least one generated name must contain one of these letters, so the check exercises
        // text outside plain ASCII.
        QVERIFY(tot.contains(QRegularExpression(QStringLiteral("[ăâîşţĂÂÎŞŢ]"))));
    }

    void aceeasiSamantaAcelasiRezultat()
    {
        TBazaDeTest a, b;
        a.Start();
        // The first database is stopped before the second one starts, so only one runs at a time.
        // The same seed must give the same names in a fresh database, and a different seed must
        // give different ones.
        const QStringList primul = PopuleazaElevi(a.Dm(), 30, 11).nume;
        a.Stop();
        b.Start();
        QCOMPARE(PopuleazaElevi(b.Dm(), 30, 11).nume, primul);
        QVERIFY(PopuleazaElevi(b.Dm(), 30, 12).nume != primul);
    }

    void cnpValidSiUnic()
    {
        QSet<QString> vazute;
        // 10000 codes for the year argument 2008 must all be well formed and pairwise distinct.
        for (int i = 0; i < 10000; ++i) {
            const QString cnp = CnpGenerat(2008, i);
            QCOMPARE(cnp.size(), 13);
            static const int ponderi[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
            int s = 0;
            // The check digit is the weighted sum of the first 12 digits modulo 11, with a
            // remainder of 10 turned into 1. For example, a sum of 131 leaves 10, so the last
            // digit must be 1.
            for (int k = 0; k < 12; ++k)
                s += cnp.at(k).digitValue() * ponderi[k];
            QCOMPARE(cnp.at(12).digitValue(), s % 11 == 10 ? 1 : s % 11);
            // Digits 2–3, 4–5 and 6–7 are read as year (after 1900), month and day. QDate rejects
            // any combination that is not a real calendar date.
            const QDate d(1900 + cnp.mid(1, 2).toInt(), cnp.mid(3, 2).toInt(), cnp.mid(5, 2).toInt());
            QVERIFY2(d.isValid(), qPrintable(cnp));
            QVERIFY2(!vazute.contains(cnp), qPrintable(cnp));
            vazute.insert(cnp);
        }
    }

    // The lookup of one field of one record runs on the index made for it, on a new database
    // and on an older one that lacks it.
    void indexulValorilor_data()
    {
        QTest::addColumn<bool>("lipsea");
        QTest::newRow("baza noua") << false;
        QTest::newRow("baza veche") << true;
    }
    void indexulValorilor()
    {
        QFETCH(bool, lipsea);
        TBazaDeTest b;
        b.Start();
        // The "baza veche" row drops the ELEVI index and restarts, so the start-up code has to
        // recreate it.
        if (lipsea) {
            b.Executa(QStringLiteral("DROP INDEX IXD_ELEVI"));
            QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME='IXD_ELEVI'")),
                     QStringLiteral("0"));
            b.Stop();
            b.Start();
        }
        // Every lookup index must hold the record id first, then form, page and field code, in
        // exactly that order.
        for (const char *t : {"ELEVI", "SCOALA", "CANDIDAT", "INSTITUTIA"})
            QCOMPARE(b.Randuri(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME='IXD_%1' "
                                              "ORDER BY RDB$FIELD_POSITION")
                                   .arg(QLatin1String(t))),
                     (QStringList{QStringLiteral("ID_%1").arg(QLatin1String(t)), "COD_FORMULAR", "COD_PAGINA", "COD_CAMP"}));
    }
};

QTEST_GUILESS_MAIN(TstPopulare)
#include "tst_populare.moc"
