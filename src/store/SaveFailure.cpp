/*
 * Builds the reason shown to the user when a save fails, from the database's last failure, either
 * naming the read-only file and its folder or passing on the engine's message.
 */
#include "store/SaveFailure.h"

#include <QDir>
#include <QFileInfo>

#include "store/LicenceDatabase.h"

QString saveFailureReason(const LicenceDatabase &database)
{
    const EngineError &error = database.lastFailure();
    // With an empty path there is no file or folder to name, so a read-only failure falls back to
    // the engine's message.
    if (error.kind == EngineFailure::ReadOnly && !database.path().isEmpty()) {
        const QFileInfo file(database.path());
        return QStringLiteral("数据不能写入：数据库文件“%1”是只读的。请检查这个文件和它所在的文件夹“%2”是否允许写入。")
                .arg(QDir::toNativeSeparators(file.absoluteFilePath()), QDir::toNativeSeparators(file.absolutePath()));
    }
    return QStringLiteral("原因：") + error.message;
}

QString withSaveFailureReason(const QString &message, const LicenceDatabase &database)
{
    return message + QLatin1Char('\n') + saveFailureReason(database);
}
