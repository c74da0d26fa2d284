#include "store/SaveFailure.h"

#include <QDir>
#include <QFileInfo>

#include "store/LicenceDatabase.h"

namespace {

// SQLite's result code for a write to a read-only file or folder; the extended codes keep it in their low byte.
constexpr int kReadOnly = 8;

} // namespace

QString saveFailureReason(const LicenceDatabase &database)
{
    const QSqlError &error = database.lastSqlError();
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    if (numeric && (code & 0xff) == kReadOnly) {
        const QFileInfo file(database.path());
        return QStringLiteral("数据不能写入：数据库文件“%1”是只读的。请检查这个文件和它所在的文件夹“%2”是否允许写入。")
                .arg(QDir::toNativeSeparators(file.absoluteFilePath()), QDir::toNativeSeparators(file.absolutePath()));
    }
    const QString reason = error.databaseText().isEmpty() ? database.lastError() : error.databaseText();
    return QStringLiteral("原因：") + reason;
}

QString withSaveFailureReason(const QString &message, const LicenceDatabase &database)
{
    return message + QLatin1Char('\n') + saveFailureReason(database);
}
