/*
 * Follows one application object from construction to destruction and checks what its proxy
 * answers about sessions before and after.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ProxyCrashTracker.h"

using Kestrix::PDF::ProxyCrashTracker;

namespace {

// The proxy outlives the application object at shutdown; it must then answer empty.
TEST(ProxyCrashTracker, AnswersForTheApplicationWhileItExists) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString sessions = home.path() + "/Kestrix/Folvex/sessions";
    ASSERT_TRUE(QDir().mkpath(sessions));
    // The marker's name without ".running" is the session id expected back from the tracker.
    QFile(sessions + "/earlier-run.running").open(QIODevice::WriteOnly);  // a run that crashed
    int argc = 1;
    char name[] = "CrashTrackerTests";
    char* argv[] = {name, nullptr};
    auto app = std::make_unique<Kestrix::App::Application>(argc, argv);
    const ProxyCrashTracker tracker(app.get());
    EXPECT_EQ(tracker.SessionId(), app->SessionId());
    EXPECT_FALSE(tracker.SessionId().empty());
    EXPECT_EQ(tracker.GetCrashedSessions(), std::deque<std::string>{"earlier-run"});
    // The folder must be empty afterwards, so the marker of the earlier run has to be gone as well
    // as the one of this run.
    app.reset();
    EXPECT_TRUE(QDir(sessions).isEmpty()) << "a normal end leaves no marker";
    EXPECT_EQ(tracker.SessionId(), "");
    EXPECT_TRUE(tracker.GetCrashedSessions().empty());
}

}  // namespace
