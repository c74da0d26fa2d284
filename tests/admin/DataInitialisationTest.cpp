/*
 * Tests the menu action that empties the licence register after a confirmation question.
 * fillTheRegister puts rows in every table that must be cleared and in tables that must stay, and
 * rowCounts reads the count of each, so a test compares the counts before and after triggering the
 * action. Answering No, a failed backup and a refused delete must each leave every count, the
 * settings and the action as they were. Answering Yes must back up, empty the cleared tables, hide
 * the action, record it in the settings and open the basic information window. A parameterised
 * case kills the work around the clearing and checks what the next start offers.
 */
#include <QAction>
#include <QFileInfo>

#include "AdminTest.h"
#include "admin/BackupWindow.h"
#include "admin/BasicInfoWindow.h"
#include "admin/DatabaseMaintenance.h"
#include "app/LoginWindow.h"
#include "context/Startup.h"
#include "widgets/Grid.h"
#include "store/Lookups.h"
#include "store/Operators.h"
#include "store/WorkCalendar.h"
#include "store/WorkFiles.h"

namespace {

// Every test expects the question by this exact text, so a change to its wording in the window
// must be made here too.
const QString kQuestion = QStringLiteral("真的要删除全部数据吗，确认后进行初始化，只能从备份中予以恢复！");
// The tables a Yes must leave empty; rowCounts adds the tables that must keep their rows, and the
// Yes test checks the two groups apart.
const QStringList kClearedTables = {QStringLiteral("发证数据"), QStringLiteral("变更备份"), QStringLiteral("延续备份"),
                                    QStringLiteral("注销存档"), QStringLiteral("受理信息"), QStringLiteral("历史记录"),
                                    QStringLiteral("修改明细")};

class DataInitialisationTest : public AdminTest
{
protected:
    // A register with licences, archive rows, an application, log rows and the details of a change; a calendar,
    // which belongs to the office and stays.
    void fillTheRegister()
    {
        // Gives the change-details table its row; ASSERT_TRUE here ends only this helper, not the
        // calling test.
        ASSERT_TRUE(
                writeLicenceChanges(context->database, changeAuthor(*context), QStringLiteral("旧号"),
                                    {{QStringLiteral("单位名称"), QStringLiteral("旧店"), QStringLiteral("新店")}}));
        ASSERT_TRUE(setCalendarDay(context->database, {QDate(2026, 10, 1), DayKind::Off}));
        // The Yes and backup-failure tests read the first of these, 单位1, in row 1, column 1 of the
        // register grid.
        insertLicences(5);
        // The same licence goes into each of the three archive tables, so that a zero count
        // afterwards proves each one was emptied.
        insertLicence(testLicence(QStringLiteral("旧店"), QStringLiteral("旧号")), QStringLiteral("变更备份"));
        insertLicence(testLicence(QStringLiteral("旧店"), QStringLiteral("旧号")), QStringLiteral("延续备份"));
        insertLicence(testLicence(QStringLiteral("旧店"), QStringLiteral("旧号")), QStringLiteral("注销存档"));
        // executeStatement returns the number of rows affected, one for this single insert.
        ASSERT_EQ(1, context->database.executeStatement(
                             QStringLiteral("insert into 受理信息(受理编号,申请人) values ('2026001','东街饭店')")));
    }

    // Counts are kept per table in one map, so a single comparison catches a change in any table
    // and names it in the failure.
    QMap<QString, int> rowCounts()
    {
        QMap<QString, int> counts;
        for (const QString &table :
             kClearedTables
                     + QStringList{QStringLiteral("用户表"), QStringLiteral("负责人"), QStringLiteral("餐饮类别"),
                                   QStringLiteral("发证类别"), QStringLiteral("单位性质"), QStringLiteral("打印设置"),
                                   QStringLiteral("基础信息"), QStringLiteral("期限"), QStringLiteral("节假日")})
            counts[table] = countRows(table);
        return counts;
    }

    // The action is looked up by its menu text; its visibility tells whether the item is offered.
    QAction *initialisation(MainWindow &window) { return window.action(QStringLiteral("发证数据初始化")); }
};

TEST_F(DataInitialisationTest, NoChangesNothing)
{
    fillTheRegister();
    auto window = startRegister();
    ASSERT_TRUE(window);
    const QMap<QString, int> before = rowCounts();
    // A false answer to the question is No; this case also checks the question's title.
    prompter.expectQuestion(kQuestion, false, QStringLiteral("温馨提示"));
    initialisation(*window)->trigger();
    EXPECT_EQ(before, rowCounts());
    // Nothing is backed up when the answer is No.
    EXPECT_TRUE(backupNames().isEmpty());
    EXPECT_TRUE(initialisation(*window)->isVisible());
    EXPECT_FALSE(settingsText().contains(QStringLiteral("是否初始化")));
}

TEST_F(DataInitialisationTest, YesBacksUpClearsTheRegisterAndIsNotOfferedAgain)
{
    fillTheRegister();
    auto window = startRegister();
    ASSERT_TRUE(window);
    ASSERT_EQ(QStringLiteral("单位1"), window->registerGrid()->cell(1, 1));
    const QMap<QString, int> before = rowCounts();

    prompter.expectQuestion(kQuestion, true);
    prompter.expectMessage(QStringLiteral("初始化成功！可以重新录入数据了。\n初始化前的数据已备份为“%1”。")
                                   .arg(backupDir() + QStringLiteral("/2026年3月5日9时30分.mdb")));
    // The office then enters its own identity and terms.
    prompter.expectDialog<BasicInfoWindow>([](BasicInfoWindow &basic) {
        // The basic information window must open on its second tab, index 1.
        EXPECT_EQ(1, basic.tabs()->currentIndex());
        basic.reject();
    });
    initialisation(*window)->trigger();

    QMap<QString, int> after = rowCounts();
    // Each cleared table must be empty and is then taken out of the map, so the loop below
    // compares only the tables that must keep their rows.
    for (const QString &table : kClearedTables) {
        EXPECT_EQ(0, after.value(table)) << table.toStdString();
        after.remove(table);
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        EXPECT_EQ(before.value(it.key()), it.value()) << it.key().toStdString();
    // The grid is emptied along with the table it shows.
    EXPECT_EQ(QString(), window->registerGrid()->cell(1, 1));
    EXPECT_EQ(QStringList{QStringLiteral("2026年3月5日9时30分.mdb")}, backupNames());
    EXPECT_FALSE(initialisation(*window)->isVisible());
    EXPECT_EQ(QStringLiteral("是"), context->settings.read(QStringLiteral("使用状态"), QStringLiteral("是否初始化")));
    // The mark written before the clearing is gone once the work has finished.
    EXPECT_FALSE(QFileInfo::exists(initialisationMark(context->paths)));
    // The first window is released before a new context starts another, so that the restart is not
    // a second copy running beside it.
    window.reset();

    // The next start does not offer it.
    context = makeContext();
    auto again = startMainWindow();
    ASSERT_TRUE(again);
    EXPECT_FALSE(initialisation(*again)->isVisible());
}

// The backup folder cannot be written (a plain file stands in its place): nothing is deleted.
TEST_F(DataInitialisationTest, NothingIsDeletedWhenTheBackupFails)
{
    fillTheRegister();
    auto window = startRegister();
    ASSERT_TRUE(window);
    // The backup folder is replaced by a plain file of the same name, so the backup cannot write
    // into it.
    ASSERT_TRUE(QDir(backupDir()).removeRecursively());
    QFile plain(backupDir());
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QMap<QString, int> before = rowCounts();

    prompter.expectQuestion(kQuestion, true);
    // Only the start of the message is fixed; the reason for the failure follows the line break.
    prompter.expectMessageContaining(QStringLiteral("数据没能备份，为保护数据，没有进行初始化，数据没有删除。\n"));
    initialisation(*window)->trigger();
    EXPECT_EQ(before, rowCounts());
    EXPECT_TRUE(initialisation(*window)->isVisible());
    EXPECT_FALSE(settingsText().contains(QStringLiteral("是否初始化")));
    EXPECT_EQ(QStringLiteral("单位1"), window->registerGrid()->cell(1, 1));
}

// The deletes stand or fall together: the log's refused, those before it are rolled back.
TEST_F(DataInitialisationTest, ARefusedDeleteRollsAllBack)
{
    fillTheRegister();
    auto window = startRegister();
    ASSERT_TRUE(window);
    // The trigger aborts any delete on the log table; the delete statements that ran before it
    // must be undone, and the trigger's text appears after 原因：.
    ASSERT_EQ(1, context->database.executeStatement(
                         QStringLiteral("create trigger 保留日志 before delete on 历史记录 begin select raise(abort, "
                                        "'log kept by the test'); end")));
    const QMap<QString, int> before = rowCounts();
    prompter.expectQuestion(kQuestion, true);
    prompter.expectMessage(QStringLiteral("初始化失败，数据没有删除。\n原因：log kept by the test"));
    initialisation(*window)->trigger();
    EXPECT_EQ(before, rowCounts());
    // The mark is removed even after a failed clearing.
    EXPECT_FALSE(QFileInfo::exists(initialisationMark(context->paths)));
    EXPECT_TRUE(initialisation(*window)->isVisible());
    EXPECT_FALSE(settingsText().contains(QStringLiteral("是否初始化")));
}

// One case of the cut: name labels it in the test output, and clearingCommitted chooses whether
// the clearing had finished before the program ended.
struct CutInitialisation
{
    const char *name;
    bool clearingCommitted;
};

// Lets GoogleTest print the case by its name instead of its bytes.
void PrintTo(const CutInitialisation &c, std::ostream *os)
{
    *os << c.name;
}

class CutInitialisationTest : public DataInitialisationTest, public ::testing::WithParamInterface<CutInitialisation>
{
};

// The program ends (a crash, a power cut) between the clearing and the settings: the next start offers the item
// exactly when the register was not cleared.
TEST_P(CutInitialisationTest, TheNextStartOffersTheItemOnlyWhenNothingWasCleared)
{
    fillTheRegister();
    const QMap<QString, int> before = rowCounts();
    if (GetParam().clearingCommitted) {
        // The clearing is run directly, without the window, so the settings are never written: the
        // program is taken to have ended right after it.
        ASSERT_EQ(InitialisationOutcome::Result::Cleared, clearRegisterData(*context).result);
    } else {
        // Cut before the clearing was committed: only its mark was written.
        ASSERT_TRUE(writeMarkFile(initialisationMark(context->paths), {}));
    }

    context = makeContext();
    auto window = startMainWindow();
    ASSERT_TRUE(window);
    const bool cleared = GetParam().clearingCommitted;
    // With the clearing committed the item is hidden, the setting reads 是 and the licence table is
    // empty; without it the item is offered, the setting is empty and the licence count is the one
    // before.
    EXPECT_EQ(!cleared, initialisation(*window)->isVisible());
    EXPECT_EQ(cleared ? QStringLiteral("是") : QString(),
              context->settings.read(QStringLiteral("使用状态"), QStringLiteral("是否初始化")));
    EXPECT_EQ(cleared ? 0 : before.value(QStringLiteral("发证数据")), countRows(QStringLiteral("发证数据")));
    // In both cases the next start deletes the mark.
    EXPECT_FALSE(QFileInfo::exists(initialisationMark(context->paths)));
}

// The third argument names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(Cuts, CutInitialisationTest,
                         ::testing::Values(CutInitialisation{"AfterTheClearing", true},
                                           CutInitialisation{"BeforeTheClearing", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DataInitialisationTest, MenusOpenTheAdministrationWindows)
{
    auto window = startMainWindow();
    ASSERT_TRUE(window);
    prompter.expectDialog<BasicInfoWindow>([](BasicInfoWindow &basic) { basic.reject(); });
    window->action(QStringLiteral("基础信息设置"))->trigger();
    prompter.expectDialog<BackupWindow>(
            [](BackupWindow &backup) { backup.findChild<QPushButton *>(QStringLiteral("退出"))->click(); });
    window->action(QStringLiteral("数据备份恢复与压缩"))->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(0, shell.restarts);
}

} // namespace
