// The pupil window (TAdaugaElev) and the record window (TEditeaza), opened from their
// lists on a real database and driven through their widgets.
#include "app/AdaugaElev.h"
#include "app/Editeaza.h"
#include "app/ListaElevi.h"
#include "app/ListaGenerica.h"
#include "db/DM.h"
#include "editors/EditoareCampuri.h"
#include "editors/EditorCampLista.h"
#include "editors/EditorGenericComplex.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "support/PopulareElevi.h"
#include "text/Mesaje.h"
#include "widgets/UZelEditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Returns the editor for field code `cod`, cast to T. The first editor whose CodCamp matches
// decides the result: if it is not a T, qobject_cast gives nullptr and the search does not go on.
// A code that no editor has also gives nullptr.
template <class T>
T *Editor(TEditorGenericComplex *re, const QString &cod)
{
    for (int i = 0; i < re->Editoare().Count(); ++i)
        if (re->Editoare()[i]->CodCamp() == cod)
            return qobject_cast<T *>(re->Editoare()[i]);
    return nullptr;
}

// Returns the first list editor bound to `tabel`. Editors of other kinds give a null qobject_cast
// and are skipped. nullptr means that no list editor is bound to that table.
TEditorCampLista *Legatura(TEditorGenericComplex *re, const QString &tabel)
{
    for (int i = 0; i < re->Editoare().Count(); ++i)
        if (auto *l = qobject_cast<TEditorCampLista *>(re->Editoare()[i]); l && l->TabelLegat() == tabel)
            return l;
    return nullptr;
}

// Runs `lucru` on the modal window of type T as soon as it shows; false when none showed.
template <class T>
void PeFereastraModala(QObject *context, bool &vazut, std::function<void(T *)> lucru)
{
    // The zero-delay timer is queued on the event loop. It fires inside the modal window's own
    // exec loop once the click that opens the window has entered it. This is why callers arm it
    // before the click. `vazut` is captured by reference, so the caller's bool must outlive the
    // timer. `lucru` is copied into the lambda.
    QTimer::singleShot(0, context, [&vazut, lucru] {
        auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
        // With no modal window, or one of another type, the callback does nothing and `vazut`
        // stays false, which the test then checks.
        if (!w)
            return;
        // Set before `lucru` runs, so a failing check inside `lucru` still counts the window as
        // seen. QtTest reports that failure separately.
        vazut = true;
        lucru(w);
    });
}

// Collects the Text of every row the list's model currently holds, in model order.
QStringList Randuri(const TListaElevi &l)
{
    QStringList r;
    for (int i = 0; i < l.Model->rowCount(); ++i)
        r << l.Model->Linie(i)->Text;
    return r;
}

// Creates a school with a single DATE value, C_SESIUNEA, tied to it by ID_SCOALA, and returns its
// id. `sesiune` is spliced into the SQL literal, so it must hold no apostrophe.
qint32 AdaugaScoala(TBazaDeTest &b, const QString &sesiune)
{
    // Increments the Firebird generator and reads the new value in one query, giving the id before
    // the insert.
    const qint32 id = b.Scalar(QStringLiteral("SELECT GEN_ID(G_ID_SCOALA, 1) FROM RDB$DATABASE")).toInt();
    b.Executa(QStringLiteral("INSERT INTO SCOALA (ID_SCOALA) VALUES (%1)").arg(id));
    b.Executa(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, VALOARE_NUM, ID_SCOALA) "
                             "VALUES ('Lauridex', 'FATA', 'C_SESIUNEA', '%1', 0, %2)")
                  .arg(sesiune)
                  .arg(id));
    return id;
}

// Reads a pupil's text value for one field code straight from DATE. `cod` is spliced into the SQL
// text.
QString Valoare(TBazaDeTest &b, const QString &cod, qint32 elev)
{
    return b.Scalar(QStringLiteral("SELECT VALOARE_TEXT FROM \"DATE\" WHERE COD_CAMP='%1' AND ID_ELEVI=%2").arg(cod).arg(elev));
}

} // namespace

// QtTest runs each private slot as a test. initTestCase runs once; init and cleanup run around
// every test and every data row.
class TstFerestreInregistrare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InregistreazaProfilulLX(); }
    // Clears the message history and the queued answers, so each test sees only its own messages.
    // It also installs the real window openers as the lists' hooks, so the list buttons open
    // actual dialogs.
    void init()
    {
        Mesaje::GolesteIstoric();
        Mesaje::GolesteRaspunsuri();
        TListaElevi::FereastraElev() = ArataFereastraElev;
        TListaGenerica::FereastraInregistrare() = ArataFereastraInregistrare;
    }
    void cleanup()
    {
        // Every answer queued with SeteazaUrmatorulRaspuns must have been used. A test that queued
        // an answer for a question that never came fails here.
        QCOMPARE(Mesaje::RaspunsuriRamase(), 0);
        // Hooks are reset so they do not leak into whatever runs next.
        TListaElevi::FereastraElev() = {};
        TListaGenerica::FereastraInregistrare() = {};
    }

    // Both windows open with the first field ready for typing: a keyboard user types the
    // name at once and goes on with Tab, as with any form.
    void primulCampPrimesteTastele_data()
    {
        // One data row per window type; the same checks run on both.
        QTest::addColumn<bool>("elev");
        QTest::newRow("Adauga elev") << true;
        QTest::newRow("Editeaza") << false;
    }
    void primulCampPrimesteTastele()
    {
        QFETCH(bool, elev);
        TBazaDeTest b;
        b.Start();
        // The unique_ptr owns whichever window is built and deletes it when the test ends. `re` is
        // a plain pointer into that window and is valid only while `w` lives.
        std::unique_ptr<QDialog> w;
        TEditorGenericComplex *re = nullptr;
        if (elev) {
            auto *a = new TAdaugaElev;
            a->PregatesteElevNou();
            re = a->Editor;
            w.reset(a);
        } else {
            auto *e = new TEditeaza;
            e->Tabel = QStringLiteral("SCOALA");
            e->PregatesteInregistrareNoua();
            re = e->Editor;
            w.reset(e);
        }
        w->show();
        // QApplication::focusWidget refers to the active window, so the test waits for activation
        // before looking at focus.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        TEditorGeneric *primul = re->Editoare()[0];
        // Retried until focus lands, since it may be given after the show. On failure the message
        // names the focused widget's class, or "none".
        QTRY_VERIFY2(primul->isAncestorOf(QApplication::focusWidget()),
                     QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Pop"));
        // Tab must move focus into the second editor. This shows that the tab order follows the
        // editors' order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(re->Editoare()[1]->isAncestorOf(QApplication::focusWidget()));
        // The cast assumes that the first editor of both windows is a text editor. The text proves
        // that the keystrokes reached it.
        QCOMPARE(qobject_cast<TEditorCampText *>(primul)->Text(), QStringLiteral("Pop"));
    }

    // "Adauga": the pupil is inserted with every typed value, unchanged (quotes, semicolons,
    // braces, percent signs) and with ș ț stored as ş ţ; the only school is preselected; the
    // list shows the new pupil.
    void adaugaElev()
    {
        TBazaDeTest b;
        b.Start();
        // The single school, with session "iunie". Being the only one, it is expected preselected
        // in the new pupil's school link.
        const qint32 scoala = AdaugaScoala(b, QStringLiteral("iunie"));
        TListaElevi l;
        // Loaded before any pupil exists, so the list starts empty.
        l.Reincarca();
        const QString cnp = CnpGenerat(1, 5);
        bool vazut = false;
        // Armed before the click at the Adauga button, because mouseClick does not return until
        // the modal window has closed.
        PeFereastraModala<TAdaugaElev>(&l, vazut, [&](TAdaugaElev *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Adauga elev"));
            QVERIFY(w->Ghiceste->isChecked());
            QCOMPARE(Legatura(w->Editor, QStringLiteral("SCOALA"))->IdSelectat(), scoala);
            Editor<TEditorCampText>(w->Editor, QStringLiteral("C_NUME"))->SetText(QStringLiteral("Popa Ștefan 'x'; {y} 100%"));
            Editor<TEditorCampText>(w->Editor, QStringLiteral("C_SPECIALITATEA"))->SetText(QStringLiteral("Matematică"));
            Editor<TEditorCampCNP>(w->Editor, QStringLiteral("CNP"))->SetText(cnp);
            // The grade editor's box reports whether it accepted the text. "9,50" with a decimal
            // comma is later read back unchanged.
            QVERIFY(Editor<TEditorCampNota>(w->Editor, QStringLiteral("C_MEDIA_GEN"))->Cutie()->SetText(QStringLiteral("9,50")));
            QTest::mouseClick(w->Ok, Qt::LeftButton);
        });
        QTest::mouseClick(l.Adauga, Qt::LeftButton);
        QVERIFY(vazut);
        // No message of any kind is shown during a plain add.
        QCOMPARE(Mesaje::Istoric().size(), 0);
        QCOMPARE(Randuri(l), QStringList{QStringLiteral("Popa Ştefan 'x'; {y} 100%")});
        // The new pupil is the only row, so row 0 gives its id.
        const qint32 id = l.Model->Linie(0)->ID_ELEVI;
        QCOMPARE(Valoare(b, QStringLiteral("C_NUME"), id), QStringLiteral("Popa Ştefan 'x'; {y} 100%"));
        QCOMPARE(Valoare(b, QStringLiteral("C_SPECIALITATEA"), id), QStringLiteral("Matematică"));
        QCOMPARE(Valoare(b, QStringLiteral("CNP"), id), cnp);
        QCOMPARE(Valoare(b, QStringLiteral("C_MEDIA_GEN"), id), QStringLiteral("9,50"));
        // There must be one DATE row linking this pupil to the school for each profile field
        // associated with SCOALA. For example, three such fields must give three linked rows.
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\" WHERE ID_ELEVI=%1 AND IDF_SCOALA=%2").arg(id).arg(scoala)),
                 b.Scalar(QStringLiteral("SELECT COUNT(*) FROM PROFIL_DIPLOMA WHERE ASOCIAT_CU='SCOALA'")));
        // The save left no transaction open.
        QVERIFY(!b.Dm().Tr.InTransaction());
    }

    // "Modifica" opens the pupil with its values; what is changed is saved, the list follows.
    // "Renunt" saves nothing.
    void modificaSiRenunta()
    {
        TBazaDeTest b;
        b.Start();
        // The test relies on three pupils, in `p.elevi` and `p.nume` order, as the row check below
        // shows.
        const TPopulare p = PopuleazaElevi(b.Dm(), 3, 5);
        TListaElevi l;
        l.Reincarca();
        // The selection decides which pupil Return on the grid opens.
        l.SelecteazaElev(static_cast<qint32>(p.elevi[1]));
        bool vazut = false;
        PeFereastraModala<TAdaugaElev>(&l, vazut, [&](TAdaugaElev *w) {
            QCOMPARE(w->ID_ELEVI, p.elevi[1]);
            auto *nume = Editor<TEditorCampText>(w->Editor, QStringLiteral("C_NUME"));
            QCOMPARE(nume->Text(), p.nume[1]);
            nume->SetText(QStringLiteral("Alt Nume"));
            QTest::mouseClick(w->Ok, Qt::LeftButton);
        });
        QTest::keyClick(l.Grid, Qt::Key_Return);
        QVERIFY(vazut);
        // The extra parentheses keep the commas of the brace list from splitting the macro
        // arguments. The edited pupil keeps its place between the other two.
        QCOMPARE(Randuri(l), (QStringList{p.nume[0], QStringLiteral("Alt Nume"), p.nume[2]}));
        QCOMPARE(l.ElevSelectat(), p.elevi[1]);

        // Reset before the flag is reused for the second window.
        vazut = false;
        PeFereastraModala<TAdaugaElev>(&l, vazut, [&](TAdaugaElev *w) {
            Editor<TEditorCampText>(w->Editor, QStringLiteral("C_NUME"))->SetText(QStringLiteral("Nu se salveaza"));
            QTest::mouseClick(w->Renunt, Qt::LeftButton);
        });
        // Modifica opens the pupil that is still selected after the reload.
        QTest::mouseClick(l.Modifica, Qt::LeftButton);
        QVERIFY(vazut);
        // The name is still the one from the first edit, so Renunt wrote nothing.
        QCOMPARE(Valoare(b, QStringLiteral("C_NUME"), static_cast<qint32>(p.elevi[1])), QStringLiteral("Alt Nume"));
        QCOMPARE(Mesaje::Istoric().size(), 0);
    }

    // A value refused (an invalid CNP not confirmed) leaves the window open and writes nothing;
    // a database error in "Ok" is rolled back and reported, and the window keeps what was
    // typed, so "Ok" can be pressed again once the cause is gone.
    void okRefuzatSauEsuat()
    {
        TBazaDeTest b;
        b.Start();
        TListaElevi l;
        l.Reincarca();
        // A Firebird exception and a BEFORE INSERT trigger make every insert into DATE fail with
        // that text until the trigger is dropped.
        b.Executa(QStringLiteral("CREATE EXCEPTION E_REFUZ 'valoarea nu se scrie'"));
        b.Executa(QStringLiteral("CREATE TRIGGER T_REFUZ FOR \"DATE\" BEFORE INSERT AS BEGIN EXCEPTION E_REFUZ; END"));
        bool vazut = false;
        PeFereastraModala<TAdaugaElev>(&l, vazut, [&](TAdaugaElev *w) {
            auto *nume = Editor<TEditorCampText>(w->Editor, QStringLiteral("C_NUME"));
            nume->SetText(QStringLiteral("Ionescu Ana"));
            // "123" is not a valid CNP, so Ok asks first. The queued "Nu" refuses it, and the
            // window stays open after exactly one message, a question.
            Editor<TEditorCampCNP>(w->Editor, QStringLiteral("CNP"))->SetText(QStringLiteral("123"));
            Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Nu);
            QTest::mouseClick(w->Ok, Qt::LeftButton);
            QVERIFY(w->isVisible());
            QCOMPARE(Mesaje::Istoric().size(), 1);
            QCOMPARE(Mesaje::Istoric().last().tip, Mesaje::Tip::Intrebare);

            // "Da" accepts the invalid CNP, so the save goes ahead and meets the trigger. The
            // error shown carries the exception's text.
            Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Da);
            QTest::mouseClick(w->Ok, Qt::LeftButton);
            QVERIFY(w->isVisible());
            QCOMPARE(Mesaje::Istoric().last().tip, Mesaje::Tip::Eroare);
            QVERIFY(Mesaje::Istoric().last().text.contains(QLatin1String("valoarea nu se scrie")));
            QVERIFY(!b.Dm().Tr.InTransaction());
            // No ELEVI row is left, so the pupil row written in the same save was rolled back with
            // the failed values. ID_ELEVI stays -1, and the window still treats the pupil as new.
            QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM ELEVI")), QStringLiteral("0"));
            QCOMPARE(w->ID_ELEVI, -1);
            QCOMPARE(nume->Text(), QStringLiteral("Ionescu Ana"));

            // The cause is removed while the window is still open.
            b.Executa(QStringLiteral("DROP TRIGGER T_REFUZ"));
            // The third Ok asks about the CNP again, so one more "Da" is queued. Cleanup checks
            // that it was used.
            Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Da);
            QTest::mouseClick(w->Ok, Qt::LeftButton);
        });
        QTest::mouseClick(l.Adauga, Qt::LeftButton);
        QVERIFY(vazut);
        // After the successful save the window closes and the list reloads with the single pupil.
        QCOMPARE(Randuri(l), QStringList{QStringLiteral("Ionescu Ana")});
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM ELEVI")), QStringLiteral("1"));
    }

    // The after-show step runs once, 200 ms after the first show; "Ghiceste" switches the
    // completion of every text field; its hint is shared with the label under it.
    void dupaAfisareSiGhiceste()
    {
        TBazaDeTest b;
        b.Start();
        TAdaugaElev w;
        w.PregatesteElevNou();
        // The after-show timer does not run before the window is shown.
        QVERIFY(!w.Timer->isActive());
        QCOMPARE(w.Timer->interval(), 200);
        QVERIFY(w.Ghiceste->toolTip().startsWith(QLatin1String("Aceasta optiune va ajuta sa scrieti foarte rapid")));
        QVERIFY(w.Ghiceste->toolTip().contains(QLatin1String("\n\nDezactivati aceasta optiune")));
        // The label under the checkbox carries the same hint text.
        QCOMPARE(w.EtichetaText->toolTip(), w.Ghiceste->toolTip());
        auto *nume = Editor<TEditorCampText>(w.Editor, QStringLiteral("C_NUME"));
        // Completion is on by default, matching the checkbox, which starts checked.
        QVERIFY(nume->Ghiceste());
        w.show();
        QVERIFY(w.Timer->isActive());
        // Waits up to 2 s for the 200 ms timer to fire and stop.
        QTRY_VERIFY_WITH_TIMEOUT(!w.Timer->isActive(), 2000);
        QTest::mouseClick(w.Ghiceste, Qt::LeftButton);
        // One click unchecks the box and switches completion off in the text editor at once; the
        // second click switches it back on.
        QVERIFY(!w.Ghiceste->isChecked());
        QVERIFY(!nume->Ghiceste());
        QTest::mouseClick(w.Ghiceste, Qt::LeftButton);
        QVERIFY(nume->Ghiceste());
        // Shown again: the step does not run a second time.
        w.hide();
        w.show();
        QVERIFY(!w.Timer->isActive());
    }

    // "Configurare scoala": a school added through "Editeaza" is listed by its values; a
    // cancelled one leaves no record; deleting the school unlinks its pupils, who then show
    // "-= fara selectie =-".
    void scoalaPrinEditeaza()
    {
        TBazaDeTest b;
        b.Start();
        // A generic list over SCOALA, loaded while the table is still empty.
        TListaGenerica l;
        l.Tabel = QStringLiteral("SCOALA");
        l.IncarcaLista();
        bool vazut = false;
        PeFereastraModala<TEditeaza>(&l, vazut, [&](TEditeaza *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Editeaza"));
            QCOMPARE(w->Tabel, QStringLiteral("SCOALA"));
            // A school record has no list editor linking it to pupils.
            QVERIFY(!Legatura(w->Editor, QStringLiteral("ELEVI")));
            Editor<TEditorCampText>(w->Editor, QStringLiteral("C_INSTITUTIA_1"))->SetText(QStringLiteral("Universitatea Iaşi"));
            Editor<TEditorCampText>(w->Editor, QStringLiteral("C_SESIUNEA"))->SetText(QStringLiteral("iulie 2008"));
            QTest::mouseClick(w->Ok, Qt::LeftButton);
        });
        // Adauga on the generic list opens TEditeaza through the hook installed in init.
        QTest::mouseClick(l.Adauga, Qt::LeftButton);
        QVERIFY(vazut);
        QCOMPARE(l.Grid->topLevelItemCount(), 1);
        const QString nume = l.Grid->topLevelItem(0)->text(0);
        // The list names a school from its values. QVERIFY2 prints the row text if either value is
        // missing.
        QVERIFY2(nume.contains(QStringLiteral("Universitatea Iaşi")) && nume.contains(QLatin1String("iulie 2008")), qPrintable(nume));
        // The id is kept to check the modify window and the pupil's link later.
        const qint32 scoala = l.Linii[0].ID;

        vazut = false;
        PeFereastraModala<TEditeaza>(&l, vazut, [&](TEditeaza *w) {
            Editor<TEditorCampText>(w->Editor, QStringLiteral("C_SESIUNEA"))->SetText(QStringLiteral("august"));
            QTest::mouseClick(w->Renunt, Qt::LeftButton);
        });
        QTest::mouseClick(l.Adauga, Qt::LeftButton);
        QVERIFY(vazut);
        // Still one school, so the cancelled new record wrote nothing.
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM SCOALA")), QStringLiteral("1"));

        // Modifying the school changes its values in place.
        l.Grid->setCurrentItem(l.Grid->topLevelItem(0));
        vazut = false;
        PeFereastraModala<TEditeaza>(&l, vazut, [&](TEditeaza *w) {
            QCOMPARE(w->ID, scoala);
            auto *sesiune = Editor<TEditorCampText>(w->Editor, QStringLiteral("C_SESIUNEA"));
            QCOMPARE(sesiune->Text(), QStringLiteral("iulie 2008"));
            sesiune->SetText(QStringLiteral("septembrie 2008"));
            QTest::mouseClick(w->Ok, Qt::LeftButton);
        });
        QTest::mouseClick(l.Modifica, Qt::LeftButton);
        QVERIFY(vazut);
        QVERIFY(l.Grid->topLevelItem(0)->text(0).contains(QLatin1String("septembrie 2008")));

        // A pupil linked to the school, then the school deleted.
        qint32 elev = -1;
        {
            // Built directly, without the list, inside a block, so the window is destroyed before
            // the school is deleted.
            TAdaugaElev w;
            w.PregatesteElevNou();
            // The school just edited is the only one and is preselected.
            QCOMPARE(Legatura(w.Editor, QStringLiteral("SCOALA"))->IdSelectat(), scoala);
            Editor<TEditorCampText>(w.Editor, QStringLiteral("C_NUME"))->SetText(QStringLiteral("Popa Ion"));
            Editor<TEditorCampCNP>(w.Editor, QStringLiteral("CNP"))->SetText(CnpGenerat(3, 3));
            // Saves without a modal loop. On success ID_ELEVI holds the new pupil's id, which is
            // checked to be positive.
            w.OkClick();
            elev = w.ID_ELEVI;
        }
        QVERIFY(elev > 0);
        // Answers the delete confirmation.
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Da);
        QTest::mouseClick(l.Sterge, Qt::LeftButton);
        QCOMPARE(l.Grid->topLevelItemCount(), 0);
        // No DATE row refers to any school through IDF_SCOALA any more, while the pupil's own
        // values stay.
        QCOMPARE(b.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"DATE\" WHERE IDF_SCOALA IS NOT NULL")), QStringLiteral("0"));
        QCOMPARE(Valoare(b, QStringLiteral("C_NUME"), elev), QStringLiteral("Popa Ion"));
        TAdaugaElev w;
        // The pupil reopened after the deletion shows no school selected: IdSelectat gives -1 and
        // the combo shows the placeholder text.
        w.PregatesteElev(elev);
        auto *legatura = Legatura(w.Editor, QStringLiteral("SCOALA"));
        QCOMPARE(legatura->IdSelectat(), -1);
        QCOMPARE(legatura->Lista()->currentText(), QStringLiteral("-= fara selectie =-"));
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is defined in
// this .cpp.
QTEST_MAIN(TstFerestreInregistrare)
#include "tst_ferestreinregistrare.moc"
