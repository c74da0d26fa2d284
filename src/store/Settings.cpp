#include "store/Settings.h"

#include <QDir>

#include "app/AppContext.h"
#include "app/AppState.h"
#include "platform/Ini.h"
#include "platform/Prompter.h"

using namespace settingsKeys;

namespace {

void tellOnce(AppContext &context, const QString &text, QWidget *parent)
{
    if (context.state.settingsTroubleTold)
        return;
    context.state.settingsTroubleTold = true;
    context.prompter.inform(text, Prompter::tipTitle(), parent, Prompter::Icon::Warning);
}

QString fileName(const AppContext &context)
{
    return QDir::toNativeSeparators(context.settings.path());
}

} // namespace

int rowsPerPageFrom(const QString &text)
{
    bool ok = false;
    const int rows = text.trimmed().toInt(&ok);
    // 0 and anything unreadable become 22; a negative count would break the paging, and a huge one would take
    // the grid more memory than there is, so they do too.
    return ok && rows > 0 && rows <= kMaxRowsPerPage ? rows : 22;
}

void loadSettings(Ini &settings, AppState &state)
{
    if (!settings.exists()) {
        // Also when the file cannot be created, the scheme in use is "方案一".
        state.printSchemeName = QStringLiteral("方案一");
        settings.write(printSection, savedScheme, state.printSchemeName);
        state.initialisedFlag.clear();
        state.fixedNumberFlag.clear();
        state.fixedStartNumber.clear();
        state.reminderNote.clear();
        state.reminderNoteFlag.clear();
        state.expiryReminderFlag.clear();
        state.annualReviewFlag.clear();
        state.rowsPerPage = 22;
        state.shortcutFlag.clear();
        return;
    }
    state.printSchemeName = settings.read(printSection, savedScheme);
    state.initialisedFlag = settings.read(usageSection, initialised);
    state.fixedNumberFlag = settings.read(otherSection, fixedNumber);
    state.fixedStartNumber = settings.read(otherSection, fixedStartNumber);
    state.reminderNote = settings.read(otherSection, reminderNote);
    state.reminderNoteFlag = settings.read(otherSection, reminderNoteFlag);
    state.expiryReminderFlag = settings.read(otherSection, expiryReminder);
    state.annualReviewFlag = settings.read(otherSection, annualReview);
    state.rowsPerPage = rowsPerPageFrom(settings.read(otherSection, rowsPerPage));
    state.shortcutFlag = settings.read(otherSection, shortcut);
}

void loadSettings(AppContext &context, QWidget *parent)
{
    const bool existed = context.settings.exists();
    loadSettings(context.settings, context.state);
    const QString problem = context.settings.readProblem();
    if (!problem.isEmpty()) {
        tellOnce(context,
                 QStringLiteral("设置文件“%1”没能完整读出（%2）。\n为了不丢失其中的设置，程序不会改写这个文件，"
                                "这次运行中更改的设置将不被保存。请检查这个文件。")
                         .arg(fileName(context), problem),
                 parent);
    } else if (!existed && !context.settings.exists()) {
        tellOnce(context,
                 QStringLiteral("设置文件“%1”无法建立（%2），这次运行中更改的设置将不被保存。")
                         .arg(fileName(context), context.settings.lastError()),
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
                     .arg(fileName(context), context.settings.lastError()),
             parent);
    return false;
}
