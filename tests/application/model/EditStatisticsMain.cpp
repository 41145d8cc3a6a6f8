#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "FolvexApplication.h"

// The edit events reach statistics through the running application object.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Kestrix::PDF::FolvexApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
