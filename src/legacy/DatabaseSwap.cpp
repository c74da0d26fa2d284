#include "legacy/DatabaseSwap.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "context/AppContext.h"
#include "legacy/LegacyImport.h"
#include "legacy/SettingsImport.h"
#include "store/DatabaseFiles.h"
#include "store/LicenceDatabase.h"
#include "store/Texts.h"

namespace {

bool syncFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && ::fsync(file.handle()) == 0;
}

} // namespace

QString backupCopy(const QString &file, const QString &backupDir, const QDateTime &now, const QString &suffix,
                   QString *error)
{
    if (!makePrivateFolder(backupDir)) {
        if (error)
            *error = QStringLiteral("无法建立备份文件夹“%1”。").arg(QDir::toNativeSeparators(backupDir));
        return {};
    }
    const QString stem = QDir(backupDir).absoluteFilePath(DateText(now));
    QString target = stem + suffix;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = QStringLiteral("%1（%2）%3").arg(stem).arg(n).arg(suffix);
    if (!QFile::copy(file, target) || !syncFile(target)) {
        QFile::remove(target);
        if (error)
            *error = QStringLiteral("无法把“%1”备份到“%2”。")
                             .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(backupDir));
        return {};
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

SwapResult swapInDatabase(const QString &built, const QString &live, const QString &backupDir, const QDateTime &now,
                          LicenceDatabase *open)
{
    SwapResult result;
    const bool wasOpen = open && open->isOpen();
    // Closed first, so that the copy is consistent and no connection is left on the replaced file.
    if (wasOpen)
        open->closeDatabase();
    const auto reopen = [&](const QString &path) {
        if (wasOpen && !open->openDatabase(path) && result.ok) {
            result.ok = false;
            result.error = QStringLiteral("新数据库已放好，但无法打开：%1").arg(open->lastError());
        }
    };

    if (QFileInfo::exists(live)) {
        result.backup = backupCopy(live, backupDir, now, QStringLiteral(".mdb"), &result.error);
        if (result.backup.isEmpty()) {
            reopen(live);
            return result;
        }
    }
    // The built file sits in the data folder already; it is synced and renamed over the live one.
    const ReplaceResult replaced = replaceDatabaseFile(built, live);
    if (!replaced.replaced) {
        result.error = replaced.error;
        reopen(live);
        return result;
    }
    result.ok = true;
    reopen(live);
    return result;
}

CommitResult commitImport(LegacyImport &importer, const SettingsPlan &plan, const QString &dataDir,
                          const QString &report, const QDateTime &now, LicenceDatabase *open)
{
    CommitResult result;
    const AppPaths paths{QString(), dataDir};
    const QString backupDir = paths.backupDir();
    const QString settingsFile = paths.settingsFile();
    QString settingsBackup;
    if (!plan.isEmpty() && QFileInfo::exists(settingsFile)) {
        settingsBackup = backupCopy(settingsFile, backupDir, now, QStringLiteral(".ini"), &result.error);
        if (settingsBackup.isEmpty()) {
            QFile::remove(report);
            return result;
        }
    }
    const SwapResult swap = swapInDatabase(importer.outcome().builtDatabase, paths.databaseFile(),
                                           backupDir, now, open);
    if (!swap.ok) {
        QFile::remove(settingsBackup);
        QFile::remove(report);
        result.error = swap.error;
        return result;
    }
    importer.takeBuiltDatabase();
    result.ok = true;
    result.backup = swap.backup;
    if (!plan.isEmpty())
        applySettingsPlan(plan, settingsFile, &result.settingsError);
    return result;
}
