/*
 * Decides where the program looks for its own files and where it keeps what it writes. Both
 * folders come back with a trailing separator, and tests may redirect the program folder. When the
 * copy is installed, data goes to a per-user folder, and PregatesteFolderulDatelor moves an older
 * "DB" folder and licence there once, through a temporary folder renamed at the end.
 */
#include "text/FolderProgram.h"

#include "text/Eroare.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// A function-local static; empty means the executable's real folder.
QString &Redirectionare()
{
    static QString folder;
    return folder;
}

// With native separators and a trailing one added only when missing: "C:/App" becomes "C:\App\" on
// Windows.
QString CuSeparator(QString folder)
{
    folder = QDir::toNativeSeparators(folder);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}
} // namespace

QString FolderulProgramului()
{
    if (!Redirectionare().isEmpty())
        return CuSeparator(Redirectionare());
    return CuSeparator(QCoreApplication::applicationDirPath());
}

void RedirectioneazaFolderulProgramului(const QString &folder)
{
    Redirectionare() = folder;
}

// An empty folder gives the bare name, a path relative to the working folder.
QString CaleInFolder(const QString &folder, const QString &nume)
{
    if (folder.isEmpty())
        return nume;
    return CuSeparator(folder) + nume;
}

namespace {
// Either the marker file or an unwritable folder counts as installed.
bool ProgramulEsteInstalat(const QString &program)
{
    if (QFileInfo::exists(program + QString::fromLatin1(MarcajInstalare)))
        return true;
    return !QFileInfo(program).isWritable();
}

// Copies one folder's tree; every file copied is appended to copiate (relative to tinta).
void CopiazaArbore(const QString &sursa, const QString &tinta, const QString &prefix, QStringList &copiate)
{
    if (!QDir().mkpath(tinta))
        throw EZel(QStringLiteral("Nu pot crea folderul %1").arg(QDir::toNativeSeparators(tinta)));
    const QDir d(sursa);
    for (const QFileInfo &fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        const QString spre = CaleInFolder(tinta, fi.fileName());
        const QString relativ = prefix + QLatin1Char('/') + fi.fileName();
        if (fi.isDir()) {
            CopiazaArbore(fi.filePath(), spre, relativ, copiate);
        } else {
            if (!QFile::copy(fi.filePath(), spre))
                throw EZel(QStringLiteral("Nu pot copia %1 in %2")
                               .arg(QDir::toNativeSeparators(fi.filePath()), QDir::toNativeSeparators(spre)));
            QFile::setPermissions(spre, QFile::permissions(spre) | QFile::ReadOwner | QFile::WriteOwner);
            copiate.append(relativ);
        }
    }
}
} // namespace

QString FolderulDatelorUtilizatorului()
{
    return CuSeparator(CaleInFolder(CaleInFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                                                 QStringLiteral("Zelmora SOFT")),
                                    QStringLiteral("Lauridex")));
}

QString FolderulDatelor()
{
    const QString program = FolderulProgramului();
    return ProgramulEsteInstalat(program) ? FolderulDatelorUtilizatorului() : program;
}

QStringList PregatesteFolderulDatelor()
{
    const QString program = FolderulProgramului();
    const QString date = FolderulDatelor();
    if (!QDir().mkpath(date))
        throw EZel(QStringLiteral("Nu pot crea folderul de date %1").arg(QDir::toNativeSeparators(date)));
    QStringList copiate;
    // Folders are compared rather than texts, so differing separators do not matter; data beside
    // the program needs no migration.
    if (QDir(date) == QDir(program))
        return copiate;
    const QString dbVechi = CaleInFolder(program, QStringLiteral("DB"));
    const QString dbNou = CaleInFolder(date, QStringLiteral("DB"));
    // A "DB" folder already in the data folder is never overwritten, which also makes the
    // migration run only once.
    if (QFileInfo(dbVechi).isDir() && !QFileInfo::exists(dbNou)) {
        // Copied under another name and renamed at the end, so a failed copy never leaves a
        // half "DB" folder that the next start would take for the real one.
        const QString temporar = dbNou + QStringLiteral(".migrare");
        // Removes what a failed earlier run may have left, so the copy starts from an empty
        // folder.
        QDir(temporar).removeRecursively();
        try {
            CopiazaArbore(dbVechi, temporar, QStringLiteral("DB"), copiate);
        } catch (const EZel &) {
            QDir(temporar).removeRecursively();
            throw;
        }
        if (!QDir().rename(temporar, dbNou)) {
            QDir(temporar).removeRecursively();
            throw EZel(QStringLiteral("Nu pot redenumi %1 in %2")
                           .arg(QDir::toNativeSeparators(temporar), QDir::toNativeSeparators(dbNou)));
        }
        // The licence is copied only together with a DB migration, and never over one already in
        // the data folder.
        const QString licVeche = CaleInFolder(program, QStringLiteral("licenta.lic"));
        const QString licNoua = CaleInFolder(date, QStringLiteral("licenta.lic"));
        if (QFileInfo::exists(licVeche) && !QFileInfo::exists(licNoua)) {
            if (!QFile::copy(licVeche, licNoua))
                throw EZel(QStringLiteral("Nu pot copia %1 in %2")
                               .arg(QDir::toNativeSeparators(licVeche), QDir::toNativeSeparators(licNoua)));
            QFile::setPermissions(licNoua, QFile::permissions(licNoua) | QFile::ReadOwner | QFile::WriteOwner);
            copiate.append(QStringLiteral("licenta.lic"));
        }
    }
    return copiate;
}
