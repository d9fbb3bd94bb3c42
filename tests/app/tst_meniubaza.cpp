// The "Baza de date" menu of the main window, driven as a user would: the file chooser
// replaced, the questions answered in advance.
#include "app/LauridexMain.h"
#include "app/MeniuBazaDeDate.h"
#include "db/CopiiDeSiguranta.h"
#include "support/BazaDeTest.h"
#include "text/Ceas.h"
#include "text/Mesaje.h"

#include <QAction>
#include <QMenu>
#include <QProgressDialog>
#include <QtTest>

namespace {
// Number of pupils, used to tell the restored database from the one changed after the backup.
int Elevi(TBazaDeTest &b)
{
    return b.Scalar(QStringLiteral("SELECT COUNT(*) FROM ELEVI")).toInt();
}
} // namespace

class TstMeniuBaza : public QObject {
    Q_OBJECT

    std::unique_ptr<TBazaDeTest> m_b;
    // One entry per call of the file chooser: "salvare:" or "restaurare:" followed by the name it
    // proposed.
    QStringList m_propuneri;
    // What the replaced chooser returns; empty stands for a cancelled choice.
    QString m_fisier;
    // Set by the polling timer when a visible QProgressDialog is among the top-level windows.
    bool m_progresVazut = false;

private Q_SLOTS:
    void init()
    {
        // A fresh database for each test, so pupil counts start at zero.
        m_b = std::make_unique<TBazaDeTest>();
        m_b->Start();
        Mesaje::GolesteIstoric();
        Mesaje::GolesteRaspunsuri();
        m_propuneri.clear();
        m_progresVazut = false;
        // Replaces the file dialog: it records the proposal and returns m_fisier without showing
        // anything.
        MeniuBazaDeDate::SeteazaAlegereaFisierului([this](QWidget *, bool salvare, const QString &propus) {
            m_propuneri << (salvare ? QStringLiteral("salvare:") : QStringLiteral("restaurare:")) + propus;
            return m_fisier;
        });
        // A fixed clock makes the proposed backup name predictable.
        Ceas::Inlocuieste([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); });
    }
    void cleanup()
    {
        // The real chooser and clock come back before the database is dropped.
        MeniuBazaDeDate::SeteazaAlegereaFisierului({});
        Ceas::Inlocuieste({});
        m_b.reset();
    }

    void meniul()
    {
        TLauridexMain w;
        QCOMPARE(w.MeniuBazaDeDate->title(), QStringLiteral("Baza de date"));
        QCOMPARE(w.SalvareBaza->text(), QStringLiteral("Salvare (backup)..."));
        QCOMPARE(w.RestaurareBaza->text(), QStringLiteral("Restaurare..."));
        QVERIFY(w.SalvareBaza->isEnabled() && w.RestaurareBaza->isEnabled());
    }

    void salvareApoiRestaurare()
    {
        TLauridexMain w;
        m_fisier = m_b->CaleFisier(QStringLiteral("copia mea.fbk"));
        // The progress bar shows while the engine works.
        const auto urmaresteProgresul = [this] {
            for (QWidget *t : QApplication::topLevelWidgets())
                if (qobject_cast<QProgressDialog *>(t) && t->isVisible())
                    m_progresVazut = true;
        };
        // Polls every millisecond. The backup runs inside trigger(), so the timer only fires while
        // that work lets events run.
        QTimer ceas;
        connect(&ceas, &QTimer::timeout, this, urmaresteProgresul);
        ceas.start(1);

        w.SalvareBaza->trigger();
        QCOMPARE(m_propuneri.size(), 1);
        QVERIFY2(m_propuneri.first().startsWith(QStringLiteral("salvare:"))
                     && m_propuneri.first().endsWith(QStringLiteral("/Lauridex-2026-12-12.fbk")),
                 qPrintable(m_propuneri.first()));
        // The chosen file was written and is not empty.
        QVERIFY(QFileInfo(m_fisier).size() > 0);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        QCOMPARE(Mesaje::Istoric().first().tip, Mesaje::Tip::Informatie);
        QVERIFY(m_progresVazut);

        // A pupil added after the backup, which a successful restore must remove.
        m_b->Executa(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (77)"));
        QCOMPARE(Elevi(*m_b), 1);

        // "Nu": nothing changes.
        Mesaje::GolesteIstoric();
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Nu);
        w.RestaurareBaza->trigger();
        QCOMPARE(Elevi(*m_b), 1);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        const QString intrebare = Mesaje::Istoric().first().text;
        // The question names the current database and the chosen copy, and warns that data is
        // lost.
        QVERIFY2(intrebare.contains(QDir::toNativeSeparators(m_b->CaleBaza())) && intrebare.contains(QStringLiteral("copia mea.fbk"))
                     && intrebare.contains(QStringLiteral("se pierde")),
                 qPrintable(intrebare));

        // "Da": the database is the copy again.
        Mesaje::GolesteIstoric();
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Da);
        w.RestaurareBaza->trigger();
        QCOMPARE(Elevi(*m_b), 0);
        // The question, then one information message.
        QCOMPARE(Mesaje::Istoric().size(), 2);
        QCOMPARE(Mesaje::Istoric().last().tip, Mesaje::Tip::Informatie);
    }

    void restaurareaUneiCopiiStricate()
    {
        TLauridexMain w;
        m_b->Executa(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (5)"));
        m_fisier = m_b->CaleFisier(QStringLiteral("stricata.fbk"));
        // 5000 bytes of 'x' make a file the engine cannot restore.
        QVERIFY(m_b->ScrieFisier(QStringLiteral("stricata.fbk"), QByteArray(5000, 'x')));
        Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Da);
        w.RestaurareBaza->trigger();
        // An error naming the file ends the attempt, and the pupil inserted before it stays.
        QCOMPARE(Mesaje::Istoric().last().tip, Mesaje::Tip::Eroare);
        QVERIFY(Mesaje::Istoric().last().text.contains(QStringLiteral("stricata.fbk")));
        QCOMPARE(Elevi(*m_b), 1);
    }

    void renuntareLaAlegere()
    {
        TLauridexMain w;
        // Empty choice: both actions ask for a file, then stop without a message.
        m_fisier.clear();
        w.SalvareBaza->trigger();
        w.RestaurareBaza->trigger();
        QCOMPARE(m_propuneri.size(), 2);
        QVERIFY(Mesaje::Istoric().isEmpty());
    }
};

QTEST_MAIN(TstMeniuBaza)
#include "tst_meniubaza.moc"
