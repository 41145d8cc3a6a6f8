#pragma once

#include <kestrix/Application.h>

#include <QPointer>

#include "statistics/ICrashTracker.h"

namespace Kestrix::PDF {

// Asks the application object while it exists; answers empty once it is gone, since the
// statistics controller holding this may outlive it at shutdown.
class ProxyCrashTracker : public ICrashTracker {
public:
    explicit ProxyCrashTracker(App::Application* application) : m_application(application) {}

    std::string SessionId() const override {
        return m_application ? m_application->SessionId() : std::string();
    }
    std::deque<std::string> GetCrashedSessions() const override {
        return m_application ? m_application->GetCrashedSessions() : std::deque<std::string>();
    }

private:
    QPointer<App::Application> m_application;
};

}  // namespace Kestrix::PDF
