/*
 * Drives runEditorCommand through a parameterised gtest suite, one run per EntryCase. Each case
 * sets a command, a register view, the welcome state and a selected row, and checks whether a
 * message comes first and whether the licence editor opens, and in which mode. showOneLicence
 * fills the grid, and the case's selected row decides what the command sees. When the editor is
 * expected, the dialog handler checks the mode and caption, plus the loaded unit name in every
 * mode but New. It then closes the editor with 返回 so the command can return.
 */
#include <optional>

#include <gtest/gtest.h>

#include "app/EditorCommands.h"
#include "support/EditorFixture.h"

namespace {

// One row of the table below. An empty message means no prompt is expected, and the name becomes
// the test's suffix.
struct EntryCase
{
    const char *name;
    EditorCommand command;
    RegisterView view;
    bool welcome;
    int selectedRow; // 0: none selected; 2: a row without a licence
    const char *message;
    std::optional<EditorMode> openedMode; // none: the editor does not open
};

class EntryTest : public EditorTest, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(EntryTest, ChecksBeforeTheEditorOpens)
{
    const EntryCase &c = GetParam();
    showOneLicence();
    grid->clearSelection();
    // selectRow counts from 0 while data rows count from 1, so data row 1 is grid row 0. For case
    // 0 the selection stays cleared and the current data row is set to 0 again after the branch.
    grid->setCurrentDataRow(c.selectedRow);
    if (c.selectedRow > 0)
        grid->selectRow(c.selectedRow - 1);
    else
        grid->setCurrentDataRow(0);
    context->state.registerView = c.view;
    // *c.message tests for an empty C string, so only cases with text queue the tip prompt.
    if (*c.message)
        prompter.expectMessage(QString::fromUtf8(c.message), Prompter::Answer::Ok, Prompter::tipTitle());
    if (c.openedMode) {
        prompter.expectDialog<LicenceEditorWindow>([&](LicenceEditorWindow &w) {
            // The handler runs while the editor is open, so it reads the mode the command put into
            // the shared state.
            EXPECT_EQ(*c.openedMode, context->state.editorMode);
            EXPECT_EQ(QStringLiteral("许可证发放（修改）、延续、变更、打印及注销管理"), w.windowTitle());
            // A New editor opens empty. Every other mode loads the selected licence, whose unit
            // name in the fixture is 东街饭店.
            if (context->state.editorMode != EditorMode::New)
                EXPECT_EQ(QStringLiteral("东街饭店"), edit(w, QStringLiteral("单位名称"))->text());
            button(w, QStringLiteral("返回"))->click();
        });
    }
    // Every check sits in the prompter expectations queued above; nothing is asserted on the call
    // itself.
    runEditorCommand(*context, *controller, window.get(), c.command, c.welcome);
}

// The table reads as follows. IssueNew opens even on the cancellation archive or under the welcome
// picture. On any archive view or the expired view every other command neither opens nor speaks.
// Without a row, Modify shows one message while Change and Reissue share another. Under the
// welcome picture, Renew and Modify stay silent. A row without a licence stops Cancel and
// DoubleClick silently. Otherwise each command opens its own mode, and DoubleClick opens Modify.
INSTANTIATE_TEST_SUITE_P(
        Cases, EntryTest,
        ::testing::Values(
                EntryCase{"IssueNewOnCancelledArchive", EditorCommand::IssueNew, RegisterView::CancellationArchive,
                          false, 0, "", EditorMode::New},
                EntryCase{"IssueNewUnderWelcome", EditorCommand::IssueNew, RegisterView::Normal, true, 0, "",
                          EditorMode::New},
                EntryCase{"ModifyOnCancelledArchive", EditorCommand::Modify, RegisterView::CancellationArchive, false,
                          1, "", std::nullopt},
                EntryCase{"RenewOnCancelledArchive", EditorCommand::Renew, RegisterView::CancellationArchive, false, 1,
                          "", std::nullopt},
                EntryCase{"CancelOnExpiredView", EditorCommand::Cancel, RegisterView::Expired, false, 1, "",
                          std::nullopt},
                EntryCase{"ReissueOnRenewalArchive", EditorCommand::Reissue, RegisterView::RenewalArchive, false, 1, "",
                          std::nullopt},
                EntryCase{"ReprintOnChangeArchive", EditorCommand::Reprint, RegisterView::ChangeArchive, false, 1, "",
                          std::nullopt},
                EntryCase{"DoubleClickOnCancelledArchive", EditorCommand::DoubleClick,
                          RegisterView::CancellationArchive, false, 1, "", std::nullopt},
                EntryCase{"ModifyWithoutRow", EditorCommand::Modify, RegisterView::Normal, false, 0,
                          "对不起，你没有选择需要修改的数据", std::nullopt},
                EntryCase{"ChangeWithoutRow", EditorCommand::Change, RegisterView::Normal, false, 0,
                          "对不起，你没有选择需补发的许可证号", std::nullopt},
                EntryCase{"ReissueWithoutRow", EditorCommand::Reissue, RegisterView::Query, false, 0,
                          "对不起，你没有选择需补发的许可证号", std::nullopt},
                EntryCase{"RenewUnderWelcome", EditorCommand::Renew, RegisterView::Normal, true, 1, "", std::nullopt},
                EntryCase{"ModifyUnderWelcome", EditorCommand::Modify, RegisterView::Normal, true, 0, "", std::nullopt},
                EntryCase{"CancelOnEmptyRow", EditorCommand::Cancel, RegisterView::Normal, false, 2, "", std::nullopt},
                EntryCase{"DoubleClickOnEmptyRow", EditorCommand::DoubleClick, RegisterView::Normal, false, 2, "",
                          std::nullopt},
                EntryCase{"Modify", EditorCommand::Modify, RegisterView::Normal, false, 1, "", EditorMode::Modify},
                EntryCase{"DoubleClick", EditorCommand::DoubleClick, RegisterView::Query, false, 1, "",
                          EditorMode::Modify},
                EntryCase{"Renew", EditorCommand::Renew, RegisterView::Normal, false, 1, "", EditorMode::Renew},
                EntryCase{"Change", EditorCommand::Change, RegisterView::Normal, false, 1, "", EditorMode::Change},
                EntryCase{"Cancel", EditorCommand::Cancel, RegisterView::Normal, false, 1, "", EditorMode::Cancel},
                EntryCase{"Reissue", EditorCommand::Reissue, RegisterView::Normal, false, 1, "", EditorMode::Reissue},
                EntryCase{"Reprint", EditorCommand::Reprint, RegisterView::Normal, false, 1, "", EditorMode::Reprint}),
        [](const auto &info) { return std::string(info.param.name); });

} // namespace
