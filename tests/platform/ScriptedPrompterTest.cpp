/*
 * Checks that the scripted prompter double fails the running test, through non-fatal failures
 * caught by EXPECT_NONFATAL_FAILURE, in four cases: a message nobody expected, an expected message
 * that never came, a wrong text or title, and a dialog its script leaves open. It also checks that
 * scripted questions are answered and dialogs driven in the order they were expected. verify is
 * called at the end of each scenario to report whatever expectations are still unmet.
 */
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/ScriptedPrompter.h"

namespace {

// The double must catch a window that shows the wrong message, shows one nobody expected, or never shows one.
TEST(ScriptedPrompter, FailsOnAnUnexpectedPrompt)
{
    // An unscripted question is answered No, and the failure names its text.
    EXPECT_NONFATAL_FAILURE(
            {
                ScriptedPrompter prompter;
                EXPECT_EQ(Prompter::Answer::No,
                          prompter.show({QStringLiteral("真的要清空吗？"), QStringLiteral("温馨提示"),
                                         Prompter::Icon::Question, Prompter::Buttons::YesNo},
                                        nullptr));
                prompter.verify();
            },
            "unexpected message box: 真的要清空吗？");
}

TEST(ScriptedPrompter, FailsOnAnExpectedPromptThatNeverCame)
{
    EXPECT_NONFATAL_FAILURE(
            {
                ScriptedPrompter prompter;
                prompter.expectMessage(QStringLiteral("保存成功"));
                prompter.verify();
            },
            "expected message box never came: \"保存成功\"");
}

TEST(ScriptedPrompter, FailsOnTheWrongTextOrTitle)
{
    EXPECT_NONFATAL_FAILURE(
            {
                ScriptedPrompter prompter;
                prompter.expectMessage(QStringLiteral("保存成功"));
                prompter.inform(QStringLiteral("不小心就失败了"), QStringLiteral("温馨提示"));
                prompter.verify();
            },
            "expected message \"保存成功\" but got \"不小心就失败了\"");
    // The message is expected under defaultTitle but shown under tipTitle. The failure reports
    // both titles.
    EXPECT_NONFATAL_FAILURE(
            {
                ScriptedPrompter prompter;
                prompter.expectMessage(QStringLiteral("已经是第一页了"), Prompter::Answer::Ok,
                                       Prompter::defaultTitle());
                prompter.inform(QStringLiteral("已经是第一页了"), Prompter::tipTitle());
                prompter.verify();
            },
            "has title \"温馨提示\", expected \"信息：\"");
}

TEST(ScriptedPrompter, AnswersQuestionsAndDrivesModalWindowsInOrder)
{
    ScriptedPrompter prompter;
    prompter.expectQuestion(QStringLiteral("该单位即将被注销，请确认！"), true);
    // The script adds an OK button wired to accept and clicks it, so runDialog returns Accepted.
    prompter.expectDialog<QDialog>([](QDialog &dialog) {
        auto *ok = new QPushButton(QStringLiteral("确定"), &dialog);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        ok->click();
    });
    EXPECT_TRUE(prompter.ask(QStringLiteral("该单位即将被注销，请确认！"), QStringLiteral("重要提示")));
    QDialog dialog;
    EXPECT_EQ(QDialog::Accepted, prompter.runDialog(dialog));
    // Only the question's text is recorded, and the dialog adds none.
    EXPECT_EQ(QStringList{QStringLiteral("该单位即将被注销，请确认！")}, prompter.shownTexts());
    prompter.verify();
}

TEST(ScriptedPrompter, FailsWhenAModalWindowIsLeftOpen)
{
    // The script leaves the dialog open, so runDialog reports Rejected and verify fails.
    EXPECT_NONFATAL_FAILURE(
            {
                ScriptedPrompter prompter;
                prompter.expectDialog<QDialog>([](QDialog &) {});
                QDialog dialog;
                EXPECT_EQ(QDialog::Rejected, prompter.runDialog(dialog));
                prompter.verify();
            },
            "was left open by the test");
}

} // namespace
