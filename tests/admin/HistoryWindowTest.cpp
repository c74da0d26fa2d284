/*
 * Tests the window that lists the usage log and the change details of a licence. SetUp builds the
 * window on the fixture's context; a test writes log rows through writeLog, presses buttons by
 * their object names through click and reads the listed rows back from the grid. Every action the
 * window takes adds its own row to the log, and logTexts shows what was recorded. The cases cover
 * which rows are listed and in what order, clearing after a confirmation, a clearing the engine
 * refuses, printing through the preview, and the details tab.
 */
#include <QPrintPreviewDialog>
#include <QPushButton>

#include <QLineEdit>
#include <QTabWidget>

#include "admin/HistoryWindow.h"
#include "store/ChangeDetails.h"
#include "widgets/Grid.h"
#include "widgets/LazyGrid.h"
#include "store/OperationLog.h"
#include "support/VeskaroTest.h"

namespace {

// Every clearing test expects the question by this exact text.
const QString kClearQuestion = QStringLiteral("真的要清空吗，请确认！");

class HistoryWindowTest : public VeskaroTest
{
protected:
    // The base SetUp runs first so that the context exists when the window is built on it.
    void SetUp() override
    {
        VeskaroTest::SetUp();
        window = std::make_unique<HistoryWindow>(*context);
    }

    // Buttons are found by object name, which here is their text; a missing one fails with the
    // name it looked for.
    void click(const QString &text)
    {
        auto *button = window->findChild<QPushButton *>(text);
        ASSERT_NE(nullptr, button) << text.toStdString();
        button->click();
    }
    void log(const QDateTime &time, const QString &who, const QString &what)
    {
        ASSERT_TRUE(writeLog(context->database, time, who, what));
    }
    // Row 0 of the grid is the header, so the listed rows start at 1.
    QList<QStringList> shownRows() const
    {
        QList<QStringList> rows;
        for (int r = 1; r < window->grid()->rows(); ++r)
            rows << window->grid()->rowTexts(r);
        return rows;
    }

    // Owned by the fixture and destroyed with it after each test.
    std::unique_ptr<HistoryWindow> window;
};

TEST_F(HistoryWindowTest, ShowsTheOperatorsOwnRowsOldestFirstThenLogsTheShowing)
{
    const QString me = context->state.operatorName;
    const QDateTime morning(QDate(2026, 3, 5), QTime(8, 5, 0));
    log(morning.addSecs(3600), me, QStringLiteral("第二"));
    log(morning, me, QStringLiteral("第一"));
    log(morning, QStringLiteral("李四"), QStringLiteral("别人的"));
    log(morning.addSecs(3600), me, QStringLiteral("同一秒的第三")); // equal times keep the order of writing

    EXPECT_EQ(QStringLiteral("Veskaro使用记录查询管理"), window->windowTitle());
    EXPECT_EQ((QStringList{QStringLiteral("序号"), QStringLiteral("日期时间"), QStringLiteral("登录人"),
                           QStringLiteral("行为记录")}),
              window->grid()->rowTexts(0));
    // Before the first showing the grid holds only its header.
    EXPECT_EQ(1, window->grid()->rows());

    click(QStringLiteral("显示历史记录"));
    // The time is shown as year, month, day, hour and minute, with no leading zeros and without
    // seconds: 08:05:00 becomes 8时5分.
    EXPECT_EQ((QList<QStringList>{{"1", "2026年3月5日8时5分", me, "第一"},
                                  {"2", "2026年3月5日9时5分", me, "第二"},
                                  {"3", "2026年3月5日9时5分", me, "同一秒的第三"}}),
              shownRows());
    EXPECT_EQ(QStringLiteral("显示了历史记录"), logTexts().last());
}

// Rows of two operators go in, and the log left after clearing holds only the row of the clearing,
// so the other operator's row went too.
TEST_F(HistoryWindowTest, ClearRemovesEveryOperatorsRowsAndShowThenListsTheClearing)
{
    log(clock.now(), context->state.operatorName, QStringLiteral("登录系统"));
    log(clock.now(), QStringLiteral("李四"), QStringLiteral("登录系统"));
    click(QStringLiteral("显示历史记录"));

    prompter.expectQuestion(kClearQuestion, true, Prompter::tipTitle())
            .expectMessage(QStringLiteral("删除成功所有历史数据！"), Prompter::Answer::Ok, Prompter::tipTitle());
    click(QStringLiteral("清空历史记录"));
    // The grid keeps only its header after the clearing.
    EXPECT_EQ(1, window->grid()->rows());
    EXPECT_EQ((QStringList{QStringLiteral("清空了历史记录")}), logTexts());

    click(QStringLiteral("显示历史记录"));
    ASSERT_EQ(2, window->grid()->rows());
    // Column 3 is the record text; the clearing's own row is the one listed.
    EXPECT_EQ(QStringLiteral("清空了历史记录"), window->grid()->cell(1, 3));
    // The showing adds its row after the listing, so it is not yet in the grid.
    EXPECT_EQ((QStringList{QStringLiteral("清空了历史记录"), QStringLiteral("显示了历史记录")}), logTexts());
}

// The parameter is the statement the trigger refuses on the log table.
class FailedClearTest : public HistoryWindowTest, public ::testing::WithParamInterface<const char *>
{
};

// The engine refuses the clearing, or the row that records it: the log keeps every row it had.
TEST_P(FailedClearTest, SaysSoAndKeepsTheRowsAndTheList)
{
    log(clock.now(), context->state.operatorName, QStringLiteral("登录系统"));
    click(QStringLiteral("显示历史记录"));
    // With delete the clearing itself fails; with insert the row that records it fails; either way
    // no row may be lost.
    ASSERT_EQ(1,
              context->database.executeStatement(
                      QStringLiteral("create trigger keep before %1 on 历史记录 begin select raise(abort, 'kept'); end")
                              .arg(QString::fromUtf8(GetParam()))));

    prompter.expectQuestion(kClearQuestion, true).expectMessageContaining(QStringLiteral("历史记录没有清空"));
    click(QStringLiteral("清空历史记录"));
    // Header plus the one login row: the grid was not emptied.
    EXPECT_EQ(2, window->grid()->rows());
    EXPECT_EQ((QStringList{QStringLiteral("登录系统"), QStringLiteral("显示了历史记录")}), logTexts());

    // A No changes nothing and records nothing.
    prompter.expectQuestion(kClearQuestion, false);
    click(QStringLiteral("清空历史记录"));
    EXPECT_EQ(2, logTexts().size());
}

// Names the cases by what the engine refuses rather than by the SQL word.
INSTANTIATE_TEST_SUITE_P(Refused, FailedClearTest, ::testing::Values("delete", "insert"), [](const auto &info) {
    return std::string(info.param) == "delete" ? "Clearing" : "ItsLogRow";
});

TEST_F(HistoryWindowTest, PrintsThroughThePreviewOnlyWhenTheListHasRows)
{
    click(QStringLiteral("打印记录")); // nothing listed yet: no preview, no log row
    EXPECT_TRUE(logTexts().isEmpty());

    log(clock.now(), context->state.operatorName, QStringLiteral("登录系统"));
    click(QStringLiteral("显示历史记录"));
    prompter.expectDialog<QPrintPreviewDialog>([](QPrintPreviewDialog &dialog) { dialog.reject(); });
    click(QStringLiteral("打印记录"));
    // The printed title, its font and its size are checked on the grid after the preview was
    // closed.
    EXPECT_EQ(QStringLiteral("软件使用记录查询结果"), window->grid()->printTitle().text);
    EXPECT_EQ(QStringLiteral("黑体"), window->grid()->printTitle().fontName);
    EXPECT_EQ(20, window->grid()->printTitle().fontSize);
    EXPECT_EQ(QStringLiteral("打印了历史记录"), logTexts().last());
}

// The second tab lists the changes of one licence or application: when, by whom, and each column before and after,
// oldest first; the rows of other numbers are not among them.
TEST_F(HistoryWindowTest, ChangeDetailsListTheChangesOfOneNumber)
{
    const QString number = QStringLiteral("某餐证字（2025）123456000001号");
    // The later change is written first, so the order listed must come from the time and not from
    // the order of writing.
    const ChangeAuthor morning{QDateTime(QDate(2026, 3, 5), QTime(8, 5, 0)), QStringLiteral("李四")};
    const ChangeAuthor later{QDateTime(QDate(2026, 3, 6), QTime(14, 30, 0)), QStringLiteral("张三")};
    ASSERT_TRUE(
            writeLicenceChanges(context->database, later, number,
                                {{QStringLiteral("单位地址"), QStringLiteral("东街2号"), QStringLiteral("东街3号")}}));
    ASSERT_TRUE(writeLicenceChanges(context->database, morning, number,
                                    {{QStringLiteral("单位地址"), QStringLiteral("东街1号"), QStringLiteral("东街2号")},
                                     {QStringLiteral("营业面积"), QString(), QStringLiteral("80")}}));
    // The rows of this other number must be left out of the list.
    ASSERT_TRUE(writeLicenceChanges(context->database, morning, QStringLiteral("别的许可证号"),
                                    {{QStringLiteral("单位名称"), QStringLiteral("甲"), QStringLiteral("乙")}}));

    // The number is typed with a leading blank, and the rows must still be found.
    window->findChild<QLineEdit *>(QStringLiteral("编辑框编号"))->setText(QStringLiteral(" ") + number);
    click(QStringLiteral("变更明细"));
    EXPECT_EQ(1, window->tabs()->currentIndex());
    Grid *details = window->detailsGrid();
    QList<QStringList> rows;
    for (int r = 1; r < details->rows(); ++r) {
        QStringList cells;
        // Only the first six columns are compared: sequence, time, operator, column, before and
        // after.
        for (int c = 0; c < 6; ++c)
            cells << details->cell(r, c);
        rows << cells;
    }
    EXPECT_EQ((QList<QStringList>{{"1", "2026年3月5日8时5分", "李四", "单位地址", "东街1号", "东街2号"},
                                  {"2", "2026年3月5日8时5分", "李四", "营业面积", "", "80"},
                                  {"3", "2026年3月6日14时30分", "张三", "单位地址", "东街2号", "东街3号"}}),
              rows);
    // The log row quotes the number without the typed blank.
    EXPECT_EQ(QStringLiteral("显示了“") + number + QStringLiteral("”的变更明细"), logTexts().constLast());

    // A number without changes is told, and the list is empty.
    window->findChild<QLineEdit *>(QStringLiteral("编辑框编号"))->setText(QStringLiteral("没有的编号"));
    prompter.expectMessage(QStringLiteral("“没有的编号”没有变更明细。"), Prompter::Answer::Ok, Prompter::tipTitle());
    click(QStringLiteral("变更明细"));
    // The grid is left with only its header.
    EXPECT_EQ(1, details->rows());
}

} // namespace
