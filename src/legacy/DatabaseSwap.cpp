/*
 * Backs up and commits a built legacy import into the data folder. commitImport first copies the
 * settings file into the backup folder when the plan changes it. It writes the new settings and an
 * applied report as whole files, and lists the renames that put them in place, with the built
 * database's rename over the live file first. It then closes any open connection, backs up the
 * live database, records the renames, replaces the database and completes the other renames. Once
 * the connection has been closed, every return path tries to reopen it. Each file written before
 * the replacement is listed, so that a failure removes it together with the caller's report.
 */
#include "legacy/DatabaseSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "context/AppContext.h"
#include "legacy/ImportReport.h"
#include "legacy/LegacyImport.h"
#include "legacy/SettingsImport.h"
#include "platform/OutputFolder.h"
#include "platform/WholeFile.h"
#include "store/LicenceDatabase.h"
#include "store/WorkFiles.h"

// Wraps backupFileCopy with a message that names the file and the folder in native separators.
// Callers treat an empty returned path as the sign of failure, and error is written only when the
// copy fails and a place for it was given.
QString backupCopy(const QString &file, const QString &backupDir, const QDateTime &now, const QString &suffix,
                   QString *error)
{
    const FileResult copy = backupFileCopy(file, backupDir, now, suffix);
    if (!copy && error)
        *error = QStringLiteral("无法把“%1”备份到“%2”：%3")
                         .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(backupDir), copy.error);
    return copy.path;
}

CommitResult commitImport(LegacyImport &importer, const SettingsPlan &plan, const QString &dataDir,
                          const QString &report, const QDateTime &now, LicenceDatabase *open, const RenameFile &rename)
{
    CommitResult result;
    const AppPaths paths{QString(), dataDir};
    const QString live = paths.databaseFile();
    const QString settingsFile = paths.settingsFile();
    // Everything this commit wrote, removed again when it fails before the data is in place.
    QStringList written;
    // Removes every file listed in written, then the caller's report, sets the message and returns
    // result with ok still false. It is only used before the database has been replaced, so
    // nothing of the live data is touched.
    const auto fail = [&](const QString &why) {
        for (const QString &file : std::as_const(written))
            QFile::remove(file);
        QFile::remove(report);
        result.error = why;
        return result;
    };

    // The settings and the report are written whole beside their places before the database moves; the record
    // of the renames lets a start after a crash put them in place with it, or take them away.
    QList<PendingRename> renames{{importer.outcome().builtDatabase, live}};
    QString error;
    // An empty plan leaves the settings file alone: no backup of it, no new settings file and no
    // rename for it.
    if (!plan.isEmpty()) {
        if (QFileInfo::exists(settingsFile)) {
            const QString settingsBackup
                    = backupCopy(settingsFile, paths.backupDir(), now, QStringLiteral(".ini"), &error);
            if (settingsBackup.isEmpty())
                return fail(error);
            written << settingsBackup;
        }
        const QString settings = prepareSettingsFile(plan, settingsFile, &error);
        if (settings.isEmpty())
            return fail(error);
        written << settings;
        renames << PendingRename{settings, settingsFile};
    }
    // The applied report gets a fresh private name and is written with applied set to true. Only
    // its rename later puts it over the not-yet-applied report at report.
    const QString appliedReport = newPrivateFile(dataDir, workFiles::reportStem, &error);
    if (appliedReport.isEmpty())
        return fail(error);
    written << appliedReport;
    if (!writeWholeFile(appliedReport, importReportBytes(importer.outcome(), plan, now, true), &error))
        return fail(QStringLiteral("无法写入导入报告：%1").arg(error));
    renames << PendingRename{appliedReport, report};

    // Closed first, so that the copy is consistent and no connection is left on the replaced file.
    const bool wasOpen = open && open->isOpen();
    if (wasOpen)
        open->closeDatabase();
    const auto reopen = [&] {
        // The check on result.ok keeps an earlier failure's message. A failed reopen only turns a
        // success into a failure: when the database was replaced but cannot be opened, ok becomes
        // false and the error says so.
        if (wasOpen && !open->openDatabase(live) && result.ok) {
            result.ok = false;
            result.error = QStringLiteral("新数据库已放好，但无法打开：%1").arg(open->lastError());
        }
    };
    if (QFileInfo::exists(live)) {
        result.backup = backupCopy(live, paths.backupDir(), now, QStringLiteral(".mdb"), &error);
        if (result.backup.isEmpty()) {
            reopen();
            return fail(error);
        }
    }
    // The record is written before the replacement, so a crash between the two steps leaves enough
    // for the next start to finish or undo the commit.
    if (!recordRenames(dataDir, renames, &error)) {
        reopen();
        return fail(error);
    }
    const ReplaceResult replaced = replaceDatabaseFile(importer.outcome().builtDatabase, live, nullptr, rename);
    if (!replaced.replaced) {
        // The database was not replaced, so the record is dropped first; fail then removes the new
        // files it named.
        dropRenameRecord(dataDir);
        reopen();
        return fail(replaced.error);
    }
    importer.takeBuiltDatabase();
    result.ok = true;
    // From here on the commit counts as done. A failing settings or report rename only fills
    // settingsError, because the record stays for the next start to complete.
    if (!completeRenames(dataDir, rename, &error))
        result.settingsError = error + QStringLiteral("\n程序下次启动时会完成这一步。");
    reopen();
    return result;
}
