#include "context/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "context/AppContext.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "store/DatabaseServer.h"
#include "store/Query.h"
#include "store/BasicInfo.h"
#include "store/DatabaseFiles.h"
#include "store/Operators.h"
#include "store/Schema.h"
#include "store/Settings.h"
#include "store/WorkFiles.h"

namespace {

constexpr QFileDevice::Permissions kOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The data folder is the user's own; nobody else reads the register. Files an office copied back by hand carry the
// copy's modes: only the owner's rights are kept, so what the office made read-only stays so (the folders go
// through makePrivateFolder, which does the same).
void keepToOwner(const QString &path)
{
    QFile::setPermissions(path, QFile::permissions(path) & kOwner);
}

// A file that is not a usable database of the program is named, left as it is, and the program ends.
void refuseFile(AppContext &context, const QString &what)
{
    context.prompter.inform(what.arg(QDir::toNativeSeparators(context.paths.databaseFile()))
                                    + QStringLiteral("\n为保护数据，程序没有对它作任何改动，现在退出。"),
                            Prompter::tipTitle(), nullptr, Prompter::Icon::Critical);
}

// A data initialisation that was cut short after its clearing was committed, but before cyfw.ini said so, is
// completed; one whose clearing never took place leaves the settings as they are.
void finishDataInitialisation(AppContext &context)
{
    const QString mark = initialisationMark(context.paths);
    if (!QFileInfo::exists(mark))
        return;
    Query query(context.database);
    for (const QString &table : initialisationTables()) {
        if (!query.exec(QStringLiteral("select exists(select 1 from %1)").arg(table)) || !query.next())
            return;
        if (query.integer(0) != 0) {
            QFile::remove(mark);
            return;
        }
    }
    query.finish();
    if (writeSetting(context, settingsKeys::usageSection, settingsKeys::initialised, settingsKeys::yes))
        QFile::remove(mark);
}

// An index that cannot be added (the office made the file read-only) leaves the register slower, not wrong. Tables
// that are missing keep every change of a licence or an application from being saved, and the clerk is told why.
void upgradeOrTell(AppContext &context)
{
    QString error;
    if (upgradeDatabase(context.database, &error) || storedSchemaVersion(context.database) >= kSchemaVersion)
        return;
    context.prompter.inform(QStringLiteral("数据库“%1”没能升级为本版本程序的格式，节假日设置和修改明细不能使用，"
                                           "许可证和受理信息的修改也不能保存。\n%2")
                                    .arg(QDir::toNativeSeparators(context.database.displayName()), error),
                            Prompter::tipTitle(), nullptr, Prompter::Icon::Warning);
}

} // namespace

bool lockDataFolder(const AppPaths &paths, std::unique_ptr<QLockFile> &lock)
{
    makePrivateFolder(paths.dataDir);
    lock = std::make_unique<QLockFile>(paths.dataDir + QStringLiteral("/veskaro.lock"));
    // Only a running copy holds the lock; one that ended without unlocking leaves a stale file that is taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(2000)) {
        QFile::setPermissions(lock->fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return true;
    }
    const bool heldByAnother = lock->error() == QLockFile::LockFailedError;
    // A folder that cannot hold a lock file (a read-only home) does not stop the start; its database tells.
    lock.reset();
    return !heldByAnother;
}

QString initialisationMark(const AppPaths &paths)
{
    return QDir(paths.dataDir).filePath(workFiles::initialisationMark);
}

void tidyDataFolder(const AppPaths &paths, const QLockFile *lock)
{
    if (!lock || !lock->isLocked())
        return;
    recoverRenames(paths.dataDir);
    removeStaleWorkFiles(paths.dataDir, paths.databaseFile(), paths.backupDir());
}

namespace {

// A workstation of an office whose register lives on its server: it never falls back to a database of its own.
bool openServerDatabase(AppContext &context, const ServerSettings &server)
{
    ServerConnection connection = connectToServer(server.conninfo(), &context.prompter);
    if (!connection.engine) {
        context.prompter.inform(connection.error + QStringLiteral("\n程序退出。"), Prompter::tipTitle(), nullptr,
                                Prompter::Icon::Critical);
        return false;
    }
    context.database.openEngine(std::move(connection.engine));
    upgradeOrTell(context);
    return true;
}

} // namespace

bool openOfficeDatabase(AppContext &context)
{
    if (const ServerSettings server = serverSettingsFrom(context.settings); server.named())
        return openServerDatabase(context, server);
    const AppPaths &paths = context.paths;
    const QString file = paths.databaseFile();
    switch (inspectDatabaseFile(file)) {
    case DatabaseFileKind::LegacyAccess:
        refuseFile(context, QStringLiteral("数据文件“%1”是旧版的Access数据库，本程序不能直接使用。"));
        return false;
    case DatabaseFileKind::Foreign:
        refuseFile(context, QStringLiteral("数据文件“%1”不是本程序的数据库，或者已经损坏。"));
        return false;
    case DatabaseFileKind::Newer:
        refuseFile(context, QStringLiteral("数据文件“%1”是较新版本的程序建立的（") + newerSchemaText(file)
                                    + QStringLiteral("），本程序不能使用。请使用新版本的程序。"));
        return false;
    case DatabaseFileKind::Folder:
        refuseFile(context, QStringLiteral("数据文件的位置“%1”上是一个文件夹，不是数据库文件。"));
        return false;
    case DatabaseFileKind::Unreadable:
        refuseFile(context, QStringLiteral("数据文件“%1”无法读取，可能是没有读取它的权限。请检查这个文件的权限。"));
        return false;
    case DatabaseFileKind::Missing: {
        QString error;
        if (!makePrivateFolder(paths.dataDir) || !makePrivateFolder(paths.dataDir + QStringLiteral("/data"))
            || !makePrivateFolder(paths.backupDir()) || !createDatabase(file, context.clock.today(), &error)) {
            context.prompter.inform(QStringLiteral("无法在“%1”建立数据库，程序退出。\n%2")
                                            .arg(QDir::toNativeSeparators(paths.dataDir), error),
                                    Prompter::tipTitle(), nullptr, Prompter::Icon::Critical);
            return false;
        }
        break;
    }
    case DatabaseFileKind::Ours: {
        for (const QString &folder : {paths.dataDir, paths.dataDir + QStringLiteral("/data"), paths.backupDir()})
            makePrivateFolder(folder);
        QStringList own = {file, paths.settingsFile()};
        // The backups are copies of the register, and the import reports list its rows.
        const QDir backups(paths.backupDir());
        for (const QString &name : backups.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
            own << backups.filePath(name);
        const QDir data(paths.dataDir);
        for (const QString &name : data.entryList({QStringLiteral("导入报告-*.txt")}, QDir::Files | QDir::NoSymLinks))
            own << data.filePath(name);
        for (const QString &path : std::as_const(own)) {
            if (QFileInfo::exists(path))
                keepToOwner(path);
        }
        break;
    }
    }
    if (!context.database.openDatabase(file)) {
        context.prompter.inform(QStringLiteral("无法打开数据库“%1”，程序退出。\n%2")
                                        .arg(QDir::toNativeSeparators(file), context.database.lastError()),
                                Prompter::tipTitle(), nullptr, Prompter::Icon::Critical);
        return false;
    }
    upgradeOrTell(context);
    finishDataInitialisation(context);
    return true;
}

void loadBasicInfo(AppContext &context)
{
    if (const std::optional<BasicInfo> info = readBasicInfo(context.database)) {
        context.state.issuingAuthority = info->issuingAuthority;
        context.state.regionAbbreviation = info->regionAbbreviation;
        context.state.regionCode = info->regionCode;
    }
}

void loadTermSettings(AppContext &context)
{
    if (const std::optional<LicenceTerms> terms = readLicenceTerms(context.database)) {
        context.state.validityYears = terms->validityYears;
        context.state.annualReviewDate = terms->annualReviewDate;
        context.state.reminderMonths = terms->reminderMonths;
    }
}

bool needsFirstOperator(AppContext &context)
{
    return operatorCount(context.database) == 0;
}
