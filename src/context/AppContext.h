#pragma once

#include <QString>

#include "context/AppState.h"
#include "platform/Ini.h"
#include "store/LicenceDatabase.h"

class Clock;
class Office;
class Prompter;
class Shell;

// The two roots of the program: the program folder (what ships, read only) and the data folder (what the office
// writes: the database, backups, the settings file, exports).
struct AppPaths
{
    QString programDir;
    QString dataDir;

    QString databaseFile() const { return dataDir + QStringLiteral("/data/cy.mdb"); }
    QString settingsFile() const { return dataDir + QStringLiteral("/cyfw.ini"); }
    QString backupDir() const { return dataDir + QStringLiteral("/backup"); }
    QString imageFile(const QString &name) const { return programDir + QStringLiteral("/image/") + name; }

    // The paths of the installed or built program: the executable's folder (or ../share/veskaro) and
    // $XDG_DATA_HOME/veskaro.
    static AppPaths standard();
};

// Handed to every window: the paths, the database, the process state, the settings file and the seams to the
// desktop. No window reaches the OS except through these. Every reader opens a cursor of its own on the database.
class AppContext
{
public:
    AppContext(AppPaths paths, Prompter &prompter, Clock &clock, Shell &shell, Office &office);

    AppPaths paths;
    Prompter &prompter;
    Clock &clock;
    Shell &shell;
    Office &office;
    LicenceDatabase database;
    AppState state;
    Ini settings;
};

// Appends a row to the operation log for the logged-in operator at the clock's time.
void writeLog(AppContext &context, const QString &behaviour);

// Reads the settings file into the state; a missing file is created holding only the scheme "方案一".
void loadSettings(AppContext &context);
