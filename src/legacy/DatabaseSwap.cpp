#include "legacy/DatabaseSwap.h"

#include <cstdio>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "legacy/LegacyImport.h"
#include "legacy/SettingsImport.h"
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
    if (!QDir().mkpath(backupDir)) {
        if (error)
            *error = QStringLiteral("无法建立备份文件夹“%1”。").arg(QDir::toNativeSeparators(backupDir));
        return {};
    }
    QFile::setPermissions(backupDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
    } else if (!QDir().mkpath(QFileInfo(live).absolutePath())) {
        result.error = QStringLiteral("无法建立数据文件夹。");
        return result;
    }
    QFile::setPermissions(built, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The new database was written without syncing; it reaches the disk before it takes the live one's place.
    if (!syncFile(built)) {
        result.error = QStringLiteral("新数据库无法写入磁盘。");
        reopen(live);
        return result;
    }
    if (std::rename(QFile::encodeName(built).constData(), QFile::encodeName(live).constData()) != 0) {
        result.error = QStringLiteral("无法用新数据库替换“%1”。").arg(QDir::toNativeSeparators(live));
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
    const QString backupDir = dataDir + QStringLiteral("/backup");
    const QString settingsFile = dataDir + QStringLiteral("/cyfw.ini");
    QString settingsBackup;
    if (!plan.isEmpty() && QFileInfo::exists(settingsFile)) {
        settingsBackup = backupCopy(settingsFile, backupDir, now, QStringLiteral(".ini"), &result.error);
        if (settingsBackup.isEmpty()) {
            QFile::remove(report);
            return result;
        }
    }
    const SwapResult swap = swapInDatabase(importer.outcome().builtDatabase, dataDir + QStringLiteral("/data/cy.mdb"),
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
