/*
 * DesktopShell carries out the Shell calls against the desktop. openFile hands the path to the
 * opener that FileOpener::find() returns. restartProgram starts the running executable again,
 * detached and with no arguments. createDesktopShortcut builds an XDG entry with desktopEntry and
 * writes it as Veskaro.desktop in the user's desktop folder through writeWholeFile. The write uses
 * owner-executable permissions, so the file is only ever in place complete.
 */
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/FileOpener.h"
#include "platform/WholeFile.h"

bool DesktopShell::openFile(const QString &path)
{
    return FileOpener::find().open(path);
}

bool DesktopShell::restartProgram()
{
    // The new process gets no arguments and does not wait on this one; this process is not ended
    // here, and false means the executable could not be started.
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}

QString DesktopShell::desktopEntry(const QString &executablePath, const QString &iconPath, const QString &description)
{
    // Exec takes the path quoted, so a folder name with blanks still starts the program.
    QString exec = executablePath;
    // Backslashes are doubled before quotes are escaped; the other order would double the
    // backslash just put before each quote. Example: C:\a"b becomes C:\\a\"b inside the quotes.
    exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=Veskaro\n");
    text += QStringLiteral("Comment=") + description + QLatin1Char('\n');
    text += QStringLiteral("Exec=\"") + exec + QStringLiteral("\"\n");
    // An empty iconPath leaves the Icon key out, so the entry carries no icon at all rather than
    // an empty one.
    if (!iconPath.isEmpty())
        text += QStringLiteral("Icon=") + iconPath + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\nCategories=Office;\n");
    return text;
}

bool DesktopShell::createDesktopShortcut(const QString &description)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // mkpath succeeds when the folder already exists, so only an unknown or uncreatable desktop
    // folder stops the shortcut.
    if (desktop.isEmpty() || !QDir().mkpath(desktop))
        return false;
    const QString executable = QCoreApplication::applicationFilePath();
    // The icon is looked for in image/ beside the executable; when it is missing the entry is
    // written without one.
    const QString icon = QFileInfo(executable).absolutePath() + QStringLiteral("/image/veskaro.png");
    // Desktops start only entries marked executable.
    return writeWholeFile(QDir(desktop).filePath(QStringLiteral("Veskaro.desktop")),
                          desktopEntry(executable, QFileInfo::exists(icon) ? icon : QString(), description).toUtf8(),
                          nullptr,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}
