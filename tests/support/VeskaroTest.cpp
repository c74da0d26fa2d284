/*
 * Gives window tests a ScriptedPrompter, reached through a typed reference, and starts MainWindow
 * with its login already scripted, optionally switching it to the register.
 */
#include "support/VeskaroTest.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "app/LoginWindow.h"

// The reference points at the prompter DataTest now holds, so it stays valid for the whole test.
VeskaroTest::VeskaroTest()
    : DataTest(std::make_unique<ScriptedPrompter>())
    , prompter(static_cast<ScriptedPrompter &>(DataTest::prompter))
{}

std::unique_ptr<MainWindow> VeskaroTest::startMainWindow()
{
    auto window = std::make_unique<MainWindow>(*context);
    prompter.expectDialog<LoginWindow>([](LoginWindow &login) {
        login.passwordBox()->setText(QStringLiteral("123456"));
        login.loginButton()->click();
    });
    const bool started = window->start();
    EXPECT_TRUE(started);
    return started ? std::move(window) : nullptr;
}

std::unique_ptr<MainWindow> VeskaroTest::startRegister()
{
    auto window = startMainWindow();
    if (window)
        window->action(MainCommand::DataQuery)->trigger();
    return window;
}
