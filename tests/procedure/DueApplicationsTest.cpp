#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ProcedureWindowTest.h"
#include "app/LoginWindow.h"
#include "procedure/AcceptanceSummaryWindow.h"
#include "procedure/DueApplicationsWindow.h"
#include "store/Acceptance.h"
#include "store/Recordset.h"
#include "store/WorkCalendar.h"
#include "widgets/Grid.h"

namespace {

// The clock stands on Thursday 5 March 2026.
class DueApplicationsTest : public ProcedureWindowTest
{
protected:
    void addApplication(const QString &number, const QDate &limit, const QString &flag = QStringLiteral("未办结"))
    {
        ASSERT_EQ(1, context->database.executeStatement(
                             QStringLiteral("insert into 受理信息(受理编号,申请人,申请项目,受理日期,受理时限,办结标志) "
                                            "values (?,?,?,?,?,?)"),
                             {number, number + QStringLiteral("饭店"), QStringLiteral("餐饮服务许可（新办）"),
                              limit.addDays(-20), limit, flag}));
    }
    QStringList listed(const DueApplicationsWindow &w, int column) const
    {
        QStringList texts;
        for (int row = 1; row < w.grid()->rows(); ++row)
            texts << w.grid()->cell(row, column);
        return texts;
    }
    // MainWindow started as the program starts it; what is to follow the login is expected after it.
    std::unique_ptr<MainWindow> startExpecting(const std::function<void()> &afterLogin)
    {
        auto window = std::make_unique<MainWindow>(*context);
        prompter.expectDialog<LoginWindow>([](LoginWindow &login) {
            login.passwordBox()->setText(QStringLiteral("123456"));
            login.loginButton()->click();
        });
        afterLogin();
        EXPECT_TRUE(window->start());
        return window;
    }
    const QString kReminder
            = QStringLiteral("未办结的受理申请中，有2件已超过许可时限，2件将在3个工作日内到期。现在查看吗？");
};

// The working days left count the office's calendar; a limit today leaves 0, one before today is past.
TEST_F(DueApplicationsTest, WorkingDaysLeftCountTheCalendar)
{
    ASSERT_TRUE(setCalendarDay(context->database, {QDate(2026, 3, 9), DayKind::Off}));
    ASSERT_TRUE(setCalendarDay(context->database, {QDate(2026, 3, 7), DayKind::Working}));
    const struct
    {
        QDate limit;
        int left;
        bool overdue;
        bool soon;
    } cases[] = {
            {QDate(2026, 3, 5), 0, false, true},   // today: its last day
            {QDate(2026, 3, 6), 1, false, true},   // Friday
            {QDate(2026, 3, 9), 2, false, true},   // a day off, after the Saturday worked
            {QDate(2026, 3, 11), 4, false, false}, // Tuesday 10 and Wednesday 11 as well
            {QDate(2026, 3, 4), -1, true, false},  // yesterday
            {QDate(2026, 2, 27), -4, true, false}, // a week before: Monday to Wednesday and today
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(context->database.write(QStringLiteral("delete from 受理信息")));
        addApplication(QStringLiteral("第1号"), c.limit);
        const QList<DueApplication> due
                = dueApplications(context->database, loadWorkCalendar(context->database), clock.today());
        ASSERT_EQ(1, due.size());
        EXPECT_EQ(c.left, due.first().workingDaysLeft);
        EXPECT_EQ(c.overdue, due.first().overdue);
        EXPECT_EQ(c.soon, due.first().dueSoon());
    }
}

// The open applications, soonest limit first; those past it in red and marked, those due soon marked; the finished
// ones not at all. The summary's button opens the same list.
TEST_F(DueApplicationsTest, TheListShowsTheOpenApplicationsSoonestFirst)
{
    addApplication(QStringLiteral("第3号"), QDate(2026, 3, 20));
    addApplication(QStringLiteral("第1号"), QDate(2026, 3, 2));
    addApplication(QStringLiteral("第2号"), QDate(2026, 3, 9));
    addApplication(QStringLiteral("第9号"), QDate(2026, 1, 9), QStringLiteral("已办结"));
    AcceptanceSummaryWindow summary(*context);
    prompter.expectDialog<DueApplicationsWindow>([&](DueApplicationsWindow &w) {
        EXPECT_EQ(QStringLiteral("未办结申请时限"), w.windowTitle());
        EXPECT_EQ((QStringList{QStringLiteral("第1号"), QStringLiteral("第2号"), QStringLiteral("第3号")}),
                  listed(w, 1));
        EXPECT_EQ((QStringList{QStringLiteral("-3"), QStringLiteral("2"), QStringLiteral("11")}), listed(w, 6));
        EXPECT_EQ((QStringList{QStringLiteral("已超期"), QStringLiteral("即将到期"), QString()}), listed(w, 7));
        EXPECT_EQ(QStringLiteral("2026年3月2日"), w.grid()->cell(1, 5));
        EXPECT_EQ(QColor(255, 0, 0), w.grid()->rowTextColour(1));
        EXPECT_NE(QColor(255, 0, 0), w.grid()->rowTextColour(2));
        EXPECT_TRUE(w.findChild<QLabel *>(QStringLiteral("时限说明"))->text().contains(QStringLiteral("已超期1件")));
        click(w, QStringLiteral("返回"));
    });
    click(summary, QStringLiteral("未办结时限"));
}

// An application that will see no licence is closed from the list, with its detail row; it then no longer counts.
TEST_F(DueApplicationsTest, AClosedApplicationLeavesTheList)
{
    addApplication(QStringLiteral("第1号"), QDate(2026, 3, 2));
    addApplication(QStringLiteral("第2号"), QDate(2026, 3, 9));
    DueApplicationsWindow w(*context);
    prompter.expectMessage(QStringLiteral("请在列表中选择要办结的申请。"));
    click(w, QStringLiteral("办结"));
    w.grid()->selectRow(0);
    prompter.expectQuestion(
            QStringLiteral("受理编号为“第1号”的申请（第1号饭店）将标记为已办结，不再计算时限。确认吗？"), false,
            Prompter::tipTitle());
    click(w, QStringLiteral("办结"));
    EXPECT_EQ(2, w.grid()->rows() - 1);

    prompter.expectQuestion(
            QStringLiteral("受理编号为“第1号”的申请（第1号饭店）将标记为已办结，不再计算时限。确认吗？"), true);
    click(w, QStringLiteral("办结"));
    EXPECT_EQ(QStringList{QStringLiteral("第2号")}, listed(w, 1));
    EXPECT_EQ(1, countRows(QStringLiteral("受理信息"), QStringLiteral("受理编号='第1号' and 办结标志='已办结'")));
    EXPECT_EQ(1, countRows(QStringLiteral("修改明细"),
                           QStringLiteral(
                                   "受理编号='第1号' and 字段='办结标志' and 修改前='未办结' and 修改后='已办结'")));

    // Several at once, as after an import of a register whose applications were never closed.
    addApplication(QStringLiteral("第3号"), QDate(2025, 3, 9));
    addApplication(QStringLiteral("第4号"), QDate(2025, 4, 9));
    click(w, QStringLiteral("刷新"));
    w.grid()->selectRow(0);
    w.grid()->selectionModel()->select(w.grid()->model()->index(1, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    prompter.expectQuestion(QStringLiteral("选中的2件申请将标记为已办结，不再计算时限。确认吗？"), true);
    click(w, QStringLiteral("办结"));
    EXPECT_EQ(QStringList{QStringLiteral("第2号")}, listed(w, 1));
    EXPECT_EQ(3, countRows(QStringLiteral("修改明细")));
}

// A record stored without a time limit cannot run late: it is listed last, without days, and never reminded of.
TEST_F(DueApplicationsTest, AnApplicationWithoutALimitIsNeverLate)
{
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral(
                         "insert into 受理信息(受理编号,申请人,办结标志) values ('第0号','无时限饭店','未办结')")));
    addApplication(QStringLiteral("第1号"), QDate(2026, 3, 20));
    DueApplicationsWindow w(*context);
    EXPECT_EQ((QStringList{QStringLiteral("第1号"), QStringLiteral("第0号")}), listed(w, 1));
    EXPECT_EQ((QStringList{QStringLiteral("2026年3月20日"), QStringLiteral("无时限")}), listed(w, 5));
    EXPECT_EQ((QStringList{QStringLiteral("11"), QString()}), listed(w, 6));
    EXPECT_EQ((QStringList{QString(), QString()}), listed(w, 7));
    EXPECT_TRUE(dueReminderText(w.applications()).isEmpty());
}

// At login one question says how many applications are past their limit or due soon, and "是" opens the list.
TEST_F(DueApplicationsTest, TheLoginRemindsOfApplicationsRunningLate)
{
    addApplication(QStringLiteral("第1号"), QDate(2026, 3, 2));
    addApplication(QStringLiteral("第2号"), QDate(2026, 3, 4));
    addApplication(QStringLiteral("第3号"), QDate(2026, 3, 5));
    addApplication(QStringLiteral("第4号"), QDate(2026, 3, 10));
    addApplication(QStringLiteral("第5号"), QDate(2026, 3, 11));
    startExpecting([&] {
        prompter.expectQuestion(kReminder, true, Prompter::tipTitle());
        prompter.expectDialog<DueApplicationsWindow>([&](DueApplicationsWindow &w) {
            EXPECT_EQ(5, w.grid()->rows() - 1);
            click(w, QStringLiteral("返回"));
        });
    });
    startExpecting([&] { prompter.expectQuestion(kReminder, false); });
}

TEST_F(DueApplicationsTest, NoReminderWhenNothingIsRunningLate)
{
    addApplication(QStringLiteral("第1号"), QDate(2026, 3, 11));
    addApplication(QStringLiteral("第2号"), QDate(2026, 1, 9), QStringLiteral("已办结"));
    startExpecting([] {});
    EXPECT_TRUE(prompter.shownTexts().isEmpty());

    const QList<DueApplication> one = {DueApplication{.overdue = true}};
    EXPECT_EQ(QStringLiteral("未办结的受理申请中，有1件已超过许可时限。现在查看吗？"), dueReminderText(one));
    EXPECT_TRUE(dueReminderText({}).isEmpty());
}

} // namespace
