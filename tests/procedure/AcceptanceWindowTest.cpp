/*
 * Drives AcceptanceWindow through its named controls the way a clerk would, then checks what
 * reaches the 受理信息 table, the 受理管理 settings, the generated documents and the prompter. Every
 * prompt a click raises must be queued on the prompter before that click, in the order the window
 * raises them, with the answer the test wants. fill types one standard registration. The
 * checked-item, mode and stored helpers read the results back, so most tests compare whole forms
 * or records instead of single fields. Settings and documents are read back through the same
 * context the window was given.
 */
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "AcceptanceTestSupport.h"
#include "ProcedureWindowTest.h"
#include "procedure/AcceptanceWindow.h"
#include "procedure/ApplicantListWindow.h"
#include "store/Recordset.h"
#include "store/Texts.h"
#include "store/WorkCalendar.h"
#include "support/OfficeReading.h"

namespace {

// Message shown after each successful save; tests queue it only where a save must go through.
const QString kSaved = QStringLiteral("受理信息保存成功");
// Question asked when the acceptance number being saved already has a record; the answer decides
// whether the record is overwritten.
const QString kDuplicate = QStringLiteral("编号重复，以前数据即将被更新...，请选择：");

// The text boxes of the record with their columns of 受理信息.
const std::pair<const char *, const char *> kBoxes[]
        = {{"编辑框项目", "申请项目"},     {"编辑框申请人", "申请人"},       {"编辑框地址", "地址"},
           {"编辑框邮编单位", "单位邮编"}, {"编辑框法定人", "法定人"},       {"编辑框职务", "法定人职务"},
           {"编辑框法联", "法定人联系"},   {"编辑框邮编个人", "法定人邮编"}, {"编辑框法ID", "法定人身份证"},
           {"编辑框住址", "法定人住址"},   {"编辑框代理人", "委托代理人"},   {"编辑框代联", "委托人联系"}};

// Builds on ProcedureWindowTest, which supplies the context, prompter, office, the
// control/text/click/date helpers and the row, log and settings readers used below.
class AcceptanceWindowTest : public ProcedureWindowTest
{
protected:
    // Looks the 17 boxes up by their names 材料1 to 材料17 and returns the numbers of the checked ones
    // in ascending order, e.g. {1, 3, 17} after fill.
    static QList<int> checkedItems(QWidget &window)
    {
        QList<int> items;
        for (int item = 1; item <= 17; ++item) {
            if (control<QCheckBox>(window, QStringLiteral("材料%1").arg(item))->isChecked())
                items << item;
        }
        return items;
    }
    // Sets every one of the 17 boxes, so any box not listed is cleared rather than left as it was;
    // numbers outside 1 to 17 are ignored.
    static void checkOnly(QWidget &window, const QList<int> &items)
    {
        for (int item = 1; item <= 17; ++item)
            control<QCheckBox>(window, QStringLiteral("材料%1").arg(item))->setChecked(items.contains(item));
    }
    // Returns the text of the first checked radio button among all of the window's children, or an
    // empty string when no reception mode is chosen.
    static QString checkedMode(QWidget &window)
    {
        for (QRadioButton *radio : window.findChildren<QRadioButton *>()) {
            if (radio->isChecked())
                return radio->text();
        }
        return QString();
    }

    // A registration as a clerk types it: every box, 来函, materials 1, 3 and 17, the counters.
    void fill(AcceptanceWindow &w)
    {
        // Each box first gets its own column name plus 值, so a stored value shows which column it
        // came from; the three lines after must follow this loop because they overwrite three of
        // these boxes.
        for (const auto &[box, column] : kBoxes)
            setText(w, QString::fromUtf8(box), QString::fromUtf8(column) + QStringLiteral("值"));
        setText(w, QStringLiteral("编辑框申请人"), QStringLiteral("县城关镇东街红星饭店"));
        setText(w, QStringLiteral("编辑框项目"), QStringLiteral("餐饮服务许可（新办）"));
        // The space inside this identity number raises no question: tests that save it expect only
        // the saved message.
        setText(w, QStringLiteral("编辑框法ID"), QStringLiteral("350203 197805123334"));
        click(w, QStringLiteral("来函"));
        setText(w, QStringLiteral("编辑框1"), QStringLiteral("邮寄"));
        // Replaces the default ticks (1, 2, 3, 4, 5, 7, 9, 12, 15) with exactly 1, 3 and 17.
        checkOnly(w, {1, 3, 17});
        control<QPlainTextEdit>(w, QStringLiteral("编辑框材料"))->setPlainText(QStringLiteral("复印件,5,份"));
        setDate(w, QStringLiteral("日期框申请"), QDate(2026, 3, 2));
        setDate(w, QStringLiteral("日期框受理"), QDate(2026, 3, 3));
        setText(w, QStringLiteral("编辑框材料编号"), QStringLiteral("（2026）"));
        // Materials counter 7 with prefix （2026） gives the stored 材料编号 （2026）第7号.
        setText(w, QStringLiteral("编辑框材料号"), QStringLiteral("7"));
        setText(w, QStringLiteral("编辑框决定编号"), QStringLiteral("（2026）"));
        setText(w, QStringLiteral("编辑框决定号"), QStringLiteral("18"));
        // Matches what the decision counter (2026)/18 would build, so saves after fill land under
        // （2026）第18号.
        setText(w, QStringLiteral("编辑框受理编号"), QStringLiteral("（2026）第18号"));
    }

    // A missing record becomes an empty AcceptanceRecord, so a comparison still runs and fails
    // readably instead of stopping the test.
    AcceptanceRecord stored(const QString &number)
    {
        return loadAcceptance(context->database, number).value_or(AcceptanceRecord());
    }
};

TEST_F(AcceptanceWindowTest, OpensFromTheMenuWithTheCountersTodayAndTheUsualItems)
{
    // The four counters are written to the settings before the main window starts, so the window
    // must read them when it opens.
    for (const auto &[key, value] : {std::pair("材料接收字", "（2026）"), std::pair("材料接收号", "7"),
                                     std::pair("受理决定字", "（2026）"), std::pair("受理决定号", "18")})
        ASSERT_TRUE(
                context->settings.write(QStringLiteral("受理管理"), QString::fromUtf8(key), QString::fromUtf8(value)));
    auto main = startMainWindow();
    ASSERT_TRUE(main);
    // Queued before the menu action below is triggered; the window runs as a dialog inside that
    // trigger, and clicking 返回 is what lets the trigger return.
    prompter.expectDialog<AcceptanceWindow>([&](AcceptanceWindow &w) {
        EXPECT_EQ(QStringLiteral("许可受理"), w.windowTitle());
        for (const auto &[box, column] : kBoxes)
            EXPECT_EQ(QString(), text(w, QString::fromUtf8(box))) << box;
        EXPECT_EQ(QString(), text(w, QStringLiteral("编辑框1")));
        EXPECT_EQ(QString(), control<QPlainTextEdit>(w, QStringLiteral("编辑框材料"))->toPlainText());
        EXPECT_EQ(QStringLiteral("（2026）"), text(w, QStringLiteral("编辑框材料编号")));
        EXPECT_EQ(QStringLiteral("7"), text(w, QStringLiteral("编辑框材料号")));
        EXPECT_EQ(QStringLiteral("（2026）"), text(w, QStringLiteral("编辑框决定编号")));
        EXPECT_EQ(QStringLiteral("18"), text(w, QStringLiteral("编辑框决定号")));
        EXPECT_EQ(QStringLiteral("（2026）第18号"), text(w, QStringLiteral("编辑框受理编号")));
        // The clock stands on Thursday 5 March 2026.
        EXPECT_EQ(QDate(2026, 3, 5), date(w, QStringLiteral("日期框申请")));
        EXPECT_EQ(QDate(2026, 3, 5), date(w, QStringLiteral("日期框受理")));
        // Fourteen working days after Thursday 5 March: 6 March is day 1, 9 to 13 March days 2 to
        // 6, 16 to 20 March days 7 to 11, and 23, 24 and 25 March days 12 to 14.
        EXPECT_EQ(QDate(2026, 3, 25), date(w, QStringLiteral("日期框时限")));
        // With no record loaded, these nine items start ticked.
        EXPECT_EQ((QList<int>{1, 2, 3, 4, 5, 7, 9, 12, 15}), checkedItems(w));
        EXPECT_EQ(QString(), checkedMode(w));
        EXPECT_EQ(QStringLiteral("17.其他资料："), control<QCheckBox>(w, QStringLiteral("材料17"))->text());
        for (const char *name : {"查询受理编号", "查询申请人", "保存", "接收与受理信息保存", "生成并打印收材料清单",
                                 "生成并打印受理决定", "编辑框决定号加", "编辑框决定号减", "编辑框材料号加"})
            EXPECT_NE(nullptr, control<QAbstractButton>(w, QString::fromUtf8(name)));
        click(w, QStringLiteral("返回"));
    });
    main->action(QStringLiteral("受理登记"))->trigger();
}

// The spinners step the number as a whole number, empty or not; only the decision's rebuilds the acceptance
// number. "保存" keeps the four boxes in the settings; an empty box removes its key.
TEST_F(AcceptanceWindowTest, CountersSpinAndAreKept)
{
    AcceptanceWindow w(*context);
    w.show();
    // No settings are stored, so prefix and number are both empty and only the fixed parts 第 and 号
    // remain.
    EXPECT_EQ(QStringLiteral("第号"), text(w, QStringLiteral("编辑框受理编号")));

    // Stepping an empty decision number up gives 1 and rebuilds the acceptance number as 第1号.
    click(w, QStringLiteral("编辑框决定号加"));
    EXPECT_EQ(QStringLiteral("1"), text(w, QStringLiteral("编辑框决定号")));
    EXPECT_EQ(QStringLiteral("第1号"), text(w, QStringLiteral("编辑框受理编号")));
    // Stepping the empty materials number down gives -1 and leaves the acceptance number alone.
    click(w, QStringLiteral("编辑框材料号减"));
    EXPECT_EQ(QStringLiteral("-1"), text(w, QStringLiteral("编辑框材料号")));
    EXPECT_EQ(QStringLiteral("第1号"), text(w, QStringLiteral("编辑框受理编号")));

    setText(w, QStringLiteral("编辑框决定编号"), QStringLiteral("（2026）"));
    QLineEdit *decision = control(w, QStringLiteral("编辑框决定号"));
    decision->clear();
    QTest::keyClicks(decision, QStringLiteral("abc"));
    EXPECT_EQ(QStringLiteral("第1号"), text(w, QStringLiteral("编辑框受理编号"))) << "typing rebuilds nothing";
    // The up key steps "abc" as if it were 0, giving 1, and this spin does rebuild with the prefix
    // typed before: （2026）第1号.
    QTest::keyClick(decision, Qt::Key_Up);
    EXPECT_EQ(QStringLiteral("1"), decision->text());
    EXPECT_EQ(QStringLiteral("（2026）第1号"), text(w, QStringLiteral("编辑框受理编号")));

    setText(w, QStringLiteral("编辑框材料编号"), QStringLiteral("（2026）材"));
    // 保存 writes all four boxes as they stand, including the negative materials number.
    click(w, QStringLiteral("保存"));
    const auto setting = [this](const char *key) {
        return context->settings.read(QStringLiteral("受理管理"), QString::fromUtf8(key));
    };
    EXPECT_EQ(QStringLiteral("（2026）材"), setting("材料接收字"));
    EXPECT_EQ(QStringLiteral("-1"), setting("材料接收号"));
    EXPECT_EQ(QStringLiteral("（2026）"), setting("受理决定字"));
    EXPECT_EQ(QStringLiteral("1"), setting("受理决定号"));

    setText(w, QStringLiteral("编辑框材料编号"), QString());
    click(w, QStringLiteral("保存"));
    // settingsText is searched because the key must be gone from the file, not merely read back as
    // empty; the other counters stay.
    EXPECT_FALSE(settingsText().contains(QStringLiteral("材料接收字")));
    EXPECT_EQ(QStringLiteral("-1"), setting("材料接收号"));
}

// The limit counts 14 working days from the acceptance date, whatever the application date.
TEST_F(AcceptanceWindowTest, TheTimeLimitFollowsTheAcceptanceDate)
{
    AcceptanceWindow w(*context);
    // Moving the application date leaves the limit at 25 March, still counted from the acceptance
    // date 5 March.
    setDate(w, QStringLiteral("日期框申请"), QDate(2026, 3, 6)); // a Friday
    EXPECT_EQ(QDate(2026, 3, 25), date(w, QStringLiteral("日期框时限")));
    setDate(w, QStringLiteral("日期框受理"), QDate(2026, 3, 9)); // the Monday after
    // From Monday 9 March: 10 to 13 March are days 1 to 4, 16 to 20 March days 5 to 9, 23 to 27
    // March days 10 to 14.
    EXPECT_EQ(QDate(2026, 3, 27), date(w, QStringLiteral("日期框时限")));
}

// Every text as typed, quotes included, is stored in its column under the number of the decision counter, and
// loading the number shows it all again, whatever the window showed before.
TEST_F(AcceptanceWindowTest, EverythingTypedIsStoredAndLoadsAgain)
{
    AcceptanceWindow w(*context);
    w.show();
    fill(w);
    for (const auto &[box, column] : kBoxes)
        setText(w, QString::fromUtf8(box), QString::fromUtf8(column) + QStringLiteral("'\"%_' or '1'='1"));
    click(w, QStringLiteral("其他"));
    setText(w, QStringLiteral("编辑框1"), QStringLiteral("邮寄'"));
    setText(w, QStringLiteral("编辑框材料编号"), QStringLiteral("（2026）'"));
    // The acceptance number box is hand-edited; the record must still be stored under the number
    // the decision counter builds.
    setText(w, QStringLiteral("编辑框受理编号"), QStringLiteral("手改的编号"));
    // Captured before saving, so the reload below can be compared with exactly what was typed.
    const AcceptanceForm typed = w.form();
    // What stands in the identity number's box is no identity number; the clerk keeps it.
    const QString badId = QStringLiteral("身份证号码的位数不对（应为18位或15位），可能输错了。仍然继续吗？");
    // The loop above also filled the identity box with text of the wrong length; answering Yes
    // lets the save go on, and this question comes before the saved message.
    prompter.expectQuestion(badId, true, Prompter::tipTitle());
    prompter.expectMessage(kSaved, Prompter::Answer::Ok, Prompter::tipTitle());
    click(w, QStringLiteral("接收与受理信息保存"));

    const QString number = QStringLiteral("（2026）第18号");
    EXPECT_EQ(1, countRows(QStringLiteral("受理信息")));
    Recordset rs(context->database);
    rs.openQuery(QStringLiteral("select * from 受理信息 where 受理编号=?"), {number});
    ASSERT_FALSE(rs.atEnd());
    for (const auto &[box, column] : kBoxes)
        EXPECT_EQ(text(w, QString::fromUtf8(box)), rs.readText(QString::fromUtf8(column))) << column;
    // The reception mode's button text and the text of 编辑框1 are stored together in one column.
    EXPECT_EQ(QStringLiteral("其他邮寄'"), rs.readText(QStringLiteral("接受方式")));
    // The ticked numbers, then C, the text for item 17, and L.
    EXPECT_EQ(QStringLiteral("1,3,17C复印件,5,份L"), rs.readText(QStringLiteral("材料项目号")));
    EXPECT_EQ(QStringLiteral("（2026）'第7号"), rs.readText(QStringLiteral("材料编号")));
    EXPECT_EQ(QStringLiteral("未办结"), rs.readText(QStringLiteral("办结标志")));
    EXPECT_EQ(QDate(2026, 3, 2), rs.readDateTime(QStringLiteral("申请日期")).date());
    EXPECT_EQ(QDate(2026, 3, 3), rs.readDateTime(QStringLiteral("受理日期")).date());
    // From Tuesday 3 March: 4 to 6 March are days 1 to 3, 9 to 13 March days 4 to 8, 16 to 20
    // March days 9 to 13, and 23 March day 14.
    EXPECT_EQ(QDate(2026, 3, 23), rs.readDateTime(QStringLiteral("受理时限")).date());
    rs.closeQuery();

    AcceptanceWindow again(*context);
    again.show();
    // A different mode is chosen first, so the load must replace it with the stored 其他.
    click(again, QStringLiteral("来人"));
    setText(again, QStringLiteral("编辑框受理编号"), number);
    click(again, QStringLiteral("查询受理编号"));
    AcceptanceForm expected = typed;
    // Only the number box differs from the typed form, because the hand-edited number was never
    // stored.
    expected.numberBox = number;
    EXPECT_EQ(expected, again.form());
    EXPECT_EQ((QList<int>{1, 3, 17}), checkedItems(again));
    EXPECT_EQ(QStringLiteral("其他"), checkedMode(again));

    // Saved again unchanged, the record stays as it was.
    const AcceptanceRecord before = stored(number);
    // A fresh window asks about the bad identity number again before the duplicate question.
    prompter.expectQuestion(badId, true);
    prompter.expectQuestion(kDuplicate, true, Prompter::tipTitle());
    prompter.expectMessage(kSaved);
    click(again, QStringLiteral("接收与受理信息保存"));
    EXPECT_EQ(before, stored(number));
}

// A number that exists is overwritten only on Yes, and then whole and open again.
TEST_F(AcceptanceWindowTest, ADuplicateNumberIsOverwrittenOnlyOnYes)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // Each round starts from an empty table so both answers save over the same freshly
        // inserted record.
        ASSERT_TRUE(context->database.write(QStringLiteral("delete from 受理信息")));
        AcceptanceWindow w(*context);
        w.show();
        fill(w);
        prompter.expectMessage(kSaved);
        click(w, QStringLiteral("接收与受理信息保存"));
        const QString number = QStringLiteral("（2026）第18号");
        // The record is marked finished so the Yes round can show that overwriting reopens it as
        // 未办结.
        ASSERT_TRUE(finishAcceptance(context->database, number));
        const AcceptanceRecord before = stored(number);

        setText(w, QStringLiteral("编辑框申请人"), QStringLiteral("另一家饭店"));
        checkOnly(w, {2, 5});
        prompter.expectQuestion(kDuplicate, yes, Prompter::tipTitle());
        // On No no saved message is queued, and the record must stay exactly as before.
        if (yes)
            prompter.expectMessage(kSaved);
        click(w, QStringLiteral("接收与受理信息保存"));

        AcceptanceRecord expected = before;
        if (yes) {
            expected.applicant = QStringLiteral("另一家饭店");
            expected.materials = QStringLiteral(",2,5");
            expected.finishedFlag = QStringLiteral("未办结");
        }
        EXPECT_EQ(expected, stored(number));
        // Whether or not it overwrites, a duplicate save never adds a second row.
        EXPECT_EQ(1, countRows(QStringLiteral("受理信息")));
    }
}

// A record stored without 接受方式 loads with no button checked and is saved back without one.
TEST_F(AcceptanceWindowTest, AnEmptyReceptionModeStaysEmpty)
{
    AcceptanceWindow w(*context);
    w.show();
    fill(w);
    click(w, QStringLiteral("网络"));
    prompter.expectMessage(kSaved);
    click(w, QStringLiteral("接收与受理信息保存"));
    const QString number = QStringLiteral("（2026）第18号");
    // The column is emptied directly in the database, since the window offers no way to save a
    // record without a mode.
    ASSERT_TRUE(context->database.write(QStringLiteral("update 受理信息 set 接受方式='' where 受理编号=?"), {number}));

    click(w, QStringLiteral("来人"));
    // The mode and box 1 are set here so the load must clear them rather than leave them standing.
    setText(w, QStringLiteral("编辑框1"), QStringLiteral("旧的文字"));
    click(w, QStringLiteral("查询受理编号"));
    EXPECT_EQ(QString(), checkedMode(w));
    EXPECT_EQ(QString(), text(w, QStringLiteral("编辑框1")));

    prompter.expectQuestion(kDuplicate, true);
    prompter.expectMessage(kSaved);
    click(w, QStringLiteral("接收与受理信息保存"));
    // Saving the loaded form back keeps the mode empty instead of picking a default.
    EXPECT_EQ(QString(), stored(number).receptionMode);
}

TEST_F(AcceptanceWindowTest, AFailedCommitIsToldAsAFailure)
{
    // Every commit of a new record on this connection now fails after its insert succeeds.
    ASSERT_NO_FATAL_FAILURE(refuseAcceptanceCommits(context->database));
    AcceptanceWindow w(*context);
    w.show();
    fill(w);
    const AcceptanceForm typed = w.form();
    prompter.expectMessageContaining(QStringLiteral("受理信息保存失败，请检查"));
    click(w, QStringLiteral("接收与受理信息保存"));
    // The message's title is checked through the list of shown prompts.
    EXPECT_EQ(QStringLiteral("温馨提示"), prompter.shown().last().message.title);
    EXPECT_EQ(0, countRows(QStringLiteral("受理信息")));
    // After the failed save, the window still shows everything as typed.
    EXPECT_EQ(typed, w.form());
}

TEST_F(AcceptanceWindowTest, AnUnknownNumberChangesNothing)
{
    AcceptanceWindow w(*context);
    w.show();
    fill(w);
    setText(w, QStringLiteral("编辑框受理编号"), QStringLiteral("（2026）第99号"));
    const AcceptanceForm typed = w.form();
    // The missing number is reported, and the form must keep what was typed rather than being
    // cleared.
    prompter.expectMessage(QStringLiteral("对不起，没有这个编号的记录"), Prompter::Answer::Ok, Prompter::tipTitle());
    click(w, QStringLiteral("查询受理编号"));
    EXPECT_EQ(typed, w.form());
}

// Two registrations of the same applicant: the list shows both, and the row chosen is the record loaded.
TEST_F(AcceptanceWindowTest, TheApplicantListLoadsTheChosenRecord)
{
    // Two records share the applicant 红星饭店 and must both be listed; the third has another name and
    // must not appear.
    const std::tuple<const char *, const char *, QDate> records[] = {{"（2025）第3号", "红星饭店", QDate(2025, 6, 2)},
                                                                     {"（2026）第4号", "红星饭店", QDate(2026, 3, 2)},
                                                                     {"（2026）第5号", "红星小吃", QDate(2026, 3, 4)}};
    for (const auto &[number, applicant, applied] : records) {
        AcceptanceRecord r;
        r.number = QString::fromUtf8(number);
        r.applicant = QString::fromUtf8(applicant);
        r.address = QString::fromUtf8(number) + QStringLiteral("的地址");
        r.applicationDate = applied;
        // Inserted directly rather than through a window, so no prompts are raised.
        ASSERT_TRUE(saveAcceptance(context->database, r, AcceptanceWrite::Insert, changeAuthor(*context)));
    }
    AcceptanceWindow w(*context);
    w.show();
    setText(w, QStringLiteral("编辑框申请人"), QStringLiteral("红星饭店"));
    prompter.expectDialog<ApplicantListWindow>([&](ApplicantListWindow &list) {
        EXPECT_EQ(QStringLiteral("查询后申请人列表"), list.windowTitle());
        QTreeWidget *rows = list.list();
        // Only the two rows for 红星饭店 are listed, in the order the records were inserted.
        ASSERT_EQ(2, rows->topLevelItemCount());
        EXPECT_EQ(QStringLiteral("序号"), rows->headerItem()->text(0));
        EXPECT_EQ(QStringLiteral("申请人名称"), rows->headerItem()->text(2));
        for (int i = 0; i < 2; ++i) {
            const QTreeWidgetItem *row = rows->topLevelItem(i);
            EXPECT_EQ(QString::number(i + 1), row->text(0));
            EXPECT_EQ(DateText(std::get<2>(records[i])), row->text(1));
            EXPECT_EQ(QStringLiteral("红星饭店"), row->text(2));
        }
        click(list, QStringLiteral("确定"));
        // 确定 with no row chosen shows the message queued after this dialog and keeps the list
        // open.
        EXPECT_TRUE(list.isVisible()) << "nothing chosen yet";
        rows->setCurrentItem(rows->topLevelItem(0));
        click(list, QStringLiteral("确定"));
    });
    // Queued after the dialog but raised from inside it, when 确定 is clicked with no row chosen.
    prompter.expectMessage(QStringLiteral("请选择需要查询的申请人..."), Prompter::Answer::Ok, Prompter::tipTitle());
    click(w, QStringLiteral("查询申请人"));
    EXPECT_EQ(QStringLiteral("（2025）第3号"), text(w, QStringLiteral("编辑框受理编号")));
    EXPECT_EQ(QStringLiteral("（2025）第3号的地址"), text(w, QStringLiteral("编辑框地址")));
    // The loaded number （2025）第3号 is split back into the decision counter: prefix （2025）, number
    // 3.
    EXPECT_EQ(QStringLiteral("（2025）"), text(w, QStringLiteral("编辑框决定编号")));
    EXPECT_EQ(QStringLiteral("3"), text(w, QStringLiteral("编辑框决定号")));

    // "返回" loads nothing; blanks query nothing; an unknown name is told.
    prompter.expectDialog<ApplicantListWindow>([&](ApplicantListWindow &list) { click(list, QStringLiteral("返回")); });
    click(w, QStringLiteral("查询申请人"));
    // Closing the list with 返回 leaves the earlier record on screen.
    EXPECT_EQ(QStringLiteral("（2025）第3号的地址"), text(w, QStringLiteral("编辑框地址")));
    setText(w, QStringLiteral("编辑框申请人"), QStringLiteral("   "));
    // A name of spaces only is not searched, and no list or message is queued for it.
    click(w, QStringLiteral("查询申请人"));
    setText(w, QStringLiteral("编辑框申请人"), QStringLiteral("蓝天"));
    prompter.expectMessage(QStringLiteral("对不起，没有你所要查询的结果！"), Prompter::Answer::Ok,
                           Prompter::tipTitle());
    click(w, QStringLiteral("查询申请人"));
}

// A name longer than the engine can search for is told in the office's words, not the engine's.
TEST_F(AcceptanceWindowTest, AnApplicantTooLongToSearchForIsToldInChinese)
{
    AcceptanceWindow w(*context);
    w.show();
    // A name of 32767 characters is typed, and the search must report it in Chinese.
    setText(w, QStringLiteral("编辑框申请人"), QString(32767, u'红'));
    prompter.expectMessage(QStringLiteral("查询内容太长"), Prompter::Answer::Ok, Prompter::tipTitle());
    click(w, QStringLiteral("查询申请人"));
}

// Both documents come from what the window shows, unsaved, and LibreOffice reads every value in them. Nothing is
// written to the database, the settings or the log.
TEST_F(AcceptanceWindowTest, TheTwoDocumentsOpenInLibreOfficeWithTheWindowsValues)
{
    AcceptanceWindow w(*context);
    w.show();
    fill(w);
    setText(w, QStringLiteral("编辑框代理人"), QString());
    // A limit typed by hand is what the decision must print, not one counted from the calendar.
    setDate(w, QStringLiteral("日期框时限"), QDate(2026, 10, 8));
    click(w, QStringLiteral("生成并打印收材料清单"));
    click(w, QStringLiteral("生成并打印受理决定"));
    ASSERT_EQ(2, office.shown.size());
    // Each button shows one document and leaves one file among the produced files.
    EXPECT_EQ(2, produced().size());

    // LibreOffice itself reads the shown files; the first text is the receipt, the second the
    // decision.
    const std::optional<QStringList> texts = officeReading::documentTexts(office.shown);
    ASSERT_TRUE(texts);
    const QString receipt = texts->at(0);
    for (const char *value : {"编号：（2026）第7号",
                              "县城关镇东街红星饭店",
                              "地址值",
                              "单位邮编值",
                              "法定人值",
                              "法定人职务值",
                              "法定人联系值",
                              "男",
                              "350203 197805123334",
                              "法定人住址值",
                              "法定人邮编值",
                              "无     ",
                              "□来人",
                              "█来函",
                              "□网络",
                              "□其他邮寄",
                              "餐饮服务许可（新办）",
                              "█1.名称预先核准证明",
                              "□2.法定代表人",
                              "█3.符合相关规定",
                              "□16.委托代理人",
                              "█17.其他资料：复印件,5,份",
                              "申请日期：2026年3月2日",
                              "接收日期：2026年3月2日"})
        EXPECT_TRUE(receipt.contains(QString::fromUtf8(value))) << value;
    // With the agent box emptied, the agent's contact is left out of the receipt even though its
    // box still holds text.
    EXPECT_FALSE(receipt.contains(QStringLiteral("委托人联系值"))) << "no agent, so no contact";
    const QString decision = texts->at(1);
    for (const char *value :
         {"（2026）第18号", "县城关镇东街红星饭店：", "餐饮服务许可（新办）申请", "2026年10月8日前", "2026年3月3日"})
        EXPECT_TRUE(decision.contains(QString::fromUtf8(value))) << value;
    for (const QString &text : *texts)
        EXPECT_FALSE(text.contains(QStringLiteral("[p")));

    EXPECT_EQ(0, countRows(QStringLiteral("受理信息")));
    EXPECT_TRUE(logTexts().isEmpty());
    // The settings file must not even exist, which shows that generating documents writes no
    // settings.
    EXPECT_FALSE(QFile::exists(context->paths.settingsFile()));
}

// A number whose check character is wrong is asked about before saving and before each document; "否" goes back to
// the box and does nothing, "是" goes on, and the same number is not asked about again.
TEST_F(AcceptanceWindowTest, AnIdentityNumberThatFailsItsCheckIsAskedAbout)
{
    const QString question = QStringLiteral("身份证号码的校验位不对，可能输错了。仍然继续吗？");
    AcceptanceWindow w(*context);
    w.show();
    fill(w);
    QLineEdit *id = control(w, QStringLiteral("编辑框法ID"));
    // Same digits as fill's number with only the last character changed.
    id->setText(QStringLiteral("350203 197805123335"));
    for (const char *button : {"接收与受理信息保存", "生成并打印收材料清单", "生成并打印受理决定"}) {
        SCOPED_TRACE(button);
        prompter.expectQuestion(question, false, Prompter::tipTitle());
        click(w, QString::fromUtf8(button));
        // Answering No puts focus back on the identity box, and nothing is saved or shown.
        EXPECT_EQ(id, w.focusWidget());
        EXPECT_EQ(0, countRows(QStringLiteral("受理信息")));
        EXPECT_TRUE(office.shown.isEmpty());
    }

    // One Yes, on the first of the three actions, covers the next two, because the number has not
    // changed.
    prompter.expectQuestion(question, true);
    click(w, QStringLiteral("生成并打印受理决定"));
    click(w, QStringLiteral("生成并打印收材料清单"));
    prompter.expectMessage(kSaved);
    click(w, QStringLiteral("接收与受理信息保存"));
    EXPECT_EQ(2, office.shown.size());
    // The number answered Yes to is stored as typed.
    EXPECT_EQ(QStringLiteral("350203 197805123335"), stored(QStringLiteral("（2026）第18号")).legalPersonId);

    // Another mistyped number is another question; a right one, or an old 15-digit one, is none.
    id->setText(QStringLiteral("350203197805123336"));
    // A different wrong number asks again; answering No adds no document.
    prompter.expectQuestion(question, false);
    click(w, QStringLiteral("生成并打印受理决定"));
    // A correct 18-digit number and a 15-digit one go through with no question, adding two
    // documents to the earlier two.
    for (const char *right : {"350203197805123334", "350203780512333"}) {
        id->setText(QString::fromUtf8(right));
        click(w, QStringLiteral("生成并打印受理决定"));
    }
    EXPECT_EQ(4, office.shown.size());
}

// The time limit counts the working days of the office's calendar.
TEST_F(AcceptanceWindowTest, TheTimeLimitCountsTheOfficeCalendar)
{
    // 1 to 8 October are made days off, and Sunday 28 September and Saturday 11 October working
    // days.
    for (int day = 1; day <= 8; ++day)
        ASSERT_TRUE(setCalendarDay(context->database, {QDate(2025, 10, day), DayKind::Off}));
    for (const QDate &day : {QDate(2025, 9, 28), QDate(2025, 10, 11)})
        ASSERT_TRUE(setCalendarDay(context->database, {day, DayKind::Working}));
    AcceptanceWindow w(*context);
    setDate(w, QStringLiteral("日期框受理"), QDate(2025, 9, 26));
    // From Friday 26 September: 28 to 30 September are days 1 to 3, 9 to 11 October days 4 to 6,
    // 13 to 17 October days 7 to 11, and 20 to 22 October days 12 to 14.
    EXPECT_EQ(QDate(2025, 10, 22), date(w, QStringLiteral("日期框时限")));
    setDate(w, QStringLiteral("日期框受理"), QDate(2025, 9, 28));
    // From 28 September: 29 and 30 September are days 1 and 2, 9 to 11 October days 3 to 5, 13 to
    // 17 October days 6 to 10, and 20 to 23 October days 11 to 14.
    EXPECT_EQ(QDate(2025, 10, 23), date(w, QStringLiteral("日期框时限")));

    // A calendar without fourteen working days in reach is said to be so, not taken for a limit.
    QList<CalendarDay> off;
    for (QDate day(2026, 3, 6); day < QDate(2026, 7, 10); day = day.addDays(1))
        off << CalendarDay{day, DayKind::Off};
    // Every day from 6 March to 9 July 2026 is made a day off, so fourteen working days cannot be
    // found after today.
    ASSERT_TRUE(replaceCalendarYears(context->database, off));
    // Queued before the window is built, because the window raises this message while it opens.
    prompter.expectMessage(incompleteTimeLimitText(), Prompter::Answer::Ok, Prompter::tipTitle());
    AcceptanceWindow blocked(*context);
    // The limit then falls back to today plus kTimeLimitSteps calendar days.
    EXPECT_EQ(QDate(2026, 3, 5).addDays(kTimeLimitSteps), date(blocked, QStringLiteral("日期框时限")));
}

TEST_F(AcceptanceWindowTest, NoReceiptForAnIdentityNumberOfTheWrongLength)
{
    AcceptanceWindow w(*context);
    w.show();
    fill(w);
    // A wrong-length identity number blocks the receipt with this message under the default title,
    // instead of the question that saving asks.
    setText(w, QStringLiteral("编辑框法ID"), QStringLiteral("一二三四五六七八九"));
    prompter.expectMessage(QStringLiteral("身份证号码信息输入有误，请检查"), Prompter::Answer::Ok,
                           Prompter::defaultTitle());
    click(w, QStringLiteral("生成并打印收材料清单"));
    EXPECT_TRUE(office.shown.isEmpty());
    EXPECT_TRUE(produced().isEmpty());
}

} // namespace
