/*
 * Runs one office day through MainWindow's login, menus and register grid, using EditorTest's
 * database, scripted prompter and clock. expectDialog queues a callback that runs when the dialog
 * opens. Each editInDialog call must therefore come before the action that opens the editor. The
 * callback checks the editor mode, drives the form and clicks 返回 to close it. After each step the
 * grid, the stored tables, the settings and finally the log are checked.
 */
#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include "support/EditorFixture.h"
#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "store/Settings.h"

namespace {

// One office day through MainWindow's menus: issue two licences, modify, renew twice, change and cancel.
class DayAtTheOfficeTest : public EditorTest
{
protected:
    void startMainWindow()
    {
        // start shows the login dialog, so its answer is queued before start is called.
        main = std::make_unique<MainWindow>(*context);
        prompter.expectDialog<LoginWindow>([](LoginWindow &login) {
            login.operatorBox()->setCurrentText(QStringLiteral("张三"));
            login.passwordBox()->setText(QStringLiteral("123456"));
            login.login();
        });
        ASSERT_TRUE(main->start());
        // 数据查询 replaces the welcome page with the register, whose grid the later checks read.
        main->action(QStringLiteral("数据查询"))->trigger();
        ASSERT_FALSE(main->welcomeVisible());
        grid = main->registerGrid();
    }
    void selectRegisterRow(int row)
    {
        // Rows here are 1-based, as in grid->cell, while selectRow takes 0-based rows. Clearing
        // first leaves exactly one row selected.
        grid->clearSelection();
        grid->selectRow(row - 1);
    }
    void editInDialog(EditorMode expectedMode, const std::function<void(LicenceEditorWindow &)> &drive)
    {
        // drive is captured by value because the callback runs after editInDialog returns, once
        // the action opens the dialog.
        prompter.expectDialog<LicenceEditorWindow>([this, expectedMode, drive](LicenceEditorWindow &w) {
            EXPECT_EQ(expectedMode, context->state.editorMode);
            drive(w);
            // Closing the dialog lets the action's trigger return to the test.
            button(w, QStringLiteral("返回"))->click();
        });
    }
    QString stored(const QString &table, const QString &column, const QString &order = QStringLiteral("rowid"))
    {
        Recordset rs(context->database);
        // The table, column and order are placed directly into the SQL, so callers pass only
        // names.
        rs.openQuery(QStringLiteral("select %1 from %2 order by %3").arg(column, table, order));
        QStringList texts;
        for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
            texts << rs.readText(column);
        rs.closeQuery();
        // Values come back as one string joined with '|', in the requested order.
        return texts.join(QLatin1Char('|'));
    }
    void save(LicenceEditorWindow &w) { button(w, QStringLiteral("保存"))->click(); }

    std::unique_ptr<MainWindow> main;
};

TEST_F(DayAtTheOfficeTest, IssuesModifiesRenewsChangesAndCancels)
{
    // This is the one open acceptance record that the 受理号 list will offer.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral(
                         "insert into 受理信息(受理编号,申请人,地址,法定人,法定人联系,办结标志) "
                         "values ('2026001','东街饭店','城关镇东街1号','王五','0123-1111111','未办结')")));
    startMainWindow();
    const QString first = QStringLiteral("某餐证字（2026）123456000001号");
    const QString second = QStringLiteral("某餐证字（2026）123456000002号");

    // 1 and 2: a licence from the acceptance record, then "继续录入" and a second one.
    editInDialog(EditorMode::New, [&](LicenceEditorWindow &w) {
        EXPECT_EQ(first, edit(w, QStringLiteral("许可证号"))->text());
        QLineEdit *acceptance = edit(w, QStringLiteral("受理号"));
        // Double-clicking 受理号 opens the list; choosing its only item fills 受理号, and 查询 loads the
        // unit name from the record.
        QTest::mouseDClick(acceptance, Qt::LeftButton);
        auto *list = w.findChild<QListWidget *>(QStringLiteral("列表框受理号"));
        ASSERT_EQ(1, list->count());
        emit list->itemDoubleClicked(list->item(0));
        button(w, QStringLiteral("查询"))->click();
        EXPECT_EQ(QStringLiteral("东街饭店"), edit(w, QStringLiteral("单位名称"))->text());
        edit(w, QStringLiteral("许可类别"))->setText(QStringLiteral("中型餐馆"));
        scopeNote(w)->setPlainText(QStringLiteral("含凉菜"));
        edit(w, QStringLiteral("经济性质"))->setText(QStringLiteral("个体"));
        edit(w, QStringLiteral("所属区域"))->setText(QStringLiteral("城关镇"));
        edit(w, QStringLiteral("营业面积"))->setText(QStringLiteral("120.5"));
        prompter.expectMessage(QStringLiteral("保存成功"), Prompter::Answer::Ok, Prompter::tipTitle());
        save(w);

        // 继续录入 clears the form for the next number but keeps 受理号, which the second licence then
        // changes.
        button(w, QStringLiteral("继续录入"))->click();
        EXPECT_EQ(second, edit(w, QStringLiteral("许可证号"))->text());
        EXPECT_EQ(QStringLiteral("2026001"), edit(w, QStringLiteral("受理号"))->text());
        edit(w, QStringLiteral("单位名称"))->setText(QStringLiteral("西街面馆"));
        edit(w, QStringLiteral("法定人"))->setText(QStringLiteral("李四"));
        edit(w, QStringLiteral("单位地址"))->setText(QStringLiteral("城关镇西街8号"));
        edit(w, QStringLiteral("许可类别"))->setText(QStringLiteral("小吃店"));
        edit(w, QStringLiteral("联系电话"))->setText(QStringLiteral("0123-2222222"));
        edit(w, QStringLiteral("经济性质"))->setText(QStringLiteral("个体"));
        edit(w, QStringLiteral("所属区域"))->setText(QStringLiteral("城关镇"));
        edit(w, QStringLiteral("受理号"))->setText(QStringLiteral("2026002"));
        prompter.expectMessage(QStringLiteral("保存成功"));
        save(w);
    });
    // The action opens the editor, and the queued callback runs inside this call.
    main->action(QStringLiteral("发放新证"))->trigger();
    EXPECT_EQ(first + QStringLiteral("|") + second, stored(QStringLiteral("发证数据"), QStringLiteral("许可证号")));
    // Two licences were issued, so the next number, 3, is in the settings and in the file text;
    // the pattern allows spaces around =.
    EXPECT_EQ(QStringLiteral("3"), context->settings.read(settingsKeys::otherSection, settingsKeys::fixedStartNumber));
    EXPECT_TRUE(settingsText().contains(
            QRegularExpression(QStringLiteral("\\[其他管理\\]\\s+指定许可证开始号码 ?= ?3\\s"))))
            << settingsText().toStdString();
    // Grid columns used: 1 name, 2 number, 4 address, 8 issue date, 9 note, 10 start, 11 end, 14
    // area. The end date is three years less one day after the start.
    EXPECT_EQ(first, grid->cell(1, 2));
    EXPECT_EQ(QStringLiteral("西街面馆"), grid->cell(2, 1));
    EXPECT_EQ(QStringLiteral("120.5"), grid->cell(1, 14));
    EXPECT_EQ(QStringLiteral("2026年3月5日"), grid->cell(1, 8));
    EXPECT_EQ(QStringLiteral("2029年3月4日"), grid->cell(1, 11));

    // 3: modify the first.
    selectRegisterRow(1);
    editInDialog(EditorMode::Modify, [&](LicenceEditorWindow &w) {
        EXPECT_EQ(QStringLiteral("王五"), edit(w, QStringLiteral("法定人"))->text());
        edit(w, QStringLiteral("单位地址"))->setText(QStringLiteral("城关镇东街10号"));
        prompter.expectMessage(QStringLiteral("保存成功"));
        save(w);
    });
    main->action(QStringLiteral("修改数据"))->trigger();
    EXPECT_EQ(QStringLiteral("城关镇东街10号"), grid->cell(1, 4));
    EXPECT_EQ(QStringLiteral("120.5"), grid->cell(1, 14));

    // 4: renew it twice, a year apart, from the menu and from the toolbar's drop-down.
    const auto renew = [&](const QDate &day, QAction *entry) {
        // Setting the clock to the renewal day makes the editor propose that day as the new start.
        clock.set(QDateTime(day, QTime(10, 0)));
        selectRegisterRow(1);
        editInDialog(EditorMode::Renew, [&](LicenceEditorWindow &w) {
            EXPECT_EQ(day, date(w, QStringLiteral("起始时间"))->date());
            prompter.expectMessage(QStringLiteral("延续数据保存成功"));
            save(w);
        });
        entry->trigger();
    };
    renew(QDate(2027, 3, 10), main->action(QStringLiteral("许可证延续")));
    // The second renewal comes from the licence menu's 延续 action rather than the main action.
    renew(QDate(2028, 4, 1), main->licenceMenu()->findChild<QAction *>(QStringLiteral("延续")));
    // Each renewal backs up the values it replaces, so the rows hold the original issue and then
    // the first renewal.
    EXPECT_EQ(QStringLiteral("2026-03-05 00:00:00|2027-03-10 00:00:00"),
              stored(QStringLiteral("延续备份"), QStringLiteral("起始时间")));
    EXPECT_EQ(QStringLiteral("2029-03-04 00:00:00|2030-03-09 00:00:00"),
              stored(QStringLiteral("延续备份"), QStringLiteral("终止时间")));
    EXPECT_EQ(QStringLiteral("新发|延续"), stored(QStringLiteral("延续备份"), QStringLiteral("发证备注")));
    EXPECT_EQ(QStringLiteral("2028年4月1日"), grid->cell(1, 10));
    EXPECT_EQ(QStringLiteral("2031年3月31日"), grid->cell(1, 11));
    EXPECT_EQ(QStringLiteral("延续"), grid->cell(1, 9));

    // 5: change its name.
    selectRegisterRow(1);
    editInDialog(EditorMode::Change, [&](LicenceEditorWindow &w) {
        edit(w, QStringLiteral("单位名称"))->setText(QStringLiteral("东街大饭店"));
        prompter.expectMessage(QStringLiteral("保存成功"));
        save(w);
    });
    main->action(QStringLiteral("许可证变更"))->trigger();
    // A change backs up the name it replaces.
    EXPECT_EQ(QStringLiteral("东街饭店"), stored(QStringLiteral("变更备份"), QStringLiteral("单位名称")));
    EXPECT_EQ(QStringLiteral("东街大饭店"), grid->cell(1, 1));
    EXPECT_EQ(QStringLiteral("变更"), grid->cell(1, 9));

    // 6: cancel it, No first, then Yes; the register then shows the query view.
    main->queryPanel()->unitNameRadio->setChecked(true);
    clock.set(QDateTime(QDate(2028, 6, 1), QTime(11, 0)));
    selectRegisterRow(1);
    editInDialog(EditorMode::Cancel, [&](LicenceEditorWindow &w) {
        // Answering No leaves the archive empty; the second save is confirmed.
        prompter.expectQuestion(QStringLiteral("该单位即将被注销，请确认！"), false, QStringLiteral("重要提示"));
        save(w);
        EXPECT_EQ(0, countRows(QStringLiteral("注销存档")));
        prompter.expectQuestion(QStringLiteral("该单位即将被注销，请确认！"), true);
        prompter.expectMessage(QStringLiteral("该用户数据注销成功"), Prompter::Answer::Ok, Prompter::tipTitle());
        save(w);
        // After cancellation, saving and printing are both disabled.
        EXPECT_FALSE(button(w, QStringLiteral("保存"))->isEnabled());
        EXPECT_FALSE(button(w, QStringLiteral("打印许可证"))->isEnabled());
    });
    main->action(QStringLiteral("单个注销"))->trigger();
    EXPECT_EQ(QStringLiteral("变更"), stored(QStringLiteral("注销存档"), QStringLiteral("发证备注")));
    // The cancelled licence stays in 发证数据 with 注销 as its note and the cancellation day, at
    // midnight, as its issue date; the second licence is untouched.
    EXPECT_EQ(QStringLiteral("注销|新发"), stored(QStringLiteral("发证数据"), QStringLiteral("发证备注")));
    EXPECT_EQ(QStringLiteral("2028-06-01 00:00:00|2026-03-05 00:00:00"),
              stored(QStringLiteral("发证数据"), QStringLiteral("发证日期")));
    EXPECT_EQ(RegisterView::Query, context->state.registerView);
    // In the query view only the second licence is listed, so row 2 is empty.
    EXPECT_EQ(second, grid->cell(1, 2));
    EXPECT_EQ(QString(), grid->cell(2, 2));

    // One log entry per step, in order: the login, then one for each save; the cancelled No wrote
    // none.
    EXPECT_EQ(
            (QStringList{QStringLiteral("登录系统"), QStringLiteral("登记并保存了") + first + QStringLiteral("许可证"),
                         QStringLiteral("登记并保存了") + second + QStringLiteral("许可证"),
                         QStringLiteral("修改并保存了") + first + QStringLiteral("许可证"),
                         QStringLiteral("对") + first + QStringLiteral("许可证办理了延续操作"),
                         QStringLiteral("对") + first + QStringLiteral("许可证办理了延续操作"),
                         QStringLiteral("变更并保存了") + first + QStringLiteral("许可证"),
                         QStringLiteral("对") + first + QStringLiteral("许可证办理了注销操作")}),
            logTexts());
}

} // namespace
