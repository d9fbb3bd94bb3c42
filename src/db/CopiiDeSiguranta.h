#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TDM;

// Backup copies of the database, made and restored by the engine's services manager (the
// work of gbak), through the embedded engine or a server alike. A backup file (.fbk) is
// the engine's own portable format: every table, generator and index of the database.

// Each line the engine reports while it works ("writing data for table ELEVI" ...).
using TProgresCopie = std::function<void(const QString &linie)>;

// The services manager of a database name: "" for a local file (embedded engine), or the
// server part of "host[/port]:path" ("host[/port]:"). The path part is what the engine sees.
struct TNumeBaza {
    QString server; // "" or "host[/port]"
    QString cale;
};
TNumeBaza DesparteNumeleBazei(const QString &nume);

// Writes a backup of the database `baza` (a file, or "host[/port]:path") into the file
// `fbk` of this computer (a server sends the copy over the connection). The copy
// is written beside its final name and renamed at the end, so a failed backup never leaves
// a file that looks complete. Throws EZel with the engine's message.
void SalveazaBaza(const QString &baza, const QStringList &parametri, const QString &fbk,
                  const TProgresCopie &progres = {});

// Restores `fbk` into the new database file `bazaNoua`, which must not exist. Throws EZel
// (a damaged or foreign file); nothing is left at `bazaNoua` then.
void RestaureazaBaza(const QString &fbk, const QStringList &parametri, const QString &bazaNoua,
                     const TProgresCopie &progres = {});

// Number of user tables of the data module's database: the backup reports one line per
// table, which gives a progress bar its length.
int TabeleDeCopiat(TDM &dm);

// The name proposed for a backup made on a day: "Lauridex-YYYY-MM-DD.fbk".
QString NumeCopie(const QDate &zi);

// Backup of the data module's database into `fbk`.
void SalveazaBazaCurenta(TDM &dm, const QString &fbk, const TProgresCopie &progres = {});

// Replaces the data module's database with the content of `fbk`: restored into a new file
// beside it first and checked to be a database of this program (CONFID_DB with a version
// this program knows); only then the data module is closed, the files swapped (the old
// database is kept as "<name>.inainte-de-restaurare.FDB") and the data module created
// again on the restored file. A failed restore or check leaves the current database as it
// was, open. Only for the embedded database. Throws EZel.
void RestaureazaBazaCurenta(TDM &dm, const QString &fbk, const TProgresCopie &progres = {});

// The daily copy: when the data module's database is a local file and no copy of today
// (by Ceas::Acum) exists in "<folder of the database>/Copii", makes one, then keeps only the
// newest `pastrate` copies named "Lauridex-YYYY-MM-DD.fbk" there. Returns the path of the
// copy made, or "" when none was needed. Throws EZel.
QString CopieZilnica(TDM &dm, int pastrate = 7);
