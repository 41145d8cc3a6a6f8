#include <gtest/gtest.h>

#include <QGuiApplication>

// Handles and stores need an application object for queued signals.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
