/*
 * Drives the field information dialog that opens when a text area of the print window is clicked.
 * The dialog is run against a test database holding one prepared pupil. init wires the click
 * hooks, opens the window and fills the form. Each test clicks an area through Clic, which runs a
 * step inside the modal dialog and ends with Ok or Renunt. The test then reads the stored values,
 * links and layout adjustments back through SQL and AdjustmentFor and checks the refilled areas.
 * Other tests cover the red outline around cut areas, refused or failing saves, a damaged
 * adjustments file, linked records and circular field links.
 */
#include "InregistrareComuna.h"
#include "UmplereDeTest.h"
#include "editors/EditoareCampuri.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "form/Particularizari.h"
#include "print/AllStuffReg.h"
#include "print/Imprimante.h"
#include "print/CompleteazaFormular.h"
#include "print/EditorTextFormular.h"
#include "print/PrintLauridex.h"
#include "profile/ProfilDiploma.h"
#include "settings/Registru.h"
#include "support/BazaDeTest.h"
#include "text/FolderProgram.h"
#include "text/Mesaje.h"
#include "widgets/UZelEditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace UmplereDeTest;

namespace {

// Runs `pas` on the field information dialog once it is shown by the click.
void CandSeDeschide(const std::function<void(TEditorTextFormular *)> &pas)
{
    // The click opens a modal dialog whose own event loop blocks the caller. A timer polling every
    // 20 ms on that loop is what reaches the dialog.
    auto *t = new QTimer;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, pas] {
        // Waits until the active modal widget is this dialog and is already visible, so the step
        // never acts on a half-shown window.
        auto *d = qobject_cast<TEditorTextFormular *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        // The timer is stopped and scheduled for deletion before the step runs, so a step that
        // opens further message boxes does not trigger it again.
        t->stop();
        t->deleteLater();
        pas(d);
    });
    t->start();
}

void Apasa(QPushButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class TstEditareCamp : public QObject {
    Q_OBJECT
    QTemporaryDir m_setari;
    std::unique_ptr<TBazaDeTest> m_baza;
    std::unique_ptr<TPrintLauridex> m_fereastra;

    // Data module of the test database, passed to the pupil set-up in init.
    TDM &Dm() { return m_baza->Dm(); }
    TFormularTextArea *Area(int n) { return m_fereastra->FormularDePrintat1()->TextAreaByNumber(n); }
    // Reads the stored text of a field for one record, by default the test pupil in ELEVI. For a
    // field of a linked table, pass ID_ plus that table's name and the linked record's id.
    QString Valoare(const QString &camp, const QString &coloana = QStringLiteral("ID_ELEVI"), int id = Elev)
    {
        return m_baza->Scalar(QStringLiteral("SELECT VALOARE_TEXT FROM \"DATE\" WHERE COD_CAMP='%1' AND %2=%3")
                                  .arg(camp, coloana)
                                  .arg(id));
    }
    // The link switch of a field, which the tests expect to read "NU" once the dialog's link
    // checkbox is cleared.
    QString Onorez(const QString &camp)
    {
        return m_baza->Scalar(QStringLiteral("SELECT ONOREZ_SIMILAR FROM PROFIL_DIPLOMA WHERE COD_CAMP='%1'").arg(camp));
    }
    // Clicks the area and runs `pas` in its dialog.
    void Clic(int n, const std::function<void(TEditorTextFormular *)> &pas)
    {
        // Set by the step, so the check below fails if the click never opened the dialog.
        bool rulat = false;
        CandSeDeschide([&](TEditorTextFormular *d) {
            rulat = true;
            pas(d);
        });
        // Clicks two pixels in from the area's top-left corner, which lies inside even the
        // smallest area.
        QTest::mouseClick(Area(n), Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(rulat);
    }

private Q_SLOTS:
    // Order matters. The settings file and message history are reset and the adjustment list
    // forgotten before the database starts. The pupil is prepared before the editing hooks are
    // installed and before the window is built and filled for that pupil.
    void init()
    {
        QVERIFY(m_setari.isValid());
        const QString f = m_setari.filePath(QStringLiteral("%1.json").arg(QTest::currentTestFunction()));
        QFile::remove(f);
        Registru::RedirectioneazaStocul(f);
        Mesaje::GolesteIstoric();
        Mesaje::GolesteRaspunsuri();
        TListaParticularizareTextArea::UitaLista();
        m_baza = std::make_unique<TBazaDeTest>();
        m_baza->Start();
        PregatesteElevulComplet(Dm());
        InstaleazaEditareaCampurilor();
        m_fereastra = std::make_unique<TPrintLauridex>();
        VariabileFormular(m_fereastra.get(), true)->IdElev = Elev;
        CompleteazaFormular(m_fereastra.get(), Elev);
    }
    // The window goes before the database it was filled from. The three static hooks are cleared
    // so that no test leaves a click handler behind for the next.
    void cleanup()
    {
        m_fereastra.reset();
        TListaParticularizareTextArea::UitaLista();
        m_baza.reset();
        Registru::RedirectioneazaStocul(QString());
        TFormularTextArea::LaClic() = nullptr;
        TFormularTextArea::OnBeforeEditTextArea() = nullptr;
        TFormularTextArea::OnAfterEditTextArea() = nullptr;
    }

    // The preview outlines in red the areas whose value the printer would cut, and follows
    // the nudges and value edits made from it.
    void conturRosuUrmeazaEditarea()
    {
        // Left edge 34.5 mm: the pupil's name (area 1, from 34.14 mm) is cut by 0.36 mm.
        TDispozitivInregistrare dc;
        // Only the left edge of 34.5 and the top of 20 are used by the checks below. They are the
        // margins of a 297 by 210 sheet.
        dc.SeteazaFoaie(600, 34.5, 20);
        // Every print device built while the test runs records into dc, so the preview measures
        // against that sheet.
        SeteazaFabricaDispozitiv([&](bool) -> std::unique_ptr<TDispozitivTiparire> {
            return std::make_unique<TInregistrareComuna>(dc);
        });
        // Put back the default factory at the end of the scope. This still happens if a QVERIFY
        // returns early.
        struct TFaraFabrica {
            ~TFaraFabrica() { SeteazaFabricaDispozitiv({}); }
        } faraFabrica;
        {
            // Kept in its own scope, so the object is gone before the preview is shown.
            TAllStuffReg s;
            s.Configured = true;
            s.FeedMode = 2;
        }
        TFormularDePrintat *pagina = m_fereastra->FormularDePrintat1();
        // Names of the areas the window itself has marked as cut.
        auto marcate = [&] {
            QStringList l;
            for (TFormularTextArea *a : pagina->TextAreas())
                if (a->MarcajTaiere())
                    l << a->objectName();
            return l;
        };
        // By the millimetres of the layout: areas with text reaching past the edges.
        auto taiate = [&] {
            QStringList l;
            for (TFormularTextArea *a : pagina->TextAreas()) {
                const TStilEfectiv s = a->StilEfectiv();
                if (!s.Font || s.Text.trimmed().isEmpty())
                    continue;
                // Each shift step is half a millimetre. Area 1 starts at 34.14, left of 34.5, so
                // it is cut; one step to the right gives 34.64 and brings it inside.
                const double x = a->_Left() + s.ShiftX * 0.5, y = a->_Top() + s.ShiftY * 0.5;
                if (x < 34.5 || y < 20 || x + a->_Width() > 297 - 34.5 || y + a->_Height() > 210 - 20)
                    l << a->objectName();
            }
            return l;
        };
        m_fereastra->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fereastra.get()));
        QVERIFY(marcate().contains(QStringLiteral("FormularTextArea1")));
        QCOMPARE(marcate(), taiate());
        // The cut of 0.36 mm is shown rounded to one decimal.
        QVERIFY(Area(1)->toolTip().contains(QStringLiteral("0,4 mm")));

        // Drawn on the screen: red along the marked area's edge, none along another's.
        auto rosu = [&](TFormularTextArea *a) {
            // Counts strongly red pixels down the column one pixel inside the left edge of the
            // area as drawn on the page.
            const QImage img = pagina->grab(a->geometry()).toImage();
            int n = 0;
            for (int y = 0; y < img.height(); ++y) {
                const QColor c = img.pixelColor(1, y);
                n += c.red() > 180 && c.green() < 80 && c.blue() < 80;
            }
            return n;
        };
        // Two rows of the area's height are allowed to miss the red line.
        QVERIFY(rosu(Area(1)) >= Area(1)->height() - 2);
        // Any area with visible text and no mark serves as the counter-example. The loop keeps the
        // last one it finds.
        TFormularTextArea *intreg = nullptr;
        for (TFormularTextArea *a : pagina->TextAreas())
            if (!a->MarcajTaiere() && !a->Text().trimmed().isEmpty())
                intreg = a;
        QVERIFY(intreg);
        QCOMPARE(rosu(intreg), 0);

        // Half a millimetre to the right brings the name inside; back, it is cut again.
        Clic(1, [](TEditorTextFormular *d) {
            // One step to the right, which moves the name inside the margin.
            d->PozOrizontala->SetItemIndex(2); // "Mai la dreapta cu 0,5 mm"
            Apasa(d->Ok);
        });
        QVERIFY(!Area(1)->MarcajTaiere());
        QCOMPARE(marcate(), taiate());
        QCOMPARE(rosu(Area(1)), 0);
        Clic(1, [](TEditorTextFormular *d) {
            // Index 0 leaves the name cut again, as the check below shows.
            d->PozOrizontala->SetItemIndex(0);
            Apasa(d->Ok);
        });
        QVERIFY(Area(1)->MarcajTaiere());

        // An empty name prints nothing, so nothing is cut.
        Clic(1, [](TEditorTextFormular *d) {
            // An area with blank text is skipped by taiate, so clearing the value must also clear
            // the mark.
            qobject_cast<TEditorCampText *>(d->EditorValoare())->SetText(QString());
            Apasa(d->Ok);
        });
        QCOMPARE(Valoare(QStringLiteral("C_NUME")), QString());
        QVERIFY(!Area(1)->MarcajTaiere());
        QCOMPARE(marcate(), taiate());
    }

    void dialogulArataSursaSiEditorul()
    {
        Clic(1, [](TEditorTextFormular *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Informatii camp"));
            QCOMPARE(d->size(), QSize(597, 375));
            QCOMPARE(d->Taburi->count(), 4);
            QCOMPARE(d->Taburi->tabText(0), QStringLiteral("Informatii despre acest camp"));
            QCOMPARE(d->Taburi->tabText(1), QStringLiteral("Redefinire text"));
            QCOMPARE(d->Taburi->tabText(2), QStringLiteral("Asociere"));
            QCOMPARE(d->Taburi->tabText(3), QStringLiteral("Asezare in pagina"));
            QCOMPARE(d->SursaMemo->toPlainText(),
                     QStringLiteral("Datele pentru acest camp sunt preluate din formularul pentru editat ELEVI, campul "
                                    "cu numele \"Numele si prenumele\" (grupul de campuri \"Candidat\")"));
            QCOMPARE(d->AsociereMemo->toPlainText(), QStringLiteral("Acest camp nu este asociat cu nici un alt camp."));
            QVERIFY(d->RespectAsocierea->isHidden());
            auto *e = qobject_cast<TEditorCampText *>(d->EditorValoare());
            QVERIFY(e);
            QCOMPARE(e->Text(), ValoriCotor().value(QStringLiteral("C_NUME")));
            QCOMPARE(e->Eticheta(), QStringLiteral("Numele si prenumele"));
            // Under the memo, which gave up the room.
            QCOMPARE(e->geometry().top(), d->SursaMemo->geometry().bottom() + 1 + 8);
            QCOMPARE(e->x(), 8);
            // The window's twelve fonts, the area's own selected.
            QCOMPARE(d->ListaFonturi->count(), 12);
            QCOMPARE(d->ListaFonturi->currentText(), QStringLiteral("Stanga_nume_mic"));
            QCOMPARE(d->IdElev, Elev);
            Apasa(d->Renunt);
        });
    }

    // The @ before S is stored as Ş. The value is saved to the database before the page is
    // refilled from it, and no transaction is left open afterwards.
    void valoareaSchimbataReumplePagina()
    {
        Clic(1, [](TEditorTextFormular *d) {
            qobject_cast<TEditorCampText *>(d->EditorValoare())->SetText(QStringLiteral("Ionescu @Stefan"));
            Apasa(d->Ok);
        });
        QCOMPARE(Valoare(QStringLiteral("C_NUME")), QStringLiteral("Ionescu Ştefan"));
        QCOMPARE(Area(1)->Text(), QStringLiteral("Ionescu Ştefan"));
        // Area 36 is linked to the stub's name field, so it shows the same value after the refill.
        QCOMPARE(Area(36)->Text(), QStringLiteral("Ionescu Ştefan")); // the certificate follows its stub
        QVERIFY(!Dm().Tr.Active());
    }

    // Renunt discards both the value edit and the vertical nudge. The click alone already created
    // an adjustment record with no shift, and that record was saved to the adjustments file.
    void renuntNuSchimbaNimic()
    {
        Clic(1, [](TEditorTextFormular *d) {
            qobject_cast<TEditorCampText *>(d->EditorValoare())->SetText(QStringLiteral("Altcineva"));
            d->PozVerticala->SetItemIndex(2);
            Apasa(d->Renunt);
        });
        QCOMPARE(Valoare(QStringLiteral("C_NUME")), ValoriCotor().value(QStringLiteral("C_NUME")));
        const TParticularizareTextArea *adj = AdjustmentFor(Area(1), false);
        QVERIFY(adj); // the record was made by the click and saved with the file
        QCOMPARE(adj->ShiftY, 0);
        QVERIFY(QFile::exists(FolderulProgramului() + QStringLiteral("licenta.lic")));
    }

    // Area 36 shows D_NUME, which is linked to C_NUME. While the link is respected, the dialog
    // shows and edits C_NUME instead.
    void legaturaDezactivataArataValoareaProprie()
    {
        Clic(36, [](TEditorTextFormular *d) {
            QVERIFY(!d->RespectAsocierea->isHidden());
            QVERIFY(d->RespectAsocierea->isChecked());
            QVERIFY(d->AsociereMemo->toPlainText().startsWith(
                QStringLiteral("Acest camp este programat sa-si preia valoarea dintr-un alt camp de date")));
            // The link is followed: the stub's field is the source and is edited.
            QVERIFY(d->SursaMemo->toPlainText().contains(QStringLiteral("\"Numele si prenumele\"")));
            QCOMPARE(d->CodCamp, QStringLiteral("D_NUME"));
            auto *e = qobject_cast<TEditorCampText *>(d->EditorValoare());
            QVERIFY(e);
            QCOMPARE(e->CodCamp(), QStringLiteral("C_NUME"));
            // Clearing the checkbox changes only D_NUME's link switch. From then on the area shows
            // D_NUME's own value, which is still empty.
            d->RespectAsocierea->setChecked(false);
            Apasa(d->Ok);
        });
        const QString onorezCotor = Onorez(QStringLiteral("C_NUME"));
        QCOMPARE(Onorez(QStringLiteral("D_NUME")), QStringLiteral("NU"));
        // The certificate's name now shows its own value (none yet), the stub keeps its own.
        QCOMPARE(Area(36)->Text(), QString());
        QCOMPARE(Area(1)->Text(), ValoriCotor().value(QStringLiteral("C_NUME")));

        // With the link off the dialog edits the field itself.
        Clic(36, [](TEditorTextFormular *d) {
            QVERIFY(!d->RespectAsocierea->isChecked());
            auto *e = qobject_cast<TEditorCampText *>(d->EditorValoare());
            QCOMPARE(e->CodCamp(), QStringLiteral("D_NUME"));
            e->SetText(QStringLiteral("POPESCU ANA-MARIA"));
            Apasa(d->Ok);
        });
        QCOMPARE(Area(36)->Text(), QStringLiteral("POPESCU ANA-MARIA"));
        QCOMPARE(Area(1)->Text(), ValoriCotor().value(QStringLiteral("C_NUME")));
        QCOMPARE(Onorez(QStringLiteral("D_NUME")), QStringLiteral("NU"));
        QCOMPARE(Onorez(QStringLiteral("C_NUME")), onorezCotor); // only the clicked field's switch
    }

    // The next message box is answered with Ok in advance so the refusal does not block. The
    // dialog must stay open with the rejected "11" still in its box, and accept "8,50" afterwards.
    void notaRefuzataTineDialogulDeschis()
    {
        Clic(6, [](TEditorTextFormular *d) {
            auto *e = qobject_cast<TEditorCampNota *>(d->EditorValoare());
            QVERIFY(e);
            e->Cutie()->SetText(QStringLiteral("11"));
            Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
            Apasa(d->Ok);
            QVERIFY(d->isVisible());
            QCOMPARE(e->Cutie()->Text(), QStringLiteral("11"));
            QCOMPARE(Mesaje::Istoric().last().text, QStringLiteral("Nota este prea mare"));
            e->Cutie()->SetText(QStringLiteral("8,50"));
            Apasa(d->Ok);
        });
        QCOMPARE(Valoare(QStringLiteral("C_MEDIA_GEN")), QStringLiteral("8,50"));
        QCOMPARE(Area(6)->Text(), QStringLiteral("8,50"));
    }

    // A vertical index of 2 is stored as ShiftY 1 and a horizontal index of 1 as ShiftX -1. Each
    // step is half a millimetre.
    void ajustareaSeSalveaza()
    {
        Clic(12, [](TEditorTextFormular *d) {
            d->PozVerticala->SetItemIndex(2);   // "Mai jos cu 0,5 mm"
            d->PozOrizontala->SetItemIndex(1);  // "Mai la stanga cu 0,5 mm"
            d->Aliniere->SetItemIndex(3);       // "Dreapta"
            d->Bold->setCurrentIndex(2);        // "non-Bold"
            d->TextRedefinit->setText(QStringLiteral("Text fix"));
            d->ListaFonturi->setCurrentText(QStringLiteral("Stanga_mic"));
            Apasa(d->Ok);
        });
        // The in-memory list is forgotten, so the values below must come from what Ok wrote to the
        // file.
        TListaParticularizareTextArea::UitaLista();
        const TParticularizareTextArea *adj = AdjustmentFor(Area(12), false);
        QVERIFY(adj);
        QCOMPARE(adj->FormName, QStringLiteral("PrintLauridex"));
        QCOMPARE(adj->AreaName, QStringLiteral("FormularTextArea12"));
        QCOMPARE(adj->ShiftY, 1);
        QCOMPARE(adj->ShiftX, -1);
        QCOMPARE(adj->AlignmentOverride, 3);
        QCOMPARE(adj->BoldOverride, 2);
        QCOMPARE(adj->TextOverride, QStringLiteral("Text fix"));
        QCOMPARE(adj->FontComponent, QStringLiteral("Stanga_mic"));
        QCOMPARE(adj->FaceOverride, QString());
        // The redefined text replaces the field's value when the area is printed.
        QCOMPARE(Area(12)->EffectiveText(), QStringLiteral("Text fix"));
        // Opened again, the dialog shows what was stored.
        Clic(12, [](TEditorTextFormular *d) {
            QCOMPARE(d->PozVerticala->ItemIndex(), 2);
            QCOMPARE(d->PozOrizontala->ItemIndex(), 1);
            QCOMPARE(d->Aliniere->ItemIndex(), 3);
            QCOMPARE(d->Bold->currentIndex(), 2);
            QCOMPARE(d->TextRedefinit->text(), QStringLiteral("Text fix"));
            QCOMPARE(d->ListaFonturi->currentText(), QStringLiteral("Stanga_mic"));
            QCOMPARE(d->AlegereFont->ItemIndex(), 0);
            Apasa(d->Renunt);
        });
    }

    // The adjustments file is filled with bytes it does not accept. Clicking directly, without a
    // step, must give exactly one "Invalid format" message and leave those bytes untouched on
    // disk.
    void fisierulDeteriorartNuSeSuprascrie()
    {
        const QString cale = FolderulProgramului() + QStringLiteral("licenta.lic");
        TListaParticularizareTextArea::UitaLista();
        {
            QFile f(cale);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("\x02\x07\x02\x00", 4); // list format 7
        }
        QTest::mouseClick(Area(1), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().text, QStringLiteral("Invalid format"));
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\x02\x07\x02\x00", 4));
    }

    // A save that fails must leave the database value, the area's text and the transaction state
    // as they were, with a single message shown.
    void salvareEsuataNuReumple()
    {
        Clic(1, [](TEditorTextFormular *d) {
            // A letter Windows-1250 has no place for: the engine refuses it.
            qobject_cast<TEditorCampText *>(d->EditorValoare())->SetText(QStringLiteral("Popescu 中"));
            Apasa(d->Ok);
        });
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Valoare(QStringLiteral("C_NUME")), ValoriCotor().value(QStringLiteral("C_NUME")));
        QCOMPARE(Area(1)->Text(), ValoriCotor().value(QStringLiteral("C_NUME")));
        QVERIFY(!Dm().Tr.Active());
    }

    // C_SESIUNEA belongs to a table other than ELEVI. Its editor is bound to the one record of
    // that table the pupil links to, and the value is stored against that record's id.
    void inregistrareLegataUnicaPrimesteEditor()
    {
        // A field of another table: edited on the one record the pupil links to.
        const QString camp = QStringLiteral("C_SESIUNEA");
        const int n = 5; // area bound to C_SESIUNEA
        QCOMPARE(DescompuneCheie(Area(n)->Denumire1()).COD_CAMP, camp);
        const QString tabel = m_baza->Scalar(QStringLiteral("SELECT ASOCIAT_CU FROM PROFIL_DIPLOMA WHERE COD_CAMP='%1'").arg(camp));
        QVERIFY(tabel != QLatin1String("ELEVI"));
        Clic(n, [&](TEditorTextFormular *d) {
            auto *e = qobject_cast<TEditorCampText *>(d->EditorValoare());
            QVERIFY(e);
            QCOMPARE(e->IdLegat(), IdInregistrare(tabel));
            QCOMPARE(e->Text(), ValoriCotor().value(camp));
            e->SetText(QStringLiteral("februarie 2009"));
            Apasa(d->Ok);
        });
        QCOMPARE(Valoare(camp, QStringLiteral("ID_") + tabel, IdInregistrare(tabel)), QStringLiteral("februarie 2009"));
        QCOMPARE(Area(n)->Text(), QStringLiteral("februarie 2009"));

        // A pupil without a linked record: adjustments only.
        m_baza->Executa(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (2)"));
        VariabileFormular(m_fereastra.get(), false)->IdElev = 2;
        CompleteazaFormular(m_fereastra.get(), 2);
        Clic(n, [](TEditorTextFormular *d) {
            QVERIFY(!d->EditorValoare());
            QVERIFY(!d->SursaMemo->toPlainText().isEmpty());
            Apasa(d->Ok);
        });
    }

    void legaturiInCercNuBlocheaza()
    {
        // C_NUME is pointed back at D_NUME with the link honoured, while D_NUME already takes its
        // value from C_NUME. The dialog must open without an editor and with an empty source memo
        // rather than looping.
        m_baza->Executa(QStringLiteral("UPDATE PROFIL_DIPLOMA SET SIMILAR_CU='Lauridex.FATA.D_NUME', ONOREZ_SIMILAR='DA' "
                                       "WHERE COD_CAMP='C_NUME'"));
        Clic(36, [](TEditorTextFormular *d) {
            QVERIFY(!d->EditorValoare());
            QCOMPARE(d->SursaMemo->toPlainText(), QString());
            QVERIFY(!d->RespectAsocierea->isHidden());
            Apasa(d->Renunt);
        });
        // With every link and the table association of C_NUME cleared, clicking area 1 gives no
        // value editor.
        m_baza->Executa(QStringLiteral("UPDATE PROFIL_DIPLOMA SET SIMILAR_CU='', ONOREZ_SIMILAR='NU', ASOCIAT_CU='' "
                                       "WHERE COD_CAMP='C_NUME'"));
        Clic(1, [](TEditorTextFormular *d) {
            QVERIFY(!d->EditorValoare());
            Apasa(d->Renunt);
        });
    }
};

QTEST_MAIN(TstEditareCamp)
#include "tst_editarecamp.moc"
