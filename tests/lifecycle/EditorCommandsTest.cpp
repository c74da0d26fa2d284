/*
 * Checks, command by command, what runEditorCommand does before the licence editor appears.
 * Depending on the register view, the welcome flag and the selected grid row, the command shows a
 * tip, does nothing, or opens LicenceEditorWindow in a given mode. Each case sets up the
 * one-licence grid from the EditorTest fixture and puts the view in context->state. It then
 * registers the expected message or editor dialog on prompter before running the command. An
 * editor that opens is checked for its mode and title, then closed with its 返回 button.
 */
#include <gtest/gtest.h>

#include "lifecycle/EditorCommands.h"
#include "EditorFixture.h"

namespace {

struct EntryCase
{
    const char *name;
    EditorCommand command;
    const char *view;
    // Passed as the last argument of runEditorCommand; the UnderWelcome cases set it.
    bool welcome;
    int selectedRow; // 0: none selected; 2: a row without a licence
    const char *message;
    const char *openedMode; // empty: the editor does not open
};

class EntryTest : public EditorTest, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(EntryTest, ChecksBeforeTheEditorOpens)
{
    const EntryCase &c = GetParam();
    showOneLicence();
    grid->clearSelection();
    grid->setCurrentDataRow(c.selectedRow);
    // A selectedRow of 1 makes data row 1 current and selects grid row 0. A value of 2 selects
    // grid row 1, the row without a licence. A value of 0 leaves nothing selected.
    if (c.selectedRow > 0)
        grid->selectRow(c.selectedRow - 1);
    else
        grid->setCurrentDataRow(0);
    context->state.registerView = QString::fromUtf8(c.view);
    // *c.message tests only the first character, so an empty message sets no expectation. Cases
    // with neither a message nor a mode set none at all.
    if (*c.message)
        prompter.expectMessage(QString::fromUtf8(c.message), Prompter::Answer::Ok, Prompter::tipTitle());
    if (*c.openedMode) {
        prompter.expectDialog<LicenceEditorWindow>([&](LicenceEditorWindow &w) {
            EXPECT_EQ(QString::fromUtf8(c.openedMode), context->state.editorMode);
            EXPECT_EQ(QStringLiteral("许可证发放（修改）、延续、变更、打印及注销管理"), w.windowTitle());
            // The stored unit name is checked only in modes other than 新发.
            if (context->state.editorMode != QStringLiteral("新发"))
                EXPECT_EQ(QStringLiteral("东街饭店"), edit(w, QStringLiteral("单位名称"))->text());
            button(w, QStringLiteral("返回"))->click();
        });
    }
    // Runs last because the message or editor is met during this call, so the expectations must
    // already be in place.
    runEditorCommand(*context, *controller, window.get(), c.command, c.welcome);
}

INSTANTIATE_TEST_SUITE_P(
        Cases, EntryTest,
        ::testing::Values(
                EntryCase{"IssueNewOnCancelledArchive", EditorCommand::IssueNew, "注销", false, 0, "", "新发"},
                EntryCase{"IssueNewUnderWelcome", EditorCommand::IssueNew, "", true, 0, "", "新发"},
                EntryCase{"ModifyOnCancelledArchive", EditorCommand::Modify, "注销", false, 1, "", ""},
                EntryCase{"RenewOnCancelledArchive", EditorCommand::Renew, "注销", false, 1, "", ""},
                EntryCase{"CancelOnExpiredView", EditorCommand::Cancel, "过期", false, 1, "", ""},
                EntryCase{"ReissueOnRenewalArchive", EditorCommand::Reissue, "延续", false, 1, "", ""},
                EntryCase{"ReprintOnChangeArchive", EditorCommand::Reprint, "变更", false, 1, "", ""},
                EntryCase{"DoubleClickOnCancelledArchive", EditorCommand::DoubleClick, "注销", false, 1, "", ""},
                EntryCase{"ModifyWithoutRow", EditorCommand::Modify, "", false, 0, "对不起，你没有选择需要修改的数据",
                          ""},
                EntryCase{"ChangeWithoutRow", EditorCommand::Change, "", false, 0, "对不起，你没有选择需补发的许可证号",
                          ""},
                EntryCase{"ReissueWithoutRow", EditorCommand::Reissue, "查询", false, 0,
                          "对不起，你没有选择需补发的许可证号", ""},
                EntryCase{"RenewUnderWelcome", EditorCommand::Renew, "", true, 1, "", ""},
                EntryCase{"ModifyUnderWelcome", EditorCommand::Modify, "", true, 0, "", ""},
                EntryCase{"CancelOnEmptyRow", EditorCommand::Cancel, "", false, 2, "", ""},
                EntryCase{"DoubleClickOnEmptyRow", EditorCommand::DoubleClick, "", false, 2, "", ""},
                EntryCase{"Modify", EditorCommand::Modify, "", false, 1, "", "修改"},
                EntryCase{"DoubleClick", EditorCommand::DoubleClick, "查询", false, 1, "", "修改"},
                EntryCase{"Renew", EditorCommand::Renew, "", false, 1, "", "延续"},
                EntryCase{"Change", EditorCommand::Change, "", false, 1, "", "变更"},
                EntryCase{"Cancel", EditorCommand::Cancel, "", false, 1, "", "注销"},
                EntryCase{"Reissue", EditorCommand::Reissue, "", false, 1, "", "补发"},
                EntryCase{"Reprint", EditorCommand::Reprint, "", false, 1, "", "重打"}),
        [](const auto &info) { return std::string(info.param.name); });

} // namespace
