#pragma once

#include <QDateTime>
#include <QString>

#include "store/DatabaseFiles.h"

class LegacyImport;
class LicenceDatabase;
struct SettingsPlan;

// Copies a file into backupDir as "<DateText><suffix>" without replacing anything there; returns the copy's path.
QString backupCopy(const QString &file, const QString &backupDir, const QDateTime &now, const QString &suffix,
                   QString *error = nullptr);

struct CommitResult
{
    bool ok = false;
    QString error;
    QString backup;        // the copy of the replaced database
    QString settingsError; // set when the database is in place but the settings or the report are not yet
};

// Puts a built import in place in the data folder, as one step: a copy of the settings file goes into backup/ when
// the plan changes it, and the live database too; the new settings and the report of the applied import are
// written beside their places; then the new database is renamed over the live one and the settings and the report
// over theirs. The renames are recorded first, so that a start after a crash finishes them (tidyDataFolder), or,
// when the database was not yet replaced, takes the new files away. Until the database is replaced nothing is
// changed, and the report of a failed commit is removed with the rest. An open connection on the live database is
// closed for this and opened again afterwards. rename puts a file in place; tests hand in one that fails.
CommitResult commitImport(LegacyImport &importer, const SettingsPlan &plan, const QString &dataDir,
                          const QString &report, const QDateTime &now, LicenceDatabase *open = nullptr,
                          const RenameFile &rename = renameFileOver);
