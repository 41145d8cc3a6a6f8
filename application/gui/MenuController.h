#pragma once

#include <QObject>
#include <memory>

namespace Kestrix::App {
class ICustomizationManager;
class ILinksManager;
class ILookAndFeelManager;
}  // namespace Kestrix::App

namespace Kestrix::PDF {

// Published to QML as "menuController": the menu actions that need the application (About,
// help and support links, the shortcuts window, quitting). Desktops other than macOS have no
// application menu of the platform; there the QML menu bar carries About, the update check and
// the languages, so this object adds no native items.
class MenuController : public QObject {
    Q_OBJECT
public:
    // Every manager is required: a null one throws std::logic_error.
    MenuController(const std::shared_ptr<App::ILinksManager>& links,
                   const std::shared_ptr<App::ILookAndFeelManager>& lookAndFeel,
                   const std::shared_ptr<App::ICustomizationManager>& customization,
                   QObject* parent = nullptr);
    ~MenuController() override;

    Q_INVOKABLE void showAboutDialog();
    Q_INVOKABLE void onHelpUrlClicked();
    Q_INVOKABLE void onPrivacyUrlClicked();
    Q_INVOKABLE void onContactSupportClicked();
    Q_INVOKABLE void onOpenGettingStarted();
    Q_INVOKABLE void onShortcutWindowRequest();
    Q_INVOKABLE void onQuitClicked();

    void OnCheckForUpdatesClicked();
    // `index` into the look-and-feel manager's available locales.
    void SetLocale(int index);

signals:
    void HandleShortcuWindowRequest();
    void HandleLocaleChanged(int index);
    void HandleOpenGettingStarted();
    // Quit was asked for: the main window runs the save prompts or closes the program.
    void handleQuitClicked();
    void HandleCheckForUpdatesClickeed();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Kestrix::PDF
