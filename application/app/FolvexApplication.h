#pragma once

#include <kestrix/Application.h>

#include <functional>
#include <memory>
#include <vector>

namespace Kestrix::PDF {

namespace UI {
class MainWindow;
class SignatureWindow;
}  // namespace UI

// The process's application object: creates the hidden main window, the customization, the
// settings stores and the look and feel, applies the saved language, hands files from file-open
// events to a callback and ties the QML main window to the hidden one.
class FolvexApplication : public App::Application {
    Q_OBJECT
public:
    // Object name of the QML main window, tied to the hidden main window.
    static constexpr const char* kQmlMainWindowName = "FolvexMainWindow";
    static constexpr const char* kCustomizationFileName = "FolvexCustom.ini";

    using OpenFileCallback = std::function<void(const QString&)>;

    FolvexApplication(int& argc, char** argv);
    ~FolvexApplication() override;

    void SetOpenFileCallback(const OpenFileCallback& callback);
    bool event(QEvent* event) override;
    void OnStart() override;

    // Ties the QML window named "FolvexMainWindow" to the hidden main window.
    void SetMainWindowFromQml();

    bool IsOpenWithUsed() const { return m_openWithUsed; }
    UI::MainWindow* GetHiddenMainWindow() const { return m_mainWindow; }
    // A new signature dialog, child of the hidden main window; the caller runs and deletes it.
    UI::SignatureWindow* GetAddSignatureDialog() const;

signals:
    void TryToCloseMainWindow();
    void SaveWindowSettings(int x, int y, int width, int height, bool isMaximized);
    void SetCurrentDocumentTitle(QString title);

private:
    void InitializeSettingsManagers();
    void InitializeLookAndFeelManager();

    OpenFileCallback m_openFileCallback;
    UI::MainWindow* m_mainWindow = nullptr;
    bool m_openWithUsed = false;
    std::vector<QMetaObject::Connection> m_qmlWindowTies;
};

}  // namespace Kestrix::PDF
