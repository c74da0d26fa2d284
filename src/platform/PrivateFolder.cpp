#include "platform/PrivateFolder.h"

#include <cerrno>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr QFileDevice::Permissions kOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

} // namespace

bool makePrivateFolder(const QString &path, QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (info.isDir()) {
        QFile::setPermissions(path, QFile::permissions(path) & kOwner);
        return true;
    }
    if (info.exists()) {
        if (error)
            *error = QStringLiteral("“%1”是一个文件，不是文件夹").arg(shown);
        return false;
    }
    // Made one by one from the first that is missing, never open to others for a moment: mkdir's mode can only
    // lose bits to the umask, and chmod gives the owner back what a strict umask took.
    QStringList missing;
    for (QFileInfo folder(QDir::cleanPath(info.absoluteFilePath())); !folder.exists() && !folder.isRoot();
         folder = QFileInfo(folder.absolutePath()))
        missing.prepend(folder.absoluteFilePath());
    for (const QString &folder : std::as_const(missing)) {
        const QByteArray name = QFile::encodeName(folder);
        if ((::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) || !QFileInfo(folder).isDir()
            || ::chmod(name.constData(), 0700) != 0) {
            if (error)
                *error = QStringLiteral("无法建立文件夹“%1”").arg(shown);
            return false;
        }
    }
    return true;
}
