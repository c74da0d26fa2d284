/*
 * Tests the main window end to end on VeskaroTest's context. It covers start-up and login, the
 * caption, status bar and register, menus and tool buttons, and the switch between the welcome
 * picture and the register. It also covers the layout under resizing, the clock, the settings
 * file, the single-copy lock, the shell and the context menu. Tests needing a particular login
 * build MainWindow directly. They queue the LoginWindow or FirstStartWindow handler before start,
 * which returns false when the program does not go on. Two plain TESTs check program setup and the
 * desktop entry.
 */
#include <QAction>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "admin/HistoryWindow.h"
#include "app/AboutWindow.h"
#include "app/FirstStartWindow.h"
#include "app/LoginWindow.h"
#include "app/ProgramSetup.h"
#include "platform/Gbk.h"
#include "widgets/Grid.h"
#include "platform/Shell.h"
#include "register/QueryPanel.h"
#include "register/RegisterController.h"
#include "store/Operators.h"
#include "support/VeskaroTest.h"

namespace {

using MainWindowTest = VeskaroTest;

// isHidden is used rather than isVisible, so a widget counts as shown when it is not hidden, even
// when its window is not on screen.
bool shown(QWidget *w)
{
    return !w->isHidden();
}

TEST_F(MainWindowTest, StartUpFillsCaptionStatusBarAndRegister)
{
    // Three licences, so the register's first row has a unit name to check.
    insertLicences(3);
    auto w = startMainWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(QStringLiteral("某县食品药品监督管理局Veskaro2014"), w->windowTitle());
    const QStringList parts = {QStringLiteral("当前用户："),        QStringLiteral("某县食品药品监督管理局"),
                               QStringLiteral("当前操作员是："),    QStringLiteral("张三"),
                               QStringLiteral("当前系统时间："),    QStringLiteral("2026年3月5日9时30分"),
                               QStringLiteral("当前程序为最新版本")};
    // The status bar alternates labels and values: texts 0 to 6 are a label, the authority, a
    // label, the operator, a label, the time and the version note.
    for (int i = 0; i < parts.size(); ++i)
        EXPECT_EQ(parts.at(i), w->statusText(i)) << i;
    EXPECT_EQ(QStringLiteral("登录系统"), logTexts().constLast());
    // The register is filled behind the welcome picture.
    EXPECT_EQ(QStringLiteral("单位1"), w->registerGrid()->cell(1, 1));
    EXPECT_EQ(QStringLiteral("22"), w->queryPanel()->rowsPerPageEdit->text());
    // The start applies defaults: 22 rows per page, the first print scheme and three years of
    // validity.
    EXPECT_EQ(QStringLiteral("方案一"), context->state.currentPrintScheme.name);
    EXPECT_EQ(3, context->state.validityYears);
    EXPECT_TRUE(w->welcomeVisible());
    EXPECT_EQ(QStringLiteral("某县食品药品监督管理局\n\nVeskaro2014"), w->titleLabel()->text());
    EXPECT_EQ(QColor(255, 0, 0), w->titleLabel()->palette().color(QPalette::WindowText));
    EXPECT_TRUE(w->titleLabel()->font().bold());
    EXPECT_EQ(36, w->titleLabel()->font().pointSize());
    EXPECT_TRUE(w->action(QStringLiteral("发证数据初始化"))->isVisible());
    // No desktop shortcut is made unless the settings ask for one, as
    // ShortcutAndHelpGoThroughTheShell does.
    EXPECT_TRUE(shell.shortcuts.isEmpty());
}

TEST_F(MainWindowTest, MenusAndToolbarCarryTheirTexts)
{
    auto w = startMainWindow();
    for (const QString &item :
         {QStringLiteral("基础信息设置"), QStringLiteral("许可证打印设置"), QStringLiteral("退出"),
          QStringLiteral("受理登记"), QStringLiteral("许可审批"), QStringLiteral("发放新证"),
          QStringLiteral("新证重打"), QStringLiteral("许可证延续"), QStringLiteral("许可证变更"),
          QStringLiteral("单个注销"), QStringLiteral("批量注销"), QStringLiteral("补发许可证"),
          QStringLiteral("修改数据"), QStringLiteral("数据查询"), QStringLiteral("导出全部数据"),
          QStringLiteral("即将过期检测"), QStringLiteral("历史操作查询"), QStringLiteral("软件说明"),
          QStringLiteral("关于Veskaro")})
        EXPECT_NE(nullptr, w->action(item)) << item.toStdString();
    // Tool buttons 0 to 7 carry these texts and button 9 is the exit; button 8 is not checked.
    const QStringList buttons
            = {QStringLiteral("许可证管理"),   QStringLiteral("补发许可证"),   QStringLiteral("数据修改"),
               QStringLiteral("查询数据导出"), QStringLiteral("打印查询清单"), QStringLiteral("参数设置"),
               QStringLiteral("数据查询"),     QStringLiteral("关于软件")};
    for (int i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons.at(i), w->toolButton(i)->text());
    EXPECT_EQ(QStringLiteral("退出系统"), w->toolButton(9)->text());
    // Button 0 carries a popup menu with the four licence actions.
    QMenu *popup = w->toolButton(0)->menu();
    ASSERT_NE(nullptr, popup);
    QStringList popupItems;
    for (QAction *a : popup->actions())
        popupItems << a->text();
    EXPECT_EQ((QStringList{QStringLiteral("发新证"), QStringLiteral("延续"), QStringLiteral("变更"),
                           QStringLiteral("注销")}),
              popupItems);
    for (const char *offered : {"即将过期检测", "批量注销", "历史操作查询"})
        EXPECT_TRUE(w->action(QString::fromUtf8(offered))->isEnabled()) << offered;
    EXPECT_TRUE(w->toolButton(3)->isEnabled());
    EXPECT_TRUE(w->toolButton(4)->isEnabled());
    EXPECT_TRUE(w->toolButton(5)->isEnabled());
    EXPECT_TRUE(w->action(QStringLiteral("导出全部数据"))->isEnabled());
    EXPECT_TRUE(w->action(QStringLiteral("数据统计与综合查询"))->isEnabled());
    EXPECT_TRUE(w->action(QStringLiteral("许可证打印设置"))->isEnabled());
    EXPECT_TRUE(w->action(QStringLiteral("受理登记汇总"))->isEnabled());
}

// The start checks only the beginning of the database file; the whole file is checked when the office asks.
TEST_F(MainWindowTest, TheFullDatabaseCheckIsAskedForUnderDataManagement)
{
    auto w = startMainWindow();
    QAction *check = w->action(QStringLiteral("数据库完整性检查"));
    ASSERT_NE(nullptr, check);
    EXPECT_TRUE(check->isEnabled());
    QMenu *data = nullptr;
    // The action is looked up inside the 数据管理 menu, so the test proves where it is placed and not
    // only that it exists.
    for (QAction *item : w->menuBar()->actions()) {
        if (item->text() == QStringLiteral("数据管理"))
            data = item->menu();
    }
    ASSERT_NE(nullptr, data);
    EXPECT_TRUE(data->actions().contains(check));
    // On the fixture's database the check ends with its completion message.
    prompter.expectMessage(QStringLiteral("数据库完整性检查完毕，数据完好无损！"), Prompter::Answer::Ok,
                           Prompter::tipTitle());
    check->trigger();
}

TEST_F(MainWindowTest, DataQueryTogglesBetweenWelcomeAndRegister)
{
    auto w = startMainWindow();
    QAction *query = w->action(QStringLiteral("数据查询"));
    EXPECT_FALSE(query->isChecked());
    // The trigger checks the action and swaps the welcome picture for the grid and the query
    // panel, while the splitter stays hidden.
    query->trigger();
    EXPECT_TRUE(query->isChecked());
    EXPECT_FALSE(w->welcomeVisible());
    EXPECT_TRUE(shown(w->registerGrid()));
    EXPECT_TRUE(shown(w->queryPanel()));
    EXPECT_FALSE(shown(w->titleLabel()));
    EXPECT_FALSE(shown(w->splitterBar()));

    query->trigger();
    EXPECT_FALSE(query->isChecked());
    EXPECT_TRUE(w->welcomeVisible());
    EXPECT_TRUE(shown(w->titleLabel()));
    EXPECT_TRUE(shown(w->creditLabel()));
    EXPECT_FALSE(shown(w->registerGrid()));
    EXPECT_FALSE(shown(w->queryPanel()));

    // Toolbar button 6 and "退出查询" toggle the same way.
    w->toolButton(6)->click();
    EXPECT_TRUE(query->isChecked());
    w->queryPanel()->leaveQueryButton->click();
    EXPECT_FALSE(query->isChecked());
    EXPECT_TRUE(w->welcomeVisible());
}

TEST_F(MainWindowTest, HideAndTheSplitterBar)
{
    auto w = startRegister();
    // The central area's width before hiding; the grid takes all of it once the panel is hidden.
    const int width = w->centralWidget()->width();
    w->queryPanel()->hideButton->click();
    EXPECT_FALSE(shown(w->queryPanel()));
    EXPECT_TRUE(shown(w->splitterBar()));
    EXPECT_EQ(width, w->registerGrid()->width());
    // The splitter bar sits 20 pixels in from the right edge.
    EXPECT_EQ(width - 20, w->splitterBar()->x());

    QTest::mouseClick(w->splitterBar(), Qt::LeftButton);
    EXPECT_TRUE(shown(w->queryPanel()));
    EXPECT_FALSE(shown(w->splitterBar()));
    // Clicking the bar brings the panel back, and the grid narrows by QueryPanel::panelWidth.
    EXPECT_EQ(width - QueryPanel::panelWidth, w->registerGrid()->width());

    // After "隐藏" and "数据查询" the splitter stays over the welcome picture and brings the register back.
    w->queryPanel()->hideButton->click();
    w->action(QStringLiteral("数据查询"))->trigger();
    EXPECT_TRUE(w->welcomeVisible());
    EXPECT_TRUE(shown(w->splitterBar()));
    QTest::mouseClick(w->splitterBar(), Qt::LeftButton);
    EXPECT_FALSE(w->welcomeVisible());
    EXPECT_TRUE(w->action(QStringLiteral("数据查询"))->isChecked());
}

TEST_F(MainWindowTest, TheLayoutFollowsTheWindowSize)
{
    auto w = startRegister();
    // The window is taken out of any maximised state so resize takes effect, and processEvents
    // lets the layout run before measuring.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1200, 800);
    QCoreApplication::processEvents();
    const int W = w->centralWidget()->width();
    const int B = w->centralWidget()->height();
    EXPECT_EQ(W - QueryPanel::panelWidth, w->registerGrid()->width());
    EXPECT_EQ(B, w->registerGrid()->height());
    EXPECT_EQ(W - QueryPanel::panelWidth, w->queryPanel()->x());
    // The controls hang from the bottom: the leave button at B-110, the paging group at B-200, and
    // the query group's height is B-220.
    EXPECT_EQ(B - 110, w->queryPanel()->leaveQueryButton->y());
    EXPECT_EQ(B - 200, w->queryPanel()->pagingGroup->y());
    EXPECT_EQ(B - 220, w->queryPanel()->queryGroup->height());
    EXPECT_EQ(QRect(0, 0, W, B), w->welcomePicture()->geometry());
    // Integer division: for an 800-pixel central area the title sits at y 266.
    EXPECT_EQ(B / 3, w->titleLabel()->y());
}

TEST_F(MainWindowTest, TheClockShowsTheDateText)
{
    auto w = startMainWindow();
    // The clock text drops trailing zero parts. Minutes appear without seconds, and the hour
    // appears alone at :00. All three parts appear when seconds are nonzero, so the minutes show
    // as 0分. At midnight only the date is shown.
    const std::pair<QTime, const char *> cases[] = {{QTime(14, 30, 0), "2026年3月5日14时30分"},
                                                    {QTime(14, 0, 0), "2026年3月5日14时"},
                                                    {QTime(14, 0, 9), "2026年3月5日14时0分9秒"},
                                                    {QTime(0, 0, 0), "2026年3月5日"}};
    QTimer *timer = w->findChild<QTimer *>(QStringLiteral("时钟状态"));
    ASSERT_NE(nullptr, timer);
    EXPECT_EQ(1000, timer->interval());
    EXPECT_TRUE(timer->isActive());
    for (const auto &[time, text] : cases) {
        clock.set(QDateTime(QDate(2026, 3, 5), time));
        // Invoking timeout runs the tick at once instead of waiting a second; status text 5 is the
        // time value.
        QMetaObject::invokeMethod(timer, "timeout");
        EXPECT_EQ(QString::fromUtf8(text), w->statusText(5));
    }
}

TEST_F(MainWindowTest, TheQueryDatesOpenOnTheOfficeClocksDate)
{
    // The clock is set before the start, so the query date boxes take the office clock's date and
    // not the desktop's.
    clock.set(QDateTime(QDate(2013, 7, 1), QTime(9, 0)));
    auto w = startMainWindow();
    for (const QDateEdit *box : {w->queryPanel()->issueFromDate, w->queryPanel()->issueToDate,
                                 w->queryPanel()->validFromDate, w->queryPanel()->validToDate})
        EXPECT_EQ(QDate(2013, 7, 1), box->date()) << box->objectName().toStdString();
}

TEST_F(MainWindowTest, ExitRemembersTheSchemeInUse)
{
    {
        auto w = startMainWindow();
        // The start has already written the scheme in use to the settings file.
        EXPECT_EQ(QStringLiteral("[打印方案]\r\n已保存方案=方案一"), settingsText().trimmed());
        // The exit is expected to save this changed scheme name.
        context->state.printSchemeName = QStringLiteral("副本参数");
        w->action(QStringLiteral("退出"))->trigger();
        EXPECT_FALSE(w->isVisible());
    }
    // The window is destroyed with its block; the settings read afterwards hold the new name.
    EXPECT_EQ(QStringLiteral("副本参数"),
              context->settings.read(QStringLiteral("打印方案"), QStringLiteral("已保存方案")));
}

TEST_F(MainWindowTest, ACancelledLoginEndsWithoutTouchingTheSettings)
{
    auto w = std::make_unique<MainWindow>(*context);
    prompter.expectDialog<LoginWindow>([](LoginWindow &login) { login.cancelButton()->click(); });
    EXPECT_FALSE(w->start());
    w.reset();
    // A cancelled login leaves no settings file behind at all.
    EXPECT_FALSE(QFile::exists(context->paths.settingsFile()));
}

TEST_F(MainWindowTest, AnEmptyOperatorTableAsksForTheFirstOperatorBeforeTheLogin)
{
    context->database.executeStatement(QStringLiteral("delete from 用户表"));
    auto w = std::make_unique<MainWindow>(*context);
    // With no operators, the first-start window comes before the login, and the login then offers
    // the new operator.
    prompter.expectDialog<FirstStartWindow>([](FirstStartWindow &first) {
        first.abbreviationBox()->setText(QStringLiteral("东"));
        first.regionCodeBox()->setText(QStringLiteral("654321"));
        first.authorityBox()->setText(QStringLiteral("东县市场监督管理局"));
        first.operatorBox()->setText(QStringLiteral("王五"));
        first.passwordBox()->setText(QStringLiteral("口令"));
        first.repeatBox()->setText(QStringLiteral("口令"));
        first.saveButton()->click();
    });
    prompter.expectDialog<LoginWindow>([](LoginWindow &login) {
        EXPECT_EQ(QStringLiteral("王五"), login.operatorBox()->currentText());
        login.passwordBox()->setText(QStringLiteral("口令"));
        login.loginButton()->click();
    });
    ASSERT_TRUE(w->start());
    EXPECT_EQ(QStringLiteral("东县市场监督管理局"), w->statusText(1));
    EXPECT_EQ(QStringLiteral("王五"), w->statusText(3));
}

TEST_F(MainWindowTest, ShortcutAndHelpGoThroughTheShell)
{
    // This setting makes the start create a desktop shortcut through the fixture's shell, which
    // records the shortcut's comment.
    context->settings.write(QStringLiteral("其他管理"), QStringLiteral("显示快捷"), QStringLiteral("是"));
    auto w = startMainWindow();
    EXPECT_EQ((QStringList{QStringLiteral("本快捷方式用作测试，请删除。")}), shell.shortcuts);
    w->action(QStringLiteral("软件说明"))->trigger();
    EXPECT_EQ((QStringList{programDir() + QStringLiteral("/Veskaro2014.pdf")}), shell.opened)
            << "the build sets the manual into the program folder";
    shell.opened.clear();
    // programDir is pointed at an empty folder and restored afterwards, so the missing-manual
    // message can be tried.
    const QString programFolder = context->paths.programDir;
    QTemporaryDir withoutManual;
    context->paths.programDir = withoutManual.path();
    prompter.expectMessage(
            QStringLiteral("软件说明文件不存在：\n")
                    + QDir::toNativeSeparators(withoutManual.filePath(QStringLiteral("Veskaro2014.pdf"))),
            Prompter::Answer::Ok, Prompter::tipTitle());
    w->action(QStringLiteral("软件说明"))->trigger();
    EXPECT_TRUE(shell.opened.isEmpty()) << "no manual beside the program: nothing opens, and the clerk is told";
    context->paths.programDir = programFolder;
    // A desktop that cannot open it: the clerk is told where the manual is.
    shell.openResult = false;
    // With openResult false the shell fails to open the manual, and the message says where the
    // file is.
    prompter.expectMessage(QStringLiteral("软件说明不能打开，文件在：\n")
                                   + QDir::toNativeSeparators(programDir() + QStringLiteral("/Veskaro2014.pdf")),
                           Prompter::Answer::Ok, Prompter::tipTitle());
    w->action(QStringLiteral("软件说明"))->trigger();
    // Restored before the About dialog so later shell calls succeed again.
    shell.openResult = true;
    prompter.expectDialog<AboutWindow>([](AboutWindow &about) {
        EXPECT_EQ(QStringLiteral("关于本系统"), about.windowTitle());
        about.findChild<QPushButton *>(QStringLiteral("确定"))->click();
    });
    w->action(QStringLiteral("关于Veskaro"))->trigger();
}

// The default operator 张三 stays selected; only the password is typed.
void logInAsZhangSan(LoginWindow &login)
{
    login.passwordBox()->setText(QStringLiteral("123456"));
    login.loginButton()->click();
}

// Gives empty bytes when the file cannot be opened, and the comparison then fails.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Its ASSERTs end only this void helper on failure.
void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(bytes.size(), file.write(bytes));
}

// Two copies on one data folder would overwrite each other's settings and race for licence numbers.
TEST_F(MainWindowTest, OnlyOneCopyRunsOnADataFolder)
{
    // The first window holds the data folder's lock for as long as it lives.
    auto first = startMainWindow();
    ASSERT_TRUE(first);
    // A second context on the same folders, as a second copy of the program would have.
    auto other = makeContext();
    {
        MainWindow second(*other);
        prompter.expectMessage(QStringLiteral("程序已经在运行，不能同时打开两个。"));
        // The second copy stops with the message and never asks for a login.
        EXPECT_FALSE(second.start());
    }
    // Destroying the first window frees the folder for the third start.
    first.reset();
    MainWindow third(*other);
    prompter.expectDialog<LoginWindow>(logInAsZhangSan);
    EXPECT_TRUE(third.start()) << "once the first copy has ended, the program starts again";
}

// A start the program refuses ends with a failure status; one the user ends does not.
TEST_F(MainWindowTest, ARefusedStartIsToldApartFromACancelledOne)
{
    const auto wrongThreeTimes = [](LoginWindow &login) {
        for (int i = 0; i < 3; ++i) {
            login.passwordBox()->setText(QStringLiteral("错的"));
            login.loginButton()->click();
        }
    };
    {
        MainWindow w(*context);
        // Cancelling the login is the user's ending: start fails but startRefused stays false.
        prompter.expectDialog<LoginWindow>([](LoginWindow &login) { login.cancelButton()->click(); });
        EXPECT_FALSE(w.start());
        EXPECT_FALSE(w.startRefused());
    }
    {
        MainWindow w(*context);
        // Three wrong passwords are the program's refusal, so startRefused becomes true.
        prompter.expectDialog<LoginWindow>(wrongThreeTimes);
        prompter.expectMessage(QStringLiteral("密码不正确，请重新输入！"));
        prompter.expectMessage(QStringLiteral("密码不正确，请重新输入！"));
        prompter.expectMessage(QStringLiteral("非常遗憾，又错了，密码输入三次都不正确，程序将被强制退出！"));
        EXPECT_FALSE(w.start());
        EXPECT_TRUE(w.startRefused());
    }
    context->database.closeDatabase();
    ASSERT_TRUE(QFile::remove(context->paths.databaseFile()));
    // A folder in place of the database file cannot be opened, and the message says it is a
    // folder.
    ASSERT_TRUE(QDir().mkpath(context->paths.databaseFile()));
    {
        MainWindow w(*context);
        prompter.expectMessageContaining(QStringLiteral("是一个文件夹"));
        EXPECT_FALSE(w.start());
        EXPECT_TRUE(w.startRefused());
    }
}

TEST_F(MainWindowTest, ASettingsFileReadOnlyInPartIsReportedOnceAndKept)
{
    const QString path = context->paths.settingsFile();
    // A NUL byte sits between the two sections. The settings after it (30 rows per page) are still
    // read, and the file is reported.
    const QByteArray bytes = gbk::encode(QStringLiteral("[打印方案]\r\n已保存方案=正本参数\r\n")) + QByteArray(1, '\0')
                             + gbk::encode(QStringLiteral("\r\n[其他管理]\r\n每页行数=30\r\n"));
    writeFileBytes(path, bytes);
    {
        auto w = std::make_unique<MainWindow>(*context);
        prompter.expectDialog<LoginWindow>(logInAsZhangSan);
        prompter.expectMessageContaining(QDir::toNativeSeparators(path));
        ASSERT_TRUE(w->start());
        EXPECT_EQ(30, context->state.rowsPerPage);
        EXPECT_EQ(QStringLiteral("正本参数"), context->state.currentPrintScheme.name);
        // These changes would normally be written back when the window closes.
        w->queryPanel()->rowsPerPageEdit->setText(QStringLiteral("25"));
        w->queryPanel()->refreshButton->click();
        context->state.printSchemeName = QStringLiteral("方案四");
    }
    // The file is left byte for byte as it was, despite those changes.
    EXPECT_EQ(bytes, fileBytes(path));
}

TEST_F(MainWindowTest, AnEmptySettingsFileStillGivesTheFirstScheme)
{
    // An empty settings file and a blank scheme in the state; the start still picks 方案一 and writes
    // it out.
    writeFileBytes(context->paths.settingsFile(), {});
    context->state.currentPrintScheme = PrintScheme();
    {
        auto w = startMainWindow();
        ASSERT_TRUE(w);
        EXPECT_EQ(QStringLiteral("方案一"), context->state.currentPrintScheme.name);
    }
    EXPECT_EQ(QStringLiteral("方案一"),
              context->settings.read(QStringLiteral("打印方案"), QStringLiteral("已保存方案")));
}

// Captions are the program's texts exactly (a window manager appended the display name and then cut the short
// titles), and dates, calendars and numbers are Chinese on a desktop of any locale.
TEST(ProgramSetup, PlainCaptionsAndTheChineseLocale)
{
    // An English default shows that setUpProgram replaces the locale with Chinese.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setUpProgram(*qApp);
    EXPECT_EQ(QCoreApplication::applicationName(), QGuiApplication::applicationDisplayName())
            << "no display name of its own to append to the captions";
    QCalendarWidget calendar;
    EXPECT_EQ(QLocale::Chinese, calendar.locale().language());
    EXPECT_EQ(QStringLiteral("十二月"), calendar.locale().standaloneMonthName(12));
    // The Chinese locale groups thousands with a comma and uses a decimal point.
    EXPECT_EQ(QStringLiteral("12,345.5"), QLocale().toString(12345.5));
}

TEST(DesktopEntry, QuotesThePathAndCarriesTheComment)
{
    // The path contains a space, so Exec must quote it; the empty second argument is not checked.
    const QString entry = DesktopShell::desktopEntry(QStringLiteral("/opt/my apps/veskaro"), QString(),
                                                     QStringLiteral("本快捷方式用作测试，请删除。"));
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"/opt/my apps/veskaro\"\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("Comment=本快捷方式用作测试，请删除。\n")));
}

// The status bar says which view the register shows, and the register's context menu opens the changes of the
// selected licence in the history window.
TEST_F(MainWindowTest, TheRegisterSaysItsViewAndOpensALicencesChanges)
{
    insertLicences(2);
    auto w = startRegister();
    ASSERT_TRUE(w);
    // Status text 7 names the view: the cancellation archive button switches it, and refresh
    // returns it to normal.
    EXPECT_EQ(QStringLiteral("当前：正常"), w->statusText(7));
    w->queryPanel()->cancellationArchiveButton->click();
    EXPECT_EQ(QStringLiteral("当前：注销存档"), w->statusText(7));
    w->queryPanel()->refreshButton->click();
    EXPECT_EQ(QStringLiteral("当前：正常"), w->statusText(7));

    // Data row 2 is grid row 1, so selectRow(1) below selects this same licence.
    const QString number = w->registerGrid()->cell(2, 2);
    ASSERT_TRUE(
            writeLicenceChanges(context->database, changeAuthor(*context), number,
                                {{QStringLiteral("单位地址"), QStringLiteral("东街1号"), QStringLiteral("东街2号")}}));
    w->registerGrid()->selectRow(1);
    prompter.expectDialog<HistoryWindow>([&](HistoryWindow &history) {
        // The history window opens on its second tab with the number filled in, and the change
        // shows its new value in column 5.
        EXPECT_EQ(1, history.tabs()->currentIndex());
        EXPECT_EQ(number, history.findChild<QLineEdit *>(QStringLiteral("编辑框编号"))->text());
        EXPECT_EQ(QStringLiteral("东街2号"), history.detailsGrid()->cell(1, 5));
        history.accept();
    });
    w->registerController()->contextMenu()->findChild<QAction *>(QStringLiteral("变更明细"))->trigger();
}

} // namespace
