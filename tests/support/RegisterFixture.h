#pragma once

#include <memory>

#include <QWidget>

#include "widgets/Grid.h"
#include "register/QueryPanel.h"
#include "register/RegisterController.h"
#include "support/VeskaroTest.h"

// The register of MainWindow without the window: its grid, its query panel and the controller.
class RegisterFixture : public VeskaroTest
{
protected:
    void SetUp() override
    {
        VeskaroTest::SetUp();
        window = std::make_unique<QWidget>();
        grid = new Grid(window.get());
        panel = new QueryPanel(context->clock.now().date(), window.get());
        controller = new RegisterController(*context, grid, panel, window.get());
    }

    std::unique_ptr<QWidget> window;
    Grid *grid = nullptr;
    QueryPanel *panel = nullptr;
    RegisterController *controller = nullptr;
};
