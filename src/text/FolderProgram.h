#pragma once
#include <QString>
#include <QStringList>

// "Beside the program": the folder of the executable, with a trailing separator.
// Every file the program keeps beside itself is reached through this one function.
QString FolderulProgramului();

// Tests point the program at a temporary folder; an empty text restores the real one.
void RedirectioneazaFolderulProgramului(const QString &folder);

// Joins a folder and a name with the platform's separator.
QString CaleInFolder(const QString &folder, const QString &nume);

// Where the program keeps what it writes (the "DB" folder, licenta.lic), with a trailing
// separator. Beside the program, as always, unless the copy is an installed one (the
// marker file "lauridex.instalat" beside it) or its folder is not writable: then the
// per-user data folder, since an installed program folder belongs to the system.
QString FolderulDatelor();

// The per-user data folder: <user data folder>/Zelmora SOFT/Lauridex ($XDG_DATA_HOME,
// usually ~/.local/share), with a trailing separator. Not created.
QString FolderulDatelorUtilizatorului();

// Name of the marker file an installed copy carries beside itself.
inline constexpr const char *MarcajInstalare = "lauridex.instalat";

// Creates the data folder and, when it is the per-user one and holds no "DB" folder yet,
// copies the "DB" folder and licenta.lic found beside the program into it (what an older,
// uninstalled copy had there). Files already in the data folder are never replaced.
// Returns the names of the files copied, relative to the data folder. Throws EZel when
// the folder cannot be made or a copy fails (the half copy is removed).
QStringList PregatesteFolderulDatelor();
