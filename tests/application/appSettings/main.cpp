#include <glog/logging.h>
#include <gtest/gtest.h>
#include <kestrix/Application.h>

#include <QTemporaryDir>

#include "AppFixture.h"

namespace {
QTemporaryDir* g_home = nullptr;
}

const QTemporaryDir& TestHome() {
    return *g_home;
}

// One application object for the whole process, in a temporary home so that stores and the
// default folders never touch the user's own.
int main(int argc, char** argv) {
    google::InitGoogleLogging(argv[0]);
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    g_home = &home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Kestrix::App::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
