#include <QLabel>
#include <QLineEdit>

#include "AdminTest.h"
#include "admin/BasicInfoWindow.h"
#include "admin/ChangePasswordWindow.h"
#include "platform/Gbk.h"
#include "store/Operators.h"

namespace {

class ChangePasswordTest : public AdminTest
{
protected:
    QLineEdit *box(QWidget &w, const QString &name) const { return w.findChild<QLineEdit *>(name); }
    void type(QWidget &w, const QString &old, const QString &fresh, const QString &again)
    {
        box(w, QStringLiteral("编辑框原密码"))->setText(old);
        box(w, QStringLiteral("编辑框新密码"))->setText(fresh);
        box(w, QStringLiteral("编辑框确认密码"))->setText(again);
    }
    QString storedDigest() { return findOperator(context->database, QStringLiteral("张三"))->passwordDigest; }
};

// The operator gives the old password and the new one twice; what is wrong is told and changes nothing.
TEST_F(ChangePasswordTest, WrongOrMismatchedPasswordsChangeNothing)
{
    const QString before = storedDigest();
    ChangePasswordWindow w(*context);
    EXPECT_EQ(QStringLiteral("修改密码"), w.windowTitle());
    EXPECT_EQ(QStringLiteral("张三"), w.findChild<QLabel *>(QStringLiteral("操作员姓名"))->text());
    for (const char *name : {"编辑框原密码", "编辑框新密码", "编辑框确认密码"})
        EXPECT_EQ(QLineEdit::Password, box(w, QString::fromUtf8(name))->echoMode()) << name;

    const struct
    {
        const char *old;
        const char *fresh;
        const char *again;
        const char *message;
        const char *cleared; // the box emptied for typing again
    } cases[] = {
            {"123456", " 　", " 　", "对不起，新密码不能为空", "编辑框新密码"},
            {"123456", "新密码1", "新密码2", "两次输入的新密码不一致，请重新输入！", "编辑框新密码"},
            {"654321", "新密码1", "新密码1", "原密码不正确，请重新输入！", "编辑框原密码"},
            {"", "新密码1", "新密码1", "原密码不正确，请重新输入！", "编辑框原密码"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        type(w, QString::fromUtf8(c.old), QString::fromUtf8(c.fresh), QString::fromUtf8(c.again));
        prompter.expectMessage(QString::fromUtf8(c.message), Prompter::Answer::Ok, Prompter::tipTitle());
        click(&w, QStringLiteral("确定"));
        EXPECT_TRUE(box(w, QString::fromUtf8(c.cleared))->text().isEmpty());
        EXPECT_EQ(before, storedDigest());
    }
    EXPECT_TRUE(logTexts().isEmpty());
}

// The new password is stored as the login compares it, the MD5 digest of its GBK bytes, blanks and all; the window
// of the basic information shows the new digest.
TEST_F(ChangePasswordTest, TheNewPasswordIsStoredAsTheLoginComparesIt)
{
    BasicInfoWindow window(*context);
    QWidget *userTab = tab(window.tabs(), QStringLiteral("当前用户信息"));
    prompter.expectDialog<ChangePasswordWindow>([&](ChangePasswordWindow &w) {
        type(w, QStringLiteral("123456"), QStringLiteral("新 密码"), QStringLiteral("新 密码"));
        prompter.expectMessage(QStringLiteral("密码修改成功，下次登录请使用新密码。"));
        click(&w, QStringLiteral("确定"));
    });
    click(userTab, QStringLiteral("修改密码"));

    const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(gbk::encode(QStringLiteral("新 密码")), QCryptographicHash::Md5).toHex());
    EXPECT_EQ(digest, storedDigest());
    EXPECT_EQ(digest, context->state.operatorPasswordDigest);
    EXPECT_EQ(digest, userTab->findChild<QLineEdit *>(QStringLiteral("编辑框5"))->text());
    EXPECT_EQ(QStringList{QStringLiteral("修改了登录密码")}, logTexts());

    // Another workstation that still knows the old password cannot put it back.
    EXPECT_EQ(wrongOldPasswordText(), changeOperatorPassword(context->database, QStringLiteral("张三"),
                                                             QStringLiteral("123456"), QStringLiteral("123456"))
                                              .message);
    EXPECT_EQ(digest, storedDigest());
}

} // namespace
