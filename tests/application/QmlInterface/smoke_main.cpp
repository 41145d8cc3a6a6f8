/*
 * Runs the linked GoogleTest cases inside one QApplication, with Qt Quick's software renderer and
 * a temporary configuration folder set before the application starts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "FakeContext.h"

int main(int argc, char* argv[]) {
    QTemporaryDir configDir;
    qputenv("XDG_CONFIG_HOME", configDir.path().toUtf8());
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("FolvexTests");
    LoadInterfaceResources();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
