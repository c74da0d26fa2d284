#pragma once

#include <QDateTime>
#include <QString>

class LegacyImport;
class LicenceDatabase;
struct SettingsPlan;

struct SwapResult
{
    bool ok = false;
    QString backup; // the copy of the database that was replaced; empty when there was none
    QString error;
};

// Puts a newly built database in the place of the live one. The live file, when there is one, is first copied
// into backupDir as "<DateText>.mdb" (never over an existing backup), then the new file is renamed over it, which
// replaces it at once or not at all. An open connection on the live file is closed for this and opened again
// afterwards: on the new file, or after a failure on the old one, which is then exactly as it was.
SwapResult swapInDatabase(const QString &built, const QString &live, const QString &backupDir, const QDateTime &now,
                          LicenceDatabase *open = nullptr);

// Copies a file into backupDir as "<DateText><suffix>" without replacing anything there; returns the copy's path.
QString backupCopy(const QString &file, const QString &backupDir, const QDateTime &now, const QString &suffix,
                   QString *error = nullptr);

struct CommitResult
{
    bool ok = false;
    QString error;
    QString backup;        // the copy of the replaced database
    QString settingsError; // set when the database is in place but the settings could not be taken over
};

// Puts a built import in place in the data folder: a copy of the settings file goes into backup/ when the plan
// changes it, the database is swapped in, then the settings are taken over. Until the swap has succeeded nothing
// is changed, and the report of a failed commit is removed with the rest.
CommitResult commitImport(LegacyImport &importer, const SettingsPlan &plan, const QString &dataDir,
                          const QString &report, const QDateTime &now, LicenceDatabase *open = nullptr);
