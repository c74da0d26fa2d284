#include "context/AppContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "store/OperationLog.h"
#include "store/Settings.h"

AppPaths AppPaths::standard()
{
    AppPaths paths;
    const QString executableDir = QCoreApplication::applicationDirPath();
    const QString installed = QDir(executableDir).absoluteFilePath(QStringLiteral("../share/veskaro"));
    paths.programDir = QFileInfo::exists(executableDir + QStringLiteral("/image")) || !QFileInfo::exists(installed)
                               ? executableDir
                               : QDir::cleanPath(installed);
    paths.dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/veskaro");
    return paths;
}

AppContext::AppContext(AppPaths paths_, Prompter &prompter_, Clock &clock_, Shell &shell_, Office &office_)
    : paths(std::move(paths_))
    , prompter(prompter_)
    , clock(clock_)
    , shell(shell_)
    , office(office_)
    , database(&prompter_)
    , settings(paths.settingsFile())
{}

void writeLog(AppContext &context, const QString &behaviour)
{
    writeLog(context.database, context.clock.now(), context.state.operatorName, behaviour);
}

void loadSettings(AppContext &context)
{
    loadSettings(context.settings, context.state);
}
