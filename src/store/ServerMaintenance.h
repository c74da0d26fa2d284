#pragma once

#include <QDateTime>
#include <QString>

#include "store/DatabaseFiles.h"

class LicenceDatabase;

// Backups, restores and checks of the register on the office's server, with the server's own tools (pg_dump and
// pg_restore of postgresql-client). A backup is a file of pg_dump's custom format in backup/, named like the
// backups of a database file but ending in ".dump".

inline const QString kServerBackupSuffix = QStringLiteral(".dump");

// The program of the server's tools with that name; empty when it is not installed.
QString serverTool(const QString &name);
// "没有找到数据库服务器的工具pg_dump，请安装postgresql-client。"
QString missingServerToolText(const QString &name);

// A backup of the whole register into backupDir as <DateText of now>.dump; the file takes its name only when
// pg_dump has finished it.
FileResult backupServerDatabase(LicenceDatabase &database, const QString &backupDir, const QDateTime &now);

// Why the file is not a backup of this program's register that this program can restore; empty when it is.
QString serverBackupProblem(const QString &file);

// Restores a backup over the register in one transaction: on any failure the register stays as it was.
FileResult restoreServerDatabase(LicenceDatabase &database, const QString &file);

// The server's check of the register's indexes and tables (the amcheck extension, where the server has it).
IntegrityResult checkServerIntegrity(LicenceDatabase &database);
