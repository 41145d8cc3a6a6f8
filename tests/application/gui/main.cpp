/*
 * Sets up logging, the Qt application and the QML resources before GoogleTest runs the tests.
 */
#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QApplication>

#include "QmlResources.h"

int main(int argc, char* argv[]) {
    google::InitGoogleLogging(argv[0]);
    QApplication app(argc, argv);
    Kestrix::PDF::QML::InitQmlResources();  // the cursor images
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
