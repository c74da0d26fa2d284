/*
 * Tests BatchCancelWindow. The window queries licences in force by unit name, licence number and a
 * date comparison, lists them in a LazyGrid, and cancels the selected rows after a confirmation.
 * The fixture builds the window with a RegisterRefresh whose two callbacks only count calls, finds
 * controls by object name, and selects grid rows by 1-based number. Parameterised suites cover
 * query conditions, selections with gaps and a database trigger refusing one step. Plain tests
 * check the opening state, the overdue list, the change details and declining.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "widgets/LazyGrid.h"
#include "register/BatchCancelWindow.h"
#include "store/Recordset.h"
#include "support/VeskaroTest.h"

namespace {

// Message shown after a successful batch; the refusal tests expect 批量注销删除数据失败---- instead.
const QString kDone = QStringLiteral("批量注销---删除数据成功----");

QString confirmation(int n)
{
    return QStringLiteral("即将注销选中的%1户单位的餐饮服务许可证，请确认！").arg(n);
}

QString number(int n)
{
    // Licence numbers as insertLicences makes them: the argument is zero-padded to six digits, so
    // number(5) ends in 000005号.
    return QStringLiteral("某餐证字（2025）123456%1号").arg(n, 6, 10, QLatin1Char('0'));
}

class BatchCancelWindowTest : public VeskaroTest
{
protected:
    void SetUp() override
    {
        VeskaroTest::SetUp();
        // The first callback counts refreshes and the second counts clears. After a successful
        // batch each must have run once; after refusal refreshes is still 1, and declining leaves
        // it at 0.
        window = std::make_unique<BatchCancelWindow>(*context, RegisterRefresh{[this] { ++refreshes; },
                                                                               [this] {
                                                                                   ++clears;
                                                                               }});
    }

    template<class T>
    T *control(const QString &name) const
    {
        T *found = window->findChild<T *>(name);
        // EXPECT rather than ASSERT, so the name is printed, but callers such as click() then
        // dereference whatever was found.
        EXPECT_NE(nullptr, found) << name.toStdString();
        return found;
    }
    void click(const QString &button) { control<QPushButton>(button)->click(); }
    QStringList listed(int column = 1) const
    {
        QStringList texts;
        // Row 0 is skipped because rows() is one more than the number of licences listed. A test
        // with 6 licences expects 7 rows.
        for (int r = 1; r < window->grid()->rows(); ++r)
            texts << window->grid()->cell(r, column);
        return texts;
    }
    QString countLabel() const { return control<QLabel>(QStringLiteral("标签3"))->text(); }
    void select(int first, int last)
    {
        LazyGrid *grid = window->grid();
        // Rows are 1-based as in listed(), while model indexes are 0-based, hence first - 1.
        // NoUpdate moves the current index without touching the selection. Select | Rows adds to
        // the selection, so calling with {2,2} and then {4,5} leaves row 3 out. Column 11 is the
        // last of the 12 columns.
        grid->selectionModel()->setCurrentIndex(grid->model()->index(first - 1, 0), QItemSelectionModel::NoUpdate);
        grid->selectionModel()->select(
                QItemSelection(grid->model()->index(first - 1, 0), grid->model()->index(last - 1, 11)),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void addLicence(const QString &name, const QString &licenceNumber, const QDate &start,
                    const QString &kind = QStringLiteral("新发"))
    {
        LicenceRecord l = testLicence(name, licenceNumber);
        l.startDate = QDateTime(start, QTime(0, 0));
        // Validity is three years less a day. A start of 2014-01-01 gives an end of 2016-12-31,
        // which is why LaterOnEndWithNumber finds 东大街面馆 after 2016-12-30.
        l.endDate = QDateTime(start.addYears(3).addDays(-1), QTime(0, 0));
        l.issueKind = kind;
        insertLicence(l);
    }

    std::unique_ptr<BatchCancelWindow> window;
    int refreshes = 0;
    int clears = 0;
};

struct QueryCase
{
    const char *name;
    const char *unitName;
    const char *licenceNumber;
    int dateColumn; // 0 none, 1 起始时间, 2 终止时间
    const char *comparison;
    QDate first;
    QDate second;
    // Unit names, read from grid column 1 in the order the grid shows them.
    QStringList expected;
};

class BatchCancelQueryTest : public BatchCancelWindowTest, public ::testing::WithParamInterface<QueryCase>
{
};

TEST_P(BatchCancelQueryTest, ListsTheLicencesInForceTheConditionsFind)
{
    addLicence(QStringLiteral("东街饭店"), QStringLiteral("A003"), QDate(2013, 12, 31));
    addLicence(QStringLiteral("东大街面馆"), QStringLiteral("A001"), QDate(2014, 1, 1));
    addLicence(QStringLiteral("西街小吃"), QStringLiteral("B002"), QDate(2014, 6, 1));
    // A cancelled licence (注销) whose name also matches 东街. No case expects it, which shows the
    // query keeps to licences in force.
    addLicence(QStringLiteral("东街茶馆"), QStringLiteral("A004"), QDate(2012, 1, 1), QStringLiteral("注销"));
    // A quote, a percent sign and an underscore in the data check that typed text matches itself
    // literally and not as SQL or LIKE syntax.
    addLicence(QStringLiteral("O'Neil's 50%餐吧"), QStringLiteral("C_01"), QDate(2015, 1, 1));

    const QueryCase &c = GetParam();
    control<QLineEdit>(QStringLiteral("编辑框1"))->setText(QString::fromUtf8(c.unitName));
    control<QLineEdit>(QStringLiteral("编辑框2"))->setText(QString::fromUtf8(c.licenceNumber));
    // With dateColumn 0 no radio button is checked. The comparison and dates are still set, and
    // the first cases show they then filter nothing.
    if (c.dateColumn > 0)
        control<QRadioButton>(QStringLiteral("单选框%1").arg(c.dateColumn))->setChecked(true);
    control<QComboBox>(QStringLiteral("组合框2"))->setCurrentText(QString::fromUtf8(c.comparison));
    control<QDateEdit>(QStringLiteral("日期框3"))->setDate(c.first);
    control<QDateEdit>(QStringLiteral("日期框4"))->setDate(c.second);
    click(QStringLiteral("开始查询"));

    EXPECT_EQ(c.expected, listed());
    // The count label must report exactly as many records as the grid lists.
    EXPECT_EQ(QStringLiteral("共查询到了%1条符合条件的记录，请确认后再进行注销操作。").arg(c.expected.size()),
              countLabel());
}

// EarlierOnStart lists only 东街饭店, one day before the bound; 东街茶馆 starts earlier but is cancelled.
// BetweenOnStart includes both ends, from 2014-01-01 to 2014-06-01.
INSTANTIATE_TEST_SUITE_P(
        Cases, BatchCancelQueryTest,
        ::testing::Values(
                QueryCase{"NothingGivenListsAllInNumberOrder",
                          "",
                          "",
                          0,
                          "等于",
                          {},
                          {},
                          {"东大街面馆", "东街饭店", "西街小吃", "O'Neil's 50%餐吧"}},
                QueryCase{"BlanksOnlyCountAsEmpty",
                          "   ",
                          " ",
                          0,
                          "等于",
                          {},
                          {},
                          {"东大街面馆", "东街饭店", "西街小吃", "O'Neil's 50%餐吧"}},
                QueryCase{"ABlankStandsForAnyText", "东 街", "", 0, "等于", {}, {}, {"东街饭店", "东大街面馆"}},
                QueryCase{"QuotesAndPercentAreSearchedAsTyped",
                          "'Neil's 50%",
                          "C_0",
                          0,
                          "等于",
                          {},
                          {},
                          {"O'Neil's 50%餐吧"}},
                QueryCase{"EarlierOnStartLeavesCancelledOut", "", "", 1, "早于", QDate(2014, 1, 1), {}, {"东街饭店"}},
                QueryCase{"EqualOnStartIsThatDay", "街", "", 1, "等于", QDate(2014, 1, 1), {}, {"东大街面馆"}},
                QueryCase{"LaterOnEndWithNumber", "", "A", 2, "晚于", QDate(2016, 12, 30), {}, {"东大街面馆"}},
                QueryCase{"BetweenOnStart",
                          "街",
                          "",
                          1,
                          "介于",
                          QDate(2014, 1, 1),
                          QDate(2014, 6, 1),
                          {"东大街面馆", "西街小吃"}}),
        [](const ::testing::TestParamInfo<QueryCase> &info) { return std::string(info.param.name); });

// The second date edit appears only for 介于. Clearing the conditions empties the text and unchecks
// both radio buttons but keeps the comparison.
TEST_F(BatchCancelWindowTest, TheControlsOpenAsGivenAndClearConditionsKeepsComparisonAndDates)
{
    EXPECT_EQ(QStringLiteral("批量注销"), window->windowTitle());
    EXPECT_EQ(QStringLiteral("暂无查询结果"), countLabel());
    EXPECT_EQ(QStringLiteral("等于"), control<QComboBox>(QStringLiteral("组合框2"))->currentText());
    EXPECT_TRUE(control<QDateEdit>(QStringLiteral("日期框4"))->isHidden());
    EXPECT_TRUE(control<QDateEdit>(QStringLiteral("日期框批销毁"))->isHidden());
    EXPECT_EQ(12, window->grid()->columnCount());
    EXPECT_EQ(QStringLiteral("效期结束时间"), window->grid()->header(11));

    control<QComboBox>(QStringLiteral("组合框2"))->setCurrentText(QStringLiteral("介于"));
    EXPECT_FALSE(control<QDateEdit>(QStringLiteral("日期框4"))->isHidden());
    control<QLineEdit>(QStringLiteral("编辑框1"))->setText(QStringLiteral("东"));
    control<QRadioButton>(QStringLiteral("单选框2"))->setChecked(true);
    click(QStringLiteral("清除条件"));
    EXPECT_TRUE(control<QLineEdit>(QStringLiteral("编辑框1"))->text().isEmpty());
    EXPECT_FALSE(control<QRadioButton>(QStringLiteral("单选框1"))->isChecked());
    EXPECT_FALSE(control<QRadioButton>(QStringLiteral("单选框2"))->isChecked());
    EXPECT_EQ(QStringLiteral("介于"), control<QComboBox>(QStringLiteral("组合框2"))->currentText());
}

TEST_F(BatchCancelWindowTest, OverdueListsLicencesEndingUpToTodayAndCountsOnlyThoseListed)
{
    // A start of today minus three years plus one day ends today, at three years less a day, so it
    // counts as overdue. The one starting a day later ends tomorrow and is left out.
    addLicence(QStringLiteral("今天到期"), QStringLiteral("A2"), clock.today().addYears(-3).addDays(1));
    addLicence(QStringLiteral("明天到期"), QStringLiteral("A3"), clock.today().addYears(-3).addDays(2));
    addLicence(QStringLiteral("早已过期"), QStringLiteral("A1"), QDate(2010, 1, 1));
    addLicence(QStringLiteral("已注销"), QStringLiteral("A0"), QDate(2010, 1, 1), QStringLiteral("注销"));

    click(QStringLiteral("超期数据显示"));
    EXPECT_EQ((QStringList{QStringLiteral("早已过期"), QStringLiteral("今天到期")}), listed());
    // Column 0 numbers the listed rows from 1.
    EXPECT_EQ((QStringList{QStringLiteral("1"), QStringLiteral("2")}), listed(0));
    // The 2010-01-01 start plus three years less a day gives the end shown in the last column.
    EXPECT_EQ(QStringLiteral("2012年12月31日"), window->grid()->cell(1, 11));
    EXPECT_EQ(QStringLiteral("共查询到了2条符合条件的记录，请确认后再进行注销操作。"), countLabel());
}

struct SelectionCase
{
    const char *name;
    QList<std::pair<int, int>> ranges;
    QList<int> cancelled;
};

class BatchCancelSelectionTest : public BatchCancelWindowTest, public ::testing::WithParamInterface<SelectionCase>
{
};

TEST_P(BatchCancelSelectionTest, CancelsExactlyTheSelectedRowsWithTheirCopiesAndLogRows)
{
    const SelectionCase &c = GetParam();
    insertLicences(10);
    // Every licence is marked 延续 first, so the archive check below can tell the copies kept from
    // before, still 延续, from the cancelled rows.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("update 发证数据 set 发证备注='延续'")));
    click(QStringLiteral("开始查询"));
    // The ranges are added one after another to a single selection, so the gaps between them stay
    // unselected.
    for (const auto &[first, last] : c.ranges)
        select(first, last);

    // The question carries the number of selected rows, and the success message must follow a yes.
    prompter.expectQuestion(confirmation(c.cancelled.size()), true, QStringLiteral("重要提示"))
            .expectMessage(kDone, Prompter::Answer::Ok, Prompter::defaultTitle());
    click(QStringLiteral("注销"));

    QStringList numbers, logs;
    for (int n : c.cancelled) {
        numbers << number(n);
        logs << QStringLiteral("注销了") + number(n) + QStringLiteral("许可证");
    }
    Recordset rs(context->database);
    rs.openQuery(QStringLiteral("select 许可证号, 发证日期 from 发证数据 where 发证备注='注销' order by 许可证号"));
    QStringList cancelled;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        cancelled << rs.readText(QStringLiteral("许可证号"));
        // Each cancelled row gets today at midnight as its 发证日期.
        EXPECT_EQ(QDateTime(clock.today(), QTime(0, 0)), rs.readDateTime(QStringLiteral("发证日期")));
    }
    EXPECT_EQ(numbers, cancelled);
    // The archive keeps each licence as it was before.
    EXPECT_EQ(c.cancelled.size(), countRows(QStringLiteral("注销存档")));
    // Each archive copy keeps 延续 and its issue date from before the cancellation, not the
    // cancellation day.
    EXPECT_EQ(c.cancelled.size(),
              countRows(QStringLiteral("注销存档"), QStringLiteral("发证备注='延续' and "
                                                                   "发证日期='2025-03-05 00:00:00'")));
    EXPECT_EQ(logs, logTexts());

    // The list is read again without them, and the register switches to the query view.
    EXPECT_EQ(10 - c.cancelled.size(), window->grid()->rows() - 1);
    EXPECT_EQ(RegisterView::Query, context->state.registerView);
    EXPECT_EQ(1, clears);
    EXPECT_EQ(1, refreshes);
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchCancelSelectionTest,
                         ::testing::Values(SelectionCase{"RowsFiveToSeven", {{5, 7}}, {5, 6, 7}},
                                           SelectionCase{"RowsWithAGap", {{2, 2}, {4, 5}}, {2, 4, 5}}),
                         [](const ::testing::TestParamInfo<SelectionCase> &info) {
                             return std::string(info.param.name);
                         });

class BatchCancelRefusalTest : public BatchCancelWindowTest, public ::testing::WithParamInterface<const char *>
{
};

// The engine refuses one step after others went in (marking the fourth licence, or writing the log rows): the
// licences, their copies and their log rows are kept together or not at all.
TEST_P(BatchCancelRefusalTest, LeavesEveryLicenceAsItWas)
{
    insertLicences(6);
    // For Update, the trigger aborts when the fourth licence's row is updated, which the 2–5
    // selection reaches after rows 2 and 3. For LogRows, it aborts the first insert into 历史记录.
    const QString refused = QString::fromUtf8(GetParam()) == QStringLiteral("Update")
                                    ? QStringLiteral("before update on 发证数据 when old.许可证号='%1'").arg(number(4))
                                    : QStringLiteral("before insert on 历史记录");
    ASSERT_EQ(
            1,
            context->database.executeStatement(
                    QStringLiteral("create trigger refuse %1 begin select raise(abort, 'refused'); end").arg(refused)));
    click(QStringLiteral("开始查询"));
    select(2, 5);

    prompter.expectQuestion(confirmation(4), true)
            .expectMessage(QStringLiteral("批量注销删除数据失败----"), Prompter::Answer::Ok, Prompter::defaultTitle());
    click(QStringLiteral("注销"));

    // Every count at zero shows the marks, copies and log rows were undone as one.
    EXPECT_EQ(0, countRows(QStringLiteral("发证数据"), QStringLiteral("发证备注='注销'")));
    EXPECT_EQ(0, countRows(QStringLiteral("注销存档")));
    EXPECT_TRUE(logTexts().isEmpty());
    // Still 6 licences plus the extra row, and the register was refreshed once even though nothing
    // changed.
    EXPECT_EQ(7, window->grid()->rows());
    EXPECT_EQ(1, refreshes);
}

INSTANTIATE_TEST_SUITE_P(Steps, BatchCancelRefusalTest, ::testing::Values("Update", "LogRows"),
                         [](const auto &info) { return std::string(info.param); });

// Every licence of the batch records its change, from the values it had: 发证备注, and 发证日期 where the
// cancellation date is another day.
TEST_F(BatchCancelWindowTest, EachCancelledLicenceRecordsItsChangedColumns)
{
    insertLicences(4);
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("update 发证数据 set 发证备注='延续'")));
    // Licence 2 already carries today's date, so only licences 1 and 3 get a 发证日期 detail row.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("update 发证数据 set 发证日期=? where 许可证号=?"),
                                                    {QDateTime(clock.today(), QTime(0, 0)), number(2)}));
    click(QStringLiteral("开始查询"));
    select(1, 3);
    prompter.expectQuestion(confirmation(3), true).expectMessage(kDone);
    click(QStringLiteral("注销"));

    Recordset rs(context->database);
    rs.openQuery(QStringLiteral("select * from 修改明细 order by rowid"));
    QStringList rows;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        EXPECT_EQ(QStringLiteral("张三"), rs.readText(QStringLiteral("操作员")));
        EXPECT_EQ(clock.now(), rs.readDateTime(QStringLiteral("时间")));
        rows << QStringList{rs.readText(QStringLiteral("许可证号")), rs.readText(QStringLiteral("字段")),
                            rs.readText(QStringLiteral("修改前")), rs.readText(QStringLiteral("修改后"))}
                        .join(QLatin1Char('|'));
    }
    // The 发证日期 rows come first and the 发证备注 rows follow, each group in licence order. Dates move
    // from the inserted day to today.
    EXPECT_EQ((QStringList{number(1) + QStringLiteral("|发证日期|2025年3月5日|2026年3月5日"),
                           number(3) + QStringLiteral("|发证日期|2025年3月5日|2026年3月5日"),
                           number(1) + QStringLiteral("|发证备注|延续|注销"),
                           number(2) + QStringLiteral("|发证备注|延续|注销"),
                           number(3) + QStringLiteral("|发证备注|延续|注销")}),
              rows);
}

// Without its details the batch is not done: no licence is cancelled, copied or logged.
TEST_F(BatchCancelWindowTest, WithoutItsDetailsNothingIsCancelled)
{
    insertLicences(3);
    // Renaming 修改明细 makes writing the details fail, and that failure must abort the whole batch.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("alter table 修改明细 rename to 明细暂存")));
    click(QStringLiteral("开始查询"));
    select(1, 3);
    prompter.expectQuestion(confirmation(3), true)
            .expectMessage(QStringLiteral("批量注销删除数据失败----"), Prompter::Answer::Ok, Prompter::defaultTitle());
    click(QStringLiteral("注销"));
    EXPECT_EQ(0, countRows(QStringLiteral("发证数据"), QStringLiteral("发证备注='注销'")));
    EXPECT_EQ(0, countRows(QStringLiteral("注销存档")));
    EXPECT_TRUE(logTexts().isEmpty());
}

TEST_F(BatchCancelWindowTest, NoToTheQuestionOrNoRowCancelsNothing)
{
    click(QStringLiteral("注销")); // an empty list: nothing asked
    insertLicences(3);
    click(QStringLiteral("开始查询"));
    select(1, 3);
    // Answering no must leave the database unchanged and the register unrefreshed.
    prompter.expectQuestion(confirmation(3), false);
    click(QStringLiteral("注销"));
    EXPECT_EQ(0, countRows(QStringLiteral("注销存档")));
    EXPECT_EQ(0, countRows(QStringLiteral("发证数据"), QStringLiteral("发证备注='注销'")));
    EXPECT_EQ(0, refreshes);
}

} // namespace
