/*
 * Merges the old program's settings file into ours in two stages. planSettingsImport compares the
 * two files key by key and records each difference with the action it will get.
 * prepareSettingsFile or applySettingsPlan then carry that plan out on a copy of ours. taken
 * decides which old keys win over ours, and findOldSettingsFile finds the old file near an old
 * database.
 */
#include "legacy/SettingsImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Ini.h"
#include "store/DatabaseFiles.h"
#include "store/Settings.h"
#include "store/WorkFiles.h"

namespace {

// Tells whether the old value wins over one we already have. That holds for the one print key and
// for any key of the three named sections and the other section.
bool taken(const QString &section, const QString &key)
{
    if (section == settingsKeys::printSection)
        return key == settingsKeys::savedScheme;
    return section == QStringLiteral("受理管理") || section == QStringLiteral("审批管理")
           || section == QStringLiteral("复议诉讼") || section == settingsKeys::otherSection;
}

} // namespace

bool planSettingsImport(const QString &oldFile, const QString &ourFile, SettingsPlan &plan, QString *error)
{
    // Reset first, so a failure below leaves an empty plan whose isEmpty is true.
    plan = SettingsPlan();
    QFile file(oldFile);
    // Opened only to prove it can be read and to give a clear message; Ini reads the file on its
    // own afterwards.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法读取设置文件“%1”。").arg(QDir::toNativeSeparators(oldFile));
        return false;
    }
    file.close();
    const Ini old(oldFile);
    const Ini ours(ourFile);
    // Ours is written back whole; from a file that was not read whole, what was not understood would be lost.
    if (const QString problem = ours.readProblem(); !problem.isEmpty()) {
        if (error)
            *error = QStringLiteral("本程序的设置文件“%1”不能完整读取（%2），导入不会改写它。请先检查这个文件。")
                             .arg(QDir::toNativeSeparators(ourFile), problem);
        return false;
    }
    plan.source = oldFile;
    for (const QString &section : old.sections()) {
        for (const QString &key : old.keys(section)) {
            const QString theirs = old.read(section, key);
            // An empty value is what the old program meant by a missing key.
            if (theirs.isEmpty())
                continue;
            const QString mine = ours.read(section, key);
            // Keys with equal values are only counted, not listed.
            if (mine == theirs) {
                ++plan.unchanged;
                continue;
            }
            // The action is Added when we have no value, Overwritten for a taken key, and KeptOurs
            // for any other key. For example, our 其他管理 value 2 against their 1 is Overwritten,
            // while the same clash in an untaken section is KeptOurs: it is listed but never
            // written.
            SettingChange change{section, key, mine, theirs, SettingChange::Action::Added};
            if (!mine.isEmpty())
                change.action
                        = taken(section, key) ? SettingChange::Action::Overwritten : SettingChange::Action::KeptOurs;
            plan.changes << change;
        }
    }
    return true;
}

QString prepareSettingsFile(const SettingsPlan &plan, const QString &ourFile, QString *error)
{
    const auto failed = [&](const QString &text) {
        if (error)
            *error = text;
        return QString();
    };
    const QString folder = QFileInfo(ourFile).absolutePath();
    QString copy;
    // Starting from a copy keeps every key of ours that the plan does not touch. Without a file of
    // ours, the plan is written into an empty private file.
    if (QFileInfo::exists(ourFile)) {
        const FileResult copied = copyIntoNewFile(ourFile, folder, workFiles::settingsStem);
        if (!copied)
            return failed(
                    QStringLiteral("无法复制设置文件“%1”：%2").arg(QDir::toNativeSeparators(ourFile), copied.error));
        copy = copied.path;
    } else {
        copy = newPrivateFile(folder, workFiles::settingsStem);
        if (copy.isEmpty())
            return failed(QStringLiteral("无法在设置文件旁建立临时文件。"));
    }
    Ini target(copy);
    for (const SettingChange &change : plan.changes) {
        if (change.action == SettingChange::Action::KeptOurs)
            continue;
        // On the first failed write the partial copy is removed, so no half-written file stays
        // beside ours.
        if (!target.write(change.section, change.key, change.theirs)) {
            QFile::remove(copy);
            return failed(QStringLiteral("无法写入设置文件：%1").arg(target.lastError()));
        }
    }
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return copy;
}

bool applySettingsPlan(const SettingsPlan &plan, const QString &ourFile, QString *error)
{
    const QString copy = prepareSettingsFile(plan, ourFile, error);
    if (copy.isEmpty())
        return false;
    // Only the rename touches our file, so a failure before it leaves ours as it was; a failed
    // rename also removes the copy.
    if (!renameFileOver(copy, ourFile, nullptr)) {
        QFile::remove(copy);
        if (error)
            *error = QStringLiteral("无法替换设置文件“%1”。").arg(QDir::toNativeSeparators(ourFile));
        return false;
    }
    return true;
}

QString findOldSettingsFile(const QString &oldDatabase)
{
    const QDir folder = QFileInfo(oldDatabase).absoluteDir();
    // The database's own folder is searched before its parent, and the first match in name order
    // is taken.
    for (const QString &dir : {folder.absolutePath(), QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("..")))}) {
        // Copied from Windows, the name may come in any case; name filters ignore it.
        const QStringList found = QDir(dir).entryList({QStringLiteral("cyfw.ini")}, QDir::Files, QDir::Name);
        if (!found.isEmpty())
            return QDir(dir).absoluteFilePath(found.first());
    }
    return {};
}
