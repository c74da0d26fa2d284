#include "register/RegisterController.h"

#include "app/AppContext.h"
#include "platform/Grid.h"
#include "register/QueryPanel.h"

RegisterController::RegisterController(AppContext &context, Grid *grid, QueryPanel *panel, QWidget *window)
    : QObject(window)
    , m_context(context)
    , m_grid(grid)
    , m_panel(panel)
    , m_window(window)
{
    m_grid->setObjectName(QStringLiteral("高级表格1"));
}

void RegisterController::setupRegisterGrid()
{
}

void RegisterController::refreshRegister()
{
    setupRegisterGrid();
}

void RegisterController::clearGrid()
{
    m_grid->clearCells();
}
