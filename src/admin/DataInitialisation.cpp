/*
 * Wipes the register data after a confirmation: clearRegisterData backs up and clears the data
 * under a progress window, and each failed outcome ends with a message and no further step. On
 * success the refresh callbacks run, the initialised setting is written, the menu item is hidden
 * and the basic-information window opens.
 */
#include "admin/DataInitialisation.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QWidget>

#include "admin/BasicInfoWindow.h"
#include "admin/DatabaseMaintenance.h"
#include "admin/LongWork.h"
#include "context/AppContext.h"
#include "context/Startup.h"
#include "platform/Prompter.h"
#include "store/Settings.h"

void initialiseData(AppContext &context, QWidget *mainWindow, const RegisterRefresh &refresh, QAction *menuItem)
{
    Prompter &prompter = context.prompter;
    if (!prompter.ask(QStringLiteral("真的要删除全部数据吗，确认后进行初始化，只能从备份中予以恢复！"),
                      Prompter::tipTitle(), mainWindow))
        return;

    InitialisationOutcome outcome;
    {
        // The block ends the LongWork before any message box is shown.
        LongWork work({mainWindow});
        outcome = clearRegisterData(context, work.progress());
    }
    // Each failure returns before the callbacks, the setting, the state or the menu item are
    // touched.
    switch (outcome.result) {
    case InitialisationOutcome::Result::NoSpace:
        prompter.inform(QStringLiteral("磁盘空间不足，不能先备份数据，没有进行初始化。\n") + outcome.error,
                        Prompter::tipTitle(), mainWindow, Prompter::Icon::Warning);
        return;
    case InitialisationOutcome::Result::BackupFailed:
        prompter.inform(QStringLiteral("数据没能备份，为保护数据，没有进行初始化，数据没有删除。\n") + outcome.error,
                        Prompter::tipTitle(), mainWindow, Prompter::Icon::Critical);
        return;
    case InitialisationOutcome::Result::DeleteFailed:
        prompter.inform(QStringLiteral("初始化失败，数据没有删除。\n") + outcome.error, Prompter::tipTitle(),
                        mainWindow, Prompter::Icon::Critical);
        return;
    case InitialisationOutcome::Result::Cleared:
        break;
    }
    prompter.inform(QStringLiteral("初始化成功！可以重新录入数据了。\n初始化前的数据已备份为“%1”。")
                            .arg(QDir::toNativeSeparators(outcome.backup)),
                    Prompter::tipTitle(), mainWindow);
    // Both callbacks are optional, and each runs only when set.
    if (refresh.clearGrid)
        refresh.clearGrid();
    if (refresh.refresh)
        refresh.refresh();
    // Only now that the tables are empty: the item stays offered for as long as the data was not cleared. The
    // mark set before the clearing goes once the settings say so; until then each start completes them.
    if (writeSetting(context, settingsKeys::usageSection, settingsKeys::initialised, settingsKeys::yes, mainWindow))
        QFile::remove(initialisationMark(context.paths));
    // The state is marked initialised even when the setting could not be written.
    context.state.initialisedFlag = settingsKeys::yes;
    if (menuItem)
        menuItem->setVisible(false);
    // Opened last, so the office's identity can be entered again at once; after a saved identity
    // the program restarts from there.
    openBasicInfo(context, mainWindow);
}
