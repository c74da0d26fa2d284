#include <QApplication>

#include "app/MainWindow.h"
#include "app/ProgramSetup.h"
#include "context/AppContext.h"
#include "platform/Clock.h"
#include "platform/Office.h"
#include "platform/QtPrompter.h"
#include "platform/Shell.h"

int main(int argc, char **argv)
{
    prepareProgramEnvironment();
    QApplication app(argc, argv);
    setUpProgram(app);

    QtPrompter prompter;
    SystemClock clock;
    DesktopShell shell;
    DesktopOffice office;
    AppContext context(AppPaths::standard(), prompter, clock, shell, office);

    MainWindow window(context);
    if (!window.start())
        return window.startRefused() ? 1 : 0;
    return QApplication::exec();
}
