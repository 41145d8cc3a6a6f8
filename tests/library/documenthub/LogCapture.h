/*
 * Registers itself with glog for its lifetime and keeps a copy of each message, so that a test can
 * search what was logged. Messages may come from several threads, so one mutex guards the list.
 */
#pragma once

#include <glog/logging.h>

#include <mutex>
#include <string>
#include <vector>

namespace Folvex::Test {

// Collects every log line while it lives; verbose lines up to the level that main() set.
class LogCapture : public google::LogSink {
public:
    LogCapture() { google::AddLogSink(this); }
    ~LogCapture() override { google::RemoveLogSink(this); }

    void send(google::LogSeverity, const char*, const char*, int, const struct ::tm*,
              const char* message, size_t length) override {
        std::lock_guard<std::mutex> guard(m_lock);
        // The length is passed on because the message need not end in a zero byte.
        m_lines.emplace_back(message, length);
    }

    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }

    bool Contains(const std::string& text) {
        // Lines() takes the lock itself and returns a copy; holding the lock here as well would
        // deadlock.
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

}  // namespace Folvex::Test
