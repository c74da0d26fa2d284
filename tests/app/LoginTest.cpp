/*
 * Tests the login window and the first-start window on VeskaroTest's context, whose database holds
 * operator 张三 with password 123456 and the 基础信息 row. LoginTest adds 李四 and clears the session
 * operator so a successful login can be seen setting it. Its login helper types attempts into the
 * window and stops as soon as the window closes. FirstStartTest empties the operator and 基础信息
 * tables so the first-start window is needed. It then walks that window's refusals before a valid
 * save.
 */
#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>

#include "app/FirstStartWindow.h"
#include "app/LoginWindow.h"
#include "context/Startup.h"
#include "store/Operators.h"
#include "store/Recordset.h"
#include "support/VeskaroTest.h"

namespace {

// The two wrong-password prompts, shared by the tests that count tries.
const QString kWrong = QStringLiteral("密码不正确，请重新输入！");
const QString kThirdWrong = QStringLiteral("非常遗憾，又错了，密码输入三次都不正确，程序将被强制退出！");

class LoginTest : public VeskaroTest
{
protected:
    void SetUp() override
    {
        VeskaroTest::SetUp();
        // Cleared so that whatever a login writes into operatorName is visible.
        context->state.operatorName.clear();
        // The insert is expected to report exactly one row.
        ASSERT_EQ(1, addOperator(context->database, QStringLiteral("李四"), QStringLiteral("口令2026")));
    }

    // Runs the login window with the given attempts (operator, password); returns whether it was accepted.
    bool login(const QList<std::pair<QString, QString>> &attempts)
    {
        LoginWindow window(*context);
        window.show();
        for (const auto &[name, password] : attempts) {
            window.operatorBox()->setCurrentText(name);
            window.passwordBox()->setText(password);
            window.loginButton()->click();
            // Stops once the window has closed itself, so attempts after an acceptance or after
            // the forced exit are never typed.
            if (!window.isVisible())
                break;
        }
        // Only an accepted dialog counts; a rejection or a window still open gives false.
        return window.result() == QDialog::Accepted;
    }
};

TEST_F(LoginTest, ListsTheOperatorsAndFocusesThePassword)
{
    LoginWindow window(*context);
    EXPECT_EQ(QStringLiteral("Veskaro"), window.windowTitle());
    // Two operators, 张三 from the fixture and 李四 from SetUp, with 张三 current first.
    ASSERT_EQ(2, window.operatorBox()->count());
    EXPECT_EQ(QStringLiteral("张三"), window.operatorBox()->currentText());
    EXPECT_EQ(QLineEdit::Password, window.passwordBox()->echoMode());
}

TEST_F(LoginTest, TheFieldsKeepClearOfTheRightEdge)
{
    LoginWindow window(*context);
    window.show();
    for (QWidget *box : std::initializer_list<QWidget *>{window.operatorBox(), window.passwordBox()}) {
        const QRect r = box->geometry();
        // Each box must keep at least 12 pixels clear of the window's right edge.
        EXPECT_LE(r.right(), window.width() - 12) << box->objectName().toStdString();
        EXPECT_GE(r.left(), 0);
    }
}

// A database that cannot be written still lets the operator in to look things up, and says so at once.
TEST_F(LoginTest, ALoginThatCannotBeLoggedSaysSo)
{
    // query_only makes SQLite refuse writes while reads still work, so the login succeeds but its
    // record cannot be stored.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("PRAGMA query_only=ON")));
    prompter.expectMessageContaining(QStringLiteral("登录记录没能写入"));
    EXPECT_TRUE(login({{QStringLiteral("张三"), QStringLiteral("123456")}}));
    // Only that one warning appears: the accepted login raises no second prompt.
    EXPECT_EQ(1, prompter.shown().size());
}

TEST_F(LoginTest, TwoWrongPasswordsThenTheRightOneLogIn)
{
    // The empty password in the second try gets the same message as a wrong one rather than a
    // separate refusal.
    prompter.expectMessage(kWrong, Prompter::Answer::Ok, Prompter::tipTitle());
    prompter.expectMessage(kWrong, Prompter::Answer::Ok, Prompter::tipTitle());
    EXPECT_TRUE(login({{QStringLiteral("李四"), QStringLiteral("x")},
                       {QStringLiteral("李四"), QString()},
                       {QStringLiteral("李四"), QStringLiteral("口令2026")}}));
    EXPECT_EQ(QStringLiteral("李四"), context->state.operatorName);
    EXPECT_EQ(QStringLiteral("某县食品药品监督管理局"), context->state.issuingAuthority);
    EXPECT_EQ(QStringLiteral("123456"), context->state.regionCode);
    // An accepted login writes a log line and a 历史记录 row holding the operator and the time.
    EXPECT_EQ(QStringLiteral("登录系统"), logTexts().constLast());
    Recordset rs(context->database);
    rs.openQuery(QStringLiteral("select * from 历史记录"));
    EXPECT_EQ(QStringLiteral("李四"), rs.readText(QStringLiteral("登录人")));
    // clock is the fixture's set clock, so the stored time equals it exactly.
    EXPECT_EQ(clock.now(), rs.readDateTime(QStringLiteral("时间")));
}

TEST_F(LoginTest, AThirdWrongPasswordEndsTheProgram)
{
    prompter.expectMessage(kWrong);
    prompter.expectMessage(kWrong);
    prompter.expectMessage(kThirdWrong, Prompter::Answer::Ok, Prompter::tipTitle());
    // The fourth attempt, with the right password, is never typed: the window closes after the
    // third failure.
    EXPECT_FALSE(login({{QStringLiteral("张三"), QStringLiteral("1")},
                        {QStringLiteral("张三"), QStringLiteral("2")},
                        {QStringLiteral("张三"), QStringLiteral("3")},
                        {QStringLiteral("张三"), QStringLiteral("123456")}}));
    // A refused login writes no log entry.
    EXPECT_TRUE(logTexts().isEmpty());
}

TEST_F(LoginTest, APlainTextPasswordInTheTableDoesNotLogIn)
{
    // The row is written directly, so its password column holds raw text instead of a digest.
    // Typing that text is hashed first and therefore does not match.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("insert into 用户表(操作员,登录密码) values (?,?)"),
                                                    {QStringLiteral("王五"), QStringLiteral("secret")}));
    prompter.expectMessage(kWrong);
    EXPECT_FALSE(login({{QStringLiteral("王五"), QStringLiteral("secret")}}));
}

TEST_F(LoginTest, AnEarlierOperatorsDigestNeverLogsInAnotherName)
{
    // After a wrong try as 张三, a name without a row must not log in with 张三's password.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("delete from 用户表 where 操作员=?"),
                                                    {QStringLiteral("李四")}));
    LoginWindow window(*context);
    window.show();
    prompter.expectMessage(kWrong);
    prompter.expectMessage(kWrong);
    // The first try is made as the default 张三 with a wrong password.
    window.passwordBox()->setText(QStringLiteral("bad"));
    window.loginButton()->click();
    // The combo is made editable so a name missing from the list can be typed.
    window.operatorBox()->setEditable(true);
    window.operatorBox()->setEditText(QStringLiteral("无此人"));
    window.passwordBox()->setText(QStringLiteral("123456"));
    window.loginButton()->click();
    // The second try is refused as well: the window stays and no operator is set.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(context->state.operatorName.isEmpty());
}

TEST_F(LoginTest, TheCloseBoxIsRefusedAndCancelEnds)
{
    LoginWindow window(*context);
    window.show();
    // close() is refused: the window stays visible, and only Cancel ends it.
    window.close();
    EXPECT_TRUE(window.isVisible());
    window.cancelButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QDialog::Rejected, window.result());
}

TEST_F(LoginTest, PasswordDigestIsMd5OfTheGbkBytes)
{
    // For ASCII digits the GBK bytes are the ASCII bytes, so this is the plain MD5 of 123456 in
    // lowercase hex.
    EXPECT_EQ(QStringLiteral("e14fcd72fc01736928c70c08a0328de5"), passwordDigest(QStringLiteral("123456")));
    // "口令" in GBK is BFDA C1EE.
    EXPECT_EQ(QString::fromLatin1(
                      QCryptographicHash::hash(QByteArray("\xBF\xDA\xC1\xEE"), QCryptographicHash::Md5).toHex()),
              passwordDigest(QStringLiteral("口令")));
}

class FirstStartTest : public VeskaroTest
{
protected:
    void SetUp() override
    {
        VeskaroTest::SetUp();
        // Emptying both tables makes needsFirstOperator true; the statements' return values are
        // not checked here.
        context->database.executeStatement(QStringLiteral("delete from 用户表"));
        context->database.executeStatement(QStringLiteral("delete from 基础信息"));
    }
};

TEST_F(FirstStartTest, AsksForTheOfficeAndTheFirstOperator)
{
    ASSERT_TRUE(needsFirstOperator(*context));
    FirstStartWindow window(*context);
    window.show();
    struct Step
    {
        const char *abbreviation, *code, *authority, *name, *password, *repeat, *message;
    };
    // Each step leaves exactly one field wrong relative to a valid entry: the region code 12345
    // has only five digits, and the last step's passwords differ.
    const Step refused[] = {
            {"", "123456", "某局", "甲", "p", "p", "请填写地区简称"},
            {"某", "12345", "某局", "甲", "p", "p", "行政区域代码应为6位数字"},
            {"某", "123456", "", "甲", "p", "p", "请填写发证机关"},
            {"某", "123456", "某局", "", "p", "p", "请填写操作员姓名"},
            {"某", "123456", "某局", "甲", "", "", "请设置登录密码"},
            {"某", "123456", "某局", "甲", "p", "q", "两次输入的密码不一致，请重新输入"},
    };
    for (const Step &s : refused) {
        window.abbreviationBox()->setText(QString::fromUtf8(s.abbreviation));
        window.regionCodeBox()->setText(QString::fromUtf8(s.code));
        window.authorityBox()->setText(QString::fromUtf8(s.authority));
        window.operatorBox()->setText(QString::fromUtf8(s.name));
        window.passwordBox()->setText(QString::fromUtf8(s.password));
        window.repeatBox()->setText(QString::fromUtf8(s.repeat));
        prompter.expectMessage(QString::fromUtf8(s.message));
        window.saveButton()->click();
        EXPECT_TRUE(window.isVisible());
    }
    EXPECT_TRUE(needsFirstOperator(*context));

    // The boxes still hold the last step's values, so making the repeat match is all a valid save
    // needs.
    window.repeatBox()->setText(QStringLiteral("p"));
    window.saveButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(needsFirstOperator(*context));
    // The first operator's password is stored as its digest, not as typed.
    EXPECT_EQ(1, countRows(QStringLiteral("用户表"), QStringLiteral("操作员=? and 登录密码=?"),
                           {QStringLiteral("甲"), passwordDigest(QStringLiteral("p"))}));
    // Reading the basic information back shows the window wrote the 基础信息 row as well as the
    // operator.
    loadBasicInfo(*context);
    EXPECT_EQ(QStringLiteral("某局"), context->state.issuingAuthority);
    EXPECT_EQ(QStringLiteral("某"), context->state.regionAbbreviation);
}

} // namespace
