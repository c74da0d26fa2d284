#pragma once

#include <QDateTime>
#include <QString>

class LicenceDatabase;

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
