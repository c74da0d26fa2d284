#pragma once

#include <QString>

// Opening files with their associated program, starting the program again and the desktop shortcut.
class Shell
{
public:
    virtual ~Shell() = default;
    virtual bool openFile(const QString &path) = 0;
    virtual bool restartProgram() = 0;
    // Creates or overwrites the desktop entry that starts the program.
    virtual bool createDesktopShortcut(const QString &description) = 0;
};

class DesktopShell : public Shell
{
public:
    bool openFile(const QString &path) override;
    bool restartProgram() override;
    bool createDesktopShortcut(const QString &description) override;

    // The XDG desktop entry text for the program at executablePath.
    static QString desktopEntry(const QString &executablePath, const QString &iconPath, const QString &description);
};
