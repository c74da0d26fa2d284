/*
 * Runs the import from the command line without a window. It parses --import and --ini, locks the
 * data folder and tidies what a crashed commit left. It refuses to replace a live file that is not
 * one of ours, then plans the settings import and builds the import with progress lines on out.
 * Finally it writes the not-yet-applied report, prints the summary and commits. Messages go to
 * err, and the return value is the exit status.
 */
#include "legacy/ImportCommand.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTextStream>

#include "context/AppContext.h"
#include "context/Startup.h"
#include "legacy/DatabaseSwap.h"
#include "legacy/ImportReport.h"
#include "legacy/LegacyImport.h"
#include "legacy/SettingsImport.h"
#include "platform/Clock.h"
#include "store/DatabaseFiles.h"
#include "store/Schema.h"

int runImportCommand(const QStringList &arguments, const QString &dataDir, Clock &clock, QTextStream &out,
                     QTextStream &err)
{
    QString database;
    QString settings;
    // Arguments are read from index 1 onward. --import and --ini each take the next argument, and
    // a repeated option replaces the earlier value. Any other word, or an option with nothing
    // after it, prints the usage and returns 2; for example {prog, --import, a.mdb, --ini} fails
    // at the trailing --ini.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if ((a == QStringLiteral("--import") || a == QStringLiteral("--ini")) && i + 1 < arguments.size()) {
            (a == QStringLiteral("--import") ? database : settings) = arguments.at(++i);
        } else {
            err << "用法：veskaro --import <旧版数据库.mdb> [--ini <cyfw.ini>]\n";
            return 2;
        }
    }
    // --ini alone is not enough; a database must be named.
    if (database.isEmpty()) {
        err << "用法：veskaro --import <旧版数据库.mdb> [--ini <cyfw.ini>]\n";
        return 2;
    }
    // Used for every failure from here on. It flushes err so the message is out before the exit
    // status is returned.
    const auto failed = [&](const QString &text) {
        err << "导入失败：" << text << "\n当前数据没有任何改动。\n";
        err.flush();
        return 1;
    };

    // A running copy of the program keeps the database open: replaced under it, its later saves would go into the
    // old file and be lost. The folder is held until the command ends.
    const AppPaths paths{QString(), dataDir};
    std::unique_ptr<QLockFile> lock;
    // On success, lock owns the folder's lock file and keeps it until this function returns.
    if (!lockDataFolder(paths, lock))
        return failed(QStringLiteral("程序正在使用数据文件夹“%1”。请先退出程序，再导入。")
                              .arg(QDir::toNativeSeparators(dataDir)));
    // Runs before the live file is inspected, so a commit that a crash interrupted is finished or
    // undone first.
    tidyDataFolder(paths, lock.get());

    const QString live = paths.databaseFile();
    // Only a missing file or one of ours may be replaced. Every other kind returns 1 before
    // anything is created or written.
    switch (inspectDatabaseFile(live)) {
    case DatabaseFileKind::LegacyAccess:
    case DatabaseFileKind::Foreign:
        return failed(QStringLiteral("数据文件“%1”不是本程序的数据库，导入不会替换它。请先把它移走。")
                              .arg(QDir::toNativeSeparators(live)));
    case DatabaseFileKind::Newer:
        return failed(QStringLiteral("数据文件“%1”是较新版本的程序的数据库（%2），导入不会替换它。")
                              .arg(QDir::toNativeSeparators(live), newerSchemaText(live)));
    case DatabaseFileKind::Folder:
        return failed(QStringLiteral("数据文件的位置“%1”上是一个文件夹，不是数据库文件。")
                              .arg(QDir::toNativeSeparators(live)));
    case DatabaseFileKind::Unreadable:
        return failed(
                QStringLiteral("数据文件“%1”无法读取，可能是没有读取它的权限。").arg(QDir::toNativeSeparators(live)));
    case DatabaseFileKind::Missing:
    case DatabaseFileKind::Ours:
        break;
    }
    if (!makePrivateFolder(dataDir))
        return failed(QStringLiteral("无法建立数据文件夹“%1”。").arg(QDir::toNativeSeparators(dataDir)));

    const QDateTime now = clock.now();
    const QString settingsFile = paths.settingsFile();
    SettingsPlan plan;
    QString error;
    // Without --ini the plan stays empty, and the commit leaves the settings file alone.
    if (!settings.isEmpty() && !planSettingsImport(settings, settingsFile, plan, &error))
        return failed(error);

    LegacyImport importer(database, dataDir, now);
    // The callback prints done + 1, so the first table shows as (1/total). It always returns true,
    // since the command offers no way to cancel.
    const ImportOutcome &outcome = importer.build([&](int done, int total, const QString &table) {
        out << QStringLiteral("(%1/%2) %3\n").arg(done + 1).arg(total).arg(table);
        out.flush();
        return true;
    });
    if (outcome.status != ImportOutcome::Status::Ready)
        return failed(outcome.error);
    // This is the not-yet-applied report. Its path goes into the summary and to commitImport,
    // which puts the applied report over it, or removes it when the commit fails.
    const QString report = writeImportReport(outcome, plan, dataDir, now, &error);
    if (report.isEmpty())
        return failed(error);
    out << importSummary(outcome, plan, report) << "\n";

    const CommitResult commit = commitImport(importer, plan, dataDir, report, now);
    if (!commit.ok)
        return failed(commit.error);
    out << "导入完成。";
    if (!commit.backup.isEmpty())
        out << "原来的数据库已备份为“" << QDir::toNativeSeparators(commit.backup) << "”。";
    out << "\n";
    // The data is already replaced here, so this exit status 1 does not mean nothing changed; only
    // the pending settings or report renames are unfinished.
    if (!commit.settingsError.isEmpty()) {
        err << "但设置文件没有导入：" << commit.settingsError << "\n";
        return 1;
    }
    return 0;
}
