#pragma once

#include <QList>
#include <QString>

#include "store/DatabaseFiles.h"

// The program's own work files beside the office's data: files being written until they are complete, and the
// record of renames that must all be made once the first one is. A run that is killed leaves them behind; the next
// start, while it holds the data folder, finishes or undoes the recorded renames and removes the rest. Only files
// named here are ever removed.
namespace workFiles {
// Stems of unique names, <stem>-XXXXXX (and what the engine adds to them, such as -journal).
inline const QString backupStem = QStringLiteral(".正在备份");       // in backup/: a backup being written
inline const QString importStem = QStringLiteral("cy-import");       // beside the database: an import's new database
inline const QString referenceStem = QStringLiteral("cy-reference"); // beside the database: its scratch database
inline const QString settingsStem = QStringLiteral(".正在导入设置"); // in the data folder: settings to put in place
inline const QString reportStem = QStringLiteral(".正在导入报告");   // in the data folder: a report to put in place
// Beside the database, <database name>.new and <database name>.new-XXXXXX: a file to take its place.
inline const QString replacementSuffix = QStringLiteral(".new");
// In the data folder: the renames recorded by recordRenames.
inline const QString renameRecord = QStringLiteral(".正在替换");
// In the data folder: a data initialisation was begun; it is finished once cyfw.ini says so.
inline const QString initialisationMark = QStringLiteral(".正在初始化");
} // namespace workFiles

// Writes a small file that tells the next start what is under way: whole under another name (<name>-XXXXXX),
// synced, and renamed into place, so that a mark that exists is complete and on the disk.
bool writeMarkFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// One rename of a set: both paths inside the folder that holds the record.
struct PendingRename
{
    QString from;
    QString to;
};

// Writes the set down in folder, on the disk, before its first rename is made. Refused while an earlier set is
// still recorded there.
bool recordRenames(const QString &folder, const QList<PendingRename> &renames, QString *error = nullptr);
// After the first rename: makes the others whose file is still there and removes the record. On a failure the
// record stays, for the next start to finish.
bool completeRenames(const QString &folder, const RenameFile &rename = renameFileOver, QString *error = nullptr);
// The first rename failed: the record goes; removing the prepared files is the caller's.
void dropRenameRecord(const QString &folder);
// At start: a set whose first rename was made is finished; one whose first rename was never made is undone (its
// prepared files removed), so that either all of it holds or none.
void recoverRenames(const QString &folder);

// Removes what killed runs left: the work files above (not the marks) in dataDir, beside databaseFile and in backupDir.
// Only for the copy of the program that holds the data folder, after recoverRenames.
void removeStaleWorkFiles(const QString &dataDir, const QString &databaseFile, const QString &backupDir);
