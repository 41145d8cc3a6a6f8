#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <memory>
#include <string>

#include "kestrix/ICustomizationManager.h"
#include "kestrix/ILinksManager.h"
#include "kestrix/ILookAndFeelManager.h"
#include "kestrix/ISettingsManager.h"
#include "kestrix/ISplash.h"

namespace Kestrix::App {

class SessionMarker;

// The program's QApplication: holds the services the rest of the program takes from it
// (settings stores, customization, look and feel, links, main window) and runs the start-up
// sequence. Environment switches for tests and packaging:
//   FOLVEX_INSTALLER_RUNNING=1  CheckRunnedInstaller() answers true;
//   FOLVEX_QUIT_AFTER_START_MS=N  quits N ms after ApplicationStarted;
//   FOLVEX_FAIL_START=1  Start() throws, as a failing start-up would.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    static Application* Instance();  // null while no Application exists

    // Whether an installer of the program is still running, so the program must not start.
    static bool CheckRunnedInstaller();

    // Runs OnStart, then emits ApplicationStarted (and AutoUpdateCheckRequested) from the
    // event loop, after what the caller does next on this turn.
    void Start();
    bool IsStarted() const { return m_started; }
    // True on the first run for this user; stays true for the whole of that run.
    bool IsFirstLaunch() const;
    virtual void OnStart();
    void TryToQuit();

    std::string SessionId() const;
    // Ids of earlier sessions of this user that did not end normally.
    std::deque<std::string> GetCrashedSessions() const;

    void SetMainWindow(QWidget* window);
    QWidget* GetMainWindow() const { return m_mainWindow; }

    // `applyToMainWindow`: the customization is also applied to the main window.
    void SetCustomizationManager(std::shared_ptr<ICustomizationManager> manager,
                                 bool applyToMainWindow);
    std::shared_ptr<ICustomizationManager> GetCustomizationManager() const;
    void SetSplash(std::shared_ptr<ISplash> splash);

    void SetSettingsManager(std::shared_ptr<ISettingsManager> store);
    void SetProductSettingsManager(std::shared_ptr<ISettingsManager> store);
    void SetMailSettingsManager(std::shared_ptr<ISettingsManager> store);
    std::shared_ptr<ISettingsManager> GetSettingsManager() const { return m_settings; }
    // Falls back to the general store when the customization names no product store.
    std::shared_ptr<ISettingsManager> GetProductSettingsManager() const;
    std::shared_ptr<ISettingsManager> GetMailSettingsManager() const { return m_mailSettings; }

    void SetLookAndFeel(std::shared_ptr<ILookAndFeelManager> manager);
    std::shared_ptr<ILookAndFeelManager> GetLookAndFeel() const { return m_lookAndFeel; }
    std::shared_ptr<ILinksManager> GetLinksManager() const;

signals:
    void ApplicationStarted();
    void AutoUpdateCheckRequested();

private:
    bool m_started = false;
    mutable int m_firstLaunch = -1;  // unknown until asked or started
    QPointer<QWidget> m_mainWindow;
    std::shared_ptr<ICustomizationManager> m_customization;
    std::shared_ptr<ISplash> m_splash;
    std::shared_ptr<ISettingsManager> m_settings;
    std::shared_ptr<ISettingsManager> m_productSettings;
    std::shared_ptr<ISettingsManager> m_mailSettings;
    std::shared_ptr<ILookAndFeelManager> m_lookAndFeel;
    std::unique_ptr<SessionMarker> m_session;
};

}  // namespace Kestrix::App
