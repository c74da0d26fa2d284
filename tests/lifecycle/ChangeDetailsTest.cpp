/*
 * Checks that each licence save records one row per changed column in 修改明细, and that a save whose
 * rows cannot be written keeps nothing at all. The tests build on EditorTest, which supplies the
 * database context, the scripted prompter, the fixed clock and helpers that open an editor in a
 * mode. Prompter expectations must be queued before clicking 保存, because the prompts appear during
 * the click. details reads the rows back in rowid order and checks the columns every row shares.
 */
#include <gtest/gtest.h>

#include "support/EditorFixture.h"

namespace {

// Every details row and every storedText lookup below expects this licence number.
const QString kNumber = QStringLiteral("某餐证字（2025）123456000001号");

// Finds the line edit by the object name 编辑框 plus the field name, and returns nullptr when there
// is none.
QLineEdit *box(QWidget &editor, const QString &name)
{
    return editor.findChild<QLineEdit *>(QStringLiteral("编辑框") + name);
}

class ChangeDetailsTest : public EditorTest
{
protected:
    // The rows of 修改明细, oldest first: 字段|修改前|修改后.
    QStringList details(const QString &who = {})
    {
        QStringList rows;
        Recordset rs(context->database);
        // rowid order gives the oldest-first order that the expected lists use.
        rs.openQuery(QStringLiteral("select * from 修改明细 order by rowid"));
        for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
            // Every row names the licence, the operator and the time of the save.
            EXPECT_EQ(kNumber, rs.readText(QStringLiteral("许可证号")));
            // Licence saves leave 受理编号 NULL.
            EXPECT_TRUE(rs.isNull(QStringLiteral("受理编号")));
            EXPECT_EQ(who.isEmpty() ? QStringLiteral("张三") : who, rs.readText(QStringLiteral("操作员")));
            // The fixture's clock is fixed, so the stored time must equal now() exactly.
            EXPECT_EQ(clock.now(), rs.readDateTime(QStringLiteral("时间")));
            rows << rs.readText(QStringLiteral("字段")) + QLatin1Char('|') + rs.readText(QStringLiteral("修改前"))
                            + QLatin1Char('|') + rs.readText(QStringLiteral("修改后"));
        }
        return rows;
    }

    void save(LicenceEditorWindow &w, EditorMode mode, const QString &saved)
    {
        // Only cancellation asks for confirmation before saving; answering yes lets the save go
        // on.
        if (mode == EditorMode::Cancel)
            prompter.expectQuestion(QStringLiteral("该单位即将被注销，请确认！"), true, QStringLiteral("重要提示"));
        prompter.expectMessage(saved);
        button(w, QStringLiteral("保存"))->click();
    }
};

struct DetailsCase
{
    const char *name;
    EditorMode mode;
    const char *saved;
    // May be empty, in which case the editor is saved as opened.
    std::function<void(LicenceEditorWindow &)> edit;
    // The expected 字段|修改前|修改后 rows, in the order written.
    QStringList rows;
};

class ChangeDetailsByModeTest : public ChangeDetailsTest, public ::testing::WithParamInterface<DetailsCase>
{
};

// Each save records the columns its mode writes whose values it changed, before and after, as the register shows
// them; columns left as they were leave no row.
TEST_P(ChangeDetailsByModeTest, RecordsEachChangedColumn)
{
    const DetailsCase &c = GetParam();
    showOneLicence();
    auto w = editorIn(c.mode);
    // An empty std::function marks a case with no edits.
    if (c.edit)
        c.edit(*w);
    save(*w, c.mode, QString::fromUtf8(c.saved));
    EXPECT_EQ(c.rows, details());
    // Each save adds exactly one log row, whatever the number of details rows.
    EXPECT_EQ(1, logTexts().size());
}

// Renewal, change and cancellation write rows for the issue date and 发证备注 without any edit,
// because the mode itself sets them. Renewal also moves the start and end dates. Dates appear in
// the register's 年月日 form. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
        Modes, ChangeDetailsByModeTest,
        ::testing::Values(DetailsCase{"Modification",
                                      EditorMode::Modify,
                                      "保存成功",
                                      [](LicenceEditorWindow &w) {
                                          box(w, QStringLiteral("单位地址"))->setText(QStringLiteral("城关镇东街2号"));
                                          // The area 12.5 is recorded as 12.5 and the new value as
                                          // 20, as the register shows them.
                                          box(w, QStringLiteral("营业面积"))->setText(QStringLiteral("20"));
                                      },
                                      {QStringLiteral("单位地址|城关镇东街1号|城关镇东街2号"),
                                       QStringLiteral("营业面积|12.5|20")}},
                          DetailsCase{"ModificationThatChangesNothing", EditorMode::Modify, "保存成功", {}, {}},
                          DetailsCase{"Renewal",
                                      EditorMode::Renew,
                                      "延续数据保存成功",
                                      {},
                                      {QStringLiteral("发证日期|2025年3月5日|2026年3月5日"),
                                       QStringLiteral("发证备注|新发|延续"),
                                       QStringLiteral("起始时间|2025年3月5日|2026年3月5日"),
                                       QStringLiteral("终止时间|2028年3月4日|2029年3月4日")}},
                          DetailsCase{"Change",
                                      EditorMode::Change,
                                      "保存成功",
                                      [](LicenceEditorWindow &w) {
                                          box(w, QStringLiteral("单位名称"))->setText(QStringLiteral("东街大饭店"));
                                      },
                                      {QStringLiteral("单位名称|东街饭店|东街大饭店"),
                                       QStringLiteral("发证日期|2025年3月5日|2026年3月5日"),
                                       QStringLiteral("发证备注|新发|变更")}},
                          DetailsCase{"Cancellation",
                                      EditorMode::Cancel,
                                      "该用户数据注销成功",
                                      {},
                                      {QStringLiteral("发证日期|2025年3月5日|2026年3月5日"),
                                       QStringLiteral("发证备注|新发|注销")}}),
        [](const auto &info) { return std::string(info.param.name); });

// A change and its details are kept together or not at all: when the details cannot be written, nothing of the
// save stays, neither the licence's new values, nor its archive copy, nor the log row.
TEST_F(ChangeDetailsTest, WithoutItsDetailsNoChangeIsKept)
{
    const std::pair<EditorMode, const char *> modes[] = {{EditorMode::Modify, "保存成功"},
                                                         {EditorMode::Renew, "延续数据保存成功"},
                                                         {EditorMode::Change, "保存成功"},
                                                         {EditorMode::Cancel, "该用户数据注销成功"}};
    showOneLicence();
    // With the table renamed, writing details fails in every mode, while the licence tables still
    // work.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("alter table 修改明细 rename to 明细暂存")));
    for (const auto &[mode, saved] : modes) {
        SCOPED_TRACE(editorModeText(mode).toStdString());
        auto w = editorIn(mode);
        edit(*w, QStringLiteral("单位地址"))->setText(QStringLiteral("城关镇东街2号"));
        if (mode == EditorMode::Cancel)
            prompter.expectQuestion(QStringLiteral("该单位即将被注销，请确认！"), true, QStringLiteral("重要提示"));
        // The failure message carries the reason after this prefix.
        prompter.expectMessageContaining(QStringLiteral("不小心就失败了\n原因："));
        button(*w, QStringLiteral("保存"))->click();
        // The address and 发证备注 keep their old values, so the licence update was undone along with
        // the details.
        EXPECT_EQ(QStringLiteral("城关镇东街1号"), storedText(QStringLiteral("单位地址"), kNumber));
        EXPECT_EQ(QStringLiteral("新发"), storedText(QStringLiteral("发证备注"), kNumber));
        for (const char *archive : {"延续备份", "变更备份", "注销存档"})
            EXPECT_EQ(0, countRows(QString::fromUtf8(archive))) << archive;
        EXPECT_TRUE(logTexts().isEmpty());
        // 保存 stays enabled, so the same save can be tried again.
        EXPECT_TRUE(button(*w, QStringLiteral("保存"))->isEnabled());
    }

    // Once the table takes rows again, the same save goes through with its details.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("alter table 明细暂存 rename to 修改明细")));
    auto w = editorIn(EditorMode::Modify);
    edit(*w, QStringLiteral("单位地址"))->setText(QStringLiteral("城关镇东街2号"));
    save(*w, EditorMode::Modify, QStringLiteral("保存成功"));
    // Only this save's row exists, since the failed attempts left none.
    EXPECT_EQ(QStringList{QStringLiteral("单位地址|城关镇东街1号|城关镇东街2号")}, details());
}

} // namespace
