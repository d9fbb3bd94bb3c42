#pragma once
#include <QString>
#include <functional>

class QWidget;

// The "Baza de date" menu: a backup of the program's database into a file the user
// chooses, and the restore of one, each with a progress bar.
namespace MeniuBazaDeDate {

// Asks for the file: for a backup (salvare) a new file, proposed by name; for a restore an
// existing one. "" when the user gives up. Tests replace the dialog; an empty function
// restores it.
using TAlegeFisier = std::function<QString(QWidget *proprietar, bool salvare, const QString &propus)>;
void SeteazaAlegereaFisierului(TAlegeFisier alege);

// "Salvare (backup)...": proposes "Lauridex-YYYY-MM-DD.fbk" (today by Ceas) in the user's
// documents folder. True when a copy was written; an error is shown, not thrown.
bool Salvare(QWidget *proprietar);

// "Restaurare...": asks for a copy, asks for confirmation naming the database it replaces,
// then restores it (see RestaureazaBazaCurenta). True when the database was replaced.
bool Restaurare(QWidget *proprietar);

// The copy of the day at start-up (see CopieZilnica); a failure is a warning, the program
// goes on.
void CopiaZilnicaLaPornire();

} // namespace MeniuBazaDeDate
