// Start-up synchronisation of TABELE, TIPURI_DE_DATE and PROFIL_DIPLOMA on real databases.
#include "db/DM.h"
#include "db/Sincronizare.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "text/Eroare.h"

#include <QtTest>

namespace {

// The column order here must match the order Rand joins. Sorting by ORDINE and then COD_CAMP keeps
// the list stable for before/after comparisons.
const QString kProfil = QStringLiteral(
    "SELECT COD_FORMULAR, COD_PAGINA, COD_CAMP, SIMILAR_CU, ONOREZ_SIMILAR, ETICHETA_EDITOR, FORMULA, VIZIBIL, "
    "TIP_DE_DATE, ASOCIAT_CU, GRUP, ORDINE, LATIME_SUGERATA, COD_LINIE FROM PROFIL_DIPLOMA ORDER BY ORDINE, COD_CAMP");

// Concatenates all three synchronised tables, so a single comparison detects a change in any of
// them.
QStringList Continut(TBazaDeTest &b)
{
    return b.Randuri(kProfil) + b.Randuri(QStringLiteral("SELECT * FROM TABELE ORDER BY 1")) +
           b.Randuri(QStringLiteral("SELECT * FROM TIPURI_DE_DATE ORDER BY 1"));
}

// The expected database row of a profile line, ONOREZ_SIMILAR given.
QString Rand(const TLinieProfilDiploma &l, const QString &onorez)
{
    // ONOREZ_SIMILAR is passed in separately because the stored value need not be the one in the
    // profile file.
    return QStringList{l.COD_FORMULAR, l.COD_PAGINA, l.COD_CAMP, l.SIMILAR_CU, onorez, l.ETICHETA_EDITOR, l.FORMULA,
                       l.VIZIBIL, l.TIP_DE_DATE, l.ASOCIAT_CU, l.GRUP, QString::number(l.ORDINE),
                       QString::number(l.LATIME_SUGERATA), l.COD_LINIE}
        .join(u'|');
}

// Builds a minimal ELEVI text line on form "Lauridex", page "FATA", with ORDINE 1 and width 100.
// Only the field code and the label vary.
TLinieProfilDiploma Linie(const QString &camp, const QString &eticheta = QStringLiteral("[G]E"))
{
    return TLinieProfilDiploma{"Lauridex", "FATA", camp, "", "NU", eticheta, "", "DA", "TEXT", "ELEVI", "G", 1, 100, ""};
}

// Overwrites LX2008.binprof in the test's folder, so the next start or SincronizeazaProfil reads
// these lines instead of the shipped ones.
void ScrieProfil(TBazaDeTest &b, const std::vector<TLinieProfilDiploma> &linii)
{
    TListaLiniiProfilDiploma p;
    for (const TLinieProfilDiploma &l : linii)
        p.Adauga(l);
    p.SalveazaInFisier(b.CaleFisier(QStringLiteral("LX2008.binprof")), QStringLiteral("test"));
}

// A table list that names DUBLA twice with different descriptions, used to see which entry
// survives.
class TTabeleDuble final : public TClasaListaTabele {
public:
    QString NumeClasa() const override { return QStringLiteral("TTabeleDuble"); }
    std::unique_ptr<TListaLiniiTabel> Create() const override
    {
        auto l = std::make_unique<TListaLiniiTabel>();
        l->AdaugaTabel(QStringLiteral("DUBLA"), QStringLiteral("prima"));
        l->AdaugaTabel(QStringLiteral("DUBLA"), QStringLiteral("a doua"));
        return l;
    }
};

} // namespace

class TstSincronizare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Both registrations are cleared first, so a test that unregisters something or registers
    // TTabeleDuble leaves nothing behind for the next test.
    void init()
    {
        AnuleazaInregistrareaProfilului();
        AnuleazaInregistrareaListeiTabele();
        InregistreazaProfilulLX();
    }

    void primaPornire()
    {
        TBazaDeTest b;
        b.Start();
        // On a first start, CANDIDAT gets an empty EXP_DENUMIRE, while the other three tables get
        // their descriptions.
        QCOMPARE(b.Randuri(QStringLiteral("SELECT NUME_TABEL, EXP_DENUMIRE FROM TABELE ORDER BY 1")),
                 (QStringList{"CANDIDAT|", "ELEVI|Elevi", "INSTITUTIA|Denumirea scolii", "SCOALA|Scoala"}));
        QCOMPARE(b.Randuri(QStringLiteral("SELECT TIP_DE_DATE FROM TIPURI_DE_DATE ORDER BY 1")),
                 (QStringList{"CALIFICATIV", "CF", "CNP", "NOTA", "NOTA sau CALIFICATIV", "SIRUES", "TEXT"}));

        // Every line of the shipped profile, as it is, with ONOREZ_SIMILAR "DA".
        TListaLiniiProfilDiploma p;
        p.IncarcaDinFisier(b.CaleFisier(QStringLiteral("LX2008.binprof")));
        // The shipped profile has 41 lines, the same count the database must keep after extra rows
        // are removed further down.
        QCOMPARE(p.Count(), 41);
        QStringList asteptat;
        for (const TLinieProfilDiploma &l : p.Linii())
            asteptat << Rand(l, QStringLiteral("DA"));
        QStringList gasit = b.Randuri(kProfil);
        // Both lists are sorted because the query orders rows by ORDINE while the file keeps its
        // own order.
        asteptat.sort();
        gasit.sort();
        QCOMPARE(gasit, asteptat);
    }

    void onorezRamaneAsociatSeReface()
    {
        TBazaDeTest b;
        b.Start();
        // Only ONOREZ_SIMILAR is the user's to keep. After the restart, ASOCIAT_CU, the label,
        // ORDINE and COD_LINIE return to the profile's values, while both 'NU' and 'SELECTIV'
        // survive.
        b.Executa(QStringLiteral("UPDATE PROFIL_DIPLOMA SET ONOREZ_SIMILAR='NU', ASOCIAT_CU='SCOALA', ETICHETA_EDITOR='x', "
                                 "ORDINE=999, COD_LINIE='Z' WHERE COD_CAMP='D_NUME'"));
        b.Executa(QStringLiteral("UPDATE PROFIL_DIPLOMA SET ONOREZ_SIMILAR='SELECTIV' WHERE COD_CAMP='D_ADRESA'"));
        b.Stop();
        b.Start();
        QCOMPARE(b.Randuri(QStringLiteral("SELECT ONOREZ_SIMILAR, ASOCIAT_CU, ETICHETA_EDITOR, ORDINE, COD_LINIE "
                                          "FROM PROFIL_DIPLOMA WHERE COD_CAMP='D_NUME'")),
                 QStringList{"NU|ELEVI|[Diploma]Numele si prenumele pe diploma|230|"});
        QCOMPARE(b.Scalar(QStringLiteral("SELECT ONOREZ_SIMILAR FROM PROFIL_DIPLOMA WHERE COD_CAMP='D_ADRESA'")),
                 QStringLiteral("SELECTIV"));
    }

    // A database made with the profile that gave the institution's fields to INSTITUTIA, a
    // table no window lists, follows the profile at the next start: every field that a pupil
    // does not own then belongs to SCOALA, which "Configurare scoala" lists.
    void campurileInstitutieiTrecLaScoala()
    {
        TBazaDeTest b;
        b.Start();
        // The six institution fields are moved to INSTITUTIA. After the restart they must appear
        // first among the ten SCOALA fields, in profile order.
        b.Executa(QStringLiteral("UPDATE PROFIL_DIPLOMA SET ASOCIAT_CU='INSTITUTIA', GRUP='Institutia' WHERE COD_CAMP IN "
                                 "('C_INSTITUTIA_1', 'C_INSTITUTIA_2', 'C_ADRESA', 'C_RECTOR', 'C_DECAN/DIRECTOR', "
                                 "'C_SECRETAR_SEF')"));
        b.Stop();
        b.Start();
        QCOMPARE(b.Randuri(QStringLiteral("SELECT DISTINCT ASOCIAT_CU FROM PROFIL_DIPLOMA ORDER BY 1")),
                 (QStringList{"ELEVI", "SCOALA"}));
        QCOMPARE(b.Randuri(QStringLiteral("SELECT COD_CAMP FROM PROFIL_DIPLOMA WHERE ASOCIAT_CU='SCOALA' ORDER BY ORDINE")),
                 (QStringList{"C_INSTITUTIA_1", "C_INSTITUTIA_2", "C_ADRESA", "C_RECTOR", "C_DECAN/DIRECTOR",
                              "C_SECRETAR_SEF", "C_SESIUNEA", "C_ORDIN_NR", "C_ORDIN_DATA", "C_DATA_VIGOARE"}));
    }

    void randulScosDinProfilPastreazaValorile()
    {
        TBazaDeTest b;
        b.Start();
        // Rows the profile does not have are deleted, and the match on codes is case-sensitive, so
        // 'c_nume' goes too. Values already in DATE for a removed field stay untouched.
        b.Executa(QStringLiteral("INSERT INTO PROFIL_DIPLOMA (COD_FORMULAR, COD_PAGINA, COD_CAMP, ONOREZ_SIMILAR, ASOCIAT_CU) "
                                 "VALUES ('Lauridex', 'FATA', 'C_VECHI', 'DA', 'ELEVI')"));
        // Same codes but another case: not the profile's line either.
        b.Executa(QStringLiteral("INSERT INTO PROFIL_DIPLOMA (COD_FORMULAR, COD_PAGINA, COD_CAMP, ONOREZ_SIMILAR, ASOCIAT_CU) "
                                 "VALUES ('Lauridex', 'FATA', 'c_nume', 'DA', 'ELEVI')"));
        b.Executa(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (1)"));
        b.Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, ID_ELEVI) "
                                 "VALUES ('Lauridex', 'FATA', 'C_VECHI', 'pastrat', 1)"));
        b.Stop();
        b.Start();
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM PROFIL_DIPLOMA WHERE COD_CAMP IN ('C_VECHI', 'c_nume')")),
                 QStringLiteral("0"));
        // Back to exactly the profile's 41 rows.
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM PROFIL_DIPLOMA")), QStringLiteral("41"));
        QCOMPARE(b.Scalar(QStringLiteral("SELECT VALOARE_TEXT FROM \"DATE\" WHERE COD_CAMP='C_VECHI'")), QStringLiteral("pastrat"));
    }

    void aDouaPornireNuSchimbaNimic()
    {
        TBazaDeTest b;
        b.Start();
        // A second start over an already synchronised database must leave all three tables byte
        // for byte as they were.
        const QStringList inainte = Continut(b);
        b.Stop();
        b.Start();
        QCOMPARE(Continut(b), inainte);
    }

    void douaLiniiCuAceleasiCoduri()
    {
        TBazaDeTest b;
        // When two file lines share the same codes, the later one wins and a single row is stored.
        // The file says ONOREZ_SIMILAR "NU", yet the new row is stored with "DA".
        ScrieProfil(b, {Linie("C_NUME", "[G]prima"), Linie("C_NUME", "[G]a doua")});
        b.Start();
        QCOMPARE(b.Randuri(QStringLiteral("SELECT COD_CAMP, ETICHETA_EDITOR, ONOREZ_SIMILAR FROM PROFIL_DIPLOMA")),
                 QStringList{"C_NUME|[G]a doua|DA"});
    }

    void douaTabeleCuAcelasiNume()
    {
        AnuleazaInregistrareaListeiTabele();
        // Declared static so that the registered address stays valid after this test returns. The
        // next init unregisters it.
        static const TTabeleDuble duble;
        InregistreazaListaTabele(&duble);
        TBazaDeTest b;
        b.Start();
        // DUBLA appears once, with the description from its later entry.
        QCOMPARE(b.Scalar(QStringLiteral("SELECT EXP_DENUMIRE FROM TABELE WHERE NUME_TABEL='DUBLA'")), QStringLiteral("a doua"));
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM TABELE")), QStringLiteral("3"));
    }

    void profilLipsaSauStricat_data()
    {
        // An empty value means the file is removed and not rewritten. The other rows write the
        // given bytes as the profile.
        QTest::addColumn<QByteArray>("continut"); // empty: no file at all
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("missing") << QByteArray() << "LX2008.binprof";
        QTest::newRow("version 2") << QByteArray("\x06\x01h\x02\x02\x02\x00", 7) << "Invalid stream";
        QTest::newRow("truncated") << QByteArray("\x06\x01h\x02\x00\x02\x05", 7) << "Stream read error";
    }
    void profilLipsaSauStricat()
    {
        QFETCH(QByteArray, continut);
        QFETCH(QString, mesaj);
        TBazaDeTest b;
        b.Start();
        // A user edit is made before the profile is broken. The failed start must report the
        // message and keep that edit along with every other profile row.
        b.Executa(QStringLiteral("UPDATE PROFIL_DIPLOMA SET ETICHETA_EDITOR='al utilizatorului' WHERE COD_CAMP='C_NUME'"));
        const QStringList inainte = b.Randuri(kProfil);
        b.Stop();
        const QString cale = b.CaleFisier(QStringLiteral("LX2008.binprof"));
        QFile::remove(cale);
        if (!continut.isEmpty())
            QVERIFY(b.ScrieFisier(QStringLiteral("LX2008.binprof"), continut));
        const QString m = MesajulErorii([&] { b.Start(); });
        QVERIFY2(m.contains(mesaj), qPrintable(m));
        QCOMPARE(b.Randuri(kProfil), inainte);
    }

    void eroareaBazeiAnuleazaTotPasul()
    {
        TBazaDeTest b;
        b.Start();
        // The first line is new, the second cannot be stored (code wider than the column):
        // nothing of the pass may stay, the rows that would be deleted included.
        ScrieProfil(b, {Linie("C_NOU"), Linie(QString(100, u'X'))});
        const QStringList inainte = b.Randuri(kProfil);
        QVERIFY(!MesajulErorii([] { SincronizeazaProfil(); }).isEmpty());
        QVERIFY(!b.Dm().Tr.InTransaction());
        QCOMPARE(b.Randuri(kProfil), inainte);
    }

    void faraInregistrare_data()
    {
        QTest::addColumn<int>("pas");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("table list") << 0 << "Nu ai inclus nici o \"lista tabel\"";
        QTest::newRow("profile") << 1 << "Nu ai inclus nici o \"lista profil\"";
    }
    void faraInregistrare()
    {
        QFETCH(int, pas);
        QFETCH(QString, mesaj);
        TBazaDeTest b;
        // Only connects and upgrades the schema. Each synchronisation step is then called by hand,
        // so it can run with nothing registered.
        b.Conecteaza();
        b.Dm().ActualizeazaSchema();
        const QStringList inainte = Continut(b);
        if (pas == 0) {
            AnuleazaInregistrareaListeiTabele();
            // The message must match exactly, and the content must stay as it was, with no
            // transaction left open.
            QCOMPARE(MesajulErorii([] { SincronizeazaTabele(); }), mesaj);
        } else {
            AnuleazaInregistrareaProfilului();
            QCOMPARE(MesajulErorii([] { SincronizeazaProfil(); }), mesaj);
        }
        QVERIFY(!b.Dm().Tr.InTransaction());
        QCOMPARE(Continut(b), inainte);
    }

    void tipuriStraineRaman()
    {
        TBazaDeTest b;
        b.Conecteaza();
        b.Dm().ActualizeazaSchema();
        // 'DATA' is not one of the seven shipped types and 'NOTA' is. The count of 8 means the
        // unknown type stays and NOTA is not stored twice.
        b.Executa(QStringLiteral("INSERT INTO TIPURI_DE_DATE (TIP_DE_DATE) VALUES ('DATA')"));
        b.Executa(QStringLiteral("INSERT INTO TIPURI_DE_DATE (TIP_DE_DATE) VALUES ('NOTA')"));
        SincronizeazaTipuriDeDate();
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM TIPURI_DE_DATE")), QStringLiteral("8"));
    }
};

QTEST_GUILESS_MAIN(TstSincronizare)
#include "tst_sincronizare.moc"
