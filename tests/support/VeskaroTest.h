#pragma once

#include <memory>

#include "app/MainWindow.h"
#include "support/DataTest.h"
#include "support/ScriptedPrompter.h"

// DataTest for the windows: the prompter also scripts the modal windows and the printer dialog, and MainWindow
// can be started as the program starts it.
class VeskaroTest : public DataTest
{
protected:
    VeskaroTest();

    // Starts MainWindow as the program does and logs in as 张三; the window shows the welcome picture.
    std::unique_ptr<MainWindow> startMainWindow();
    // Starts MainWindow and switches it to the register ("数据查询").
    std::unique_ptr<MainWindow> startRegister();

    ScriptedPrompter &prompter;
};
