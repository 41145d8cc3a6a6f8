/*
 * Holds the program's shared services as pointers that start-up code sets one by one, and runs the
 * start-up sequence in Start(). The settings store has to be set before Start(), because both the
 * first-launch answer and the mark that ends it go through that store. The session marker is
 * created and destroyed with this object, so a run counts as ended normally only when the
 * destructor runs.
 */
#include "kestrix/Application.h"

#include <glog/logging.h>
#include <kestrix/Exception.h>

#include <QTimer>

#include "LinksManager.h"
#include "SessionMarker.h"

namespace Kestrix::App {

namespace {
const std::string FIRST_LAUNCH_DONE_KEY = "firstLaunchDone";

// Gives -1, meaning no timed quit, when the variable is unset, not a number or negative; 0 is
// valid and quits on the next pass of the event loop.
int quitAfterStartMs() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("FOLVEX_QUIT_AFTER_START_MS", &ok);
    return ok && ms >= 0 ? ms : -1;
}
}  // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), m_session(std::make_unique<SessionMarker>()) {}

// Defined here because destroying the unique_ptr needs the full SessionMarker type, which the
// header only declares.
Application::~Application() = default;

// The cast also gives null when the running application object is of another class.
Application* Application::Instance() {
    return qobject_cast<Application*>(QCoreApplication::instance());
}

bool Application::CheckRunnedInstaller() {
    return qEnvironmentVariableIntValue("FOLVEX_INSTALLER_RUNNING") == 1;
}

void Application::Start() {
    if (m_started) return;
    if (qEnvironmentVariableIntValue("FOLVEX_FAIL_START") == 1)
        throw Exception("Start-up failure requested by FOLVEX_FAIL_START");
    // Fixes the answer for this run before the key is written below; otherwise IsFirstLaunch()
    // would turn false halfway through the first run.
    m_firstLaunch = IsFirstLaunch() ? 1 : 0;
    OnStart();
    // If OnStart() throws, neither this flag nor the key is set, so Start() can run again and the
    // launch still counts as the first.
    m_started = true;
    if (m_settings) m_settings->SetBool(FIRST_LAUNCH_DONE_KEY, true);
    // Queued, so that what start-up does right after Start() (such as handing over a
    // command-line file) is seen by the handlers of these signals.
    QTimer::singleShot(0, this, [this] {
        emit ApplicationStarted();
        emit AutoUpdateCheckRequested();
        const int quitMs = quitAfterStartMs();
        if (quitMs >= 0) QTimer::singleShot(quitMs, this, &Application::TryToQuit);
    });
}

bool Application::IsFirstLaunch() const {
    // Before Start() the store is asked each time, and having no store counts as a first launch.
    if (m_firstLaunch < 0) return !m_settings || !m_settings->GetBool(FIRST_LAUNCH_DONE_KEY, false);
    return m_firstLaunch == 1;
}

void Application::OnStart() {
    VLOG(30) << "Application framework started";
}

void Application::TryToQuit() {
    QCoreApplication::quit();
}

std::string Application::SessionId() const {
    return m_session->Id();
}

std::deque<std::string> Application::GetCrashedSessions() const {
    return m_session->CrashedSessions();
}

void Application::SetMainWindow(QWidget* window) {
    m_mainWindow = window;
}

void Application::SetCustomizationManager(std::shared_ptr<ICustomizationManager> manager,
                                          bool applyToMainWindow) {
    m_customization = std::move(manager);
    // Nothing is applied later if the window is still missing here, so SetMainWindow() has to come
    // first.
    if (applyToMainWindow && m_customization && m_mainWindow)
        m_customization->ApplyCustomization(m_mainWindow);
}

std::shared_ptr<ICustomizationManager> Application::GetCustomizationManager() const {
    return m_customization;
}

void Application::SetSplash(std::shared_ptr<ISplash> splash) {
    m_splash = std::move(splash);
}

void Application::SetSettingsManager(std::shared_ptr<ISettingsManager> store) {
    m_settings = std::move(store);
}

void Application::SetProductSettingsManager(std::shared_ptr<ISettingsManager> store) {
    m_productSettings = std::move(store);
}

void Application::SetMailSettingsManager(std::shared_ptr<ISettingsManager> store) {
    m_mailSettings = std::move(store);
}

std::shared_ptr<ISettingsManager> Application::GetProductSettingsManager() const {
    return m_productSettings ? m_productSettings : m_settings;
}

void Application::SetLookAndFeel(std::shared_ptr<ILookAndFeelManager> manager) {
    m_lookAndFeel = std::move(manager);
}

std::shared_ptr<ILinksManager> Application::GetLinksManager() const {
    // Each call makes a new manager bound to the current customization; one handed out earlier
    // keeps the old customization.
    return std::make_shared<LinksManager>(m_customization);
}

}  // namespace Kestrix::App
