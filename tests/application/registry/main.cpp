#include <glog/logging.h>
#include <gtest/gtest.h>
#include <kestrix/Application.h>
#include <kestrix/SettingsManager.h>

#include <QTemporaryDir>

// One application object for the process, in a temporary home, so that settings, the documents
// folder and the files the tests write never touch the user's own.
int main(int argc, char** argv) {
    google::InitGoogleLogging(argv[0]);
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Kestrix::App::Application app(argc, argv);
    app.SetSettingsManager(std::make_shared<Kestrix::App::SettingsManager>("General", "Kestrix"));
    app.SetProductSettingsManager(
        std::make_shared<Kestrix::App::SettingsManager>("Product", "Kestrix"));
    return RUN_ALL_TESTS();
}
