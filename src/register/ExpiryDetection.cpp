/*
 * Runs the expiry check after a confirmation and inside a progress window, then reports the
 * result. A cancel or a read failure ends with a single message. Otherwise each non-empty group's
 * count is told, with a warning when its file could not be written, and the files written in this
 * run are opened through the shell.
 */
#include "register/ExpiryDetection.h"

#include <QDir>

#include "context/AppContext.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/Shell.h"
#include "register/ExpiryCheck.h"
#include "widgets/WorkProgressWindow.h"

namespace {

// An empty group says nothing, and its error is empty anyway, so a file problem is only reported
// for a group that has licences.
void tellCount(AppContext &context, QWidget *parent, const expiry::ListFile &list, const QString &what,
               const QString &fileName)
{
    if (list.count == 0)
        return;
    context.prompter.inform(
            QStringLiteral("注意：共计%1户单位餐饮服务许可证%2，明细见“%3。”").arg(list.count).arg(what, fileName),
            Prompter::tipTitle(), parent);
    if (!list.error.isEmpty()) {
        context.prompter.inform(
                QStringLiteral("清单文件“%1”没能写入：%2").arg(QDir::toNativeSeparators(list.path), list.error),
                Prompter::tipTitle(), parent, Prompter::Icon::Warning);
    }
}

} // namespace

void detectExpiry(AppContext &context, QWidget *parent)
{
    if (!context.prompter.ask(QStringLiteral("提示：如数据量过多，检测的时间可能会较长，请耐心等候，点击是继续.."),
                              Prompter::tipTitle(), parent))
        return;

    expiry::Result result;
    {
        WorkProgressWindow window(QStringLiteral("正在检测即将过期和已经过期的许可证…"), parent);
        result = expiry::run(context.database, context.clock.now().date(), context.state.reminderMonths,
                             context.paths.dataDir, window.progress());
    }
    // Checked before result.read, since a cancel also leaves read false.
    if (result.cancelled) {
        context.prompter.inform(QStringLiteral("已取消检测，清单文件没有改动。"), Prompter::tipTitle(), parent);
        return;
    }

    if (!result.read) {
        context.prompter.inform(QStringLiteral("读取许可证数据失败，没有进行检测：%1").arg(result.readError),
                                Prompter::tipTitle(), parent, Prompter::Icon::Warning);
        return;
    }
    tellCount(context, parent, result.soon, QStringLiteral("即将到期"), expiry::soonFileName());
    tellCount(context, parent, result.expired, QStringLiteral("已经过期"), expiry::expiredFileName());

    // Only this run's lists: a file left by an earlier run would show an old result as today's.
    for (const expiry::ListFile *list : {&result.soon, &result.expired}) {
        if (list->written && !context.shell.openFile(list->path))
            context.prompter.inform(QStringLiteral("清单已生成，但不能打开，文件在：\n")
                                            + QDir::toNativeSeparators(list->path),
                                    Prompter::tipTitle(), parent);
    }
}
