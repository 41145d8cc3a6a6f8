/*
 * Sets up logging and a Qt GUI application, then runs the tests while it lives.
 */
#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
    google::InitGoogleLogging(argv[0]);
    QGuiApplication app(argc, argv);  // image plugins (JPEG) and QProcess
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
