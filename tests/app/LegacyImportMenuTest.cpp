#include <QAction>
#include <QLockFile>

#include "LegacyImportAppFixture.h"
#include "widgets/Grid.h"

namespace {

// From the menu: the import replaces the database and the settings, and the program starts again on them; the
// restarted program logs in with an imported operator and shows the imported register.
TEST_F(LegacyImportAppTest, TheMenuImportsAndTheProgramStartsOnTheNewData)
{
    const QString old = oldProgramFolder();
    {
        auto window = startMainWindow();
        ASSERT_TRUE(window);
        expectImportPrompts(old + QStringLiteral("/data/cy.mdb"), QStringLiteral("程序将重新启动"));
        window->action(QStringLiteral("导入旧版数据…"))->trigger();
        EXPECT_EQ(1, shell.restarts);
        EXPECT_FALSE(window->isVisible());
        // The new copy finds the data folder free at once, while this one is still ending.
        QLockFile next(m_dataDir.filePath(QStringLiteral("veskaro.lock")));
        EXPECT_TRUE(next.tryLock(0));
    }
    // The closing window did not put this session's print scheme back over the imported one.
    EXPECT_EQ(QStringLiteral("正本参数"),
              context->settings.read(QStringLiteral("打印方案"), QStringLiteral("已保存方案")));

    auto window = startAs(QStringLiteral("陈建国"), QStringLiteral("溪2013"));
    ASSERT_TRUE(window);
    EXPECT_EQ(QStringLiteral("陈建国"), window->statusText(3));
    EXPECT_EQ(QStringLiteral("云溪县食品药品监督管理局"), window->statusText(1));
    EXPECT_EQ(15, context->state.rowsPerPage);
    window->action(QStringLiteral("数据查询"))->trigger();
    Grid *grid = window->registerGrid();
    EXPECT_EQ(16, grid->rows());
    EXPECT_EQ(QStringLiteral("竹园快餐"), grid->cell(1, 1));
}

} // namespace
