#include "admin/Restart.h"

#include <QWidget>

#include "context/AppContext.h"
#include "platform/Prompter.h"
#include "platform/Shell.h"

void restartProgram(AppContext &context, QWidget *mainWindow)
{
    // Started before this run ends: the new run waits for this one to let go of the data folder.
    if (!context.shell.restartProgram())
        context.prompter.inform(QStringLiteral("程序没能自动重新启动，请在它退出后重新运行本程序。"),
                                Prompter::tipTitle(), mainWindow, Prompter::Icon::Warning);
    if (mainWindow)
        mainWindow->close();
}
