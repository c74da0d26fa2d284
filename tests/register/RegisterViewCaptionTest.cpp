#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include "support/RegisterFixture.h"

namespace {

using RegisterViewCaptionTest = RegisterFixture;

// Whatever shows the register's rows says which view they are: each button of the panel, the refresh, a page turn.
TEST_F(RegisterViewCaptionTest, TheRegisterSaysWhichViewItShows)
{
    insertLicences(3);
    QSignalSpy shown(controller, &RegisterController::viewShown);
    const auto last = [&shown] {
        return shown.isEmpty() ? QString() : shown.constLast().at(0).toString();
    };
    controller->refreshRegister();
    EXPECT_EQ(QStringLiteral("当前：正常"), last());

    const std::pair<QPushButton *, const char *> views[] = {{panel->expiredButton, "当前：过期"},
                                                            {panel->renewalArchiveButton, "当前：延续存档"},
                                                            {panel->changeArchiveButton, "当前：变更存档"},
                                                            {panel->cancellationArchiveButton, "当前：注销存档"}};
    for (const auto &[button, caption] : views) {
        button->click();
        EXPECT_EQ(QString::fromUtf8(caption), last());
        EXPECT_EQ(QString::fromUtf8(caption), controller->viewCaption());
    }
    panel->unitNameRadio->setChecked(true);
    panel->queryButton->click();
    EXPECT_EQ(QStringLiteral("当前：查询结果"), last());
    controller->firstPage();
    EXPECT_EQ(QStringLiteral("当前：查询结果"), last());
    panel->rowsPerPageEdit->setText(QStringLiteral("22"));
    panel->refreshButton->click();
    EXPECT_EQ(QStringLiteral("当前：正常"), last());
}

// The context menu's "变更明细" asks for the changes of the licence of the selected row; a row without a licence asks
// for nothing.
TEST_F(RegisterViewCaptionTest, TheContextMenuAsksForTheSelectedLicencesChanges)
{
    insertLicences(3);
    controller->refreshRegister();
    QSignalSpy asked(controller, &RegisterController::changeDetailsRequested);
    QAction *details = controller->contextMenu()->findChild<QAction *>(QStringLiteral("变更明细"));
    ASSERT_NE(nullptr, details);
    grid->selectRow(1);
    details->trigger();
    ASSERT_EQ(1, asked.size());
    EXPECT_EQ(grid->cell(2, 2), asked.first().at(0).toString());
    EXPECT_EQ(QStringLiteral("某餐证字（2025）123456000002号"), asked.first().at(0).toString());

    grid->selectRow(10); // an empty row of the page
    details->trigger();
    EXPECT_EQ(1, asked.size());
}

} // namespace
