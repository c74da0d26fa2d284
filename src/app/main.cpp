#include <clocale>

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/MainWindow.h"
#include "context/AppContext.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/Office.h"
#include "platform/QtPrompter.h"
#include "platform/Shell.h"

int main(int argc, char **argv)
{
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
