// Start-up: the main window and its menu, the general error display, and the program
// itself run as a subprocess from a folder of its own.
#include "app/EroareGenerala.h"
#include "app/LauridexMain.h"
#include "app/Pornire.h"
#include "app/PrezentatorMesaje.h"
#include "db/DM.h"
#include "profile/ClasaProfil.h"
#include "support/BazaDeTest.h"
#include "text/Eroare.h"
#include "text/FolderProgram.h"
#include "text/Mesaje.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A dialog that closes itself as soon as it is shown, noting what it saw.
class TDialogDeProba : public QDialog {
public:
    // laAratare is optional and runs each time the dialog is shown.
    explicit TDialogDeProba(QWidget *p, std::function<void()> laAratare = {}) : QDialog(p), m_la(std::move(laAratare)) {}

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        // Runs after the base showEvent, while the dialog is visible, so the callback sees the
        // windows as they are during the dialog.
        if (m_la)
            m_la();
        // Accepting on the next event-loop turn ends exec() with no user, so the triggering action
        // returns.
        QTimer::singleShot(0, this, &QDialog::accept);
    }

private:
    std::function<void()> m_la;
};

// Menu bar titles, each followed by its items indented two spaces, with separators as "-".
QStringList Meniu(TLauridexMain &w)
{
    QStringList r;
    for (QAction *m : w.menuBar()->actions()) {
        r << m->text();
        for (QAction *a : m->menu()->actions())
            r << (a->isSeparator() ? QStringLiteral("-") : QStringLiteral("  ") + a->text());
    }
    return r;
}

// Starts the program copied into folder, offscreen, with its settings store inside that
// folder (XDG_CONFIG_HOME): a test run never writes the real user's configuration.
void PornesteProgramul(QProcess &p, const QString &program, const QString &folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Settings go under the test folder, as the check on config/.../registru.json in
    // pornesteSiSeIncheieLaCerere relies on.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), CaleInFolder(folder, QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.start(program, {});
}

} // namespace

class TstPornire : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Clears every registered window factory, so each test starts with none.
        FerestreLauridex() = TFerestreLauridex();
        Mesaje::GolesteIstoric();
        Mesaje::GolesteRaspunsuri();
    }
    // Factories capture the test's locals and must not outlive it.
    void cleanup() { FerestreLauridex() = TFerestreLauridex(); }

    void fereastraPrincipalaSiMeniul()
    {
        TLauridexMain w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Lauridex"));
        // The full menu order, with one separator after "Configurare scoala".
        QCOMPARE(Meniu(w), (QStringList{"Configurare", "  Configurare diploma", "  Configurare scoala", "-",
                                        "  Configurare nota", "  Configurare imprimanta", "  Configurare baza de date", "Preluare date",
                                        "  Import din Excel", "Baza de date", "  Salvare (backup)...",
                                        "  Restaurare...", "Ajutor", "  Despre noi"}));
        // Nothing registered: every item is there and disabled.
        for (QAction *a : {w.ConfigurareDiploma, w.ConfigurareScoala, w.ConfigurareNota, w.ConfigurareImprimanta,
                           w.ImportDinExcel, w.DespreNoi})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        QVERIFY(!w.isVisible());
    }

    void comandaModalaEliberataSiErori()
    {
        QPointer<QDialog> creat;
        int create = 0;
        // Counts its calls and keeps a guarded pointer to the dialog it makes.
        FerestreLauridex().ConfigurareNota = [&](QWidget *p) {
            ++create;
            auto d = std::make_unique<TDialogDeProba>(p);
            creat = d.get();
            return std::unique_ptr<QDialog>(std::move(d));
        };
        // A throwing factory stands for a window that cannot be made.
        FerestreLauridex().ConfigurareImprimanta = [](QWidget *) -> std::unique_ptr<QDialog> {
            throw EZel(QStringLiteral("imprimanta lipsa"));
        };
        TLauridexMain w;
        QVERIFY(w.ConfigurareNota->isEnabled());
        QVERIFY(w.ConfigurareImprimanta->isEnabled());
        // Only items with a factory are enabled.
        QVERIFY(!w.ConfigurareDiploma->isEnabled());
        w.show();
        w.ConfigurareNota->trigger();
        QCOMPARE(create, 1);
        // The guarded pointer is null after trigger(), so the dialog was destroyed once it closed.
        QVERIFY(creat.isNull()); // freed after use
        w.ConfigurareNota->trigger();
        // A second trigger makes a new dialog.
        QCOMPARE(create, 2);

        // The throw is caught and shown as one error with the exception's text, and the main
        // window stays visible.
        w.ConfigurareImprimanta->trigger();
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().tip, Mesaje::Tip::Eroare);
        QCOMPARE(Mesaje::Istoric().first().text, QStringLiteral("imprimanta lipsa"));
        QVERIFY(w.isVisible());
    }

    // The windows made at start-up stay hidden until used; they are made in this order,
    // owned by the application, the printing ones first.
    void ferestreleAscunseLaPornire()
    {
        TBazaDeTest b;
        b.Start();
        InregistreazaFerestrele();
        QStringList clase;
        QList<QPointer<QWidget>> facute;
        // Runs each start-up factory in turn. Top-level windows that appear after it and have no
        // parent are the ones it made.
        for (const auto &creeaza : std::as_const(FerestreLauridex().FerestreLaPornire)) {
            const QWidgetList inainte = QApplication::topLevelWidgets();
            creeaza();
            for (QWidget *t : QApplication::topLevelWidgets()) {
                if (inainte.contains(t) || t->parentWidget())
                    continue;
                clase << QString::fromLatin1(t->metaObject()->className());
                QVERIFY2(!t->isVisible(), t->metaObject()->className());
                facute << t;
            }
        }
        // A QPointer is null for a window already deleted through another, and deleting null does
        // nothing.
        for (const QPointer<QWidget> &f : std::as_const(facute))
            delete f.data();
        QCOMPARE(clase, (QStringList{"TInsertPaperForm", "TPrintWiz", "TTemplate", "TEditorTextFormular",
                                     "TEditorConfigGlobal", "TImportExcelExpert", "TExcelSelectieColoana"}));
    }

    void despreNoiAscundeFereastra()
    {
        TLauridexMain *principal = nullptr;
        bool vizibilaInTimp = true;
        bool aratat = false;
        // The dialog records whether the main window was visible while the about box showed.
        FerestreLauridex().DespreNoi = [&](QWidget *p) {
            return std::unique_ptr<QDialog>(new TDialogDeProba(p, [&] {
                aratat = true;
                vizibilaInTimp = principal->isVisible();
            }));
        };
        TLauridexMain w;
        principal = &w;
        w.show();
        w.DespreNoi->trigger();
        QVERIFY(aratat);
        // The main window was hidden during the about box and shown again afterward.
        QVERIFY(!vizibilaInTimp);
        QVERIFY(w.isVisible());

        // Even when the about box cannot be made, the window comes back and the error is shown.
        FerestreLauridex().DespreNoi = [](QWidget *) -> std::unique_ptr<QDialog> {
            throw EZel(QStringLiteral("fara poza"));
        };
        w.DespreNoi->trigger();
        QVERIFY(w.isVisible());
        QCOMPARE(Mesaje::Istoric().last().text, QStringLiteral("fara poza"));
    }

    void importulReincarcaLista()
    {
        QWidget *lista = nullptr;
        QWidget *reincarcata = nullptr;
        // The list factory supplies the central widget. The main window clears the name set here,
        // as checked below.
        FerestreLauridex().ListaElevi = [&](TLauridexMain *p) {
            lista = new QWidget(p);
            lista->setObjectName(QStringLiteral("nume"));
            return lista;
        };
        FerestreLauridex().ReincarcaListaElevi = [&](QWidget *l) { reincarcata = l; };
        FerestreLauridex().ImportDinExcel = [](QWidget *) -> std::unique_ptr<QDialog> {
            throw EZel(QStringLiteral("Excel lipsa"));
        };
        TLauridexMain w;
        QCOMPARE(w.centralWidget(), lista);
        QCOMPARE(lista->objectName(), QString());
        // Import fails at once, yet the list is still reloaded, and the failure is the only
        // message.
        w.ImportDinExcel->trigger();
        QCOMPARE(reincarcata, lista);
        QCOMPARE(Mesaje::Istoric().size(), 1);
    }

    // No profile registered: the error is reported and the main window still opens.
    void eroareaModululuiDeDateRaportata()
    {
        TFolderDeTest folder;
        // With the profile registration undone, creating the data module fails.
        AnuleazaInregistrareaProfilului();
        {
            TDM dm;
            // The failure is reported as a message, not thrown, and the main window can still be
            // made and shown.
            CreeazaModululDeDate(dm);
            QCOMPARE(Mesaje::Istoric().size(), 1);
            QCOMPARE(Mesaje::Istoric().first().tip, Mesaje::Tip::Eroare);
            QCOMPARE(Mesaje::Istoric().first().text, QStringLiteral("NU ai definit profilul diplomei"));
            TLauridexMain w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
        }
        // Puts the profile back for later tests.
        AsiguraProfilulInregistrat();
    }

    void erorileDinEvenimenteSuntAfisate()
    {
        // An exception thrown from a timer callback becomes a message. QTRY runs the event loop
        // until it shows.
        QTimer::singleShot(0, [] { throw EZel(QStringLiteral("din eveniment")); });
        QTRY_COMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().text, QStringLiteral("din eveniment"));
    }

    void prezentatorulFaraUtilizator()
    {
        // With no user, the presenter answers a question with its default button, here Nu.
        QVERIFY(TPrezentatorMesaje::FaraUtilizator());
        TPrezentatorMesaje p;
        QCOMPARE(p.Arata(Mesaje::Tip::Intrebare, QStringLiteral("Lauridex"), QStringLiteral("Stergeti: "),
                         Mesaje::Da | Mesaje::Nu, Mesaje::Nu),
                 int(Mesaje::Nu));
    }

    // The program run from a folder holding only itself: the warning and exit code 1.
    void ambeleFisiereLipsa()
    {
        // Only the program is copied: neither a database nor BLANK.FDB is beside it.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = QDir(dir.path()).filePath(QStringLiteral("lauridex"));
        QVERIFY(QFile::copy(QStringLiteral(LX_BIN_DIR "/lauridex"), program));
        QProcess p;
        PornesteProgramul(p, program, dir.path());
        QVERIFY(p.waitForStarted());
        // A minute to start, report and exit; a hang is killed and fails.
        if (!p.waitForFinished(60000)) {
            p.kill();
            QFAIL("the program did not end");
        }
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        // The folder path is used as a prefix to which file names are appended below.
        const QString folder = CaleInFolder(QFileInfo(program).canonicalPath(), QString());
        // The expected text uses CRLF breaks and lists both paths the program tried.
        const QString text = QStringLiteral("Nu exista baza de date curenta si nu gasesc baza de date \"BLANK\" "
                                            "pentru initializare.\r\nDB Curent:")
                             + CaleInFolder(folder + QStringLiteral("DB"), QStringLiteral("LX2008.FDB"))
                             + QStringLiteral("\r\nDB Blank:") + folder + QStringLiteral("BLANK.FDB");
        const QString eroare = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(eroare.contains(QStringLiteral("Lauridex: ") + text), qPrintable(eroare));
        // The DB folder is created even though no database could be made in it.
        QVERIFY(QFileInfo(folder + QStringLiteral("DB")).isDir());
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("DB/LX2008.FDB")));
    }

    // Started with only its blank beside it, the program makes its database and keeps
    // running; a request to end closes it normally.
    void pornesteSiSeIncheieLaCerere()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = CaleInFolder(dir.path(), QString());
        const QString program = folder + QStringLiteral("lauridex");
        QVERIFY(QFile::copy(QStringLiteral(LX_BIN_DIR "/lauridex"), program));
        for (const QString &f : TFolderDeTest::FisiereImplicite())
            QFile::copy(QStringLiteral(LX_BIN_DIR "/") + f, folder + f);
        QProcess p;
        PornesteProgramul(p, program, folder);
        QVERIFY(p.waitForStarted());
        const QString baza = folder + QStringLiteral("DB/LX2008.FDB");
        // The database file appearing shows it was made from the blank; this may take up to 30
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(baza), 30000);
        QCOMPARE(p.state(), QProcess::Running);
        // Asked again until it ends: a request that arrives while the engine attaches may be
        // taken by the engine's own handler.
        for (int i = 0; i < 60 && !p.waitForFinished(500); ++i)
            p.terminate();
        // If it is still running after about 30 seconds of requests, it is killed and the test
        // fails.
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            QFAIL("the program did not end on request");
        }
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // Exit code 0 shows the request was handled as a normal close.
        QCOMPARE(p.exitCode(), 0);
        // The settings it stored at start went to the test's own store.
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("config/Zelmora SOFT/registru.json")));
        // The database it made is complete and closed: it opens here at version 5.
        TBazaDeDate db;
        // Opens the file with the program's own parameters, which only works if the subprocess
        // closed it properly.
        db.DatabaseName = baza;
        db.Params = TBazaDeDate::ParametriProgram();
        db.Open();
        TTranzactie tr(db);
        TQuery q(db, tr);
        tr.StartTransaction();
        q.SetSQL(QStringLiteral("SELECT VERSIUNE FROM CONFID_DB"));
        q.Open();
        // CONFID_DB holds the schema version, which must be 5.
        QCOMPARE(q.AsInt(QStringLiteral("VERSIUNE")), 5);
        // Nothing was written, so the transaction is rolled back.
        tr.Rollback();
    }
};

int main(int argc, char **argv)
{
    // The program's own application object runs the tests, so events are handled as in the
    // program.
    TAplicatie app(argc, argv);
    TstPornire t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_pornire.moc"
