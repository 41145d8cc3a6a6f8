/*
 * Takes the controller through start-up, consent changes and quitting, and compares the order of
 * tracker calls with the expected list. The fixture makes the tracker factory return its recorder,
 * so the override has to be in place before a controller is built. The stored consent, the
 * first-launch flag and the crashed sessions choose the path. The last tests call GeneralEvents
 * directly, without a controller.
 */
#include <gtest/gtest.h>
#include <tracking/ApplicationTrackerFactory.h>

#include <QGuiApplication>
#include <QTimer>

#include "RecordingTracker.h"
#include "StartUpFakes.h"
#include "statistics/StatisticsController.h"

using namespace Kestrix;
using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Statistics;
using Kestrix::PDF::Testing::FixedCrashTracker;
using Kestrix::PDF::Testing::MapSettings;
using Kestrix::PDF::Testing::TrackerCustomization;
using Strings = std::vector<std::string>;
using Parameters = Tracking::IApplicationTracker::Parameters;

namespace {

class StatisticsStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        Tracking::ApplicationTrackerFactory::SetFactoryOverride(
            [this] { return Tracking::ApplicationTrackerPtr(m_recorder); });
    }
    // The function set in SetUp captures this fixture, so it has to be replaced before the fixture
    // is destroyed.
    void TearDown() override { Tracking::ApplicationTrackerFactory::SetFactoryOverride({}); }

    // Consent is read from the product store, while GeneralEvents gets a separate store, so a test
    // can set one without touching the other.
    StartUpServices services(bool firstLaunch, std::deque<std::string> crashed) {
        return {m_productStore, std::make_shared<TrackerCustomization>(),
                std::make_shared<FixedCrashTracker>("sid-7", std::move(crashed)),
                GeneralEvents(m_generalStore, nullptr), firstLaunch};
    }

    // Runs the event loop once so that the application is about to quit.
    void quit() {
        // A quit before exec() would have no effect. The zero timer fires only once the loop is
        // running, so exec() starts, quits and returns.
        QTimer::singleShot(0, &m_app, &QCoreApplication::quit);
        m_app.exec();
    }

    // These three members have to stay above m_app: it keeps references to them, and members are
    // built in order of declaration and destroyed in reverse.
    int m_argc = 1;
    char m_name[8] = "test";
    char* m_argv[1] = {m_name};
    QGuiApplication m_app{m_argc, m_argv};
    RecordingTracker* m_recorder = new RecordingTracker;
    // The fixture's own hold on the recorder, which is read after the controller has gone out of
    // scope.
    Tracking::ApplicationTrackerPtr m_keep{m_recorder};
    std::shared_ptr<MapSettings> m_productStore = std::make_shared<MapSettings>();
    std::shared_ptr<MapSettings> m_generalStore = std::make_shared<MapSettings>();
};

}  // namespace

// Nothing is stored in the product settings here, so this also shows that missing consent data
// counts as consent.
TEST_F(StatisticsStartUp, ConsentedFirstLaunchStartsTrackingAndReportsEachCrash) {
    {
        // The block destroys the controller before the checks, so the single "Stop" at the end
        // covers both quitting and destruction.
        StatisticsController controller(services(true, {"old-1", "old-2"}));
        quit();
    }
    const auto& events = m_recorder->events;
    EXPECT_EQ(m_recorder->calls, (Strings{"Start:cfg,2.1,,", "Common", "APP_FIRST_START",
                                          "APP_FAILED", "APP_FAILED", "APP_EXIT", "Stop"}));
    EXPECT_EQ(m_recorder->common, (Parameters{{"SID", "sid-7"}}));
    EXPECT_EQ(events[0].parameters.size(), 13u);
    // Crashes are reported one event each, in the order in which the crash tracker lists them.
    EXPECT_EQ(events[1].parameters.at("CRASHED_SESSION_ID"), "old-1");
    EXPECT_EQ(events[2].parameters.at("CRASHED_SESSION_ID"), "old-2");
    EXPECT_EQ(events[2].parameters.size(), 14u);
}

// Without consent the tracker is held but never started, so it records nothing.
TEST_F(StatisticsStartUp, WithoutConsentTrackingIsNeverStarted) {
    // Has to be stored before the controller is built, because consent is read at start-up.
    m_productStore->bools["sendStatistics"] = false;
    {
        StatisticsController controller(services(false, {}));
        m_productStore->bools["sendStatistics"] = true;  // takes effect next run only
        quit();
    }
    // The recorder notes calls whether or not tracking was started, so the events show up here.
    // The point is that "Start" and "Common" are absent.
    EXPECT_EQ(m_recorder->calls, (Strings{"APP_EVERY_START", "APP_EXIT", "Stop"}));
}

TEST_F(StatisticsStartUp, WithdrawnConsentStopsTrackingAtOnce) {
    StatisticsController controller(services(false, {}));
    // Consent that is already in force adds no second "Start". The list is read while the
    // controller is alive and without quitting, so "Stop" can only come from the withdrawal.
    controller.OnConsentChanged(true);
    controller.OnConsentChanged(false);
    EXPECT_EQ(m_recorder->calls, (Strings{"Start:cfg,2.1,,", "Common", "APP_EVERY_START", "Stop"}));
}

TEST_F(StatisticsStartUp, WithoutTrackerNothingIsSentAndProvidersGetNone) {
    // Replaces the override from SetUp with one that gives a null tracker.
    Tracking::ApplicationTrackerFactory::SetFactoryOverride(
        [] { return Tracking::ApplicationTrackerPtr(); });
    StatisticsController controller(services(true, {"old-1"}));
    EXPECT_FALSE(controller.GetTracker());
    // Quitting has to cope with the null tracker too, not just start-up and the crash report.
    quit();
    EXPECT_TRUE(m_recorder->calls.empty());
}

TEST(GeneralEvents, EveryStartReadsTheLastSession) {
    struct Row {
        std::map<std::string, std::int32_t> stored;
        const char* tabs;
        const char* fullScreen;
    };
    // An absent value counts as no tabs and no full screen. A stored size type of 4 gives "YES",
    // while 2 gives "NO".
    const Row rows[] = {
        {{}, "0", "NO"},
        {{{"mainWindowSizeType", 2}, {"lastSessionSize", 3}}, "3", "NO"},
        {{{"mainWindowSizeType", 4}}, "0", "YES"},
    };
    for (const Row& row : rows) {
        auto store = std::make_shared<MapSettings>();
        store->ints = row.stored;
        // The stale entry shows that existing keys are overwritten, here with an empty text, and
        // the other one that unrelated keys are kept.
        Parameters params{{"APP_LANGUAGE", "stale"}, {"OTHER", "kept"}};
        GeneralEvents(store, nullptr).GetEveryStart(params);
        EXPECT_EQ(params, (Parameters{{"APP_LANGUAGE", ""},
                                      {"OTHER", "kept"},
                                      {"OPENED_TABS", row.tabs},
                                      {"FULL_SCREEN", row.fullScreen}}));
    }
}

// Needs the fixture for its QGuiApplication, without which there is no screen to measure.
TEST_F(StatisticsStartUp, SystemInformationUsesPlainNumbers) {
    Parameters params;
    GeneralEvents(m_generalStore, nullptr).GetSystemInfo(params);
    EXPECT_EQ(params.at("MONITOR_WIDTH_HEIGHT"), "800x600");  // the offscreen screen
    // A comma would mean that the number was formatted for a locale, as a decimal or a thousands
    // separator.
    EXPECT_EQ(params.at("MONITOR_LOGICAL_DPI").find(','), std::string::npos);
    // Memory and processor differ between machines, so these checks accept a range of values
    // instead of an exact one.
    EXPECT_NE(params.at("MEMORY_PHYSICAL_MB"), "0");
    EXPECT_TRUE(params.at("PROCESSOR_BITS") == "64" || params.at("PROCESSOR_BITS") == "32");
}
