/*
 * Tests the tab that edits the lookup lists: a combo box chooses the list, a tree shows its values
 * with their sequence number in column 0 and the value in column 1, and a text box with the
 * buttons 增加, 修改 and 删除 edits them. choose sets the combo's index, pick selects a value as the
 * user would, and act types into the box, expects a message titled 温馨提示 and presses a button. The
 * cases cover the list the tab opens on, the two lists sharing 餐饮类别, refusals of blank or
 * unchanged values, duplicates, quotes and the fixed issue kinds.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "AdminTest.h"
#include "admin/LookupListsTab.h"
#include "store/Lookups.h"

namespace {

class LookupListsTest : public AdminTest
{
protected:
    // The base SetUp runs first so that the context exists when the tab is built on it.
    void SetUp() override
    {
        AdminTest::SetUp();
        tabPage = std::make_unique<LookupListsTab>(*context);
    }

    // The combo index is the enum value, so the order of LookupList must match the order of the
    // combo's entries.
    void choose(LookupList list) { tabPage->choice()->setCurrentIndex(static_cast<int>(list)); }

    // Column 1 holds the value, column 0 the sequence number.
    QStringList shown() const
    {
        QStringList values;
        for (int i = 0; i < tabPage->list()->topLevelItemCount(); ++i)
            values << tabPage->list()->topLevelItem(i)->text(1);
        return values;
    }

    // The item is made current and then handed to the tab's pick, as a click on it would; among
    // duplicates the first one is taken.
    void pick(const QString &value)
    {
        const QList<QTreeWidgetItem *> found = tabPage->list()->findItems(value, Qt::MatchExactly, 1);
        ASSERT_FALSE(found.isEmpty()) << value.toStdString();
        tabPage->list()->setCurrentItem(found.first());
        tabPage->pick(found.first());
    }

    // The message is expected before the button is pressed, since the tab shows it during the
    // click.
    void act(const QString &button, const QString &typed, const QString &message)
    {
        tabPage->valueBox()->setText(typed);
        prompter.expectMessage(message, Prompter::Answer::Ok, QStringLiteral("温馨提示"));
        click(tabPage.get(), button);
    }

    std::unique_ptr<LookupListsTab> tabPage;
};

TEST_F(LookupListsTest, OpensOnThePersonsAndAPickFillsTheBox)
{
    EXPECT_EQ(0, tabPage->choice()->currentIndex());
    EXPECT_EQ(QStringLiteral("负责人管理"), tabPage->choice()->currentText());
    EXPECT_EQ((QStringList{QStringLiteral("法定代表人"), QStringLiteral("负责人"), QStringLiteral("业主")}), shown());
    // The sequence numbers start at 1.
    EXPECT_EQ(QStringLiteral("1"), tabPage->list()->topLevelItem(0)->text(0));
    pick(QStringLiteral("业主"));
    EXPECT_EQ(QStringLiteral("业主"), tabPage->valueBox()->text());
}

// 餐饮类别 holds two lists side by side: each shows only its own column, the remarks in descending order.
TEST_F(LookupListsTest, CategoriesAndRemarksAreIndependentLists)
{
    // Adds a remark, which must then appear among the remarks sorted in descending order.
    choose(LookupList::CategoryNotes);
    act(QStringLiteral("增加"), QStringLiteral("含冷荤"), QStringLiteral("成功增加！"));
    QStringList remarks = shown();
    EXPECT_TRUE(remarks.contains(QStringLiteral("含冷荤")));
    QStringList descending = remarks;
    std::sort(descending.begin(), descending.end(), std::greater<>());
    EXPECT_EQ(descending, remarks);

    choose(LookupList::Categories);
    EXPECT_FALSE(shown().contains(QStringLiteral("含冷荤")));
    // Adding the remark must leave no empty value among the categories.
    EXPECT_FALSE(shown().contains(QString()));
    act(QStringLiteral("增加"), QStringLiteral(" 农家乐 "), QStringLiteral("成功增加！"));
    // As typed, blanks and all, and after the categories that were there.
    EXPECT_EQ(QStringLiteral(" 农家乐 "), shown().constLast());
    // The categories that were there stay ahead of the new one.
    EXPECT_EQ(QStringLiteral("特大型餐馆"), shown().constFirst());
    choose(LookupList::CategoryNotes);
    EXPECT_FALSE(shown().contains(QStringLiteral(" 农家乐 ")));

    // Deleting a category leaves the remarks, also on a row that holds both.
    ASSERT_EQ(1, context->database.executeStatement(
                         QStringLiteral("insert into 餐饮类别(类别,备注) values ('两者','两者的备注')")));
    choose(LookupList::Categories);
    pick(QStringLiteral("两者"));
    prompter.expectQuestion(QStringLiteral("你真的要删除吗，请确认！"), true);
    prompter.expectMessage(QStringLiteral("成功删除！"));
    click(tabPage.get(), QStringLiteral("删除"));
    EXPECT_FALSE(shown().contains(QStringLiteral("两者")));
    choose(LookupList::CategoryNotes);
    EXPECT_TRUE(shown().contains(QStringLiteral("两者的备注")));
}

TEST_F(LookupListsTest, BlankValuesAreRefusedByAddAndChange)
{
    choose(LookupList::Regions);
    // Spaces, an ideographic space and a tab count as blank.
    act(QStringLiteral("增加"), QStringLiteral(" 　\t"), QStringLiteral("没有新增项目，无法增加！"));
    EXPECT_TRUE(shown().isEmpty());
    act(QStringLiteral("增加"), QStringLiteral("城关镇"), QStringLiteral("成功增加！"));
    // A change with nothing picked asks for a pick.
    act(QStringLiteral("修改"), QStringLiteral("城关"), QStringLiteral("请选择要修改的项目："));
    pick(QStringLiteral("城关镇"));
    act(QStringLiteral("修改"), QStringLiteral("　"), QStringLiteral("修改后的内容不能为空，无法修改！"));
    // 城关 镇 counts as unchanged from 城关镇, so the stored value stays as it was.
    act(QStringLiteral("修改"), QStringLiteral("城关 镇"), QStringLiteral("内容没有改变，修改什么？"));
    EXPECT_EQ(QStringList{QStringLiteral("城关镇")}, shown());
}

TEST_F(LookupListsTest, ChangeAndDeleteReachEveryRowOfTheValue)
{
    // A second row with the same value as one already listed.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("insert into 负责人(负责人) values ('业主')")));
    tabPage->fillList();
    EXPECT_EQ(2, shown().count(QStringLiteral("业主")));
    pick(QStringLiteral("业主"));
    // One change updates both rows holding the value.
    act(QStringLiteral("修改"), QStringLiteral("经营者"), QStringLiteral("成功更新！"));
    EXPECT_EQ(2, shown().count(QStringLiteral("经营者")));

    // A delete with nothing picked asks for a pick.
    act(QStringLiteral("删除"), QString(), QStringLiteral("请选择要删除的项目："));
    pick(QStringLiteral("经营者"));
    prompter.expectQuestion(QStringLiteral("你真的要删除吗，请确认！"), false, QStringLiteral("温馨提示"));
    click(tabPage.get(), QStringLiteral("删除"));
    // A No keeps both rows, counted in the table itself.
    EXPECT_EQ(2, countRows(QStringLiteral("负责人"), QStringLiteral("负责人=?"), {QStringLiteral("经营者")}));
    prompter.expectQuestion(QStringLiteral("你真的要删除吗，请确认！"), true);
    prompter.expectMessage(QStringLiteral("成功删除！"));
    click(tabPage.get(), QStringLiteral("删除"));
    // A Yes removes every row of the value.
    EXPECT_EQ((QStringList{QStringLiteral("法定代表人"), QStringLiteral("负责人")}), shown());

    // A quote in a value is just a character.
    act(QStringLiteral("增加"), QStringLiteral("O'Neil"), QStringLiteral("成功增加！"));
    EXPECT_EQ(QStringLiteral("O'Neil"), shown().constLast());
}

TEST_F(LookupListsTest, TheFiveKindsOfIssueAreFixedAndNewKindsComeAfterThem)
{
    choose(LookupList::IssueKinds);
    act(QStringLiteral("增加"), QStringLiteral("换证"), QStringLiteral("成功增加！"));
    const QStringList kinds = {QStringLiteral("新发"), QStringLiteral("延续"), QStringLiteral("变更"),
                               QStringLiteral("补发"), QStringLiteral("注销")};
    EXPECT_EQ(kinds + QStringList{QStringLiteral("换证")}, shown());
    for (const QString &kind : kinds) {
        SCOPED_TRACE(kind.toStdString());
        pick(kind);
        const QString refusal
                = QStringLiteral("对不起，“%1”是固定的发证类别，许可证的发放和统计都要用到它，不能修改或删除。")
                          .arg(kind);
        act(QStringLiteral("修改"), QStringLiteral("别的"), refusal);
        act(QStringLiteral("删除"), kind, refusal);
    }
    // The store itself, not only the tree, must still hold the five fixed kinds with the new one
    // after them.
    EXPECT_EQ(kinds + QStringList{QStringLiteral("换证")}, lookupListValues(context->database, LookupList::IssueKinds));
    pick(QStringLiteral("换证"));
    // A kind that was added is not fixed and can be changed.
    act(QStringLiteral("修改"), QStringLiteral("换发"), QStringLiteral("成功更新！"));
    EXPECT_EQ(kinds + QStringList{QStringLiteral("换发")}, shown());
}

} // namespace
