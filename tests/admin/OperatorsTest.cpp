/*
 * Tests the operators frame's add and delete buttons against the store's operator table. Each test
 * builds a fresh OperatorsFrame over AdminTest's context, which starts with the single operator
 * 张三. The helpers type into the frame's line edits, found by object name. They queue the prompt
 * the click must raise before clicking, and read back the list's two columns. The store functions
 * findOperator, operatorCount and passwordDigest then confirm what reached the database.
 */
#include <QLineEdit>
#include <QTreeWidget>

#include "AdminTest.h"
#include "admin/OperatorsFrame.h"
#include "store/Operators.h"
#include "store/Recordset.h"

namespace {

class OperatorsTest : public AdminTest
{
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // The frame is built after AdminTest::SetUp so the context it takes by reference already
        // exists. It is kept in the fixture so every helper can reach its children.
        frame = std::make_unique<OperatorsFrame>(*context);
    }

    // findChild searches all of the frame's descendants by object name and yields nullptr when no
    // child carries that name.
    QLineEdit *box(const QString &name) const { return frame->findChild<QLineEdit *>(name); }

    // The same password goes into both password boxes, so only the name and password rules are
    // exercised. The prompt is queued before the click that raises it.
    void add(const QString &name, const QString &password, const QString &message)
    {
        box(QStringLiteral("编辑框10"))->setText(name);
        box(QStringLiteral("编辑框6"))->setText(password);
        box(QStringLiteral("编辑框确认"))->setText(password);
        prompter.expectMessage(message, Prompter::Answer::Ok, QStringLiteral("温馨提示"));
        click(frame.get(), QStringLiteral("增加"));
    }

    // Joins column 0, a space and column 1 for each top-level row. The starting list gives "1 张三",
    // so column 0 holds the row number and column 1 the name.
    QStringList listed() const
    {
        QStringList rows;
        for (int i = 0; i < frame->list()->topLevelItemCount(); ++i)
            rows << frame->list()->topLevelItem(i)->text(0) + QLatin1Char(' ')
                            + frame->list()->topLevelItem(i)->text(1);
        return rows;
    }

    // Matches the name column (1) exactly. ASSERT_EQ inside a void helper only returns from the
    // helper, so a missing or doubled name records the failure and the test body goes on.
    void select(const QString &name)
    {
        const QList<QTreeWidgetItem *> found = frame->list()->findItems(name, Qt::MatchExactly, 1);
        ASSERT_EQ(1, found.size()) << name.toStdString();
        frame->list()->setCurrentItem(found.first());
    }

    std::unique_ptr<OperatorsFrame> frame;
};

TEST_F(OperatorsTest, AddStoresTheNameWithoutBlanksAndTheDigestOfThePasswordAsTyped)
{
    // The fixture starts with exactly one operator.
    EXPECT_EQ(QStringList{QStringLiteral("1 张三")}, listed());
    EXPECT_EQ(QLineEdit::Password, box(QStringLiteral("编辑框6"))->echoMode());
    // The name carries an ASCII space, a tab and a full-width space, and the listed name drops all
    // of them. The password's blanks are kept and digested as typed, as the digest checks below
    // compare.
    add(QStringLiteral(" 李\t四　"), QStringLiteral(" a b "), QStringLiteral("保存成功"));
    EXPECT_EQ((QStringList{QStringLiteral("1 张三"), QStringLiteral("2 李四")}), listed());
    EXPECT_TRUE(box(QStringLiteral("编辑框10"))->text().isEmpty());
    EXPECT_TRUE(box(QStringLiteral("编辑框6"))->text().isEmpty());
    const std::optional<OperatorRow> row = findOperator(context->database, QStringLiteral("李四"));
    ASSERT_TRUE(row);
    EXPECT_EQ(passwordDigest(QStringLiteral(" a b ")), row->passwordDigest);
    // The digest of the blank-free text differs, so the blanks in " a b " were not stripped before
    // hashing.
    EXPECT_NE(passwordDigest(QStringLiteral("ab")), row->passwordDigest);
    // The digest is stored as text, 32 characters, which is 16 bytes written in hex.
    EXPECT_EQ(32, row->passwordDigest.size());

    // Listed by name, whatever the order they came in.
    add(QStringLiteral("Admin"), QStringLiteral("pw"), QStringLiteral("保存成功"));
    // Admin was added last yet takes row 1, so the row numbers follow the sorted order, not
    // insertion.
    EXPECT_EQ(QStringLiteral("1 Admin"), listed().constFirst());
}

// Names that differ only in blanks (ASCII space, tab, the full-width space) or in the case of their letters are one
// operator; names and passwords of blanks alone are no names.
TEST_F(OperatorsTest, BlankAndDuplicateOperatorsAreRefused)
{
    // A Latin name is added so the duplicate cases can check case folding, while 张三 covers the
    // blank rule.
    add(QStringLiteral("Admin"), QStringLiteral("pw"), QStringLiteral("保存成功"));
    const struct
    {
        const char *name;
        const char *password;
        const char *message;
    } cases[] = {
            {"", "pw", "对不起，增加的用户及密码不能为空"},   {" 　\t", "pw", "对不起，增加的用户及密码不能为空"},
            {"王五", "", "对不起，增加的用户及密码不能为空"}, {"王五", " 　\t", "对不起，增加的用户及密码不能为空"},
            {"张 三", "pw", "操作员名字重复，请重新输入！"},  {"张\t三", "pw", "操作员名字重复，请重新输入！"},
            {"　张三", "pw", "操作员名字重复，请重新输入！"}, {"admin", "pw", "操作员名字重复，请重新输入！"},
            {"AD MIN", "pw", "操作员名字重复，请重新输入！"},
    };
    // Every case here is refused, so the count stays at two; it is checked once after the loop.
    // SCOPED_TRACE tags any failure with the case's name.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        add(QString::fromUtf8(c.name), QString::fromUtf8(c.password), QString::fromUtf8(c.message));
        // The boxes keep what was typed, to be corrected.
        EXPECT_EQ(QString::fromUtf8(c.name), box(QStringLiteral("编辑框10"))->text());
    }
    EXPECT_EQ(2, operatorCount(context->database));
    // The login finds an operator by the same rule; the exact name wins where both are there.
    EXPECT_EQ(QStringLiteral("Admin"), findOperator(context->database, QStringLiteral("ADMIN"))->name);
    EXPECT_EQ(QStringLiteral("张三"), findOperator(context->database, QStringLiteral("张 三"))->name);
    // A prefix of a stored name finds nothing: the matching ignores blanks and case but never
    // compares partially.
    EXPECT_FALSE(findOperator(context->database, QStringLiteral("张")));
}

TEST_F(OperatorsTest, TheLastOperatorCannotBeDeleted)
{
    select(QStringLiteral("张三"));
    prompter.expectMessage(QStringLiteral("对不起，用户只剩一个了，不能删除该用户"));
    // No confirmation question is queued, because the last-operator check stops the delete before
    // any question.
    click(frame.get(), QStringLiteral("删除"));
    EXPECT_EQ(1, operatorCount(context->database));
    // Nor by the store, whoever asks.
    EXPECT_FALSE(deleteOperator(context->database, QStringLiteral("张三")));
    EXPECT_EQ(1, operatorCount(context->database));
}

TEST_F(OperatorsTest, WithTwoEitherCanBeDeletedAfterTheConfirmation)
{
    add(QStringLiteral("李四"), QStringLiteral("pw"), QStringLiteral("保存成功"));
    // With nothing selected the delete button only asks for a row to be chosen.
    frame->list()->clearSelection();
    prompter.expectMessage(QStringLiteral("请在列表中选择要删除的用户："));
    click(frame.get(), QStringLiteral("删除"));

    select(QStringLiteral("张三"));
    // Answering no to the confirmation deletes nothing, so both operators remain.
    prompter.expectQuestion(QStringLiteral("真的要删除这个用户吗？"), false, QStringLiteral("请确认！"));
    click(frame.get(), QStringLiteral("删除"));
    EXPECT_EQ(2, operatorCount(context->database));

    // The logged-in operator too: the program goes on under that name until the next login.
    prompter.expectQuestion(QStringLiteral("真的要删除这个用户吗？"), true);
    prompter.expectMessage(QStringLiteral("成功删除该用户！"));
    // The 张三 row selected above is still current, and this time the answer is yes.
    click(frame.get(), QStringLiteral("删除"));
    EXPECT_EQ(QStringList{QStringLiteral("1 李四")}, listed());
    // Deleting the logged-in operator leaves the session's operatorName as it was.
    EXPECT_EQ(QStringLiteral("张三"), context->state.operatorName);
}

TEST_F(OperatorsTest, NamesWithQuotesAreStoredAndDeletedAsTyped)
{
    // The password carries a quote, a statement separator and a comment marker. Its digest
    // matching below shows the text reached the store unchanged.
    add(QStringLiteral("O'Brien"), QStringLiteral("pw'; drop table 用户表;--"), QStringLiteral("保存成功"));
    EXPECT_EQ(passwordDigest(QStringLiteral("pw'; drop table 用户表;--")),
              findOperator(context->database, QStringLiteral("O'Brien"))->passwordDigest);
    select(QStringLiteral("O'Brien"));
    prompter.expectQuestion(QStringLiteral("真的要删除这个用户吗？"), true);
    prompter.expectMessage(QStringLiteral("成功删除该用户！"));
    click(frame.get(), QStringLiteral("删除"));
    // Only 张三 remains, so the delete matched the quoted name exactly.
    EXPECT_EQ(QStringList{QStringLiteral("张三")}, operatorNames(context->database));
}

// The password of a new operator is typed twice; two that differ add nobody and are typed again.
TEST_F(OperatorsTest, APasswordTypedTwiceDifferentlyAddsNobody)
{
    box(QStringLiteral("编辑框10"))->setText(QStringLiteral("李四"));
    box(QStringLiteral("编辑框6"))->setText(QStringLiteral("pw"));
    // The confirmation differs only by a trailing blank. Blanks alone are refused as a password,
    // but a trailing one still counts when the two entries are compared.
    box(QStringLiteral("编辑框确认"))->setText(QStringLiteral("pw "));
    EXPECT_EQ(QLineEdit::Password, box(QStringLiteral("编辑框确认"))->echoMode());
    prompter.expectMessage(QStringLiteral("两次输入的密码不一致，请重新输入！"), Prompter::Answer::Ok,
                           QStringLiteral("温馨提示"));
    click(frame.get(), QStringLiteral("增加"));
    EXPECT_EQ(1, operatorCount(context->database));
    EXPECT_EQ(QStringLiteral("李四"), box(QStringLiteral("编辑框10"))->text());
    // Both password boxes are emptied for retyping while the name is kept.
    EXPECT_TRUE(box(QStringLiteral("编辑框6"))->text().isEmpty());
    EXPECT_TRUE(box(QStringLiteral("编辑框确认"))->text().isEmpty());

    add(QStringLiteral("李四"), QStringLiteral("pw"), QStringLiteral("保存成功"));
    EXPECT_TRUE(box(QStringLiteral("编辑框确认"))->text().isEmpty());
    EXPECT_EQ(passwordDigest(QStringLiteral("pw")),
              findOperator(context->database, QStringLiteral("李四"))->passwordDigest);
}

} // namespace
