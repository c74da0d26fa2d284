/*
 * Turns a register command into an editor mode and opens the licence editor modally. Every command
 * but IssueNew does nothing while the register shows an archive or the expired list. Those
 * commands also need a register row whose licence-number cell is filled; data row 0 means no row.
 * The mode is stored in the shared state before the editor is built, and the editor gets that
 * row's licence, or an empty record for a new licence.
 */
#include "app/EditorCommands.h"

#include "context/AppContext.h"
#include "lifecycle/LicenceEditorWindow.h"
#include "widgets/Grid.h"
#include "platform/Prompter.h"
#include "register/RegisterController.h"
#include "register/RegisterRow.h"

namespace {

const QString kNoRowSelected = QStringLiteral("对不起，你没有选择需补发的许可证号");

} // namespace

void runEditorCommand(AppContext &context, RegisterController &register_, QWidget *parent, EditorCommand command,
                      bool welcomeVisible)
{
    const Grid &grid = *register_.grid();
    // The register shows an archive or the expired list: the editor's commands, but for a new licence, do nothing.
    const bool archiveOnView = showsArchiveOrExpired(context.state.registerView);
    int row = 0;
    // Sets the captured row. It fails silently while the welcome page shows, with a message when
    // no row is selected, and silently again when the row has no licence number.
    const auto rowCheck = [&](const QString &noRowMessage) {
        if (welcomeVisible)
            return false;
        row = grid.selectedDataRow();
        if (row == 0) {
            context.prompter.inform(noRowMessage, Prompter::tipTitle(), parent);
            return false;
        }
        return !registerCell(grid, row, RegisterColumn::LicenceNumber).isEmpty();
    };

    EditorMode mode = EditorMode::New;
    switch (command) {
    case EditorCommand::IssueNew:
        mode = EditorMode::New;
        break;
    case EditorCommand::Reprint:
    case EditorCommand::Renew:
    case EditorCommand::Change:
    case EditorCommand::Cancel:
    case EditorCommand::Reissue:
        // Reprint, Renew, Change, Cancel and Reissue share one no-row message.
        if (archiveOnView || !rowCheck(kNoRowSelected))
            return;
        mode = command == EditorCommand::Reprint  ? EditorMode::Reprint
               : command == EditorCommand::Renew  ? EditorMode::Renew
               : command == EditorCommand::Change ? EditorMode::Change
               : command == EditorCommand::Cancel ? EditorMode::Cancel
                                                  : EditorMode::Reissue;
        break;
    case EditorCommand::Modify:
        if (archiveOnView || !rowCheck(QStringLiteral("对不起，你没有选择需要修改的数据")))
            return;
        mode = EditorMode::Modify;
        break;
    case EditorCommand::DoubleClick:
        if (archiveOnView)
            return;
        // A double click uses the current row, not the selection, and fails without any message.
        row = grid.currentDataRow();
        if (row == 0 || registerCell(grid, row, RegisterColumn::LicenceNumber).isEmpty())
            return;
        mode = EditorMode::Modify;
        break;
    }

    context.state.editorMode = mode;
    // IssueNew leaves row at 0, so the editor opens on an empty LicenceRecord. The refresher is
    // passed so the editor can update the register.
    LicenceEditorWindow editor(context, row > 0 ? licenceAtRow(context.database, grid, row) : LicenceRecord(),
                               register_.refresher(), parent);
    context.prompter.runDialog(editor);
}
