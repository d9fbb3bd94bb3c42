// The import wizard and the column selection on a real database: the page path and its
// checks, the reading rules, the field frames, and whole imports read back value by value.
#include "FoiDeTest.h"

#include "app/LauridexMain.h"
#include "app/Pornire.h"
#include "settings/EditorConfigGlobal.h"

#include "import/ExcelSelectieColoana.h"
#include "import/ImportExcelExpert.h"
#include "import/ZelExcelImportFrame.h"
#include "support/BazaDeTest.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"
#include "widgets/ZelVirtualGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The leading 2 makes the "from CNP" mode pick the girls' text for this pupil; the boy's CNP below
// starts with 1 and gets the boys' text.
const QString CNP_FATA = QStringLiteral("2950101123456");
const QString CNP_BAIAT = QStringLiteral("1800101123456");

// Reads the message history twice, so an empty history yields an empty string instead of calling
// last() on an empty list.
QString UltimulMesaj()
{
    return Mesaje::Istoric().isEmpty() ? QString() : Mesaje::Istoric().last().text;
}

// Chooses a column in the selection dialog the button opens, and confirms.
void AlegeInSelectie(TImportExcelExpert &w, QToolButton *buton, int coloana)
{
    // The choice is queued with a zero timer before the click. It therefore runs on a later turn
    // of the event loop, after the button's handler has made the dialog that SelectieCurenta
    // returns. The lambda captures the wizard by reference, so the wizard must outlive that turn.
    QTimer::singleShot(0, &w, [&w, coloana] {
        TExcelSelectieColoana *s = w.SelectieCurenta();
        s->SelecteazaColoana(coloana);
        s->Ok->click();
    });
    buton->click();
}

// Keys look like "Lauridex.FATA.C_NUME", and the leading dot anchors the match to a whole field
// code: "NUME" is looked up as ".NUME", which "…C_NUME" does not end with. The first match wins;
// nullptr means no frame has that code.
TZelExcelImportFrame *Cadru(TImportExcelExpert &w, const QString &camp)
{
    for (TZelExcelImportFrame *c : w.Cadre())
        if (c->key.endsWith(u'.' + camp))
            return c;
    return nullptr;
}

} // namespace

// Every test function gets a freshly started database from init() and loses it in cleanup(). The
// temporary folder and the sheets folder live for the whole run, so CSVs written under the same
// name by different tests overwrite each other.
class TestImportExcel : public QObject {
    Q_OBJECT
    TFoiDeTest m_foi;
    std::unique_ptr<TBazaDeTest> m_db;
    QTemporaryDir m_dir;

    // The bytes go to disk unchanged, so each CSV sets its own separators and line ends. The QFile
    // closes when the function returns, which flushes the data before the caller hands the path to
    // the wizard.
    QString ScrieCsv(const QString &nume, const QByteArray &octeti)
    {
        QFile f(m_dir.filePath(nume));
        f.open(QIODevice::WriteOnly);
        f.write(octeti);
        return f.fileName();
    }

    // Pages 0 -> 4 (first form ticked) -> 1 with the file and sheet -> 2 with the CNP column.
    void PanaLaCnp(TImportExcelExpert &w, const QString &fisier, int coloanaCnp, int foaie = 0)
    {
        // The first Next jumps from the start page to the form list, page 4, not to page 1.
        w.InainteClick();
        QCOMPARE(w.PaginaCurenta(), 4);
        w.Formulare->item(0)->setCheckState(Qt::Checked);
        w.InainteClick();
        QCOMPARE(w.PaginaCurenta(), 1);
        // Replacing the chooser makes the browse button take this path without opening a file
        // dialog.
        w.AlegeFisierul = [fisier](QWidget *) { return fisier; };
        w.Cauta->click();
        w.Foi->setCurrentIndex(foaie);
        w.InainteClick();
        QCOMPARE(w.PaginaCurenta(), 2);
        AlegeInSelectie(w, w.ButonCnp, coloanaCnp);
        // The column index is zero-based while LitereColoana counts from 1: index 1 gives
        // LitereColoana(2), column B.
        QCOMPARE(w.ColoanaCnp->text(), FoaieExcel::LitereColoana(coloanaCnp + 1));
    }

    // From page 2 through every field page to 3; frames not named are left out.
    void PanaLaSfarsit(TImportExcelExpert &w, const std::function<void(TZelExcelImportFrame *)> &configureaza)
    {
        // Field pages start at 5, and page p shows frame Cadre()[p - 5]. The loop ends when Next
        // leaves the field pages, which must land on the summary page 3. Frames of unticked forms
        // are skipped by the wizard, so the callback never sees them.
        w.InainteClick();
        while (w.PaginaCurenta() >= 5) {
            TZelExcelImportFrame *c = w.Cadre().at(w.PaginaCurenta() - 5);
            configureaza(c);
            w.InainteClick();
        }
        QCOMPARE(w.PaginaCurenta(), 3);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The shipped sheets must be found before any import test can open them; Eroare() explains
        // why they were not.
        QVERIFY2(!m_foi.Folder().isEmpty(), qPrintable(m_foi.Eroare()));
        QVERIFY(m_dir.isValid());
    }
    void init()
    {
        // Clearing scripted answers and the message history keeps one test's messages and canned
        // replies from leaking into the next one's checks.
        Mesaje::GolesteRaspunsuri();
        Mesaje::GolesteIstoric();
        m_db = std::make_unique<TBazaDeTest>();
        m_db->Start();
    }
    void cleanup() { m_db.reset(); }

    void paginileCampurilor()
    {
        TImportExcelExpert w;
        QCOMPARE(w.size(), QSize(665, 453));
        // One page is made per pupil field that is not a CNP and not similar to another field. The
        // CNP has its own page 2, and pages 0–4 are fixed, so 20 such fields would give 25 pages.
        const int campuri = m_db->Scalar(QStringLiteral("SELECT COUNT(*) FROM PROFIL_DIPLOMA WHERE ASOCIAT_CU = 'ELEVI' "
                                                        "AND SIMILAR_CU = '' AND TIP_DE_DATE <> 'CNP'")).toInt();
        QVERIFY(campuri > 3);
        QCOMPARE(w.NumarPagini(), 5 + campuri);
        QCOMPARE(w.PaginaCurenta(), 0);
        QVERIFY(!w.Inapoi->isEnabled());
        // The first frame is the name field of the only form, and its label is taken from the
        // profile.
        TZelExcelImportFrame *nume = w.Cadre().first();
        QCOMPARE(nume->key, QStringLiteral("Lauridex.FATA.C_NUME"));
        QCOMPARE(nume->form, QStringLiteral("Lauridex"));
        QCOMPARE(nume->LiniaEticheta->text(), QStringLiteral("Numele si prenumele"));
        QCOMPARE(w.ToateFormularele(), QStringList{QStringLiteral("Lauridex")});
        QCOMPARE(w.Formulare->count(), 1);
    }

    void drumulSiVerificarile()
    {
        TImportExcelExpert w;
        // Next from the start page goes to the form list (page 4), where Back is possible.
        w.InainteClick();
        QCOMPARE(w.PaginaCurenta(), 4);
        QVERIFY(w.Inapoi->isEnabled());
        // With no form ticked, Next shows a message and stays on page 4.
        w.InainteClick();
        QCOMPARE(UltimulMesaj(), QStringLiteral("Va rugam bifati cel putin un formular"));
        QCOMPARE(w.PaginaCurenta(), 4);
        w.Formulare->item(0)->setCheckState(Qt::Checked);
        w.InainteClick();
        QCOMPARE(w.PaginaCurenta(), 1);
        QVERIFY(!w.Inapoi->isEnabled());
        w.InainteClick();
        QCOMPARE(UltimulMesaj(), QStringLiteral("Va rugam deschideti un fisier XLS si alegeti foaia de calcul de pe care "
                                                "se va face importul"));
        // An unreadable file: its message, no sheets, still page 1.
        w.DeschideFisier(ScrieCsv(QStringLiteral("rau.xls"), "nu sunt o foaie"));
        QVERIFY(UltimulMesaj().startsWith(QStringLiteral("Fisierul ales nu este o foaie de calcul")));
        QCOMPARE(w.Foi->count(), 0);
        QVERIFY(!w.Foi->isEnabled());
        w.DeschideFisier(m_foi.Cale(QStringLiteral("elevi.xls")));
        // Opening a file fills the sheet list but selects nothing, so Next still refuses to leave
        // page 1 until a sheet is chosen.
        QCOMPARE(w.Foi->count(), 3);
        QCOMPARE(w.Foi->currentIndex(), -1);
        QVERIFY(w.Foi->isEnabled());
        w.InainteClick();
        QCOMPARE(w.PaginaCurenta(), 1);
        w.Foi->setCurrentIndex(0);
        w.InainteClick();
        QCOMPARE(w.PaginaCurenta(), 2);
        // Page 2 will not advance until a CNP column is chosen.
        w.InainteClick();
        QCOMPARE(UltimulMesaj(), QStringLiteral("Va rugam selectati coloana de pe care se vor prelua date pentru CNP"));
        QCOMPARE(w.PaginaCurenta(), 2);
        // Column index 1, that is column B, holds the CNPs in this sheet.
        AlegeInSelectie(w, w.ButonCnp, 1);
        w.InainteClick();
        QCOMPARE(w.PaginaCurenta(), 5);
        QVERIFY(w.Inapoi->isEnabled());
        // A frame in a column mode with no column set blocks Next with its validation message.
        w.InainteClick();
        QCOMPARE(UltimulMesaj(), QStringLiteral("Va rog selectati coloana din care voi prelua datele"));
        QCOMPARE(w.PaginaCurenta(), 5);
        // Back: field page 5 -> 4 -> 0; from 1 -> 4; from 2 -> 1; from 3 -> 2.
        w.InapoiClick();
        QCOMPARE(w.PaginaCurenta(), 4);
        w.InapoiClick();
        QCOMPARE(w.PaginaCurenta(), 0);
        w.InapoiClick();
        QCOMPARE(w.PaginaCurenta(), 0);
    }

    // The same pupils are stored in three spreadsheet formats, so each format must give identical
    // results.
    void importIntegral_data()
    {
        QTest::addColumn<QString>("fisier");
        QTest::newRow("xls") << "elevi.xls";
        QTest::newRow("xlsx") << "elevi.xlsx";
        QTest::newRow("ods") << "elevi.ods";
    }
    // The first block imports a one-row CSV so the boy already exists before the real import. His
    // name there is "Vechi", which the sheet must then overwrite. The scope ends that wizard
    // before the second one opens.
    void importIntegral()
    {
        QFETCH(QString, fisier);
        // One pupil exists already with the boy's CNP: completed, not duplicated.
        {
            TImportExcelExpert w;
            PanaLaCnp(w, ScrieCsv(QStringLiteral("unu.csv"), "1800101123456;Vechi\n"), 0);
            PanaLaSfarsit(w, [](TZelExcelImportFrame *c) {
                if (c->key.endsWith(QStringLiteral(".C_NUME")))
                    c->Coloana->setText(QStringLiteral("B"));
                else
                    c->NuImport->setChecked(true);
            });
            // Pre-answers with Ok the message the final Next raises, so the import runs without
            // waiting for a user.
            Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
            w.InainteClick();
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        // The boy's id is kept to show later that the real import reuses his row instead of adding
        // a second pupil with the same CNP.
        const int idBaiat = m_db->Scalar(QStringLiteral("SELECT ID_ELEVI FROM \"DATE\" WHERE COD_CAMP='CNP' AND VALOARE_TEXT='%1'")
                                             .arg(CNP_BAIAT)).toInt();
        QVERIFY(idBaiat > 0);

        TImportExcelExpert w;
        // The CNP is in column B, index 1; the name and its parts are taken from column A.
        PanaLaCnp(w, m_foi.Cale(fisier), 1);
        // The sheet spans columns A to I, but only rows 2 and 4 hold a CNP-shaped value, so those
        // two rows are the ones imported.
        QCOMPARE(w.Coloane().size(), 9);
        QCOMPARE(w.RanduriFoaie(), (QList<int>{2, 4}));
        PanaLaSfarsit(w, [](TZelExcelImportFrame *c) {
            // section(u'.', 2) takes everything after the second dot, "C_NUME" from
            // "Lauridex.FATA.C_NUME".
            const QString camp = c->key.section(u'.', 2);
            if (camp == QStringLiteral("C_NUME")) {
                c->Coloana->setText(QStringLiteral("A"));
            } else if (camp == QStringLiteral("C_FCT_DIDACTICA")) {
                c->Moduri->setCurrentIndex(TZelExcelImportFrame::DinCnp);
                c->PentruFete->setText(QStringLiteral("profesoară"));
                c->PentruBaieti->setText(QStringLiteral("profesor"));
            } else if (camp == QStringLiteral("C_ABREVIERE")) {
                c->Moduri->setCurrentIndex(TZelExcelImportFrame::Constanta);
                c->Constant->setText(QStringLiteral("prof."));
            } else if (camp == QStringLiteral("C_SPECIALITATEA")) {
                c->Moduri->setCurrentIndex(TZelExcelImportFrame::ADouaParte);
                c->Coloana->setText(QStringLiteral("A"));
            } else if (camp == QStringLiteral("C_GRAD_1_L1")) {
                c->Moduri->setCurrentIndex(TZelExcelImportFrame::PrimaParte);
                c->Coloana->setText(QStringLiteral("A"));
            } else if (camp == QStringLiteral("C_MEDIA_GEN")) {
                c->Coloana->setText(QStringLiteral("C"));
            } else if (camp == QStringLiteral("C_REGISTRU_DATA")) {
                c->Coloana->setText(QStringLiteral("D"));
            } else if (camp == QStringLiteral("C_GRAD_1_L2")) {
                c->Coloana->setText(QStringLiteral("E"));
            } else if (camp == QStringLiteral("C_GRAD_2_L1")) {
                c->Coloana->setText(QStringLiteral("F"));
            } else if (camp == QStringLiteral("C_GRAD_2_L2")) {
                c->Coloana->setText(QStringLiteral("G"));
            } else {
                c->NuImport->setChecked(true);
            }
        });
        // Counted before the import: of the two rows only the girl is new, so ELEVI must grow by
        // exactly one.
        const QString elevi = m_db->Scalar(QStringLiteral("SELECT COUNT(*) FROM ELEVI"));
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
        w.InainteClick();
        QCOMPARE(UltimulMesaj(), QStringLiteral("Am finalizat preluarea din Excel cu succes"));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.RanduriPreluate(), 2);
        QCOMPARE(m_db->Scalar(QStringLiteral("SELECT COUNT(*) FROM ELEVI")).toInt(), elevi.toInt() + 1);

        // Returns "CODE|value" strings for one pupil's non-empty fields, sorted by field code so
        // the comparison does not depend on insertion order.
        auto valori = [this](const QString &cnp) {
            return m_db->Randuri(QStringLiteral("SELECT d.COD_CAMP, d.VALOARE_TEXT FROM \"DATE\" d WHERE d.ID_ELEVI = "
                                                "(SELECT ID_ELEVI FROM \"DATE\" WHERE COD_CAMP='CNP' AND VALOARE_TEXT='%1') "
                                                "AND d.VALOARE_TEXT <> '' ORDER BY d.COD_CAMP").arg(cnp));
        };
        // The first part of column A goes to C_GRAD_1_L1 and the second to C_SPECIALITATEA. The
        // girl's CNP picks "profesoară", and an error cell in column G is stored as "#Eroare", as
        // TextCelula keeps it.
        QCOMPARE(valori(CNP_FATA),
                 (QStringList{QStringLiteral("CNP|2950101123456"), QStringLiteral("C_ABREVIERE|prof."),
                              QStringLiteral("C_FCT_DIDACTICA|profesoar\u0103"), QStringLiteral("C_GRAD_1_L1|\u015Etef\u0103nescu"),
                              QStringLiteral("C_GRAD_1_L2|Ioana"), QStringLiteral("C_GRAD_2_L1|9,5"),
                              QStringLiteral("C_GRAD_2_L2|#Eroare"), QStringLiteral("C_MEDIA_GEN|9,63"),
                              QStringLiteral("C_NUME|\u015Etef\u0103nescu Ioana"), QStringLiteral("C_REGISTRU_DATA|15/06/2024"),
                              QStringLiteral("C_SPECIALITATEA|Ioana")}));
        // The existing pupil: the same row, completed; the name taken from the sheet.
        QCOMPARE(m_db->Scalar(QStringLiteral("SELECT ID_ELEVI FROM \"DATE\" WHERE COD_CAMP='CNP' AND VALOARE_TEXT='%1'")
                                  .arg(CNP_BAIAT)).toInt(), idBaiat);
        const QStringList baiat = valori(CNP_BAIAT);
        // The boy keeps his id, and his name "Vechi" is replaced by the one in the sheet.
        QVERIFY(baiat.contains(QStringLiteral("C_NUME|Popescu Ion")));
        QVERIFY(baiat.contains(QStringLiteral("C_FCT_DIDACTICA|profesor")));
        QVERIFY(baiat.contains(QStringLiteral("C_MEDIA_GEN|10")));
        QVERIFY(baiat.contains(QStringLiteral("C_GRAD_1_L1|Popescu")));
        QVERIFY(baiat.contains(QStringLiteral("C_SPECIALITATEA|Ion")));
        // Every field row of the new pupil exists, the ones not imported empty.
        QCOMPARE(m_db->Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\" WHERE ID_ELEVI = (SELECT ID_ELEVI FROM \"DATE\" "
                                             "WHERE COD_CAMP='CNP' AND VALOARE_TEXT='%1')").arg(CNP_FATA)),
                 m_db->Scalar(QStringLiteral("SELECT COUNT(*) FROM PROFIL_DIPLOMA WHERE ASOCIAT_CU = 'ELEVI'")));
    }

    // A failing row is rolled back alone: the rows before it stay, the rows after it are not touched.
    void eroarePeUnRand()
    {
        // The 2000-character name on the second row is what makes that row fail. The rows on
        // either side are short and valid.
        const QString fisier = ScrieCsv(QStringLiteral("eroare.csv"),
                                        "1800101000001;Ana\n1800101000002;" + QByteArray(2000, 'x')
                                            + "\n1800101000003;Ion\n");
        TImportExcelExpert w;
        PanaLaCnp(w, fisier, 0);
        PanaLaSfarsit(w, [](TZelExcelImportFrame *c) {
            if (c->key.endsWith(QStringLiteral(".C_NUME")))
                c->Coloana->setText(QStringLiteral("B"));
            else
                c->NuImport->setChecked(true);
        });
        const int elevi = m_db->Scalar(QStringLiteral("SELECT COUNT(*) FROM ELEVI")).toInt();
        // No answer is scripted here, and the import still runs and reports the failure by
        // message.
        w.InainteClick();
        QVERIFY2(UltimulMesaj().startsWith(QStringLiteral("Eroare la preluarea randului 2 din foaia de calcul (CNP \"1800101000002\")")),
                 qPrintable(UltimulMesaj()));
        QVERIFY(UltimulMesaj().contains(QStringLiteral("Cele 1 randuri preluate inaintea lui raman in baza de date")));
        QCOMPARE(w.PaginaCurenta(), 3);
        // A failed import leaves the wizard open on the summary page with no accepted result.
        QCOMPARE(w.result(), 0);
        // Only Ana, the row before the failure, was added. The next query shows that neither the
        // failing CNP nor the later one reached DATE.
        QCOMPARE(m_db->Scalar(QStringLiteral("SELECT COUNT(*) FROM ELEVI")).toInt(), elevi + 1);
        QCOMPARE(m_db->Scalar(QStringLiteral("SELECT d.VALOARE_TEXT FROM \"DATE\" d WHERE d.COD_CAMP='C_NUME' AND d.ID_ELEVI = "
                                             "(SELECT ID_ELEVI FROM \"DATE\" WHERE COD_CAMP='CNP' AND VALOARE_TEXT='1800101000001')")),
                 QStringLiteral("Ana"));
        QCOMPARE(m_db->Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\" WHERE VALOARE_TEXT IN ('1800101000002', '1800101000003')")),
                 QStringLiteral("0"));
    }

    // The wrong column taken for the CNP (a long text): the message stays readable.
    void eroareCuCnpLung()
    {
        // Column A holds a valid CNP, so the row is kept when reading. Choosing column B then
        // makes a 40000-digit text the CNP, and the error message must quote only a short start of
        // it.
        const QString fisier = ScrieCsv(QStringLiteral("cnp_lung.csv"), "1800101000001;" + QByteArray(40000, '7') + "\n");
        TImportExcelExpert w;
        PanaLaCnp(w, fisier, 1);
        PanaLaSfarsit(w, [](TZelExcelImportFrame *c) { c->NuImport->setChecked(true); });
        w.InainteClick();
        QVERIFY2(UltimulMesaj().startsWith(QStringLiteral("Eroare la preluarea randului 1 din foaia de calcul (CNP \"7777777")),
                 qPrintable(UltimulMesaj().left(200)));
        QVERIFY2(UltimulMesaj().size() < 600, qPrintable(QString::number(UltimulMesaj().size())));
        QCOMPARE(w.PaginaCurenta(), 3);
    }

    void oprire()
    {
        const QString fisier = ScrieCsv(QStringLiteral("oprire.csv"), "1800101000001;A\n1800101000002;B\n1800101000003;C\n");
        TImportExcelExpert w;
        PanaLaCnp(w, fisier, 0);
        PanaLaSfarsit(w, [](TZelExcelImportFrame *c) {
            if (c->key.endsWith(QStringLiteral(".C_NUME")))
                c->Coloana->setText(QStringLiteral("B"));
            else
                c->NuImport->setChecked(true);
        });
        // The hook runs after each imported row with the count done so far. Pressing stop after
        // the second of three rows must end the import before the third.
        w.DupaRand = [&w](int facute, int) {
            if (facute == 2)
                w.ButonOpreste->click();
        };
        const int elevi = m_db->Scalar(QStringLiteral("SELECT COUNT(*) FROM ELEVI")).toInt();
        w.InainteClick();
        // The message reports rows done against rows found: 2 of 3.
        QCOMPARE(UltimulMesaj(), QStringLiteral("Preluarea a fost oprita dupa 2 din 3 randuri. Randurile preluate pana acum "
                                                "raman in baza de date; celelalte nu au fost preluate."));
        QCOMPARE(m_db->Scalar(QStringLiteral("SELECT COUNT(*) FROM ELEVI")).toInt(), elevi + 2);
        QCOMPARE(w.PaginaCurenta(), 3);
        // After a stop the wizard stays on page 3 with Next enabled again.
        QVERIFY(w.Inainte->isEnabled());
    }

    // The reading rules on small sheets: which columns and rows are read and kept.
    void citire_data()
    {
        // An empty file name means the row's CSV bytes are written to disk; a name means a
        // prepared sheet. Rows are 1-based sheet row numbers of the kept rows.
        QTest::addColumn<QString>("fisier");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("coloane");
        QTest::addColumn<QList<int>>("randuri");
        QTest::addColumn<bool>("mesaj1000");
        // Row 1 is a header, row 2 is empty, and row 4 holds only a separator, so rows 3 and 5 are
        // kept.
        QTest::newRow("header and empty rows fall out") << "" << QByteArray("Nume;CNP\n\nAna;2950101123456\n;\nIon;1800101123456\n")
                                                        << 2 << QList<int>{3, 5} << false;
        // Row 3 has 14 digits in A, which is no CNP, but 13 digits in B, so it is kept along with
        // row 2, whose CNP is in C.
        QTest::newRow("a 13-digit text in any column keeps the row")
            << "" << QByteArray("a;b;c\nx;;1800101123456\n12345678901234;1234567890123;z\n") << 3 << QList<int>{2, 3} << false;
        // Neither row has exactly 13 digits, so no row is kept and the wizard stays on page 1.
        QTest::newRow("not digits, or 12 digits") << "" << QByteArray("180010112345x\n180010112345\n") << 1 << QList<int>{} << false;
        QTest::newRow("used area without row 1: column A only")
            << "" << QByteArray("\n1800101123456;2950101123456\n") << 1 << QList<int>{} << false;
        QTest::newRow("used area without column A: row 1 only")
            << "" << QByteArray(";1800101123456\n;2950101123456\n") << 1 << QList<int>{} << false;
        QTest::newRow("a CNP in any column keeps its row")
            << "" << QByteArray("1800101123456;x\n;2950101123456\n;y\n") << 2 << QList<int>{1, 2} << false;
        QTest::newRow("an empty sheet") << "" << QByteArray("") << 1 << QList<int>{} << false;
        // 26 single letters plus 26 × 26 double letters give 702 columns, ending at ZZ.
        QTest::newRow("16000 columns: up to ZZ") << "lat.csv" << QByteArray() << 702 << QList<int>{} << false;
        // Every row of the large sheet up to 999 is expected to be kept, and nothing after it.
        QList<int> toate;
        for (int r = 1; r <= 999; ++r)
            toate << r;
        QTest::newRow("70000 rows: 999 and the message") << "mare.csv" << QByteArray() << 2 << toate << true;
    }
    void citire()
    {
        QFETCH(QString, fisier);
        QFETCH(QByteArray, csv);
        QFETCH(int, coloane);
        QFETCH(QList<int>, randuri);
        QFETCH(bool, mesaj1000);
        // Writing a CSV happens only for inline rows; file rows use the prepared sheets folder.
        const QString cale = fisier.isEmpty() ? ScrieCsv(QStringLiteral("citire.csv"), csv) : m_foi.Cale(fisier);
        TImportExcelExpert w;
        w.InainteClick();
        w.Formulare->item(0)->setCheckState(Qt::Checked);
        w.InainteClick();
        w.DeschideFisier(cale);
        w.Foi->setCurrentIndex(0);
        // Cleared after opening the file, so the count below includes only the messages raised by
        // reading the sheet on Next.
        Mesaje::GolesteIstoric();
        w.InainteClick();
        // A sheet without a CNP-shaped row stops here with a message.
        QCOMPARE(w.PaginaCurenta(), randuri.isEmpty() ? 1 : 2);
        QCOMPARE(w.Coloane().size(), coloane);
        QCOMPARE(w.Coloane().last().name, FoaieExcel::LitereColoana(coloane));
        QCOMPARE(w.RanduriFoaie(), randuri);
        for (const TColoanaExcel &c : w.Coloane())
            QCOMPARE(c.texte.size(), randuri.size());
        const QString mesaj = QStringLiteral("Fisierul Excel din care se face import pare sa aiba mai mult de 1000 de linii de "
                                             "date. Nu se vor prelua date decat din primele 999 de linii!");
        // Exactly one message is expected when the sheet is cut at 999 rows or when no row is
        // kept; otherwise there are none.
        QCOMPARE(int(Mesaje::Istoric().size()), mesaj1000 || randuri.isEmpty() ? 1 : 0);
        if (mesaj1000)
            QCOMPARE(UltimulMesaj(), mesaj);
        if (randuri.isEmpty()) {
            QCOMPARE(UltimulMesaj(), QStringLiteral("In foaia de calcul aleasa nu am gasit nici un rand cu un CNP (13 cifre). "
                                                    "Alegeti alta foaie de calcul sau alt fisier."));
            return;
        }
        // Reading again makes a new selection dialog; the earlier one lives on.
        QPointer<TExcelSelectieColoana> prima = w.SelectieCurenta();
        w.InapoiClick();
        w.InainteClick();
        QVERIFY(prima);
        QVERIFY(w.SelectieCurenta() != prima.data());
    }

    void textCelula_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pastrat");
        // Empty and null cells both read as an empty string, and an error cell as "#Eroare".
        QTest::newRow("empty") << int(TElementExcel::Gol) << "" << "";
        QTest::newRow("null") << int(TElementExcel::Null) << "" << "";
        QTest::newRow("error") << int(TElementExcel::Eroare) << "" << "#Eroare";
        QTest::newRow("trimmed") << int(TElementExcel::Valoare) << "  Ana \t" << "Ana";
        // Comma-below Ș and ț become cedilla Ş and ţ.
        QTest::newRow("comma-below letters") << int(TElementExcel::Valoare) << "\u0218\u021B" << "\u015E\u0163";
        // A character the target code page cannot hold makes the whole cell read as "#Erroare(2)".
        QTest::newRow("outside the code page") << int(TElementExcel::Valoare) << "\u4E2D" << "#Erroare(2)";
    }
    void textCelula()
    {
        QFETCH(int, tip);
        QFETCH(QString, text);
        QFETCH(QString, pastrat);
        QCOMPARE(TImportExcelExpert::TextCelula({TElementExcel::Tip(tip), text}), pastrat);
    }

    void coloanaUrmatoare_data()
    {
        QTest::addColumn<QString>("litere");
        QTest::addColumn<QString>("urmatoarea");
        // The letters advance like an odometer with carry: Z to AA, AZ to BA, and ZZ grows to AAA.
        QTest::newRow("A") << "A" << "B";
        QTest::newRow("Z") << "Z" << "AA";
        QTest::newRow("AA") << "AA" << "AB";
        QTest::newRow("AZ") << "AZ" << "BA";
        QTest::newRow("YZ") << "YZ" << "ZA";
        QTest::newRow("ZZ") << "ZZ" << "AAA";
    }
    void coloanaUrmatoare()
    {
        QFETCH(QString, litere);
        QFETCH(QString, urmatoarea);
        QCOMPARE(TImportExcelExpert::ColoanaUrmatoare(litere), urmatoarea);
    }

    void faraParanteze_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rezultat");
        QTest::newRow("prefix") << "[Candidat]Numele" << "Numele";
        // Bracketed and braced spans are removed with their contents, nested ones included:
        // "a[b[c]d]e{f}g" keeps only a, e and g.
        QTest::newRow("nested and braces") << "a[b[c]d]e{f}g" << "aeg";
        QTest::newRow("none") << "Numele" << "Numele";
    }
    void faraParanteze()
    {
        QFETCH(QString, text);
        QFETCH(QString, rezultat);
        QCOMPARE(TImportExcelExpert::FaraParanteze(text), rezultat);
    }

    // Forms not ticked have their pages skipped and ticked "NU import"; the tick stays.
    void formularNebifat()
    {
        // Moving one field to a second form makes the form list show two forms. Its code
        // "AltaDiploma" is displayed as "Alta Diploma".
        m_db->Executa(QStringLiteral("UPDATE PROFIL_DIPLOMA SET COD_FORMULAR = 'AltaDiploma' WHERE COD_CAMP = 'C_ABREVIERE'"));
        const QString fisier = ScrieCsv(QStringLiteral("forme.csv"), "1800101000001;A\n");
        TImportExcelExpert w;
        QCOMPARE(w.Formulare->count(), 2);
        QCOMPARE(w.Formulare->item(1)->text(), QStringLiteral("Alta Diploma"));
        // The frame is looked up before the walk so the test can check afterwards that its page
        // was never shown.
        TZelExcelImportFrame *alta = Cadru(w, QStringLiteral("C_ABREVIERE"));
        QVERIFY(alta);
        PanaLaCnp(w, fisier, 0);
        QList<QString> vazute;
        PanaLaSfarsit(w, [&vazute](TZelExcelImportFrame *c) {
            vazute << c->key;
            c->Coloana->setText(QStringLiteral("B"));
        });
        // Only the first form is ticked, so the moved field's page is skipped. Its frame is set to
        // "NU import" with its modes disabled.
        QVERIFY(!vazute.contains(alta->key));
        QVERIFY(alta->NuImport->isChecked());
        QVERIFY(!alta->Moduri->isEnabled());
        // Going back and ticking the form does not clear the tick.
        while (w.PaginaCurenta() != 4)
            w.InapoiClick();
        w.Formulare->item(1)->setCheckState(Qt::Checked);
        w.InainteClick();
        // After ticking both forms, the chosen codes come back with AltaDiploma first, although it
        // is the second item in the list.
        QCOMPARE(w.FormulareAlese(), (QStringList{QStringLiteral("AltaDiploma"), QStringLiteral("Lauridex")}));
        // Ticking the form again does not undo the "NU import" set while it was unticked.
        QVERIFY(alta->NuImport->isChecked());
    }

    void parteaNumelui_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QString>("aDoua");
        // Text is trimmed. The first part ends at the first blank, and the second part is the rest
        // with the extra blanks dropped: "Pop  Ion Vasile" gives "Pop" and "Ion Vasile".
        QTest::newRow("no blank") << " Ion " << "Ion" << "";
        QTest::newRow("two blanks after the first word") << "Pop  Ion Vasile" << "Pop" << "Ion Vasile";
        QTest::newRow("empty") << "" << "" << "";
    }
    void parteaNumelui()
    {
        QFETCH(QString, text);
        QFETCH(QString, prima);
        QFETCH(QString, aDoua);
        QCOMPARE(TZelExcelImportFrame::ParteANumelui(text, true), prima);
        QCOMPARE(TZelExcelImportFrame::ParteANumelui(text, false), aDoua);
    }

    void valoareCadru_data()
    {
        QTest::addColumn<int>("mod");
        QTest::addColumn<QString>("coloana");
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("valoare");
        // Mode 0 reads the cell from the named column; a column not in the list gives an empty
        // value.
        QTest::newRow("column") << 0 << "B" << "1" << "Pop  Ion";
        QTest::newRow("missing column") << 0 << "Q" << "1" << "";
        QTest::newRow("constant") << 1 << "" << "1" << "k";
        // Mode 2 gives the boys' text for a CNP starting with 1. Starts with 2, 5 or 6, and an
        // empty CNP, give the girls' text.
        QTest::newRow("boy") << 2 << "" << "1800101123456" << "b";
        QTest::newRow("girl") << 2 << "" << "2800101123456" << "f";
        QTest::newRow("5 is a girl") << 2 << "" << "5000101123456" << "f";
        QTest::newRow("6 is a girl") << 2 << "" << "6000101123456" << "f";
        QTest::newRow("empty CNP is a girl") << 2 << "" << "" << "f";
        // Modes 3 and 4 split the column's cell "Pop  Ion" into its first and second part.
        QTest::newRow("first part") << 3 << "B" << "" << "Pop";
        QTest::newRow("second part") << 4 << "B" << "" << "Ion";
    }
    void valoareCadru()
    {
        QFETCH(int, mod);
        QFETCH(QString, coloana);
        QFETCH(QString, cnp);
        QFETCH(QString, valoare);
        TZelExcelImportFrame f;
        f.Setup(QStringLiteral("Lauridex.FATA.C_NUME"), QStringLiteral("Nume"));
        f.Moduri->setCurrentIndex(mod);
        f.Coloana->setText(coloana);
        f.Constant->setText(QStringLiteral("k"));
        f.PentruFete->setText(QStringLiteral("f"));
        f.PentruBaieti->setText(QStringLiteral("b"));
        // Two columns with one value each, so row index 0 is the only row Valoare can read.
        const TListaColoaneExcel coloane{{QStringLiteral("A"), {QStringLiteral("x")}},
                                         {QStringLiteral("B"), {QStringLiteral("Pop  Ion")}}};
        QCOMPARE(f.Valoare(coloane, 0, cnp), valoare);
    }

    void cadru()
    {
        TZelExcelImportFrame f;
        f.Setup(QStringLiteral("Lauridex.FATA.C_NUME"), QStringLiteral("Nume"));
        QCOMPARE(f.form, QStringLiteral("Lauridex"));
        QCOMPARE(f.Pagini->currentIndex(), 0);
        // Modes 0, 3 and 4 share page 0, the one with the column field. Only those modes fail
        // validation when the column is empty.
        const QList<int> pagina{0, 1, 2, 0, 0};
        for (int m = 0; m < 5; ++m) {
            f.Moduri->setCurrentIndex(m);
            QCOMPARE(f.Pagini->currentIndex(), pagina[m]);
            f.Coloana->clear();
            QString eroare = MesajulErorii([&f] { f.Valideaza(); });
            QCOMPARE(eroare, pagina[m] == 0 ? QStringLiteral("Va rog selectati coloana din care voi prelua datele")
                                            : QStringLiteral("<no error>"));
        }
        f.Moduri->setCurrentIndex(0);
        // The frame is shown so that geometry and visibility are real values, not those of a
        // hidden widget.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QRect modurilor = f.Moduri->geometry();
        f.NuImport->setChecked(true);
        QVERIFY(!f.Pagini->isVisible());
        QVERIFY(!f.Moduri->isEnabled());
        // The controls above the hidden pages stay where they were.
        QTest::qWait(50);
        QCOMPARE(f.Moduri->geometry(), modurilor);
        // A frame ticked "NU import" passes validation even with an empty column.
        QCOMPARE(MesajulErorii([&f] { f.Valideaza(); }), QStringLiteral("<no error>"));
        f.NuImport->setChecked(false);
        QVERIFY(f.Pagini->isVisible());
        QVERIFY(f.Moduri->isEnabled());
        // A ticked frame writes nothing.
        m_db->Dm().Tr.StartTransaction();
        f.NuImport->setChecked(true);
        f.Apply({}, 0, 999999, QString());
        m_db->Dm().Tr.Rollback();
    }

    // The menu item opens a new wizard; the hidden start-up windows come after the settings
    // editor: the wizard, then the column selection.
    void ferestreLaPornire()
    {
        // The window registry is global. It is reset before and after this test so registrations
        // here and elsewhere do not mix.
        FerestreLauridex() = TFerestreLauridex();
        InregistreazaFerestrele();
        QList<QStringList> pasi; // the windows each step made
        for (const auto &creeaza : std::as_const(FerestreLauridex().FerestreLaPornire)) {
            const QWidgetList inainte = QApplication::topLevelWidgets();
            // Each start-up step runs alone, and the top-level widgets that appear during it are
            // recorded as that step's windows. Each must stay hidden.
            creeaza();
            QStringList create;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (!inainte.contains(w)) {
                    create << QString::fromLatin1(w->metaObject()->className());
                    QVERIFY(!w->isVisible());
                }
            pasi << create;
        }
        qsizetype i = 0;
        // The steps after the one that makes the settings editor must make exactly the wizard,
        // then the column selection dialog, one window each.
        while (i < pasi.size() && !pasi[i].contains(QStringLiteral("TEditorConfigGlobal")))
            ++i;
        QVERIFY(i < pasi.size());
        QCOMPARE(pasi.mid(i + 1), (QList<QStringList>{{QStringLiteral("TImportExcelExpert")},
                                                      {QStringLiteral("TExcelSelectieColoana")}}));
        {
            TLauridexMain principal;
            QVERIFY(principal.ImportDinExcel->isEnabled());
            // The wizard is declared after the main window, so it is destroyed first. If the
            // parent were destroyed first, it would delete the wizard while the unique_ptr still
            // held it.
            std::unique_ptr<QDialog> d = FerestreLauridex().ImportDinExcel(&principal);
            QVERIFY(qobject_cast<TImportExcelExpert *>(d.get()));
            QCOMPARE(d->parent(), &principal);
        }
        // Start-up made these windows without parents, so nothing else deletes them.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->parentWidget()
                && (qobject_cast<TImportExcelExpert *>(w) || qobject_cast<TExcelSelectieColoana *>(w)
                    || qobject_cast<TEditorConfigGlobal *>(w)))
                delete w;
        FerestreLauridex() = TFerestreLauridex();
    }

    void selectie()
    {
        // The column texts are picked so the expected widths follow min(text width, 300) + 12. The
        // CNP gives its own width plus 12, 500 W's are capped at 312, and an all-empty column gets
        // 12.
        const TListaColoaneExcel coloane{{QStringLiteral("A"), {QStringLiteral("1800101123456"), QStringLiteral("x")}},
                                         {QStringLiteral("B"), {QString(500, u'W'), QString()}},
                                         {QStringLiteral("C"), {QString(), QString()}}};
        TExcelSelectieColoana s;
        QCOMPARE(s.windowTitle(), QStringLiteral("Selectie coloana EXCEL"));
        // Load receives a pointer to the list, which stays alive for the whole test.
        s.Load(&coloane);
        QCOMPARE(s.G->Coloane().Count(), 3);
        QCOMPARE(s.G->Coloane().Items(1)->NumeColoana(), QStringLiteral("B"));
        QCOMPARE(s.G->Coloane().Items(1)->Width(), 312);
        QCOMPARE(s.G->Coloane().Items(2)->Width(), 12);
        const int lat = QFontMetrics(s.EtichetaMasura->font()).horizontalAdvance(QStringLiteral("1800101123456"));
        QCOMPARE(s.G->Coloane().Items(0)->Width(), std::min(lat, 300) + 12);
        QCOMPARE(s.G->Linii().Count(), 2);
        QCOMPARE(s.G->TextCelula(0, 2), QStringLiteral("x"));
        s.show();
        // "Ok" before any choice leaves the dialog open.
        s.Ok->click();
        QVERIFY(s.isVisible());
        QVERIFY(s.EtichetaSelectie->isHidden());
        // A click on a cell chooses its column and colours it.
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        const QRect r = s.G->CellRect(1, 1);
        QTest::mouseClick(s.G->viewport(), Qt::LeftButton, {}, r.center());
        // Clicking the cell's centre chooses column B and shows it in the label.
        QCOMPARE(s.selected, QStringLiteral("B"));
        QCOMPARE(s.EtichetaSelectie->text(), QStringLiteral("Ati selectat coloana B"));
        QVERIFY(s.EtichetaSelectie->isVisible());
        QColor fundal;
        TZelFont font;
        s.G->OnFormatCell(nullptr, 1, fundal, font);
        QCOMPARE(fundal, QApplication::palette().color(QPalette::Highlight));
        s.G->OnFormatCell(nullptr, 0, fundal, font);
        QCOMPARE(fundal, QApplication::palette().color(QPalette::Base));
        s.Ok->click();
        QCOMPARE(s.result(), int(QDialog::Accepted));
        // Opened again, "Ok" accepts the same column without a new click.
        s.show();
        s.setResult(0);
        s.Ok->click();
        QCOMPARE(s.result(), int(QDialog::Accepted));
        QCOMPARE(s.selected, QStringLiteral("B"));
    }
};

// Builds main() for this test class, with the application object the widgets need.
QTEST_MAIN(TestImportExcel)
#include "tst_importexcel.moc"
