#pragma once

#include <QString>
#include <deque>
#include <string>

namespace Kestrix::App {

// Marks this run as under way with a file "<id>.running" in the user's data folder; the file
// is removed at a normal end, so markers left from earlier runs name the sessions that crashed.
class SessionMarker {
public:
    SessionMarker();
    ~SessionMarker();
    SessionMarker(const SessionMarker&) = delete;
    SessionMarker& operator=(const SessionMarker&) = delete;

    const std::string& Id() const { return m_id; }
    std::deque<std::string> CrashedSessions() const { return m_crashed; }

private:
    std::string m_id;
    QString m_folder;
    std::deque<std::string> m_crashed;
};

}  // namespace Kestrix::App
