/*
 * Checks the basic-information window: the tab it opens on and what its boxes show from the shared
 * state. It also checks the rules that refuse a save, namely region code length and whole-number
 * terms, and what saves write to the tables, the settings file and the state. Tests that go
 * through openBasicInfo queue the dialog handler and every prompt first, because the window runs
 * modally inside that call. The fixture's shell counts the restarts that a successful save of the
 * office details asks for. Line edits are found by the object name 编辑框 plus a number, and check
 * boxes by their text.
 */
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

#include "AdminTest.h"
#include "admin/BasicInfoRules.h"
#include "admin/BasicInfoWindow.h"
#include "store/BasicInfo.h"
#include "store/Settings.h"

namespace {

class BasicInfoWindowTest : public AdminTest
{
protected:
    static QLineEdit *edit(QWidget &window, const QString &name)
    {
        // edit(window, "13") finds the QLineEdit named 编辑框13.
        return window.findChild<QLineEdit *>(QStringLiteral("编辑框") + name);
    }
    static QCheckBox *check(QWidget &window, const QString &text) { return window.findChild<QCheckBox *>(text); }

    QString setting(const QString &key) { return context->settings.read(settingsKeys::otherSection, key); }
    // Looks for key= in the raw file text, so a key that was removed differs from one stored with
    // an empty value.
    bool hasKey(const QString &key) { return settingsText().contains(key + QLatin1Char('=')); }
};

TEST_F(BasicInfoWindowTest, OpensOnTheOfficeTabFilledFromTheState)
{
    // The state is set before the window is made, since the boxes are filled when it is built.
    context->state.fixedNumberFlag = QStringLiteral("是");
    context->state.fixedStartNumber = QStringLiteral("123456000124");
    context->state.reminderNoteFlag = QStringLiteral("是");
    context->state.reminderNote = QStringLiteral("请按时年审");
    context->state.shortcutFlag = QStringLiteral("是");
    BasicInfoWindow window(*context);
    EXPECT_EQ(QStringLiteral("基础信息设置"), window.windowTitle());
    QTabWidget *tabs = window.tabs();
    ASSERT_EQ(5, tabs->count());
    EXPECT_EQ(
            (QStringList{QStringLiteral("当前用户信息"), QStringLiteral("单位及人员管理"),
                         QStringLiteral("许可管理信息"), QStringLiteral("辅助管理信息"), QStringLiteral("节假日设置")}),
            (QStringList{tabs->tabText(0), tabs->tabText(1), tabs->tabText(2), tabs->tabText(3), tabs->tabText(4)}));
    // The window opens on index 1, the office tab, not on the first tab.
    EXPECT_EQ(1, tabs->currentIndex());
    EXPECT_EQ(QStringLiteral("某"), edit(window, QStringLiteral("1"))->text());
    EXPECT_EQ(QStringLiteral("张三"), edit(window, QStringLiteral("4"))->text());
    // The stored digest is in the box, but never on the screen.
    EXPECT_EQ(context->state.operatorPasswordDigest, edit(window, QStringLiteral("5"))->text());
    EXPECT_EQ(QLineEdit::Password, edit(window, QStringLiteral("5"))->echoMode());
    EXPECT_EQ(QStringLiteral("123456"), edit(window, QStringLiteral("13"))->text());
    EXPECT_EQ(QStringLiteral("某县食品药品监督管理局"), edit(window, QStringLiteral("11"))->text());
    // The terms come from 期限 as it is now.
    EXPECT_EQ(QStringLiteral("3"), edit(window, QStringLiteral("8"))->text());
    EXPECT_EQ(QStringLiteral("3"), edit(window, QStringLiteral("9"))->text());
    EXPECT_EQ(QDate(2026, 12, 31), window.findChild<QDateEdit *>(QStringLiteral("日期框1"))->date());
    EXPECT_TRUE(check(window, QStringLiteral("指定许可证开始号码"))->isChecked());
    // The start number box drops the leading 123456, the region code shown in box 13, and leaves
    // the serial 000124.
    EXPECT_EQ(QStringLiteral("000124"), edit(window, QStringLiteral("14"))->text());
    EXPECT_EQ(QStringLiteral("请按时年审"), edit(window, QStringLiteral("15"))->text());
    EXPECT_TRUE(check(window, QStringLiteral("在桌面显示快捷启动方式"))->isChecked());
    EXPECT_FALSE(check(window, QStringLiteral("年审时间"))->isChecked());
}

TEST_F(BasicInfoWindowTest, RegionCodeMustBeSixBytesLong)
{
    // Length is counted with two bytes for each of these Chinese characters: 一二 counts 4 and is
    // refused, 一二三 counts 6 and is saved. Twelve digits still pass.
    const struct
    {
        const char *code;
        bool saved;
    } cases[] = {{"12345", false}, {"12", false},          {"一二", false},
                 {"654321", true}, {"654321123456", true}, {"一二三", true}};
    for (const auto &c : cases) {
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(c.saved, regionCodeLongEnough(code)) << c.code;
    }

    QWidget main;
    main.show();
    // Runs when openBasicInfo shows the window modally; the prompts below are queued before that
    // call, in the order the handler causes them.
    prompter.expectDialog<BasicInfoWindow>([&](BasicInfoWindow &window) {
        edit(window, QStringLiteral("13"))->setText(QStringLiteral("12345"));
        click(window.tabs()->currentWidget(), QStringLiteral("修改并保存"));
        // After the refusal the box holds the stored 123456 again, and the window stays open.
        EXPECT_EQ(QStringLiteral("123456"), edit(window, QStringLiteral("13"))->text());
        EXPECT_TRUE(window.isVisible());

        edit(window, QStringLiteral("12"))->setText(QStringLiteral("新"));
        edit(window, QStringLiteral("13"))->setText(QStringLiteral("654321123456"));
        edit(window, QStringLiteral("11"))->setText(QStringLiteral("新县市场监督管理局"));
        click(window.tabs()->currentWidget(), QStringLiteral("修改并保存"));
    });
    prompter.expectMessage(QStringLiteral("对不起，行政区划代码长度不对，请重新输入！"), Prompter::Answer::Ok,
                           QStringLiteral("温馨提示"));
    // A successful save of the office details asks for a new login: the shell restarts once and
    // main is hidden.
    prompter.expectMessage(QStringLiteral("保存成功，将要求重新登录系统"));
    openBasicInfo(*context, &main);

    const std::optional<BasicInfo> stored = readBasicInfo(context->database);
    ASSERT_TRUE(stored);
    EXPECT_EQ(QStringLiteral("新"), stored->regionAbbreviation);
    EXPECT_EQ(QStringLiteral("654321123456"), stored->regionCode);
    EXPECT_EQ(QStringLiteral("新县市场监督管理局"), stored->issuingAuthority);
    // Still one row, so the save replaced the row rather than adding one.
    EXPECT_EQ(1, countRows(QStringLiteral("基础信息")));
    EXPECT_EQ(1, shell.restarts);
    EXPECT_FALSE(main.isVisible());
}

// A value the engine refuses leaves the office's identity and terms as they were, and nothing restarts.
TEST_F(BasicInfoWindowTest, RefusedSaveKeepsTheOldRows)
{
    // A trigger on each of the two tables aborts every insert with a known text, which the failure
    // prompt must quote.
    for (const char *table : {"基础信息", "期限"})
        ASSERT_EQ(1, context->database.executeStatement(
                             QStringLiteral("create trigger 拒绝_%1 before insert on %1 begin select raise(abort, "
                                            "'refused by the test'); end")
                                     .arg(QString::fromUtf8(table))));
    QWidget main;
    main.show();
    prompter.expectDialog<BasicInfoWindow>([&](BasicInfoWindow &window) {
        edit(window, QStringLiteral("11"))->setText(QStringLiteral("另一个局"));
        click(window.tabs()->currentWidget(), QStringLiteral("修改并保存"));
        EXPECT_TRUE(window.isVisible());
        window.tabs()->setCurrentIndex(2);
        edit(window, QStringLiteral("8"))->setText(QStringLiteral("5"));
        click(window.tabs()->currentWidget(), QStringLiteral("保存"));
        click(window.tabs()->currentWidget(), QStringLiteral("返回"));
    });
    // The terms tab's save shows the restart notice before its own outcome, as in the later test,
    // so the order is failure, notice, failure. Its 返回 adds no notice.
    prompter.expectMessage(QStringLiteral("不小心失败了,嘻嘻\n原因：refused by the test"));
    prompter.expectMessage(QStringLiteral("如改变了设置参数，需退出程序重新登录才能生效！"));
    prompter.expectMessage(QStringLiteral("不小心失败了,嘻嘻\n原因：refused by the test"));
    openBasicInfo(*context, &main);

    // Both old values read back, nothing restarted, and main stays shown.
    EXPECT_EQ(QStringLiteral("某县食品药品监督管理局"), readBasicInfo(context->database)->issuingAuthority);
    EXPECT_EQ(3, readLicenceTerms(context->database)->validityYears);
    EXPECT_EQ(0, shell.restarts);
    EXPECT_TRUE(main.isVisible());
}

TEST_F(BasicInfoWindowTest, TermsThatAreNotWholeNumbersChangeNothing)
{
    // Spaces around the number are trimmed: an ASCII one before it and a full-width one after it.
    EXPECT_EQ(5, wholeNumber(QStringLiteral(" 5　")));
    // Refused: empty, letters, a fraction, a sign, a full-width digit and seven digits.
    for (const char *text : {"", "abc", "3.5", "-1", "５", "1234567"})
        EXPECT_FALSE(wholeNumber(QString::fromUtf8(text))) << text;

    BasicInfoWindow window(*context);
    check(window, QStringLiteral("在桌面显示快捷启动方式"))->setChecked(true);
    edit(window, QStringLiteral("9"))->setText(QStringLiteral("三个月"));
    // Taken with the shortcut box already checked, so an unchanged file shows the refusal comes
    // before any option is written.
    const QString before = settingsText();
    prompter.expectMessage(
            QStringLiteral("不小心失败了,嘻嘻\n许可证有效期限（年）和即将过期提醒时间（月）都应是整数。"));
    click(tab(window.tabs(), QStringLiteral("许可管理信息")), QStringLiteral("保存"));
    // The months stay at the stored 3.
    EXPECT_EQ(3, readLicenceTerms(context->database)->reminderMonths);
    EXPECT_EQ(before, settingsText());
}

TEST_F(BasicInfoWindowTest, SaveWritesTheTermsAndSwitchesTheOptionsByTheirKeys)
{
    insertLicences(56);
    ASSERT_TRUE(
            context->settings.write(settingsKeys::otherSection, settingsKeys::reminderNoteFlag, QStringLiteral("是")));
    ASSERT_TRUE(context->settings.write(settingsKeys::otherSection, settingsKeys::reminderNote,
                                        QStringLiteral("旧的提醒")));
    // The state carries a start number, so box 14 shows its serial, 000124.
    context->state.fixedStartNumber = QStringLiteral("123456000124");
    context->state.fixedNumberFlag = QStringLiteral("是");
    BasicInfoWindow window(*context);
    QWidget *terms = tab(window.tabs(), QStringLiteral("许可管理信息"));
    edit(window, QStringLiteral("8"))->setText(QStringLiteral("5"));
    window.findChild<QDateEdit *>(QStringLiteral("日期框1"))->setDate(QDate(2026, 6, 30));
    edit(window, QStringLiteral("9"))->setText(QStringLiteral("2"));
    // Unchecked: the months and the date are stored all the same; only the keys go.
    check(window, QStringLiteral("即将过期提醒时间"))->setChecked(false);
    check(window, QStringLiteral("年审时间"))->setChecked(true);
    check(window, QStringLiteral("提醒文字备注"))->setChecked(false);
    edit(window, QStringLiteral("15"))->setText(QStringLiteral("留在框里的字"));
    check(window, QStringLiteral("在桌面显示快捷启动方式"))->setChecked(true);
    ASSERT_EQ(QStringLiteral("000124"), edit(window, QStringLiteral("14"))->text());

    prompter.expectMessage(QStringLiteral("如改变了设置参数，需退出程序重新登录才能生效！"));
    prompter.expectMessage(QStringLiteral("保存成功"));
    click(terms, QStringLiteral("保存"));

    const std::optional<LicenceTerms> stored = readLicenceTerms(context->database);
    EXPECT_EQ(5, stored->validityYears);
    EXPECT_EQ(QDateTime(QDate(2026, 6, 30), QTime(0, 0)), stored->annualReviewDate);
    EXPECT_EQ(2, stored->reminderMonths);
    EXPECT_EQ(1, countRows(QStringLiteral("期限")));
    // The serial shown is what is stored now, and the proposal already counts from it.
    EXPECT_EQ(QStringLiteral("000124"), setting(settingsKeys::fixedStartNumber));
    EXPECT_EQ(QStringLiteral("是"), setting(settingsKeys::fixedNumber));
    EXPECT_EQ(QStringLiteral("123456000124"), context->state.licenceNumberParts.codeAndSerial);
    // With the note switched off, both its flag and its text are removed, although the box still
    // holds text.
    EXPECT_FALSE(hasKey(settingsKeys::reminderNoteFlag));
    EXPECT_FALSE(hasKey(settingsKeys::reminderNote));
    EXPECT_FALSE(hasKey(settingsKeys::expiryReminder));
    EXPECT_EQ(QStringLiteral("是"), setting(settingsKeys::annualReview));
    EXPECT_EQ(QStringLiteral("是"), setting(settingsKeys::shortcut));
    // The state follows the file.
    EXPECT_EQ(QStringLiteral("是"), context->state.shortcutFlag);
    EXPECT_TRUE(context->state.reminderNoteFlag.isEmpty());

    // Switched off, the start number's keys go too; the proposal then counts the licences. It was made with the
    // flag as it stood before this save.
    check(window, QStringLiteral("指定许可证开始号码"))->setChecked(false);
    prompter.expectMessage(QStringLiteral("如改变了设置参数，需退出程序重新登录才能生效！"));
    prompter.expectMessage(QStringLiteral("保存成功"));
    click(terms, QStringLiteral("保存"));
    EXPECT_FALSE(hasKey(settingsKeys::fixedNumber));
    EXPECT_FALSE(hasKey(settingsKeys::fixedStartNumber));
    EXPECT_EQ(QStringLiteral("123456000124"), context->state.licenceNumberParts.codeAndSerial);
    prompter.expectMessage(QStringLiteral("如改变了设置参数，需退出程序重新登录才能生效！"));
    prompter.expectMessage(QStringLiteral("保存成功"));
    click(terms, QStringLiteral("保存"));
    // The next save proposes from the licence count: 56 licences give serial 57, padded to six
    // digits after region code 123456.
    EXPECT_EQ(QStringLiteral("123456000057"), context->state.licenceNumberParts.codeAndSerial);
}

TEST_F(BasicInfoWindowTest, ReturnButtonsTellOfTheRestartWhereTheyChangedSomething)
{
    const struct
    {
        const char *tab;
        bool notice;
    } cases[] = {{"单位及人员管理", true}, {"许可管理信息", false}, {"辅助管理信息", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tab);
        BasicInfoWindow window(*context);
        window.show();
        if (c.notice)
            prompter.expectMessage(QStringLiteral("如改变了设置参数，需退出程序重新登录才能生效！"));
        click(tab(window.tabs(), QString::fromUtf8(c.tab)), QStringLiteral("返回"));
        EXPECT_FALSE(window.isVisible());
        // None of the returns asks for a restart.
        EXPECT_FALSE(window.restartRequested());
        // No queued prompt is left unshown.
        EXPECT_FALSE(prompter.pending());
    }
}

} // namespace
