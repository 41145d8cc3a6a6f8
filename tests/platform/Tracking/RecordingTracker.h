#pragma once

#include <tracking/IApplicationTracker.h>

#include <string>
#include <utility>
#include <vector>

namespace Kestrix::Tracking::Testing {

// Keeps every event it is given, in order; starting and stopping change nothing.
class RecordingTracker : public IApplicationTracker {
public:
    using Event = std::pair<std::string, Parameters>;

    void StartTracking(const std::string&, const std::string&, const std::string&,
                       const std::string&) override {}
    void StopTracking() override {}
    void TrackEvent(const std::string& name, const Parameters& parameters) override {
        events.emplace_back(name, parameters);
    }
    void SetCommonParameters(const Parameters&) override {}

    std::vector<Event> events;
};

}  // namespace Kestrix::Tracking::Testing
