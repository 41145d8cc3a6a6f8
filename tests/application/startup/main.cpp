#include <gtest/gtest.h>

#include <QGuiApplication>

// A GUI application only to draw the test documents; the program under test runs in its own
// process.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
