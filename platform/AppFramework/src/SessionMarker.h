#pragma once

#include <QString>
#include <deque>
#include <string>

namespace Kestrix::App {

// Marks this run as under way with a file "<id>.running" that the process keeps locked (flock)
// while it lives; a normal end removes it. A marker nobody holds locked belongs to a run that
// died: the first instance to see it reports it once and removes it. Markers of instances still
// running stay locked and are left alone.
class SessionMarker {
public:
    SessionMarker();  // in the user's data folder
    explicit SessionMarker(const QString& folder);
    ~SessionMarker();
    SessionMarker(const SessionMarker&) = delete;
    SessionMarker& operator=(const SessionMarker&) = delete;

    const std::string& Id() const { return m_id; }
    std::deque<std::string> CrashedSessions() const { return m_crashed; }

private:
    void markRunning();
    void collectDeadSessions();

    std::string m_id;
    QString m_folder;
    int m_lock = -1;  // open, locked descriptor of this run's marker
    std::deque<std::string> m_crashed;
};

}  // namespace Kestrix::App
