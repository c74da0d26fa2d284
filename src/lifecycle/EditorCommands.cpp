/*
 * Turns a register command into the editor's mode text and the register row it works on, stores
 * the mode in the shared state and opens the licence editor. Every command except IssueNew needs a
 * usable data row. When there is none, the command ends without opening anything, and a message
 * appears only when no row is selected.
 */
#include "lifecycle/EditorCommands.h"

#include "app/AppContext.h"
#include "lifecycle/LicenceEditorWindow.h"
#include "platform/Grid.h"
#include "platform/Prompter.h"
#include "register/RegisterController.h"

namespace {

const QString kNoRowSelected = QStringLiteral("对不起，你没有选择需补发的许可证号");

// The register shows an archive or the expired list: the editor's commands, but for a new licence, do nothing.
bool archiveOnView(const AppContext &context)
{
    static const QStringList views
            = {QStringLiteral("注销"), QStringLiteral("延续"), QStringLiteral("变更"), QStringLiteral("过期")};
    return views.contains(context.state.registerView);
}

// The selected data row of the register: the current row when it is selected, else the first selected row; 0 when
// no row is selected.
int selectedRow(const Grid &grid)
{
    const QList<int> selected = grid.selectedDataRows();
    if (selected.isEmpty())
        return 0;
    // Prefers the current row when it is selected: with rows 3 and 5 selected, current row 5 gives
    // 5 and current row 7 gives 3.
    return selected.contains(grid.currentDataRow()) ? grid.currentDataRow() : selected.first();
}

} // namespace

void runEditorCommand(AppContext &context, RegisterController &register_, QWidget *parent, EditorCommand command,
                      bool welcomeVisible)
{
    const Grid &grid = *register_.grid();
    QString mode;
    int row = 0;
    // Also sets row for the editor. It fails silently while the welcome page shows, and also for a
    // row whose column 2 is empty.
    const auto rowCheck = [&](const QString &noRowMessage) {
        if (welcomeVisible)
            return false;
        row = selectedRow(grid);
        if (row == 0) {
            context.prompter.inform(noRowMessage, Prompter::tipTitle(), parent);
            return false;
        }
        return !grid.cell(row, 2).isEmpty();
    };

    switch (command) {
    // A new licence needs no row, so row stays 0 and the archive views do not block it.
    case EditorCommand::IssueNew:
        mode = QStringLiteral("新发");
        break;
    case EditorCommand::Reprint:
    case EditorCommand::Renew:
    case EditorCommand::Change:
    case EditorCommand::Cancel:
    case EditorCommand::Reissue:
        if (archiveOnView(context) || !rowCheck(kNoRowSelected))
            return;
        mode = command == EditorCommand::Reprint  ? QStringLiteral("重打")
               : command == EditorCommand::Renew  ? QStringLiteral("延续")
               : command == EditorCommand::Change ? QStringLiteral("变更")
               : command == EditorCommand::Cancel ? QStringLiteral("注销")
                                                  : QStringLiteral("补发");
        break;
    case EditorCommand::Modify:
        if (archiveOnView(context) || !rowCheck(QStringLiteral("对不起，你没有选择需要修改的数据")))
            return;
        mode = QStringLiteral("修改");
        break;
    case EditorCommand::DoubleClick:
        if (archiveOnView(context))
            return;
        // A double click takes the current row without looking at the selection, and it never
        // shows a message.
        row = grid.currentDataRow();
        if (row == 0 || grid.cell(row, 2).isEmpty())
            return;
        mode = QStringLiteral("修改");
        break;
    }

    // Stored before the editor is built, because the editor reads its mode from the shared state.
    context.state.editorMode = mode;
    LicenceEditorWindow editor(context, register_, row, parent);
    context.prompter.runDialog(editor);
}
