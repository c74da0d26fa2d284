#pragma once

#include <functional>

#include <QString>

#include "context/AppState.h"
#include "platform/Ini.h"
#include "store/ChangeDetails.h"
#include "store/LicenceDatabase.h"
#include "store/Transaction.h"

class Clock;
class Office;
class Prompter;
class QWidget;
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

// Appends a row to the operation log for the logged-in operator at the clock's time; false when the row could not
// be written.
bool writeLog(AppContext &context, const QString &behaviour);

// The logged-in operator and the clock's time, for the details of a change.
ChangeAuthor changeAuthor(const AppContext &context);

// Runs the writes of an action and its log row in one transaction, so that a crash or a failure never leaves the
// one without the other. The first failure ends it, rolled back, with the engine's message (also in the
// database's lastError).
// Lock::Exclusive holds the office-wide write lock from the start, for writes that first read what they change.
StoreResult writeWithLog(AppContext &context, const QString &behaviour, const std::function<StoreResult()> &writes,
                         Transaction::Lock lock = Transaction::Lock::Deferred);

// Reads the settings file into the state; a missing file is created holding only the scheme "方案一". Tells the
// user (once per run) when the file cannot be read whole or cannot be created.
void loadSettings(AppContext &context, QWidget *parent = nullptr);

// Writes one key of the settings file (an empty value deletes it). A failure leaves the file as it was and is told
// to the user once per run.
bool writeSetting(AppContext &context, const QString &section, const QString &key, const QString &value,
                  QWidget *parent = nullptr);
