#include <clocale>

#include <QCoreApplication>

#include <gtest/gtest.h>

// The tests of the data layer run without a window system.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Tests never touch the developer's own settings or data.
    qputenv("XDG_DATA_HOME", QByteArray("/nonexistent-veskaro-test-home"));
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
