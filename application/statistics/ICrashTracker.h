#pragma once

#include <deque>
#include <string>

namespace Kestrix::PDF {

// The framework's session id and the ids of earlier sessions that crashed.
class ICrashTracker {
public:
    virtual ~ICrashTracker() = default;
    virtual std::string SessionId() const = 0;
    virtual std::deque<std::string> GetCrashedSessions() const = 0;
};

}  // namespace Kestrix::PDF
