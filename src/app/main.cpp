#include <clocale>
#include <string_view>

#include <QApplication>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTranslator>

#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "legacy/ImportCommand.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/Office.h"
#include "platform/Prompter.h"
#include "platform/Shell.h"

namespace {

// veskaro --import <file.mdb> [--ini <cyfw.ini>]: no window, so no display is needed.
int importCommand(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veskaro"));
    std::setlocale(LC_NUMERIC, "C");
    QTextStream out(stdout);
    QTextStream err(stderr);
    SystemClock clock;
    return runImportCommand(QCoreApplication::arguments(), AppPaths::standard().dataDir, clock, out, err);
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--import")
            return importCommand(argc, argv);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veskaro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Veskaro"));
    std::setlocale(LC_NUMERIC, "C");
    installChineseFontSubstitutions();
    // The office works in Chinese: Qt's own dialogs (printer, font, file) speak it too.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    QtPrompter prompter;
    SystemClock clock;
    DesktopShell shell;
    DesktopOffice office;
    AppContext context(AppPaths::standard(), prompter, clock, shell, office);

    MainWindow window(context);
    if (!window.start())
        return 0;
    return QApplication::exec();
}
