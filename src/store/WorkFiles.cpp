/*
 * Guards renames of prepared work files against an interrupted run by keeping a record in the
 * folder. recordRenames writes each planned rename as a line of two folder-relative paths
 * separated by a tab, through writeMarkFile. completeRenames carries the renames out and then
 * drops the record. At start-up, recoverRenames reads any record left behind and either removes
 * the prepared files, when the first source still exists, or completes the renames.
 * removeStaleWorkFiles deletes leftover prepared files by name pattern.
 */
#include "store/WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString recordPath(const QString &folder)
{
    return QDir(folder).filePath(workFiles::renameRecord);
}

QString unique(const QString &stem)
{
    // A wildcard pattern for QDir name matching: the stem, a hyphen and anything after it.
    return stem + QStringLiteral("-*");
}

// The names of files that a piece of work writes and then renames or removes.
QStringList preparedNames()
{
    return {unique(workFiles::backupStem), unique(workFiles::importStem), unique(workFiles::referenceStem),
            unique(workFiles::settingsStem), unique(workFiles::reportStem)};
}

// A path of the record, relative to its folder, as a path inside the folder; empty when it would lead out of it.
QString inside(const QString &folder, const QString &relative)
{
    // Under /data, "../x" cleans to /x, which does not start with "/data/", so it is refused. A
    // path naming the folder itself fails as well, since it lacks the trailing slash.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative))
        return {};
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + relative);
    return path.startsWith(root + QLatin1Char('/')) ? path : QString();
}

// The recorded renames; empty when there is no record, or one this program did not write: a rename leading out of
// the folder, or from a file that is not one of its prepared files.
QList<PendingRename> readRecord(const QString &folder)
{
    QFile file(recordPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<PendingRename> renames;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // SkipEmptyParts drops the empty piece after the final newline, so it never fails the two-part
    // check.
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() != 2)
            return {};
        const PendingRename rename{inside(folder, parts.at(0)), inside(folder, parts.at(1))};
        if (rename.from.isEmpty() || rename.to.isEmpty()
            || !QDir::match(preparedNames(), QFileInfo(rename.from).fileName()))
            return {};
        renames << rename;
    }
    return renames;
}

} // namespace

bool recordRenames(const QString &folder, const QList<PendingRename> &renames, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // An existing record means earlier renames are unfinished, and writing over it would lose
    // them.
    if (QFileInfo::exists(recordPath(folder)))
        return fail(QStringLiteral("上一次替换文件的工作还没有完成，请重新启动程序后再试。"));
    QByteArray text;
    for (const PendingRename &rename : renames) {
        // Paths are stored relative to the folder and checked again with inside, so a rename
        // leading out of the folder is refused before anything is written.
        const QDir root(QFileInfo(folder).absoluteFilePath());
        const QString from = root.relativeFilePath(rename.from);
        const QString to = root.relativeFilePath(rename.to);
        if (inside(folder, from).isEmpty() || inside(folder, to).isEmpty())
            return fail(QStringLiteral("“%1”不在数据文件夹中。").arg(QDir::toNativeSeparators(rename.to)));
        text += (from + QLatin1Char('\t') + to + QLatin1Char('\n')).toUtf8();
    }
    return writeMarkFile(recordPath(folder), text, error);
}

bool writeMarkFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    QString why;
    // The bytes go to a new file beside the target and are flushed and synced. Only then is that
    // file renamed over the target, so the target is replaced only once the bytes are on disk. On
    // any failure the new file is removed.
    const QString part = newPrivateFile(info.absolutePath(), info.fileName(), &why);
    if (part.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    QFile file(part);
    bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    // The write's error text is kept before closing. A failed rename replaces it with its own
    // reason.
    why = file.errorString();
    file.close();
    written = written && syncToDisk(part) && renameFileOver(part, path, &why);
    if (!written) {
        QFile::remove(part);
        if (error)
            *error = QStringLiteral("无法写入“%1”：%2").arg(QDir::toNativeSeparators(path), why);
    }
    return written;
}

bool completeRenames(const QString &folder, const RenameFile &rename, QString *error)
{
    const QList<PendingRename> renames = readRecord(folder);
    for (qsizetype i = 1; i < renames.size(); ++i) {
        const PendingRename &r = renames.at(i);
        QString why;
        // A source that no longer exists counts as already renamed, so a repeated run skips it.
        // The first failure returns with the record left in place for another try.
        if (QFileInfo::exists(r.from) && !rename(r.from, r.to, &why)) {
            if (error)
                *error = QStringLiteral("无法替换“%1”：%2").arg(QDir::toNativeSeparators(r.to), why);
            return false;
        }
    }
    dropRenameRecord(folder);
    return true;
}

void dropRenameRecord(const QString &folder)
{
    QFile::remove(recordPath(folder));
    // The folder is synced so that the record's removal is itself on disk.
    syncToDisk(folder);
}

void recoverRenames(const QString &folder)
{
    if (!QFileInfo::exists(recordPath(folder)))
        return;
    const QList<PendingRename> renames = readRecord(folder);
    if (renames.isEmpty()) {
        dropRenameRecord(folder);
        return;
    }
    // While the first source is still there, the prepared sources are all removed and the record
    // is dropped, leaving every target as it was. Otherwise the remaining renames are completed.
    if (QFileInfo::exists(renames.first().from)) {
        for (const PendingRename &r : renames)
            QFile::remove(r.from);
        dropRenameRecord(folder);
        return;
    }
    completeRenames(folder);
}

void removeStaleWorkFiles(const QString &dataDir, const QString &databaseFile, const QString &backupDir)
{
    // The database's replacement file is the database file name plus the suffix; the pattern built
    // from it also covers names with a hyphen after it.
    const QString database = QFileInfo(databaseFile).fileName() + workFiles::replacementSuffix;
    const QList<std::pair<QString, QStringList>> folders
            = {{dataDir,
                {unique(workFiles::settingsStem), unique(workFiles::reportStem), unique(workFiles::renameRecord),
                 unique(workFiles::initialisationMark)}},
               {QFileInfo(databaseFile).absolutePath(),
                {unique(workFiles::importStem), unique(workFiles::referenceStem), database, unique(database)}},
               {backupDir, {unique(workFiles::backupStem)}}};
    for (const auto &[folder, names] : folders) {
        const QDir dir(folder);
        // Hidden and System are included so that files carrying those attributes are listed and
        // removed too.
        for (const QString &name : dir.entryList(names, QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(dir.filePath(name));
    }
}
