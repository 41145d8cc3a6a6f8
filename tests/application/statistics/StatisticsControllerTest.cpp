/*
 * Checks how the controller passes editing events to a tracker and the tracker to its providers. A
 * mocked tracker verifies the order and parameters of the events, and a small provider remembers
 * what it was handed. The cases run with a shared tracker, with no tracker and with a null
 * provider.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "statistics/StatisticsController.h"

using namespace Kestrix;
using namespace Kestrix::PDF::Statistics;
using ::testing::_;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

class MockTracker : public Tracking::IApplicationTracker {
public:
    MOCK_METHOD(void, StartTracking,
                (const std::string&, const std::string&, const std::string&, const std::string&),
                (override));
    MOCK_METHOD(void, StopTracking, (), (override));
    MOCK_METHOD(void, TrackEvent, (const std::string&, const Parameters&), (override));
    MOCK_METHOD(void, SetCommonParameters, (const Parameters&), (override));
};

// Keeps the last tracker and counts the calls, so being handed a null tracker can be told from not
// being called at all.
class RecordingProvider : public IStatisticProvider {
public:
    void SetTracker(const Tracking::ApplicationTrackerPtr& tracker) override {
        received = tracker;
        ++calls;
    }
    Tracking::ApplicationTrackerPtr received;
    int calls = 0;
};

}  // namespace

TEST(StatisticsController, EditingEventsCarryTheFontChoice) {
    Tracking::ApplicationTrackerPtr tracker(new MockTracker);
    // The mock belongs to the pointer; this reference only serves to set the expectations.
    auto& mock = static_cast<MockTracker&>(*tracker);
    {
        ::testing::InSequence order;
        // ElementsAre with a single Pair demands exactly this entry, so an additional parameter
        // fails the test too.
        EXPECT_CALL(mock, TrackEvent("ADD_TEXT", ElementsAre(Pair("FONT", "CUSTOM"))));
        EXPECT_CALL(mock, TrackEvent("APPLY_TEXT", ElementsAre(Pair("FONT", "DEFAULT"))));
        EXPECT_CALL(mock, TrackEvent("APPLY_IMAGE", ::testing::IsEmpty()));
        // The test body never stops tracking itself. This is met when the controller, declared
        // after the tracker, is destroyed first at the end of the scope.
        EXPECT_CALL(mock, StopTracking());
    }
    StatisticsController controller(tracker);
    controller.TrackAddText("CUSTOM");
    controller.TrackApplyText("DEFAULT");
    controller.TrackApplyImage();
}

TEST(StatisticsController, WithoutTrackerProvidersGetNothingAndEventsAreDropped) {
    StatisticsController controller;
    auto provider = std::make_shared<RecordingProvider>();
    controller.AttachStatisticProvider(provider);
    EXPECT_EQ(provider->calls, 1);
    EXPECT_FALSE(provider->received);
    EXPECT_FALSE(controller.GetTracker());
    controller.TrackAddText("DEFAULT");  // must not crash without a tracker
}

TEST(StatisticsController, ProvidersShareTheControllersTracker) {
    // NiceMock silences warnings about calls without an expectation, such as the stop at the
    // controller's end.
    Tracking::ApplicationTrackerPtr tracker(new ::testing::NiceMock<MockTracker>);
    StatisticsController controller(tracker);
    auto provider = std::make_shared<RecordingProvider>();
    controller.AttachStatisticProvider(provider);
    EXPECT_EQ(provider->received, tracker);
    EXPECT_EQ(controller.GetTracker(), tracker);
    EXPECT_THROW(controller.AttachStatisticProvider(nullptr), std::logic_error);
}
