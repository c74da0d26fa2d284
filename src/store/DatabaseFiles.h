#pragma once

#include <functional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/PrivateFolder.h"
#include "platform/Progress.h"

class LicenceDatabase;

// Work on whole database files: backups through the engine's online backup, byte copies, compacted copies, the deep
// check, and putting a finished file in the place of the live database. Every file written here is the user's
// alone (0600) and reaches the disk before anyone relies on it. Nothing here shows anything; the caller tells the
// user, with the reason in the result.

// Gives a finished file the name of another at once, replacing it (rename(2)), and makes the new name durable.
// Tests hand in one that fails.
using RenameFile = std::function<bool(const QString &from, const QString &to, QString *error)>;
bool renameFileOver(const QString &from, const QString &to, QString *error);

struct FileResult
{
    bool ok = false;
    QString path;           // the file written
    QString error;          // why it was not, for the user
    bool cancelled = false; // the user stopped the work; nothing was written
    explicit operator bool() const { return ok; }
};

// A new empty file of the user's alone (0600) in folder, named <stem>-XXXXXX; empty with error when none could be
// made.
QString newPrivateFile(const QString &folder, const QString &stem, QString *error = nullptr);
// Puts a file, or the names in a folder, on the disk (fsync).
bool syncToDisk(const QString &path);

// The free bytes of the disk that holds the folder; -1 when it cannot be told.
qint64 freeSpace(const QString &folder);
// Work that writes copies of a file needs twice its size free; an unknown free space does not stop it.
bool enoughSpace(qint64 available, qint64 fileSize);
// "1.5 GB", "450 MB", "12 KB": a size for a message.
QString sizeText(qint64 bytes);

// Backs the database file up into backupDir (made 0700 when missing) as <DateText of now>.mdb, or, when that name
// is taken, <DateText>（2）.mdb and so on: an existing file is never replaced. The copy is made by the engine's
// online backup on a connection of its own, so it holds exactly what was committed, also while the program works
// on the database.
FileResult backupDatabase(const QString &database, const QString &backupDir, const QDateTime &now,
                          const Progress &progress = {});

// Gives a complete file in backupDir (a private work file there) the name of a backup: <DateText of now><suffix>,
// or, when that name is taken, <DateText>（2）<suffix> and so on; an existing file is never replaced.
FileResult keepAsBackup(const QString &part, const QString &backupDir, const QDateTime &now, const QString &suffix);

// Copies any file byte for byte into backupDir under a backup's name, <DateText of now><suffix>, never replacing
// one; the copy takes the name only when it is complete and on the disk.
FileResult backupFileCopy(const QString &file, const QString &backupDir, const QDateTime &now, const QString &suffix);

// Copies a file byte for byte into a new private file beside target's folder, synced to the disk; the path of the
// copy is in the result. For a file that must not be read through the engine before it is checked.
FileResult copyBeside(const QString &source, const QString &target, const Progress &progress = {});
// The same into a new private file <stem>-XXXXXX in folder.
FileResult copyIntoNewFile(const QString &source, const QString &folder, const QString &stem,
                           const Progress &progress = {});

// Writes a compacted copy of the database (VACUUM INTO) into a new private file beside it, synced to the disk, and
// checks that the copy is a sound database of the program; the path of the copy is in the result.
FileResult compactedCopy(const QString &database, const Progress &progress = {});

// The engine's deep check of every page, index and constraint, on a read-only connection of its own.
struct IntegrityResult
{
    bool checked = false;
    QStringList problems; // the engine's report, at most the first 20 lines
    QString error;        // why the check could not run
    bool sound() const { return checked && problems.isEmpty(); }
};
IntegrityResult checkDatabaseIntegrity(const QString &database, const Progress &progress = {});

// Puts a finished file in the place of the live database. An open connection on it is closed for this and opened
// again afterwards: on the new file, or after a failure on the old one, which is then exactly as it was. The
// replacement stays where it was when it was not put in place; removing it is the caller's choice.
struct ReplaceResult
{
    bool replaced = false; // the live file's name now holds the replacement
    bool reopened = true;  // the connection that was open is open again
    QString error;
    explicit operator bool() const { return replaced && reopened; }
};
ReplaceResult replaceDatabaseFile(const QString &replacement, const QString &live, LicenceDatabase *open = nullptr,
                                  const RenameFile &rename = renameFileOver);
