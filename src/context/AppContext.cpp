/*
 * Builds the program's paths and the shared context, and gives every window its helpers for the
 * operation log, transactions and the settings file. writeWithLog wraps an action's writes and its
 * log row in one Transaction and commits only when both have succeeded. loadSettings and
 * writeSetting report settings-file trouble through tellOnce. tellOnce sets the state's
 * settingsTroubleTold flag, so the user hears of such trouble at most once per run.
 */
#include "context/AppContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "store/OperationLog.h"
#include "store/Settings.h"
#include "store/Transaction.h"

AppPaths AppPaths::standard()
{
    AppPaths paths;
    const QString executableDir = QCoreApplication::applicationDirPath();
    const QString installed = QDir(executableDir).absoluteFilePath(QStringLiteral("../share/veskaro"));
    // The executable's own folder is used when it holds an image folder or when no
    // ../share/veskaro exists beside it; only otherwise is the installed share folder taken.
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

bool writeLog(AppContext &context, const QString &behaviour)
{
    return writeLog(context.database, context.clock.now(), context.state.operatorName, behaviour);
}

ChangeAuthor changeAuthor(const AppContext &context)
{
    return {context.clock.now(), context.state.operatorName};
}

StoreResult writeWithLog(AppContext &context, const QString &behaviour, const std::function<StoreResult()> &writes,
                         Transaction::Lock lock)
{
    Transaction transaction(context.database, lock);
    // A transaction that never began returns its own failure before any write runs.
    if (!transaction.begun())
        return transaction.begun();
    // Returning here, or after a failed log row, leaves the writes uncommitted; only commit makes
    // them stand.
    if (const StoreResult written = writes(); !written)
        return written;
    if (!writeLog(context, behaviour))
        return StoreResult::failure(context.database.lastError());
    return transaction.commit();
}

namespace {

void tellOnce(AppContext &context, const QString &text, QWidget *parent)
{
    if (context.state.settingsTroubleTold)
        return;
    context.state.settingsTroubleTold = true;
    context.prompter.inform(text, Prompter::tipTitle(), parent, Prompter::Icon::Warning);
}

QString settingsFileName(const AppContext &context)
{
    return QDir::toNativeSeparators(context.settings.path());
}

} // namespace

void loadSettings(AppContext &context, QWidget *parent)
{
    const bool existed = context.settings.exists();
    loadSettings(context.settings, context.state);
    const QString problem = context.settings.readProblem();
    if (!problem.isEmpty()) {
        tellOnce(context,
                 QStringLiteral("设置文件“%1”没能完整读出（%2）。\n为了不丢失其中的设置，程序不会改写这个文件，"
                                "这次运行中更改的设置将不被保存。请检查这个文件。")
                         .arg(settingsFileName(context), problem),
                 parent);
    } else if (!existed && !context.settings.exists()) {
        tellOnce(context,
                 QStringLiteral("设置文件“%1”无法建立（%2），这次运行中更改的设置将不被保存。")
                         .arg(settingsFileName(context), context.settings.lastError()),
                 parent);
    }
}

bool writeSetting(AppContext &context, const QString &section, const QString &key, const QString &value,
                  QWidget *parent)
{
    if (context.settings.write(section, key, value))
        return true;
    tellOnce(context,
             QStringLiteral("设置文件“%1”无法写入（%2），这次的设置没有保存；文件原有的内容没有改动。")
                     .arg(settingsFileName(context), context.settings.lastError()),
             parent);
    return false;
}
