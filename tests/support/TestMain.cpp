#include <clocale>

#include <QApplication>

#include <gtest/gtest.h>

#include "app/ProgramSetup.h"
#include "platform/Fonts.h"

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Tests never touch the developer's own settings or data.
    qputenv("XDG_DATA_HOME", QByteArray("/nonexistent-veskaro-test-home"));
    // As the program starts: fonts chosen for Chinese, whatever the developer's desktop language.
    prepareProgramEnvironment();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    installChineseFontSubstitutions();
    return RUN_ALL_TESTS();
}
