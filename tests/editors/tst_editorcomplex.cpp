// The record editor: the form built from the profile, its load, check and save, on a real
// database and real widgets.
#include "db/DM.h"
#include "editors/EditoareCampuri.h"
#include "editors/EditorCampLista.h"
#include "editors/EditorGenericComplex.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"
#include "widgets/UZelEditors.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace {

// A profile line of the test table CANDIDAT (page "P").
struct TLinie {
    // Each field feeds one parameter of the INSERT in Linii: formular goes to COD_FORMULAR, camp
    // to COD_CAMP, similar to SIMILAR_CU, onorez to ONOREZ_SIMILAR, eticheta to ETICHETA_EDITOR,
    // tip to TIP_DE_DATE, grup to GRUP, latime to LATIME_SUGERATA and linie to COD_LINIE.
    const char *formular;
    const char *camp;
    const char *similar; // nullptr: NULL
    const char *onorez;
    const char *eticheta;
    const char *tip;
    const char *grup;
    int latime; // -1: NULL
    const char *linie; // nullptr: NULL
};

// Copies the editor pointers, in index order from 0 to Count() - 1, into a QList so that range-for
// loops can walk them; the pointers are not owned by the returned list.
QList<TEditorGeneric *> Lista(const TListaEditorGeneric &l)
{
    QList<TEditorGeneric *> r;
    for (int i = 0; i < l.Count(); ++i)
        r << l[i];
    return r;
}

} // namespace

// Each test runs on a fresh test database built in init and dropped in cleanup, so profile lines
// and DATE rows written by one test never reach the next.
class TstEditorComplex : public QObject {
    Q_OBJECT

    std::unique_ptr<TBazaDeTest> m_b;

    // Inserts each line in its own transaction and commits it, always with page 'P' and table
    // 'CANDIDAT', so no transaction is left open when the editor loads; an empty list inserts
    // nothing.
    void Linii(const QList<TLinie> &linii)
    {
        for (const TLinie &l : linii) {
            TDM &dm = m_b->Dm();
            dm.Tr.StartTransaction();
            TQuery &q = dm.Q8;
            q.SetSQL(QStringLiteral("INSERT INTO PROFIL_DIPLOMA (COD_FORMULAR, COD_PAGINA, COD_CAMP, SIMILAR_CU, "
                                    "ONOREZ_SIMILAR, ETICHETA_EDITOR, TIP_DE_DATE, ASOCIAT_CU, GRUP, LATIME_SUGERATA, "
                                    "COD_LINIE) VALUES (:F, 'P', :C, :S, :O, :E, :T, 'CANDIDAT', :G, :L, :K)"));
            q.SetParamText(QStringLiteral("F"), QLatin1String(l.formular));
            q.SetParamText(QStringLiteral("C"), QLatin1String(l.camp));
            if (l.similar)
                q.SetParamText(QStringLiteral("S"), QLatin1String(l.similar));
            else
                q.SetParamNull(QStringLiteral("S"));
            q.SetParamText(QStringLiteral("O"), QLatin1String(l.onorez));
            // Only the label is read as UTF-8, because labels may hold non-ASCII letters while the
            // codes in the other columns are plain Latin-1.
            q.SetParamText(QStringLiteral("E"), QString::fromUtf8(l.eticheta));
            q.SetParamText(QStringLiteral("T"), QLatin1String(l.tip));
            q.SetParamText(QStringLiteral("G"), QLatin1String(l.grup));
            if (l.latime >= 0)
                q.SetParamInt(QStringLiteral("L"), l.latime);
            else
                q.SetParamNull(QStringLiteral("L"));
            if (l.linie)
                q.SetParamText(QStringLiteral("K"), QLatin1String(l.linie));
            else
                q.SetParamNull(QStringLiteral("K"));
            q.ExecSQL();
            dm.Tr.Commit();
        }
    }

    // Linear search by field code that returns the first match, or nullptr when no editor has that
    // code; most callers dereference the result at once, so the field must exist.
    TEditorGeneric *DupaCamp(const TEditorGenericComplex &re, const QString &camp)
    {
        for (TEditorGeneric *e : Lista(re.Editoare()))
            if (e->CodCamp() == camp)
                return e;
        return nullptr;
    }

    // Lists the whole form in editor order, naming a link editor as "link:" plus its owner table
    // and any other editor by its field code, so one QCOMPARE checks both the set and the order.
    QStringList Campuri(const TEditorGenericComplex &re)
    {
        QStringList r;
        for (TEditorGeneric *e : Lista(re.Editoare()))
            r << (qobject_cast<TEditorCampLista *>(e) ? QStringLiteral("link:") + e->TabelProprietar() : e->CodCamp());
        return r;
    }

private Q_SLOTS:
    // Registers the profile once for the whole run, before any test loads an editor.
    void initTestCase() { InregistreazaProfilulLX(); }
    // Candidate 30 is the record that most tests load and save. Clearing the prepared answers and
    // the message history lets each test count only its own messages.
    void init()
    {
        m_b = std::make_unique<TBazaDeTest>();
        m_b->Start();
        m_b->Executa(QStringLiteral("INSERT INTO CANDIDAT (ID_CANDIDAT) VALUES (30)"));
        Mesaje::GolesteRaspunsuri();
        Mesaje::GolesteIstoric();
    }
    void cleanup()
    {
        // Every answer prepared with SeteazaUrmatorulRaspuns must have been used up; a leftover
        // means that a question the test expected was never asked.
        QCOMPARE(Mesaje::RaspunsuriRamase(), 0);
        m_b.reset();
    }

    // The group is the bracketed text and the rest is the text in braces, and anything after the
    // brace is dropped. Brackets elsewhere are cut out with their blanks left in place ("Nume [G]
    // mare" gives "Nume  mare", with two blanks), and no part is trimmed.
    void descompuneEticheta_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("grup");
        QTest::addColumn<QString>("eticheta");
        QTest::addColumn<QString>("rest");
        QTest::newRow("all parts") << "[Date personale]Numele{x}" << "Date personale" << "Numele" << "x";
        QTest::newRow("no brackets") << "Nume" << "" << "Nume" << "";
        QTest::newRow("group only") << "[Candidat]" << "Candidat" << "" << "";
        QTest::newRow("after brace dropped") << "Nume{a}ignorat[G]" << "" << "Nume" << "a";
        QTest::newRow("group after label") << "Nume [G] mare" << "G" << "Nume  mare" << "";
        QTest::newRow("empty") << "" << "" << "" << "";
        QTest::newRow("blanks kept") << "[ G ] Numele " << " G " << " Numele " << "";
    }
    void descompuneEticheta()
    {
        QFETCH(QString, text);
        QFETCH(QString, grup);
        QFETCH(QString, eticheta);
        QFETCH(QString, rest);
        const TEticheta e = DescompuneEticheta(text);
        QCOMPARE(e.grup, grup);
        QCOMPARE(e.eticheta, eticheta);
        QCOMPARE(e.rest, rest);
    }

    // Breaks are "\r\n" put at blanks. Eleven characters before a blank break there, ten do not,
    // and a title with no blank is never broken.
    void rupeTitlu_data()
    {
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("rupt");
        QTest::newRow("Date Personale") << " Date Personale" << " Date Personale";
        QTest::newRow("Alte elemente") << " Alte elemente de configurare" << " Alte elemente\r\nde\r\nconfigurare";
        QTest::newRow("11 characters then blank") << "abcdefghijk x" << "abcdefghijk\r\nx";
        QTest::newRow("10 characters then blank") << "abcdefghij x" << "abcdefghij x";
        QTest::newRow("no blank") << "Lauridexxxxxxxxxxxxxx" << "Lauridexxxxxxxxxxxxxx";
        QTest::newRow("empty") << "" << "";
    }
    void rupeTitlu()
    {
        QFETCH(QString, titlu);
        QFETCH(QString, rupt);
        QCOMPARE(RupeTitlu(titlu), rupt);
    }

    // A table without profile lines and not the pupils: nothing at all.
    void faraLinii()
    {
        TEditorGenericComplex re;
        re.IncarcaInregistrare(-1, 30, QStringLiteral("CANDIDAT"));
        QCOMPARE(re.PC()->count(), 0);
        QCOMPARE(re.Editoare().Count(), 0);
        // With no editors the check has nothing to refuse and passes.
        QVERIFY(re.PotSalvaToate());
        // The DATE row count taken before the save must be unchanged after it, so a form without
        // editors writes nothing.
        const QString inainte = m_b->Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\""));
        m_b->Dm().Tr.StartTransaction();
        re.SalveazaInregistrare(-1, 30, QStringLiteral("CANDIDAT"));
        m_b->Dm().Tr.Commit();
        QCOMPARE(m_b->Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\"")), inainte);
        QVERIFY(!m_b->Dm().Tr.InTransaction());
    }

    // Which lines get an editor, and of which class.
    void editoareSiClase()
    {
        // Only B is dropped, because it has a non-empty twin and the exact text DA. E (NULL twin)
        // and J (lowercase "da") keep their editors, as do C and D, whose twins are not honoured
        // with DA.
        Linii({
            {"Form", "A", "", "DA", "[G]A", "TEXT", "G", 0, nullptr},
            {"Form", "B", "Form.P.A", "DA", "[G]B", "TEXT", "G", 0, nullptr},
            {"Form", "C", "Form.P.A", "NU", "[G]C", "CNP", "G", 0, nullptr},
            {"Form", "D", "Form.P.A", "SELECTIV", "[G]D", "NOTA", "G", 0, nullptr},
            {"Form", "E", nullptr, "DA", "[G]E", "TEXT", "G", 0, nullptr},
            {"Form", "F", nullptr, "NU", "[G]F", "CALIFICATIV", "G", 0, nullptr},
            {"Form", "G", "", "NU", "[G]G", "CF", "G", 0, nullptr},
            {"Form", "H", "", "NU", "[G]H", "SIRUES", "G", 0, nullptr},
            {"Form", "I", "", "NU", "[G]I", "NOTA sau CALIFICATIV", "G", 0, nullptr},
            {"Form", "J", "Form.P.A", "da", "[G]J", "TEXT", "G", 0, nullptr},
        });
        TEditorGenericComplex re;
        re.IncarcaInregistrare(-1, 30, QStringLiteral("CANDIDAT"));
        QCOMPARE(Campuri(re), QStringList({"A", "C", "D", "F", "G", "H", "I", "J"}));
        // Expected class per type, in editor order: TEXT, CNP, NOTA, CALIFICATIV, CF, SIRUES,
        // "NOTA sau CALIFICATIV" and TEXT again for J.
        const QStringList clase{"TEditorCampText", "TEditorCampCNP", "TEditorCampNota", "TEditorCampCalificativ",
                                "TEditorCampCF", "TEditorCampSirues", "TEditorGenericNotaSauCalificativ",
                                "TEditorCampText"};
        for (int i = 0; i < clase.size(); ++i)
            QCOMPARE(QString::fromLatin1(re.Editoare()[i]->metaObject()->className()), clase.at(i));
        // One form code: one tab, its header hidden, its page shown.
        QCOMPARE(re.PC()->count(), 1);
        QVERIFY(re.PC()->tabBar()->isHidden());
        QCOMPARE(re.PC()->currentIndex(), 0);
        // Loading must end with no transaction open and with both shared queries Q6 and Q8 closed.
        QVERIFY(!m_b->Dm().Tr.InTransaction());
        QVERIFY(!m_b->Dm().Q6.Active());
        QVERIFY(!m_b->Dm().Q8.Active());
    }

    // Tabs per form code (named by its words, found again whatever its blanks), groups
    // shared across tabs by name, editors without group straight in the scroll box.
    void containere()
    {
        // Three form codes, of which "DatePersonale" and "Date Personale" are one tab; the GRUP
        // column is "x" for all lines, so the groups come from the bracketed label text.
        Linii({
            {"DatePersonale", "A", "", "NU", "[Identitate]Numele", "TEXT", "x", 0, nullptr},
            {"DatePersonale", "B", "", "NU", "Prenumele", "TEXT", "x", 0, nullptr},
            {"AlteElementeDeConfigurare", "C", "", "NU", "[Identitate]Codul", "CNP", "x", 0, nullptr},
            {"AlteElementeDeConfigurare", "D", "", "NU", "[Scoala]Liceul", "TEXT", "x", 0, nullptr},
            {"Date Personale", "E", "", "NU", "[Examen]Media", "NOTA", "x", 0, nullptr},
        });
        TEditorGenericComplex re;
        re.IncarcaInregistrare(-1, 30, QStringLiteral("CANDIDAT"));
        QCOMPARE(re.PC()->count(), 2);
        QVERIFY(!re.PC()->tabBar()->isHidden());
        // The caption is the form code split into words with a leading blank; the long one wraps
        // with "\n" and capitalised words, unlike RupeTitlu's "\r\n".
        QCOMPARE(re.PC()->tabText(0), QStringLiteral(" Date Personale"));
        QCOMPARE(re.PC()->tabText(1), QStringLiteral(" Alte Elemente\nDe\nConfigurare"));
        // Each tab holds a scroll area, and its content widget is the parent of the tab's groups
        // and of its editors without a group.
        QWidget *scroll0 = re.ScrollTab(0)->widget();
        QWidget *scroll1 = re.ScrollTab(1)->widget();

        TFrmGrup *identitate = re.Grup(QStringLiteral("Identitate"));
        QVERIFY(identitate);
        QCOMPARE(identitate->parentWidget(), scroll0);
        QCOMPARE(identitate->EtichetaGrup()->text(), QStringLiteral("Identitate"));
        QCOMPARE(DupaCamp(re, "A")->parentWidget(), identitate->PanelSuport());
        QCOMPARE(DupaCamp(re, "A")->Eticheta(), QStringLiteral("Numele"));
        // The same group on another form code is the first tab's group.
        QCOMPARE(DupaCamp(re, "C")->parentWidget(), identitate->PanelSuport());
        QCOMPARE(DupaCamp(re, "B")->parentWidget(), scroll0);
        QCOMPARE(re.Grup(QStringLiteral("Scoala"))->parentWidget(), scroll1);
        // "Date Personale" is the tab of "DatePersonale".
        QCOMPARE(re.Grup(QStringLiteral("Examen"))->parentWidget(), scroll0);
        // The group is as high as its editors, its caption and 16 pixels.
        QCOMPARE(identitate->height(), 2 * 36 + 18 + 16);
        QCOMPARE(re.Grup(QStringLiteral("Scoala"))->height(), 36 + 18 + 16);
        // Asking again finds the same containers.
        QCOMPARE(re.GasesteContainer(QStringLiteral("Date Personale"), QStringLiteral("Identitate"), QString()),
                 identitate->PanelSuport());
        QCOMPARE(re.GasesteContainer(QStringLiteral("DatePersonale"), QString(), QString()), scroll0);
        // Neither lookup has added a tab.
        QCOMPARE(re.PC()->count(), 2);
    }

    // Editors of one group and line code share a line; their widths follow their weights
    // and the window.
    void linii()
    {
        Linii({
            {"F", "A", "", "NU", "[G]Numele", "TEXT", "x", 200, "IDENTITATE"},
            {"F", "B", "", "NU", "[G]CNP", "CNP", "x", 100, "identitate"},
            {"F", "C", "", "NU", "[G]Singur", "TEXT", "x", 100, nullptr},
            {"F", "D", "", "NU", "[G]Mic", "TEXT", "x", 1, "ZZ"},
            {"F", "E", "", "NU", "[G]Mare", "TEXT", "x", 1000, "ZZ"},
            {"F", "H", "", "NU", "[G]Fara 1", "TEXT", "x", -1, "EGAL"},
            {"F", "I", "", "NU", "[G]Fara 2", "TEXT", "x", -1, "EGAL"},
            {"F", "J", "", "NU", "[H]Alt grup", "TEXT", "x", 100, "IDENTITATE"},
        });
        TEditorGenericComplex re;
        re.IncarcaInregistrare(-1, 30, QStringLiteral("CANDIDAT"));
        // The widths are checked on a shown window, so the layout works with real viewport sizes.
        re.resize(600, 500);
        re.show();
        QVERIFY(QTest::qWaitForWindowExposed(&re));

        // A line is found by the group name, a dot and the line code in capitals.
        TLinieGrupare *identitate = re.Linie(QStringLiteral("G.IDENTITATE"));
        QVERIFY(identitate);
        QCOMPARE(identitate->Editoare().Count(), 2);
        QCOMPARE(identitate->parentWidget(), re.Grup(QStringLiteral("G"))->PanelSuport());
        // A line is one editor row high, 36 pixels.
        QCOMPARE(identitate->height(), 36);
        // Same line code, other group: another line.
        QVERIFY(re.Linie(QStringLiteral("H.IDENTITATE")) != identitate);
        QCOMPARE(DupaCamp(re, "J")->parentWidget(), re.Linie(QStringLiteral("H.IDENTITATE")));

        auto verifica = [&](int latimeFereastra) {
            re.resize(latimeFereastra, 500);
            // The layout follows the resize later, so the comparison is retried until the line is
            // 8 pixels narrower than the viewport.
            QTRY_COMPARE(identitate->width(), re.ScrollTab(0)->viewport()->width() - 8);
            const int wc = identitate->width();
            TEditorGeneric *a = DupaCamp(re, "A");
            TEditorGeneric *b = DupaCamp(re, "B");
            QCOMPARE(a->geometry(), QRect(0, 0, wc * 200 / 300, 36));
            QCOMPARE(b->geometry(), QRect(wc * 200 / 300, 0, wc * 100 / 300, 36));
            TEditorGeneric *d = DupaCamp(re, "D");
            TEditorGeneric *e = DupaCamp(re, "E");
            QCOMPARE(d->width(), 16);
            QCOMPARE(e->geometry(), QRect(16, 0, wc * 1000 / 1001, 36));
            QCOMPARE(DupaCamp(re, "H")->width(), wc / 2);
            QCOMPARE(DupaCamp(re, "I")->geometry(), QRect(wc / 2, 0, wc / 2, 36));
            // A field on no line takes the whole width.
            QCOMPARE(DupaCamp(re, "C")->width(), wc);
        };
        // Growing and then shrinking the window checks that every resize lays the lines out again.
        verifica(600);
        verifica(900);
        verifica(400);
    }

    // An unknown type, here DATA, stops the load with an error that names the type.
    void tipNecunoscut()
    {
        Linii({
            {"F", "A", "", "NU", "[G]Bun", "TEXT", "x", 0, nullptr},
            {"F", "B", "", "NU", "[G]Rau", "DATA", "x", 0, nullptr},
            {"F", "C", "", "NU", "[G]Dupa", "TEXT", "x", 0, nullptr},
        });
        TEditorGenericComplex re;
        // MesajulErorii runs the call and returns the text of the error it raises.
        QCOMPARE(MesajulErorii([&] { re.IncarcaInregistrare(-1, 30, QStringLiteral("CANDIDAT")); }),
                 QStringLiteral("Nu stiu afisa tipul de date DATA"));
        // A keeps its editor and C, which comes after the bad line, gets none, so the load stops
        // at the first unknown type.
        QCOMPARE(Campuri(re), QStringList({"A"}));
        // Even after the error, no transaction is left open and Q6 is closed.
        QVERIFY(!m_b->Dm().Tr.InTransaction());
        QVERIFY(!m_b->Dm().Q6.Active());
    }

    // A load inside the caller's transaction leaves it open (and its work in it).
    void incarcareInTranzactiaApelantului()
    {
        Linii({{"F", "A", "", "NU", "[G]A", "TEXT", "x", 0, nullptr}});
        TDM &dm = m_b->Dm();
        dm.Tr.StartTransaction();
        TEditorGenericComplex re;
        re.IncarcaInregistrare(-1, 30, QStringLiteral("CANDIDAT"));
        // The load neither commits nor rolls back a transaction that it did not start.
        QVERIFY(dm.Tr.InTransaction());
        dm.Tr.Rollback();
    }

    // Saving with no open transaction raises an error and writes nothing; setting "x" first gives
    // the save a value to write.
    void salvareFaraTranzactie()
    {
        Linii({{"F", "A", "", "NU", "[G]A", "TEXT", "x", 0, nullptr}});
        TEditorGenericComplex re;
        re.IncarcaInregistrare(-1, 30, QStringLiteral("CANDIDAT"));
        static_cast<TEditorCampText *>(DupaCamp(re, "A"))->SetText(QStringLiteral("x"));
        QCOMPARE(MesajulErorii([&] { re.SalveazaInregistrare(-1, 30, QStringLiteral("CANDIDAT")); }),
                 QStringLiteral("Tranzactia trebuie sa fie DESCHISA in momentul in care salvez"));
        QCOMPARE(m_b->Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\" WHERE ID_CANDIDAT=30")), QStringLiteral("0"));
    }

    // The check asks the editors in order and stops at the first no.
    void verificareInOrdine()
    {
        // A gets a CNP that the test treats as valid, and B a grade of 4. C is left empty, so it
        // can only be refused by a question.
        Linii({
            {"F", "A", "", "NU", "[G]CNP", "CNP", "x", 0, nullptr},
            {"F", "B", "", "NU", "[G]Nota", "NOTA", "x", 0, nullptr},
            {"F", "C", "", "NU", "[G]Alt CNP", "CNP", "x", 0, nullptr},
        });
        TEditorGenericComplex re;
        re.IncarcaInregistrare(-1, 30, QStringLiteral("CANDIDAT"));
        static_cast<TEditorCampCNP *>(DupaCamp(re, "A"))->SetText(QStringLiteral("1800101220126"));
        static_cast<TEditorCampNota *>(DupaCamp(re, "B"))->Cutie()->SetText(QStringLiteral("4"));
        // B refuses with one message and C is never asked, because the check stops at the first
        // editor that says no.
        QVERIFY(!re.PotSalvaToate());
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric()[0].text, QStringLiteral("Nota este prea mica"));

        Mesaje::GolesteIstoric();
        static_cast<TEditorCampNota *>(DupaCamp(re, "B"))->Cutie()->SetText(QStringLiteral("9"));
        // The prepared Yes answers C's question about its empty CNP, and cleanup then checks that
        // the answer was used.
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Da);
        QVERIFY(re.PotSalvaToate());
        QCOMPARE(Mesaje::Istoric().size(), 1); // the empty CNP of C, answered Yes
    }

    // The generic record window: the record's values, saved under the other record id; no
    // link editors.
    void inregistrareGenerica()
    {
        // Two lines on CANDIDAT, saved and then read back by a second editor.
        Linii({
            {"F", "A", "", "NU", "[G]Denumirea", "TEXT", "x", 0, nullptr},
            {"F", "B", "", "NU", "[G]Nota", "NOTA", "x", 0, nullptr},
        });
        {
            TEditorGenericComplex re;
            re.IncarcaInregistrare(-1, 30, QStringLiteral("CANDIDAT"));
            QCOMPARE(Campuri(re), QStringList({"A", "B"}));
            // Quotes, a semicolon, a percent sign and braces must all come back unchanged.
            static_cast<TEditorCampText *>(DupaCamp(re, "A"))->SetText(QString::fromUtf8("Liceul „Sf. Sava”; 100% {x}"));
            // The grade typed as "9,5" is read back with two decimals, as "9,50".
            static_cast<TEditorCampNota *>(DupaCamp(re, "B"))->Cutie()->SetText(QStringLiteral("9,5"));
            QVERIFY(re.PotSalvaToate());
            m_b->Dm().Tr.StartTransaction();
            re.SalveazaInregistrare(-1, 30, QStringLiteral("CANDIDAT"));
            // The save leaves the caller's transaction open for the caller to commit.
            QVERIFY(m_b->Dm().Tr.InTransaction());
            m_b->Dm().Tr.Commit();
        }
        TEditorGenericComplex re;
        re.IncarcaInregistrare(-1, 30, QStringLiteral("CANDIDAT"));
        QCOMPARE(static_cast<TEditorCampText *>(DupaCamp(re, "A"))->Text(), QString::fromUtf8("Liceul „Sf. Sava”; 100% {x}"));
        QCOMPARE(static_cast<TEditorCampNota *>(DupaCamp(re, "B"))->Text(), QStringLiteral("9,50"));
        // Rows saved for (-1, 30, "CANDIDAT") carry ID_CANDIDAT 30 and a NULL ID_ELEVI.
        QCOMPARE(m_b->Randuri(QStringLiteral("SELECT COD_CAMP, ID_ELEVI, ID_CANDIDAT FROM \"DATE\" ORDER BY COD_CAMP")),
                 QStringList({"A|<null>|30", "B|<null>|30"}));
    }

    // The pupil window with the certificate's profile: an editor for every field the pupil
    // types (none for a field that prints its twin's value) and one link per other table,
    // labelled with the table and its description.
    void elevCuProfilulReal()
    {
        // Record -1 on ELEVI loads the real profile of the test database with no saved values.
        TEditorGenericComplex re;
        re.IncarcaInregistrare(-1, -1, QStringLiteral("ELEVI"));
        // Expected fields follow the same rule as in editoareSiClase: a line is dropped when its
        // twin is non-empty and ONOREZ_SIMILAR is DA.
        const QStringList asteptate = m_b->Randuri(
            QStringLiteral("SELECT COD_CAMP FROM PROFIL_DIPLOMA WHERE ASOCIAT_CU='ELEVI' AND NOT (SIMILAR_CU <> '' AND "
                           "ONOREZ_SIMILAR='DA') ORDER BY COD_CAMP"));
        QVERIFY(asteptate.contains(QStringLiteral("C_NUME")));
        QVERIFY(!asteptate.contains(QStringLiteral("D_NUME")));
        QStringList campuri;
        QStringList legaturi;
        for (TEditorGeneric *e : Lista(re.Editoare())) {
            if (qobject_cast<TEditorCampLista *>(e))
                legaturi << e->Eticheta();
            else
                campuri << e->CodCamp();
        }
        campuri.sort();
        QCOMPARE(campuri, asteptate);
        // A link label is the table name, " - " and its description, with COALESCE turning a NULL
        // description into "TABLE - ".
        QStringList tabele = m_b->Randuri(QStringLiteral(
            "SELECT t.NUME_TABEL || ' - ' || COALESCE(t.EXP_DENUMIRE, '') FROM TABELE t WHERE t.NUME_TABEL <> 'ELEVI' AND "
            "EXISTS (SELECT 1 FROM PROFIL_DIPLOMA p WHERE p.ASOCIAT_CU = t.NUME_TABEL) ORDER BY 1"));
        legaturi.sort();
        QCOMPARE(legaturi, tabele);
        QVERIFY(!legaturi.isEmpty());
        // Every profile line is on the one form code: one tab, no header.
        QCOMPARE(re.PC()->count(), 1);
        QVERIFY(re.PC()->tabBar()->isHidden());
        QCOMPARE(DupaCamp(re, "C_NUME")->Eticheta(), QStringLiteral("Numele si prenumele"));
        // C_NUME is on group Candidat's line IDENTITATE.
        QCOMPARE(DupaCamp(re, "C_NUME")->parentWidget(), re.Linie(QStringLiteral("Candidat.IDENTITATE")));
    }

    // A linked table's editor goes to the one tab and group its lines share, else to
    // "Alte elemente de configurare" and "Legaturi".
    void asezareaLegaturilor_data()
    {
        // In "two form codes" the link goes to the fallback tab but keeps the shared group. In
        // "two groups" it keeps the shared tab and goes to Legaturi.
        QTest::addColumn<QString>("formular2");
        QTest::addColumn<QString>("grup2");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("grup");
        QTest::newRow("shared") << "Lauridex" << "Candidati" << " Lauridex" << "Candidati";
        QTest::newRow("two form codes") << "AltFormular" << "Candidati" << " Alte elemente\nde\nconfigurare" << "Candidati";
        QTest::newRow("two groups") << "Lauridex" << "Altii" << " Lauridex" << "Legaturi";
    }
    void asezareaLegaturilor()
    {
        QFETCH(QString, formular2);
        QFETCH(QString, grup2);
        QFETCH(QString, tab);
        QFETCH(QString, grup);
        // The description makes the link label "CANDIDAT - Candidatii".
        m_b->Executa(QStringLiteral("UPDATE TABELE SET EXP_DENUMIRE='Candidatii' WHERE NUME_TABEL='CANDIDAT'"));
        // TLinie holds raw pointers, so these byte arrays must stay alive until Linii has run.
        const QByteArray f2 = formular2.toLatin1();
        const QByteArray g2 = grup2.toLatin1();
        // Both lines keep [Candidati] in their labels, yet in "two groups" the link still lands in
        // Legaturi, so the GRUP column decides where the link goes.
        Linii({
            {"Lauridex", "K1", "", "DA", "[Candidati]Nume", "TEXT", "Candidati", 0, nullptr},
            {f2.constData(), "K2", "", "DA", "[Candidati]Oras", "TEXT", g2.constData(), 0, nullptr},
        });
        TEditorGenericComplex re;
        re.IncarcaInregistrare(-1, -1, QStringLiteral("ELEVI"));
        TEditorGeneric *legatura = nullptr;
        // If several link editors matched, the last one would be kept.
        for (TEditorGeneric *e : Lista(re.Editoare()))
            if (qobject_cast<TEditorCampLista *>(e) && e->TabelProprietar() == QLatin1String("CANDIDAT"))
                legatura = e;
        QVERIFY(legatura);
        QCOMPARE(legatura->Eticheta(), QStringLiteral("CANDIDAT - Candidatii"));
        TFrmGrup *g = re.Grup(grup);
        QVERIFY(g);
        QCOMPARE(legatura->parentWidget(), g->PanelSuport());
        // The tab is the one whose scroll content is the group's parent.
        int indexTab = -1;
        for (int i = 0; i < re.PC()->count(); ++i)
            if (re.ScrollTab(i)->widget() == g->parentWidget())
                indexTab = i;
        QVERIFY(indexTab >= 0);
        QCOMPARE(re.PC()->tabText(indexTab), tab);
        // A wrapped caption gets a tab tall enough for all its lines.
        const int randuri = static_cast<int>(tab.count(u'\n')) + 1;
        re.show();
        QVERIFY(QTest::qWaitForWindowExposed(&re));
        QVERIFY(re.PC()->tabBar()->tabRect(indexTab).height() >= randuri * re.PC()->tabBar()->fontMetrics().lineSpacing());
        // Screenshots are made only when LX_CAPTURI names a directory, one file per data row.
        const QString capturi = qEnvironmentVariable("LX_CAPTURI");
        if (!capturi.isEmpty()) {
            re.resize(551, 446);
            re.PC()->setCurrentIndex(indexTab);
            re.show();
            QVERIFY(QTest::qWaitForWindowExposed(&re));
            QVERIFY(re.grab().save(QStringLiteral("%1/legaturi-%2.png").arg(capturi, QLatin1String(QTest::currentDataTag()))));
        }
    }

    // A new pupil typed and saved as the pupil window does, then opened again.
    void elevNouSalvatSiRedeschis()
    {
        // School 20 is the only school, so the save is expected to pick it for the new pupil.
        m_b->Executa(QStringLiteral("INSERT INTO SCOALA (ID_SCOALA) VALUES (20)"));
        {
            TEditorGenericComplex re;
            re.IncarcaInregistrare(-1, -1, QStringLiteral("ELEVI"));
            // The typed Ș (comma below) is read back as Ş (cedilla), and the apostrophe must
            // survive the SQL.
            static_cast<TEditorCampText *>(DupaCamp(re, "C_NUME"))->SetText(QString::fromUtf8("Popescu Ștefan; O'Neil"));
            static_cast<TEditorCampCNP *>(DupaCamp(re, "CNP"))->SetText(QStringLiteral("1800101220126"));
            static_cast<TEditorCampNota *>(DupaCamp(re, "C_MEDIA_GEN"))->Cutie()->SetText(QStringLiteral("9,63"));
            QVERIFY(re.PotSalvaToate());
            // Valid values pass the check without any message.
            QVERIFY(Mesaje::Istoric().isEmpty());
            TDM &dm = m_b->Dm();
            dm.Tr.StartTransaction();
            // As in the pupil window, the ELEVI row is inserted in the same transaction before the
            // values are saved under its id 5.
            dm.Q8.SetSQL(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (5)"));
            dm.Q8.ExecSQL();
            re.SalveazaInregistrare(5, -1, QStringLiteral("ELEVI"));
            dm.Tr.Commit();
        }
        // The only school was chosen for the new pupil.
        QCOMPARE(m_b->Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\" WHERE ID_ELEVI=5 AND IDF_SCOALA=20")),
                 m_b->Scalar(QStringLiteral("SELECT COUNT(*) FROM PROFIL_DIPLOMA WHERE ASOCIAT_CU='SCOALA'")));
        TEditorGenericComplex re;
        re.IncarcaInregistrare(5, -1, QStringLiteral("ELEVI"));
        QCOMPARE(static_cast<TEditorCampText *>(DupaCamp(re, "C_NUME"))->Text(), QString::fromUtf8("Popescu Ştefan; O'Neil"));
        QCOMPARE(static_cast<TEditorCampCNP *>(DupaCamp(re, "CNP"))->Text(), QStringLiteral("1800101220126"));
        QCOMPARE(static_cast<TEditorCampNota *>(DupaCamp(re, "C_MEDIA_GEN"))->Text(), QStringLiteral("9,63"));
    }

    // The pupil window with the certificate's profile, at the designed size and maximised:
    // every editor inside the width, none over another, every label readable in full, and
    // Tab walks every field with the focused one scrolled into view.
    void elevUtilizabil_data()
    {
        QTest::addColumn<QSize>("marime");
        // 640 x 480 less the frame, the title and the 81-pixel button strip.
        QTest::newRow("designed") << QSize(640 - 8 - 81, 480 - 34);
        // 1280 × 1024 less the 81-pixel button strip and 60 pixels of frame and title.
        QTest::newRow("maximised") << QSize(1280 - 81, 1024 - 60);
        QTest::newRow("narrow") << QSize(420, 300);
    }
    void elevUtilizabil()
    {
        QFETCH(QSize, marime);
        // The school, the institution and pupil 7 must exist before the values that refer to them.
        m_b->Executa(QStringLiteral("INSERT INTO SCOALA (ID_SCOALA) VALUES (20)"));
        m_b->Executa(QStringLiteral("INSERT INTO INSTITUTIA (ID_INSTITUTIA) VALUES (10)"));
        m_b->Executa(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (7)"));
        // A pupil with long values, linked to a session that has a name.
        const QList<QPair<QString, QString>> valori{
            {"C_NUME", QString::fromUtf8("Ştefănescu-Dumitrescu Maria-Magdalena")},
            {"CNP", "2801231220129"},
            {"C_FCT_DIDACTICA", QString::fromUtf8("profesor pentru învăţământul preşcolar")},
            {"C_MEDIA_GEN", "9,63"},
        };
        // The values are pasted into the SQL text with arg(), so they must hold no single quote.
        for (const auto &[camp, valoare] : valori)
            m_b->Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, ID_ELEVI, VALOARE_TEXT, "
                                        "VALOARE_NUM) VALUES ('Lauridex', 'FATA', '%1', 7, '%2', 0)")
                             .arg(camp, valoare));
        // The session name is stored on school 20, and the pupil's C_SESIUNEA row with empty text
        // points to it through IDF_SCOALA.
        m_b->Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, ID_SCOALA, VALOARE_TEXT, "
                                    "VALOARE_NUM) VALUES ('Lauridex', 'FATA', 'C_SESIUNEA', 20, 'iunie 2009', 0)"));
        m_b->Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, ID_ELEVI, IDF_SCOALA, "
                                    "VALOARE_TEXT, VALOARE_NUM) VALUES ('Lauridex', 'FATA', 'C_SESIUNEA', 7, 20, '', 0)"));
        // The host stands in for the window, so the editor gets exactly the tested size.
        QWidget gazda;
        auto *re = new TEditorGenericComplex(&gazda);
        re->IncarcaInregistrare(7, -1, QStringLiteral("ELEVI"));
        gazda.resize(marime);
        re->setGeometry(QRect(QPoint(0, 0), marime));
        gazda.show();
        gazda.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&gazda));
        QScrollArea *scroll = re->ScrollTab(re->PC()->currentIndex());
        QWidget *continut = scroll->widget();
        // Waits until the content is as wide as the viewport, so that no horizontal scrolling is
        // left.
        QTRY_COMPARE(continut->width(), scroll->viewport()->width());

        QList<QRect> locuri;
        const QList<TEditorGeneric *> editoare = Lista(re->Editoare());
        // Each editor must be visible, inside the content's width and height, and clear of every
        // editor checked before it. Its label must be wide and tall enough for its text.
        for (TEditorGeneric *e : editoare) {
            QVERIFY2(e->isVisibleTo(&gazda), qPrintable(e->Eticheta()));
            const QRect r(e->mapTo(continut, QPoint(0, 0)), e->size());
            QVERIFY2(r.left() >= 0 && r.right() < continut->width(), qPrintable(e->Eticheta()));
            QVERIFY2(r.bottom() < continut->height(), qPrintable(e->Eticheta()));
            for (const QRect &alt : locuri)
                QVERIFY2(!alt.intersects(r), qPrintable(e->Eticheta()));
            locuri << r;
            QLabel *et = e->EtichetaControl();
            QVERIFY2(et->fontMetrics().horizontalAdvance(et->text()) <= et->width(), qPrintable(et->text()));
            QVERIFY(et->fontMetrics().height() <= et->height());
        }
        // The group captions must fit their text in the same way.
        for (TFrmGrup *g : continut->findChildren<TFrmGrup *>()) {
            QLabel *et = g->EtichetaGrup();
            QVERIFY2(et->fontMetrics().horizontalAdvance(et->text()) <= et->width(), qPrintable(et->text()));
            QVERIFY(et->fontMetrics().height() <= et->height());
        }

        // Tab from the first field reaches every field, in order, each one in view.
        auto intrare = [](TEditorGeneric *e) {
            for (QWidget *w : e->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (w != e->EtichetaControl())
                    return w;
            return static_cast<QWidget *>(nullptr);
        };
        intrare(editoare.first())->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < editoare.size(); ++i) {
            QWidget *asteptat = intrare(editoare[i]);
            // Focus may land on a child of the input, such as the line edit inside a combo box, so
            // an ancestor counts too.
            QTRY_VERIFY2(asteptat->hasFocus() || asteptat->isAncestorOf(QApplication::focusWidget()),
                         qPrintable(editoare[i]->Eticheta()));
            const QRect vazut(asteptat->mapTo(scroll->viewport(), QPoint(0, 0)), asteptat->size());
            // The whole input must lie inside the viewport, so the scroll area has followed the
            // focus.
            QVERIFY2(scroll->viewport()->rect().contains(vazut), qPrintable(editoare[i]->Eticheta()));
            // No Tab is sent after the last field.
            if (i + 1 < editoare.size())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }

        const QString capturi = qEnvironmentVariable("LX_CAPTURI");
        if (!capturi.isEmpty()) {
            scroll->verticalScrollBar()->setValue(0);
            QVERIFY(gazda.grab().save(QStringLiteral("%1/elev-%2x%3.png").arg(capturi).arg(marime.width()).arg(marime.height())));
            // LX_ASTEAPTA_MS, when positive, keeps the window open that many milliseconds after
            // the screenshot.
            const int asteapta = qEnvironmentVariableIntValue("LX_ASTEAPTA_MS");
            if (asteapta > 0)
                QTest::qWait(asteapta);
        }
    }
};

// QTEST_MAIN builds a QApplication, which the widgets need.
QTEST_MAIN(TstEditorComplex)
#include "tst_editorcomplex.moc"
