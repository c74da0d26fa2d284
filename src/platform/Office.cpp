#include "platform/Office.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

bool DesktopOffice::hasApplicationFor(const QString &mimeType)
{
    // xdg-mime names the desktop file registered for the type; an empty answer means none.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
    QProcess process;
    process.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!process.waitForFinished(5000))
        return false;
    return !process.readAllStandardOutput().trimmed().isEmpty();
}

bool DesktopOffice::hasWordProcessor() const
{
    return hasApplicationFor(QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"));
}

bool DesktopOffice::hasSpreadsheet() const
{
    return hasApplicationFor(QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
}

bool DesktopOffice::showDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}
