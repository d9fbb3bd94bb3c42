/*
 * Backs up and restores the program's database from the "Baza de date" menu, and makes the daily
 * copy at start-up. Salvare and Restaurare share one path: choose a file through AlegeFisier (the
 * replacement set by SeteazaAlegereaFisierului, else the Qt file dialogs), then run the copy under
 * a TFereastraProgres fed with each engine line, then report. Only EZel is caught; it becomes an
 * error message, or a warning at start-up, and the function returns false.
 */
#include "app/MeniuBazaDeDate.h"

#include "db/CopiiDeSiguranta.h"
#include "db/DM.h"
#include "text/Ceas.h"
#include "text/Eroare.h"
#include "text/FolderProgram.h"
#include "text/Mesaje.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QProgressDialog>
#include <QStandardPaths>

namespace MeniuBazaDeDate {

namespace {

// Holds the replacement file chooser for the whole process; an empty function means the Qt dialogs
// are used.
TAlegeFisier &Alegere()
{
    static TAlegeFisier f;
    return f;
}

QString AlegeFisier(QWidget *proprietar, bool salvare, const QString &propus)
{
    if (Alegere())
        return Alegere()(proprietar, salvare, propus);
    const QString filtru = QStringLiteral("Copii ale bazei de date (*.fbk);;Toate fisierele (*)");
    return salvare ? QFileDialog::getSaveFileName(proprietar, QStringLiteral("Salvare (backup)"), propus, filtru)
                   : QFileDialog::getOpenFileName(proprietar, QStringLiteral("Restaurare"), propus, filtru);
}

// The engine reports a line per step; the lines that start a table's data move the bar,
// which is as long as the database has tables.
class TFereastraProgres {
public:
    TFereastraProgres(QWidget *proprietar, const QString &titlu, int tabele)
        : m_d(QStringLiteral("Pregatesc..."), QString(), 0, qMax(1, tabele), proprietar)
    {
        m_d.setWindowTitle(titlu);
        m_d.setObjectName(QStringLiteral("ProgresCopie"));
        m_d.setWindowModality(Qt::WindowModal);
        m_d.setCancelButton(nullptr);
        m_d.setMinimumDuration(0);
        m_d.setMinimumWidth(460);
        m_d.setAutoReset(false);
        m_d.setAutoClose(false);
        m_d.setValue(0);
        m_d.show();
        QApplication::processEvents();
    }
    void Linie(const QString &linie)
    {
        const QString l = linie.trimmed();
        // The bar stops one step short of its maximum, so it never looks complete until Gata runs
        // after the engine has returned.
        if (l.contains(QLatin1String("data for table")) && m_d.value() < m_d.maximum() - 1)
            m_d.setValue(m_d.value() + 1);
        if (!l.isEmpty())
            m_d.setLabelText(l.section(QLatin1Char(':'), -1).trimmed().left(80));
        // Repaints while the engine works, but user input stays queued, so nothing can be clicked
        // during the copy.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void Gata() { m_d.setValue(m_d.maximum()); }

private:
    QProgressDialog m_d;
};

// The user's documents folder when it exists, else the home folder.
QString FolderulPropus()
{
    const QString documente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documente.isEmpty() && QFileInfo(documente).isDir() ? documente : QDir::homePath();
}

QString DataFisierului(const QString &cale)
{
    // An empty string when the file does not exist, because the invalid date formats to nothing.
    return QFileInfo(cale).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace

void SeteazaAlegereaFisierului(TAlegeFisier alege)
{
    Alegere() = std::move(alege);
}

bool Salvare(QWidget *proprietar)
{
    try {
        TDM &dm = DM();
        // The proposed name carries today's date from Ceas, inside the folder from FolderulPropus.
        const QString propus = CaleInFolder(FolderulPropus(), NumeCopie(Ceas::Acum().date()));
        const QString fisier = AlegeFisier(proprietar, true, propus);
        if (fisier.isEmpty())
            return false;
        {
            // The braces destroy the progress window before the result message appears. A throw
            // from the copy also leaves the block, closing the window before the catch shows the
            // error.
            TFereastraProgres progres(proprietar, QStringLiteral("Salvare (backup)"), TabeleDeCopiat(dm));
            SalveazaBazaCurenta(dm, fisier, [&](const QString &l) { progres.Linie(l); });
            progres.Gata();
        }
        Mesaje::Informatie(QStringLiteral("Am salvat baza de date in %1.").arg(QDir::toNativeSeparators(fisier)));
        return true;
    } catch (const EZel &e) {
        Mesaje::Eroare(e.Mesaj());
        return false;
    }
}

bool Restaurare(QWidget *proprietar)
{
    try {
        TDM &dm = DM();
        const QString fisier = AlegeFisier(proprietar, false, FolderulPropus());
        if (fisier.isEmpty())
            return false;
        // The confirmation names the current database file and its time, and the chosen copy and
        // its time, so the user can see which one is older before replacing.
        const QString baza = QDir::toNativeSeparators(dm.Db.DatabaseName);
        const QString intrebare =
            QStringLiteral("Restaurarea inlocuieste baza de date curenta\n%1\n(modificata la %2) cu copia\n%3\n"
                           "(salvata la %4).\n\nTot ce s-a introdus dupa salvarea copiei se pierde. "
                           "Baza de date de acum se pastreaza alaturi, ca %5.\n\nContinuati restaurarea? ")
                .arg(baza, DataFisierului(dm.Db.DatabaseName), QDir::toNativeSeparators(fisier), DataFisierului(fisier),
                     QFileInfo(dm.Db.DatabaseName).completeBaseName() + QStringLiteral(".inainte-de-restaurare.FDB"));
        if (!Mesaje::Intreaba(intrebare))
            return false;
        {
            TFereastraProgres progres(proprietar, QStringLiteral("Restaurare"), TabeleDeCopiat(dm));
            RestaureazaBazaCurenta(dm, fisier, [&](const QString &l) { progres.Linie(l); });
            progres.Gata();
        }
        Mesaje::Informatie(QStringLiteral("Am restaurat baza de date din %1.").arg(QDir::toNativeSeparators(fisier)));
        return true;
    } catch (const EZel &e) {
        Mesaje::Eroare(e.Mesaj());
        return false;
    }
}

void CopiaZilnicaLaPornire()
{
    TDM *dm = DMCurent();
    // Without a data module, for example when it could not be created, there is no daily copy to
    // make.
    if (!dm)
        return;
    try {
        CopieZilnica(*dm);
    } catch (const EZel &e) {
        Mesaje::Avertisment(QStringLiteral("Copia zilnica a bazei de date nu a reusit:\n%1").arg(e.Mesaj()));
    }
}

} // namespace MeniuBazaDeDate
