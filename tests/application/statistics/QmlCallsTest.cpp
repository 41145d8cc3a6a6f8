/*
 * Calls the controller from an inline QML script, to prove that its methods can be reached with
 * JavaScript argument types and with optional arguments left out. The controller is published
 * under a name in the root context, the script runs while the component is created, and the
 * recorded events are checked afterwards.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include "RecordingTracker.h"
#include "statistics/StatisticsController.h"

using namespace Kestrix;
using namespace Kestrix::PDF::Statistics;

using Parameters = Tracking::IApplicationTracker::Parameters;

// The interface leaves out optional arguments and passes JavaScript numbers and booleans.
TEST(StatisticsFromQml, CallsWithInterfaceArgumentTypesReachTheTracker) {
    // Qt keeps references to argc and argv, so these variables have to outlive the application
    // object.
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);
    auto* recorder = new RecordingTracker;
    // Declared before the engine and so destroyed after it: the context property does not own the
    // controller.
    StatisticsController controller{Tracking::ApplicationTrackerPtr(recorder)};
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("statisticsController", &controller);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml 2.12
        QtObject {
            Component.onCompleted: {
                statisticsController.trackPageAction("delete", "SIDEBAR")
                statisticsController.trackSearchRequest("needle".length)
                statisticsController.trackMergeDocs(",browse", ",png,bmp", true)
                statisticsController.trackCopyText("Unknown")
            }
        })",
                      QUrl());
    // Component.onCompleted runs before create() returns, so no event loop is needed. The result
    // is null when the script does not compile.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();

    const auto calls = recorder->events;
    // Four calls give three events, because "Unknown" is not a copy source. A failing call inside
    // the script would not throw here, so the count is what reveals it.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].parameters, (Parameters{{"OPERATION", "DELETE"}, {"METHOD", "SIDEBAR"}}));
    EXPECT_EQ(calls[1].parameters, (Parameters{{"SIZE", "6"}}));
    EXPECT_EQ(calls[2].parameters.at("FORMAT_BMP"), "YES");
    EXPECT_EQ(calls[2].parameters.at("ADDING_METHOD_DRAG"), "NO");
    EXPECT_EQ(calls[2].parameters.at("SHUFFLE"), "YES");
}
