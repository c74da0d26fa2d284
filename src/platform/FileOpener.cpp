/*
 * Looks up xdg-open, xdg-mime and soffice, else libreoffice, on the PATH at each find, then starts
 * them detached to show files. show uses xdg-open only when xdg-mime names a default application
 * for the MIME type, and otherwise LibreOffice. open prefers xdg-open whatever the type. A file is
 * only handed over when it exists, and always by its absolute path.
 */
#include "platform/FileOpener.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool startDetached(const QString &program, const QString &path)
{
    if (program.isEmpty() || !QFileInfo::exists(path))
        return false;
    return QProcess::startDetached(program, {QFileInfo(path).absoluteFilePath()});
}

} // namespace

FileOpener FileOpener::find()
{
    FileOpener opener;
    opener.m_xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    opener.m_xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    opener.m_office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (opener.m_office.isEmpty())
        opener.m_office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    return opener;
}

bool FileOpener::registered(const QString &mimeType) const
{
    // xdg-open hands the file to the application xdg-mime names; without one it would only fail later.
    if (m_xdgOpen.isEmpty() || m_xdgMime.isEmpty())
        return false;
    QProcess process;
    process.start(m_xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // Waits up to 5 s. On a timeout the query is killed and given 1 s more, and the type counts as
    // not registered.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    // A zero exit with empty output means no default application is set.
    return process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty();
}

bool FileOpener::canShow(const QString &mimeType) const
{
    // LibreOffice alone is enough, and show then starts LibreOffice for this type.
    return registered(mimeType) || !m_office.isEmpty();
}

bool FileOpener::show(const QString &path, const QString &mimeType) const
{
    if (registered(mimeType))
        return startDetached(m_xdgOpen, path);
    return startDetached(m_office, path);
}

bool FileOpener::open(const QString &path) const
{
    return startDetached(m_xdgOpen.isEmpty() ? m_office : m_xdgOpen, path);
}
