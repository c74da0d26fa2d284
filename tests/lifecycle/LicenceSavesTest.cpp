#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include "support/EditorFixture.h"
#include "widgets/LazyGrid.h"
#include "register/BatchCancelWindow.h"
#include "store/Settings.h"

namespace {

class SaveTest : public EditorTest
{
protected:
    // Fills the fields these saves need; the area and the licence number are left as the editor
    // shows them, so an empty area and the proposed number can be checked.
    void fillNewLicence(LicenceEditorWindow &w)
    {
        edit(w, QStringLiteral("单位名称"))->setText(QStringLiteral("西街面馆"));
        edit(w, QStringLiteral("法定人"))->setText(QStringLiteral("李四"));
        edit(w, QStringLiteral("单位地址"))->setText(QStringLiteral("城关镇西街8号"));
        edit(w, QStringLiteral("许可类别"))->setText(QStringLiteral("小吃店"));
        scopeNote(w)->setPlainText(QStringLiteral("不含凉菜"));
        edit(w, QStringLiteral("联系电话"))->setText(QStringLiteral("0123-2222222"));
        edit(w, QStringLiteral("经济性质"))->setText(QStringLiteral("个体"));
        edit(w, QStringLiteral("所属区域"))->setText(QStringLiteral("城关镇"));
    }
    void save(LicenceEditorWindow &w) { button(w, QStringLiteral("保存"))->click(); }
    // Turns the fixed-number flag on, stores the serial, then reloads settings into the app state
    // so the next proposal reads them; without loadSettings the editor would still propose from
    // the old state.
    void useStoredSerial(const QString &serial)
    {
        context->settings.write(settingsKeys::otherSection, settingsKeys::fixedNumber, settingsKeys::yes);
        context->settings.write(settingsKeys::otherSection, settingsKeys::fixedStartNumber, serial);
        loadSettings(*context);
    }
    // Reads the serial straight from settings; these tests start with none stored, so an empty
    // result means no save advanced it.
    QString storedSerial() const
    {
        return context->settings.read(settingsKeys::otherSection, settingsKeys::fixedStartNumber);
    }
};

TEST_F(SaveTest, NewLicenceWithoutAreaAdvancesTheProposedSerial)
{
    // Stored serial 124 with the flag on makes the proposal 000124 without counting the empty
    // register.
    useStoredSerial(QStringLiteral("124"));
    auto w = editorIn(EditorMode::New);
    ASSERT_EQ(QStringLiteral("某餐证字（2026）123456000124号"), edit(*w, QStringLiteral("许可证号"))->text());
    fillNewLicence(*w);
    // The clerk overwrites the proposal, yet the stored serial advances from the proposed 124 to
    // 125, not from the typed 900, because advancing reads the proposed parts rather than the
    // field.
    const QString typed = QStringLiteral("某餐证字（2026）123456000900号");
    edit(*w, QStringLiteral("许可证号"))->setText(typed);
    prompter.expectMessage(QStringLiteral("保存成功"), Prompter::Answer::Ok, Prompter::tipTitle());
    save(*w);

    // An empty area is stored as null, and the term runs three years less a day: 2026-03-05 to
    // 2029-03-04.
    EXPECT_EQ(QStringLiteral("<null>"), storedText(QStringLiteral("营业面积"), typed));
    EXPECT_EQ(QStringLiteral("2026-03-05 00:00:00"), storedText(QStringLiteral("发证日期"), typed));
    EXPECT_EQ(QStringLiteral("2029-03-04 00:00:00"), storedText(QStringLiteral("终止时间"), typed));
    EXPECT_EQ(QStringLiteral("*"), storedText(QStringLiteral("受理编号"), typed));
    EXPECT_EQ(QStringLiteral("125"), storedSerial());
    EXPECT_EQ(QStringList{QStringLiteral("登记并保存了") + typed + QStringLiteral("许可证")}, logTexts());
    // Column 2 of the first register row is the licence number and column 14 the area, shown empty
    // for null.
    EXPECT_EQ(typed, grid->cell(1, 2));
    EXPECT_EQ(QString(), grid->cell(1, 14));
    // A successful new save switches the editor to Modify: Save is disabled, printing enabled and
    // the fields read-only.
    EXPECT_EQ(EditorMode::Modify, context->state.editorMode);
    EXPECT_FALSE(button(*w, QStringLiteral("保存"))->isEnabled());
    EXPECT_TRUE(button(*w, QStringLiteral("打印许可证"))->isEnabled());
    EXPECT_TRUE(button(*w, QStringLiteral("打印副本"))->isEnabled());
    EXPECT_TRUE(edit(*w, QStringLiteral("单位名称"))->isReadOnly());

    // Continue entry clears the licence fields but keeps the issuing authority, proposes the
    // advanced serial 125 and returns to New mode.
    button(*w, QStringLiteral("继续录入"))->click();
    EXPECT_EQ(QStringLiteral("某餐证字（2026）123456000125号"), edit(*w, QStringLiteral("许可证号"))->text());
    EXPECT_EQ(QString(), edit(*w, QStringLiteral("单位名称"))->text());
    EXPECT_FALSE(edit(*w, QStringLiteral("单位名称"))->isReadOnly());
    EXPECT_EQ(QString(), scopeNote(*w)->toPlainText());
    EXPECT_EQ(QStringLiteral("某县食品药品监督管理局"), edit(*w, QStringLiteral("发证机关"))->text());
    EXPECT_TRUE(button(*w, QStringLiteral("保存"))->isEnabled());
    EXPECT_FALSE(button(*w, QStringLiteral("继续录入"))->isEnabled());
    EXPECT_EQ(EditorMode::New, context->state.editorMode);
}

// A stored serial that is not a number is said once; the number takes the counted serial and is saved whole.
TEST_F(SaveTest, UnreadableStoredSerialIsToldOnceAndCounted)
{
    // One licence in the register makes the counted serial 1 + 1 = 2.
    showOneLicence();
    useStoredSerial(QStringLiteral("12a"));
    const QString told = QStringLiteral("保存的流水号“12a”无法识别，已按规则取下一个号码。");
    // The message is queued once while two editors open, so the second opening must not report 12a
    // again.
    prompter.expectMessage(told, Prompter::Answer::Ok, Prompter::tipTitle());
    auto first = editorIn(EditorMode::New);
    EXPECT_EQ(QStringLiteral("某餐证字（2026）123456000002号"), edit(*first, QStringLiteral("许可证号"))->text());

    auto w = editorIn(EditorMode::New);
    const QString proposed = edit(*w, QStringLiteral("许可证号"))->text();
    EXPECT_EQ(QStringLiteral("某餐证字（2026）123456000002号"), proposed);
    fillNewLicence(*w);
    prompter.expectMessage(QStringLiteral("保存成功"));
    save(*w);
    EXPECT_EQ(QStringLiteral("西街面馆"), storedText(QStringLiteral("单位名称"), proposed));
    // Advancing from the proposed 123456000002 replaces the unreadable 12a with 3.
    EXPECT_EQ(QStringLiteral("3"), storedSerial());
}

TEST_F(SaveTest, AreaThatIsNotANumberIsRefusedAndNothingIsWritten)
{
    auto w = editorIn(EditorMode::New);
    fillNewLicence(*w);
    // A non-numeric area stops the save before anything is written: no row, no advanced serial, no
    // log, and Save stays enabled for a retry.
    edit(*w, QStringLiteral("营业面积"))->setText(QStringLiteral("约80"));
    prompter.expectMessage(QStringLiteral("“营业面积”只能填写数字（或不填），请核实"), Prompter::Answer::Ok,
                           Prompter::tipTitle());
    save(*w);
    EXPECT_EQ(0, countRows(QStringLiteral("发证数据")));
    EXPECT_EQ(QString(), storedSerial());
    EXPECT_TRUE(logTexts().isEmpty());
    EXPECT_TRUE(button(*w, QStringLiteral("保存"))->isEnabled());

    // A decimal area is accepted on the retry and shown in column 14 as typed.
    edit(*w, QStringLiteral("营业面积"))->setText(QStringLiteral("80.25"));
    prompter.expectMessage(QStringLiteral("保存成功"));
    save(*w);
    EXPECT_EQ(QStringLiteral("80.25"), grid->cell(1, 14));
}

TEST_F(SaveTest, TermQuestionAnsweredNoWritesNothing)
{
    context->state.validityYears = 4;
    showOneLicence();
    const QString number = grid->cell(1, 2);
    auto w = editorIn(EditorMode::Modify);
    date(*w, QStringLiteral("起始时间"))->setDate(QDate(2016, 1, 1));
    edit(*w, QStringLiteral("单位名称"))->setText(QStringLiteral("东街大饭店"));
    // Answering no to the term question leaves the stored name as it was and Save enabled;
    // answering yes writes the new name, an end four years less a day after 2016-01-01, and one
    // modify log row.
    prompter.expectQuestion(QStringLiteral("许可证有效期与设定的不一致，确认保存吗？"), false, Prompter::tipTitle());
    save(*w);
    EXPECT_EQ(QStringLiteral("东街饭店"), storedText(QStringLiteral("单位名称"), number));
    EXPECT_TRUE(button(*w, QStringLiteral("保存"))->isEnabled());

    prompter.expectQuestion(QStringLiteral("许可证有效期与设定的不一致，确认保存吗？"), true);
    prompter.expectMessage(QStringLiteral("保存成功"));
    save(*w);
    EXPECT_EQ(QStringLiteral("东街大饭店"), storedText(QStringLiteral("单位名称"), number));
    EXPECT_EQ(QStringLiteral("2019-12-31 00:00:00"), storedText(QStringLiteral("终止时间"), number));
    EXPECT_EQ(QStringLiteral("东街大饭店"), grid->cell(1, 1));
    EXPECT_EQ(QStringList{QStringLiteral("修改并保存了") + number + QStringLiteral("许可证")}, logTexts());
}

TEST_F(SaveTest, ModifyRefusesAChangedLicenceUntilADateIsPickedAgain)
{
    showOneLicence();
    // Moving the stored issue date away from the start date makes Modify refuse the save with a
    // message.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("update 发证数据 set 发证日期=?"),
                                                    {QDateTime(QDate(2026, 1, 10), QTime(0, 0))}));
    auto w = editorIn(EditorMode::Modify);
    prompter.expectMessage(QStringLiteral("发证日期与生效日期不一致"), Prompter::Answer::Ok, Prompter::tipTitle());
    save(*w);
    // Picking the start date again copies it into the issue date and recomputes the end as three
    // years less a day, 2029-01-09, after which the save goes through.
    date(*w, QStringLiteral("起始时间"))->setDate(QDate(2026, 1, 10));
    EXPECT_EQ(QDate(2026, 1, 10), date(*w, QStringLiteral("发证日期"))->date());
    EXPECT_EQ(QDate(2029, 1, 9), date(*w, QStringLiteral("终止时间"))->date());
    prompter.expectMessage(QStringLiteral("保存成功"));
    save(*w);
}

// The register shows the area to two decimals; what the clerk leaves alone is saved back as it was stored.
TEST_F(SaveTest, AnUntouchedAreaIsSavedBackAsStored)
{
    showOneLicence();
    const QString number = grid->cell(1, 2);
    // An area with three decimals is written directly and the register refreshed, which rounds the
    // display to 12.35.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("update 发证数据 set 营业面积=12.346")));
    controller->refreshRegister();
    ASSERT_EQ(QStringLiteral("12.35"), grid->cell(1, 14));
    // Both Modify and Change load the stored 12.346 into the field and, left untouched, write it
    // back unchanged rather than the rounded 12.35.
    for (const EditorMode mode : {EditorMode::Modify, EditorMode::Change}) {
        SCOPED_TRACE(editorModeText(mode).toStdString());
        auto w = editorIn(mode);
        EXPECT_EQ(QStringLiteral("12.346"), edit(*w, QStringLiteral("营业面积"))->text());
        prompter.expectMessage(QStringLiteral("保存成功"));
        save(*w);
        EXPECT_EQ(QStringLiteral("12.346"), storedText(QStringLiteral("营业面积"), number));
    }
}

TEST_F(SaveTest, ModifyOfANumberNoLicenceHasIsRefused)
{
    showOneLicence();
    auto w = editorIn(EditorMode::Modify);
    // The typed number matches no licence, so the save is refused and the changed name never
    // reaches the table.
    edit(*w, QStringLiteral("许可证号"))->setText(QStringLiteral("某餐证字（2025）123456000777号"));
    edit(*w, QStringLiteral("单位名称"))->setText(QStringLiteral("别的名称"));
    prompter.expectMessage(QStringLiteral("没有许可证号为“某餐证字（2025）123456000777号”的许可证，请核实许可证编号"));
    save(*w);
    EXPECT_EQ(1, countRows(QStringLiteral("发证数据"), QStringLiteral("单位名称='东街饭店'")));
    EXPECT_TRUE(logTexts().isEmpty());
    EXPECT_TRUE(button(*w, QStringLiteral("保存"))->isEnabled());
}

TEST_F(SaveTest, ModifyToCancelledHidesTheLicenceWithoutArchive)
{
    showOneLicence();
    auto w = editorIn(EditorMode::Modify);
    // Setting the issue kind to cancelled in Modify only rewrites the note; unlike Cancel mode it
    // writes no cancellation archive row, and the register stops listing the licence.
    issueKind(*w)->setCurrentText(QStringLiteral("注销"));
    prompter.expectMessage(QStringLiteral("保存成功"));
    save(*w);
    EXPECT_EQ(QStringLiteral("注销"),
              storedText(QStringLiteral("发证备注"), QStringLiteral("某餐证字（2025）123456000001号")));
    EXPECT_EQ(0, countRows(QStringLiteral("注销存档")));
    EXPECT_EQ(QString(), grid->cell(1, 2));
}

// One editor mode that copies the licence into an archive table, with that table's name and the
// message and title shown when the copy is refused.
struct FailedUpdateCase
{
    const char *name;
    EditorMode mode;
    const char *archive;
    const char *archiveFailed; // the message when the archive copy is refused, and its title
    const char *archiveFailedTitle;
};

class FailedUpdateTest : public SaveTest, public ::testing::WithParamInterface<FailedUpdateCase>
{
};

// The engine refuses the update after the archive copy went in: nothing of the operation may stay.
TEST_P(FailedUpdateTest, LeavesNoArchiveRow)
{
    const FailedUpdateCase &c = GetParam();
    showOneLicence();
    const QString number = grid->cell(1, 2);
    // The trigger aborts every update of the licence table, so the failure comes after the archive
    // insert; zero archive rows afterwards shows that insert was undone with it.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral(
                         "CREATE TRIGGER refuse BEFORE UPDATE ON 发证数据 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    auto w = editorIn(c.mode);
    // Cancel mode asks for confirmation first; answering yes lets the save reach the failing step.
    if (c.mode == EditorMode::Cancel)
        prompter.expectQuestion(QStringLiteral("该单位即将被注销，请确认！"), true, QStringLiteral("重要提示"));
    prompter.expectMessage(QStringLiteral("不小心就失败了\n原因：refused"), Prompter::Answer::Ok, Prompter::tipTitle());
    save(*w);
    EXPECT_EQ(0, countRows(QString::fromUtf8(c.archive)));
    EXPECT_EQ(QStringLiteral("新发"), storedText(QStringLiteral("发证备注"), number));
    EXPECT_TRUE(logTexts().isEmpty());
    EXPECT_TRUE(button(*w, QStringLiteral("保存"))->isEnabled());
}

// The engine refuses the archive copy: the operation stops with its own message and the engine's reason, and
// changes nothing.
TEST_P(FailedUpdateTest, ARefusedArchiveCopyChangesNothing)
{
    const FailedUpdateCase &c = GetParam();
    showOneLicence();
    const QString number = grid->cell(1, 2);
    // Here the archive insert itself aborts, so the note and name keep their original values.
    ASSERT_EQ(1, context->database.executeStatement(
                         QStringLiteral(
                                 "CREATE TRIGGER refuse BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                 .arg(QString::fromUtf8(c.archive))));
    auto w = editorIn(c.mode);
    if (c.mode == EditorMode::Cancel)
        prompter.expectQuestion(QStringLiteral("该单位即将被注销，请确认！"), true, QStringLiteral("重要提示"));
    prompter.expectMessage(QString::fromUtf8(c.archiveFailed) + QStringLiteral("\n原因：refused"), Prompter::Answer::Ok,
                           QString::fromUtf8(c.archiveFailedTitle));
    save(*w);
    EXPECT_EQ(QStringLiteral("新发"), storedText(QStringLiteral("发证备注"), number));
    EXPECT_EQ(QStringLiteral("东街饭店"), storedText(QStringLiteral("单位名称"), number));
    EXPECT_TRUE(logTexts().isEmpty());
    EXPECT_TRUE(button(*w, QStringLiteral("保存"))->isEnabled());
}

// Each case pairs a mode with its archive table and the message and title its refused copy shows.
INSTANTIATE_TEST_SUITE_P(Modes, FailedUpdateTest,
                         ::testing::Values(FailedUpdateCase{"Renewal", EditorMode::Renew, "延续备份",
                                                            "延续时数据保存失败", "信息："},
                                           FailedUpdateCase{"Change", EditorMode::Change, "变更备份",
                                                            "数据变更前备份失败，请检查", "温馨提示"},
                                           FailedUpdateCase{"Cancellation", EditorMode::Cancel, "注销存档",
                                                            "注销数据数据失败", "温馨提示"}),
                         [](const auto &info) { return std::string(info.param.name); });

// One editor mode and the message its save shows once the log accepts rows again.
struct RefusedLogCase
{
    const char *name;
    EditorMode mode;
    const char *saved; // the message of the save once the log takes rows again
};

class RefusedLogTest : public SaveTest, public ::testing::WithParamInterface<RefusedLogCase>
{
protected:
    // Dumps a table in rowid order, cells joined by bars and rows by newlines, so two dumps
    // compare equal only when every row and value is the same.
    QString tableText(const QString &table)
    {
        Recordset rs(context->database);
        rs.openQuery(QStringLiteral("select * from %1 order by rowid").arg(table));
        QStringList rows;
        for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << rs.readTextAt(i);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char('\n'));
    }
    // Snapshot of the licence table and its three archive tables; comparing it before and after
    // shows whether a save left any trace.
    QString licenceTables()
    {
        return tableText(QStringLiteral("发证数据")) + tableText(QStringLiteral("延续备份"))
               + tableText(QStringLiteral("变更备份")) + tableText(QStringLiteral("注销存档"));
    }
};

// A licence change and its log row are kept together or not at all: when the log row cannot be written, as when
// the program is stopped between the two, nothing of the save stays.
TEST_P(RefusedLogTest, KeepsNeitherTheChangeNorItsLogRow)
{
    const RefusedLogCase &c = GetParam();
    showOneLicence();
    const QString before = licenceTables();
    // Refusing inserts into the log table makes each save fail at its log row.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral(
                         "CREATE TRIGGER refuse BEFORE INSERT ON 历史记录 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    auto w = editorIn(c.mode);
    if (c.mode == EditorMode::New)
        fillNewLicence(*w);
    else
        edit(*w, QStringLiteral("单位名称"))->setText(QStringLiteral("东街大饭店"));
    // Cancel asks its question on every save, so the expectation is queued again before the second
    // click.
    const auto confirm = [&] {
        if (c.mode == EditorMode::Cancel)
            prompter.expectQuestion(QStringLiteral("该单位即将被注销，请确认！"), true, QStringLiteral("重要提示"));
    };
    confirm();
    prompter.expectMessage(QStringLiteral("不小心就失败了\n原因：refused"), Prompter::Answer::Ok, Prompter::tipTitle());
    save(*w);
    EXPECT_EQ(before, licenceTables());
    EXPECT_TRUE(logTexts().isEmpty());
    // A save that was undone does not advance the stored serial either.
    EXPECT_EQ(QString(), storedSerial());
    EXPECT_TRUE(button(*w, QStringLiteral("保存"))->isEnabled());

    // With the trigger gone the same editor saves: the tables change and exactly one log row
    // appears.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("DROP TRIGGER refuse")));
    confirm();
    prompter.expectMessage(QString::fromUtf8(c.saved));
    save(*w);
    EXPECT_NE(before, licenceTables());
    EXPECT_EQ(1, logTexts().size());
}

INSTANTIATE_TEST_SUITE_P(Modes, RefusedLogTest,
                         ::testing::Values(RefusedLogCase{"Issue", EditorMode::New, "保存成功"},
                                           RefusedLogCase{"Modification", EditorMode::Modify, "保存成功"},
                                           RefusedLogCase{"Renewal", EditorMode::Renew, "延续数据保存成功"},
                                           RefusedLogCase{"Change", EditorMode::Change, "保存成功"},
                                           RefusedLogCase{"Cancellation", EditorMode::Cancel, "该用户数据注销成功"}),
                         [](const auto &info) { return std::string(info.param.name); });

// After a cancellation the register switches to the query view; with no criterion ticked it shows the licences in
// force instead of asking what to search for over an empty grid.
TEST_F(SaveTest, CancellationWithNoCriterionTickedShowsTheRegister)
{
    // Four licences let the loop cancel one singly and then one in a batch, each time from the
    // first row of a freshly refreshed normal view.
    insertLicences(4);
    enum class Cancel { Single, Batch };
    for (const Cancel cancel : {Cancel::Single, Cancel::Batch}) {
        SCOPED_TRACE(cancel == Cancel::Single ? "single" : "batch");
        context->state.registerView = RegisterView::Normal;
        controller->refreshRegister();
        const QString first = grid->cell(1, 1);
        // The second and third names should move up to rows 1 and 2 once the first licence is
        // cancelled.
        const QStringList left = {grid->cell(2, 1), grid->cell(3, 1)};
        if (cancel == Cancel::Single) {
            // selectRow and the model index count rows from 0 while cell counts from 1, so row 0
            // is the licence read from cell row 1.
            grid->selectRow(0);
            auto w = editorIn(EditorMode::Cancel);
            prompter.expectQuestion(QStringLiteral("该单位即将被注销，请确认！"), true, QStringLiteral("重要提示"));
            prompter.expectMessage(QStringLiteral("该用户数据注销成功"));
            save(*w);
        } else {
            BatchCancelWindow batch(*context, controller->refresher());
            // Running the query fills the batch list before its first row is selected and
            // cancelled.
            batch.findChild<QPushButton *>(QStringLiteral("开始查询"))->click();
            LazyGrid *list = batch.grid();
            list->selectionModel()->setCurrentIndex(list->model()->index(0, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
            ASSERT_EQ(first, list->cell(1, 1));
            prompter.expectQuestion(QStringLiteral("即将注销选中的1户单位的餐饮服务许可证，请确认！"), true);
            prompter.expectMessage(QStringLiteral("批量注销---删除数据成功----"));
            batch.findChild<QPushButton *>(QStringLiteral("注销"))->click();
        }
        // After either kind of cancellation the register is back in the normal view and no longer
        // lists the cancelled licence.
        EXPECT_EQ(RegisterView::Normal, context->state.registerView);
        EXPECT_EQ(left, (QStringList{grid->cell(1, 1), grid->cell(2, 1)}));
    }
}

// A failed save says why: the engine's reason, or that the data cannot be written and where.
TEST_F(SaveTest, AFailedNewLicenceSaysWhy)
{
    // The read-only message names the database file and its folder in native separators.
    const QString file = QDir::toNativeSeparators(context->paths.databaseFile());
    const QString folder = QDir::toNativeSeparators(QFileInfo(context->paths.databaseFile()).absolutePath());
    const std::tuple<const char *, QString, QString> cases[] = {
            // Another copy of the program issued the number between the duplicate check and the insert.
            {"NumberTakenMeanwhile",
             QStringLiteral(
                     "CREATE TRIGGER clash BEFORE INSERT ON 发证数据 WHEN NEW.单位名称='西街面馆' BEGIN "
                     "INSERT INTO 发证数据(单位名称,许可证号,发证备注) VALUES ('别处', NEW.许可证号, '新发'); END"),
             QStringLiteral("不小心就失败了\n原因：UNIQUE constraint failed: 发证数据.许可证号")},
            {"ReadOnlyDatabase", QStringLiteral("PRAGMA query_only=ON"),
             QStringLiteral("不小心就失败了\n数据不能写入：数据库文件“%1”是只读的。请检查这个文件和它所在的文件夹“%2”"
                            "是否允许写入。")
                     .arg(file, folder)},
    };
    for (const auto &[name, prepare, message] : cases) {
        SCOPED_TRACE(name);
        // Each case prepares one obstacle: a trigger that inserts the same number under another
        // name so the real insert breaks the unique constraint, or query_only so every write
        // fails.
        ASSERT_EQ(1, context->database.executeStatement(prepare));
        auto w = editorIn(EditorMode::New);
        fillNewLicence(*w);
        prompter.expectMessage(message, Prompter::Answer::Ok, Prompter::tipTitle());
        save(*w);
        EXPECT_EQ(QString(), storedSerial());
        EXPECT_TRUE(button(*w, QStringLiteral("保存"))->isEnabled());
        // Undoing both obstacles lets the next case start writable; zero rows shows the trigger's
        // own insert was rolled back with the failed one.
        context->database.executeStatement(QStringLiteral("PRAGMA query_only=OFF"));
        context->database.executeStatement(QStringLiteral("DROP TRIGGER IF EXISTS clash"));
        EXPECT_EQ(0, countRows(QStringLiteral("发证数据")));
    }
}

TEST_F(SaveTest, RenewalWithAnEditedTermAnsweredNoWritesNoArchiveCopy)
{
    showOneLicence();
    auto w = editorIn(EditorMode::Renew);
    // Editing the end date raises the term question, and answering no stops the renewal before any
    // copy reaches the renewal archive.
    date(*w, QStringLiteral("终止时间"))->setDate(QDate(2027, 3, 4));
    prompter.expectQuestion(QStringLiteral("许可证有效期与设定的不一致，确认保存吗？"), false);
    save(*w);
    EXPECT_EQ(0, countRows(QStringLiteral("延续备份")));
}

TEST_F(SaveTest, CancellationAnsweredNoWritesNothing)
{
    showOneLicence();
    auto w = editorIn(EditorMode::Cancel);
    // Declining the cancellation question writes no archive row, keeps the licence issued and
    // leaves Save enabled.
    prompter.expectQuestion(QStringLiteral("该单位即将被注销，请确认！"), false, QStringLiteral("重要提示"));
    save(*w);
    EXPECT_EQ(0, countRows(QStringLiteral("注销存档")));
    EXPECT_EQ(1, countRows(QStringLiteral("发证数据"), QStringLiteral("发证备注='新发'")));
    EXPECT_TRUE(button(*w, QStringLiteral("保存"))->isEnabled());
}

} // namespace
