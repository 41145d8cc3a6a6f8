/*
 * Records tracker calls in memory so that a test can compare them afterwards. Events are kept with
 * their parameters in one list, and a second list keeps the sequence of all calls as text. A
 * single mutex guards every write.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "tracking/IApplicationTracker.h"

// Keeps every usage event handed to the tracker, from any thread, and the order of all calls.
class RecordingTracker : public Kestrix::Tracking::IApplicationTracker {
public:
    struct Event {
        std::string name;
        Parameters parameters;

        friend bool operator==(const Event& a, const Event& b) {
            return a.name == b.name && a.parameters == b.parameters;
        }
    };
    void StartTracking(const std::string& configuration, const std::string& version,
                       const std::string& reserved1, const std::string& reserved2) override {
        // Empty arguments keep their commas: ("c", "1.0", "", "") gives "Start:c,1.0,,".
        log("Start:" + configuration + "," + version + "," + reserved1 + "," + reserved2);
    }
    void StopTracking() override { log("Stop"); }
    void TrackEvent(const std::string& name, const Parameters& parameters) override {
        std::lock_guard<std::mutex> lock(m_lock);
        // Both lists grow under one lock, so events stand in the same order in each.
        events.push_back({name, parameters});
        calls.push_back(name);
    }
    void SetCommonParameters(const Parameters& parameters) override {
        std::lock_guard<std::mutex> lock(m_lock);
        common = parameters;
        calls.push_back("Common");
    }

    // The public fields are read without the lock, so read them after the sending threads have
    // finished.
    std::vector<Event> events;
    // Every call in order: "Start:<arguments>", "Stop", "Common" or the event's name.
    std::vector<std::string> calls;
    // Each call replaces the previous set; nothing is merged.
    Parameters common;

private:
    // Takes the mutex itself, so it must not be called with m_lock held: std::mutex can't be
    // locked twice by one thread.
    void log(std::string call) {
        std::lock_guard<std::mutex> lock(m_lock);
        calls.push_back(std::move(call));
    }

    std::mutex m_lock;
};
