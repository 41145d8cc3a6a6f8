#pragma once

#include <glog/logging.h>

#include <mutex>
#include <string>
#include <vector>

namespace Folvex::Test {

// Collects every log line (verbose ones included) while it lives.
class LogCapture : public google::LogSink {
public:
    LogCapture() : m_verbosity(FLAGS_v) {
        FLAGS_v = 10;
        google::AddLogSink(this);
    }
    ~LogCapture() override {
        google::RemoveLogSink(this);
        FLAGS_v = m_verbosity;
    }

    void send(google::LogSeverity, const char*, const char*, int, const struct ::tm*,
              const char* message, size_t length) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.emplace_back(message, length);
    }

    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }

    bool Contains(const std::string& text) {
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

private:
    int m_verbosity;
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

}  // namespace Folvex::Test
