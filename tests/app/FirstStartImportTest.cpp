#include <QPushButton>

#include "LegacyImportAppFixture.h"
#include "app/FirstStartWindow.h"

namespace {

// At the first start the office may bring its old database instead of typing its identity and first operator.
TEST_F(LegacyImportAppTest, TheFirstStartWindowImportsTheOldDatabase)
{
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("delete from 用户表")));
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("delete from 基础信息")));
    const QString old = oldProgramFolder();
    context = makeContext();
    MainWindow window(*context);
    prompter.expectDialog<FirstStartWindow>([](FirstStartWindow &first) {
        first.findChild<QPushButton *>(QStringLiteral("从旧版数据库导入…"))->click();
    });
    expectImportPrompts(old + QStringLiteral("/data/cy.mdb"), QStringLiteral("导入完成"));
    prompter.expectDialog<LoginWindow>([](LoginWindow &login) {
        EXPECT_EQ(2, login.operatorBox()->count());
        login.operatorBox()->setCurrentText(QStringLiteral("刘晓燕"));
        login.passwordBox()->setText(QStringLiteral("123456"));
        login.loginButton()->click();
    });
    // The old register's applications were never closed; they are all past their limits.
    prompter.expectQuestion(kImportedLateApplications, false, Prompter::tipTitle());
    ASSERT_TRUE(window.start());
    EXPECT_EQ(QStringLiteral("刘晓燕"), context->state.operatorName);
    EXPECT_EQ(QStringLiteral("432931"), context->state.regionCode);
    EXPECT_EQ(300, countRows(QStringLiteral("发证数据")));
}

} // namespace
