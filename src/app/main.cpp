/*
 * Picks the program's mode from its arguments. The import option and the console options each run
 * under a QCoreApplication with no window, so they need no display. Only when none of these
 * options is given does the desktop program start: its environment is prepared before the
 * QApplication exists, and its context is built from the real desktop services.
 */
#include <clocale>
#include <string_view>

#include <QApplication>
#include <QTextStream>

#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/ProgramSetup.h"
#include "context/AppContext.h"
#include "legacy/ImportCommand.h"
#include "platform/Clock.h"
#include "platform/Office.h"
#include "widgets/QtPrompter.h"
#include "platform/Shell.h"

namespace {

// veskaro --import <file.mdb> [--ini <cyfw.ini>]: no window, so no display is needed.
int importCommand(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veskaro"));
    // C library number formatting then uses a decimal point, whatever locale the user runs.
    std::setlocale(LC_NUMERIC, "C");
    QTextStream out(stdout);
    QTextStream err(stderr);
    SystemClock clock;
    return runImportCommand(QCoreApplication::arguments(), AppPaths::standard().dataDir, clock, out, err);
}

// The options that print or check and end, without a window and so without a display.
int consoleCommand(int argc, char **argv, std::string_view option)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veskaro"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (option == "--version") {
        out << versionText();
        return 0;
    }
    if (option == "--help") {
        out << commandLineHelp();
        return 0;
    }
    if (option == "--create-server-database")
        return runCreateServerDatabase(QCoreApplication::arguments(), out, err);
    if (option == "--copy-to-server")
        return runCopyToServer(QCoreApplication::arguments(), AppPaths::standard(), out, err);
    // Any other option reaching here is --check, the only option main passes on besides the four
    // tested above.
    return runSelfCheck(AppPaths::standard(), out, err);
}

} // namespace

int main(int argc, char **argv)
{
    // The first recognised option anywhere on the line decides the mode; the command it starts
    // sees the full argument list.
    for (int i = 1; i < argc; ++i) {
        const std::string_view option(argv[i]);
        if (option == "--import")
            return importCommand(argc, argv);
        if (option == "--version" || option == "--help" || option == "--check" || option == "--create-server-database"
            || option == "--copy-to-server")
            return consoleCommand(argc, argv, option);
    }
    prepareProgramEnvironment();
    QApplication app(argc, argv);
    setUpProgram(app);

    QtPrompter prompter;
    SystemClock clock;
    DesktopShell shell;
    DesktopOffice office;
    AppContext context(AppPaths::standard(), prompter, clock, shell, office);

    MainWindow window(context);
    // A start that fails skips the event loop and exits with 1 when startRefused says so, else
    // with 0.
    if (!window.start())
        return window.startRefused() ? 1 : 0;
    return QApplication::exec();
}
