#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "tracking/IApplicationTracker.h"

// Keeps every usage event handed to the tracker, from any thread.
class RecordingTracker : public Kestrix::Tracking::IApplicationTracker {
public:
    struct Event {
        std::string name;
        Parameters parameters;
    };
    void StartTracking(const std::string&, const std::string&, const std::string&,
                       const std::string&) override {}
    void StopTracking() override {}
    void TrackEvent(const std::string& name, const Parameters& parameters) override {
        std::lock_guard<std::mutex> lock(m_lock);
        events.push_back({name, parameters});
    }
    void SetCommonParameters(const Parameters&) override {}

    std::vector<Event> events;

private:
    std::mutex m_lock;
};
