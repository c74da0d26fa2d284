#include "store/Settings.h"

#include "platform/Ini.h"

using namespace settingsKeys;

int rowsPerPageFrom(const QString &text)
{
    bool ok = false;
    const int rows = text.trimmed().toInt(&ok);
    // 0 and anything unreadable become 22; a negative count would break the paging, and a huge one would take
    // the grid more memory than there is, so they do too.
    return ok && rows > 0 && rows <= kMaxRowsPerPage ? rows : 22;
}

void loadSettings(Ini &settings, GeneralSettings &state)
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
