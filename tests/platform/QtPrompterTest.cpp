#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include "widgets/QtPrompter.h"

namespace {

// Runs inspect on the modal window the prompter shows next, once it is on the screen, and closes it.
template<class Window>
void whenShown(std::function<void(Window &)> inspect)
{
    QTimer::singleShot(0, qApp, [inspect] {
        QPointer<Window> window = qobject_cast<Window *>(QApplication::activeModalWidget());
        ASSERT_FALSE(window.isNull()) << "no " << Window::staticMetaObject.className() << " shown";
        inspect(*window);
        if (window)
            window->reject();
    });
}

// A title bar shows the window's icon and three buttons beside the title, in a bold font on most desktops; a box
// narrower than that shows "温馨提示" as "…".
TEST(QtPrompter, MessageBoxesAreWideEnoughForTheirTitles)
{
    const Prompter::Message messages[] = {
            {QStringLiteral("好"), QStringLiteral("温馨提示"), Prompter::Icon::None, Prompter::Buttons::Ok},
            {QStringLiteral("好"), QStringLiteral("信息："), Prompter::Icon::Information, Prompter::Buttons::Ok},
            {QStringLiteral("继续吗？"), QStringLiteral("重要提示"), Prompter::Icon::Question,
             Prompter::Buttons::YesNo},
    };
    QtPrompter prompter;
    for (const Prompter::Message &message : messages) {
        SCOPED_TRACE(message.title.toStdString());
        int width = 0;
        whenShown<QMessageBox>([&](QMessageBox &box) {
            EXPECT_EQ(message.title, box.windowTitle());
            width = box.width();
        });
        prompter.show(message, nullptr);
        QFont titleFont = QApplication::font();
        titleFont.setBold(true);
        const int titleBar = QFontMetrics(titleFont).horizontalAdvance(message.title) + 4 * 32 + 2 * 16;
        EXPECT_GE(width, titleBar);
    }
}

// The file dialog is Qt's own, which speaks the office's language through Qt's translations, whatever the
// desktop's own dialog would say.
TEST(QtPrompter, TheFileDialogIsQtsOwn)
{
    QtPrompter prompter;
    bool own = false;
    whenShown<QFileDialog>([&](QFileDialog &dialog) { own = dialog.testOption(QFileDialog::DontUseNativeDialog); });
    prompter.openFileName(nullptr, QStringLiteral("打开"), QDir::tempPath(), QStringLiteral("数据库文件 (*.mdb)"));
    EXPECT_TRUE(own);
}

} // namespace
