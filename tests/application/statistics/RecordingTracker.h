/*
 * Records tracker calls in one list guarded by a mutex. Each override turns its call into a text
 * and hands it to record(), and readers receive copies.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "tracking/IApplicationTracker.h"

namespace Kestrix::PDF::Testing {

// Keeps every call it receives, in order, as "operation:argument" with the parameters.
class RecordingTracker : public Tracking::IApplicationTracker {
public:
    struct Call {
        std::string what;
        Parameters parameters;
    };

    void StartTracking(const std::string& configuration, const std::string& version,
                       const std::string& reserved1, const std::string& reserved2) override {
        // With "cfg", "2.1" and two empty texts this gives "Start:cfg,2.1,,".
        record("Start:" + configuration + "," + version + "," + reserved1 + "," + reserved2, {});
    }
    void StopTracking() override { record("Stop", {}); }
    void TrackEvent(const std::string& name, const Parameters& parameters) override {
        record(name, parameters);
    }
    void SetCommonParameters(const Parameters& parameters) override {
        record("Common", parameters);
    }

    // Returns a copy, since a reference would be used after the lock is released.
    std::vector<Call> Calls() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Calls() does the locking; taking the non-recursive mutex here as well would deadlock.
        for (const Call& call : Calls()) names.push_back(call.what);
        return names;
    }

private:
    void record(std::string what, const Parameters& parameters) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back({std::move(what), parameters});
    }

    // Mutable so that the const readers can lock it.
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
};

}  // namespace Kestrix::PDF::Testing
