/*
 * Holds one folder path. ensure creates the folder through makePrivateFolder and sets it to
 * owner-only rights. reserve calls ensure, then creates a uniquely named empty file in the folder,
 * such as report-20XX…-HHmmss-Ab3xYz.docx, where QTemporaryFile fills in the XXXXXX.
 */
#include "platform/OutputFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "platform/PrivateFolder.h"

OutputFolder::OutputFolder(QString path)
    : m_path(std::move(path))
{}

QString OutputFolder::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Veskaro");
}

bool OutputFolder::ensure(QString *error) const
{
    // An empty path is refused here instead of being passed on.
    if (m_path.isEmpty() || !makePrivateFolder(m_path)) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(m_path);
        return false;
    }
    // Set again and checked, because makePrivateFolder ignores whether restricting a folder that
    // already exists succeeded.
    if (!QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        if (error)
            *error = QStringLiteral("cannot restrict the folder %1 to its owner").arg(m_path);
        return false;
    }
    return true;
}

QString OutputFolder::reserve(const QString &base, const QDateTime &time, const QString &extension,
                              QString *error) const
{
    if (!ensure(error))
        return QString();
    // QTemporaryFile creates the name exclusively, with the permissions 0600.
    QTemporaryFile file(m_path + QLatin1Char('/') + base + QLatin1Char('-')
                        + time.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral("-XXXXXX.") + extension);
    // Without this the file would be deleted when file goes out of scope at return; the caller
    // gets a file that exists.
    file.setAutoRemove(false);
    if (!file.open()) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    return file.fileName();
}
