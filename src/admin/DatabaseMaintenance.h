#pragma once

#include <QString>

#include "store/DatabaseFiles.h"
#include "store/Schema.h"

class AppContext;

// The work behind the backup window and the data initialisation, without widgets: each step says what it did
// and why it stopped, and the windows tell the user.

// Whether the disk of folder has room for work that copies a file of fileSize bytes (twice its size).
struct SpaceCheck
{
    bool enough = true;
    qint64 needed = 0;
    qint64 available = -1;
};
SpaceCheck spaceFor(const QString &folder, qint64 fileSize);
// "…所在的磁盘只剩 X，至少需要 Y（数据库文件大小的两倍）。"
QString spaceShortage(const QString &folder, const SpaceCheck &space);

// The backups (*.mdb) in backupDir, newest first by the time their names give (<DateText>.mdb, or <DateText>（n）.mdb
// for a later one of the same second); a file named otherwise goes by the time it was last written.
QStringList backupsByTime(const QString &backupDir);

// A new backup of the office's database in backup/, named by the clock.
FileResult backUpOfficeDatabase(AppContext &context, const Progress &progress = {});

struct RestoreOutcome
{
    enum class Result {
        Restored, // the chosen copy is the database now
        SameFile, // the chosen file is the database itself: nothing to do
        NotOurs,  // not a database of the program: nothing changed
        Damaged,  // a database of the program that fails the engine's deep check (error lists why): nothing changed
        NoSpace,  // nothing changed
        Failed,   // a step failed: nothing changed
    };
    Result result = Result::Failed;
    DatabaseFileKind kind = DatabaseFileKind::Ours; // what the chosen file is
    QString safetyCopy;                             // the backup of the database as it was before
    QString error;
};
// Puts the chosen copy in the place of the office's database: only a database of the program, and only after a
// backup of the current one. The copy is written beside the database and synced; the engine's deep check runs on
// it, read-only, before the backup is made; then it is renamed into place with the connection closed. On any
// failure the database stays exactly as it was.
RestoreOutcome restoreDatabase(AppContext &context, const QString &chosen, const Progress &progress = {},
                               const RenameFile &rename = renameFileOver);

struct CompactionOutcome
{
    // 0 compacted; 2 the engine could not make the compacted copy, or it failed its check (engineError says
    // why); 3 the copy could not take the database's place. With 2 and 3 the database is exactly as it was.
    // 4: the register is on the office's server, which reclaims room itself (autovacuum); nothing to do here.
    int result = 0;
    bool noSpace = false;   // nothing was tried
    bool cancelled = false; // the user stopped it; the database is as it was (result 2)
    QString engineError;
    QString error;
    qint64 sizeBefore = 0;
    qint64 sizeAfter = 0;
};
CompactionOutcome compactDatabase(AppContext &context, const Progress &progress = {},
                                  const RenameFile &rename = renameFileOver);

struct InitialisationOutcome
{
    enum class Result {
        Cleared,      // backed up, then the six tables emptied together
        NoSpace,      // nothing done
        BackupFailed, // nothing deleted
        DeleteFailed, // rolled back: nothing deleted
    };
    Result result = Result::BackupFailed;
    QString backup;
    QString error;
};
// Backs the database up, then empties the licences, their archives, the applications and the log in one
// transaction. Nothing is deleted unless the backup is complete.
InitialisationOutcome clearRegisterData(AppContext &context, const Progress &progress = {});

// The engine's deep check of the office's register: of the database file, or the server's (amcheck).
IntegrityResult checkOfficeDatabase(AppContext &context, const Progress &progress = {});
