#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

class QQmlContext;

namespace Kestrix::App {
class ICustomizationManager;
class ILinksManager;
class ILookAndFeelManager;
}  // namespace Kestrix::App

namespace Kestrix::PDF {

class MenuController;
class ToolbarActionHandler;

// Published to QML as "guiController": what the QML cannot do itself (custom cursors, native
// shortcut texts, the folder chooser, the quit relay). Owns the toolbar handler and the menu
// controller, relays their requests as its own signals and runs the keyboard shortcuts window.
class GuiController : public QObject {
    Q_OBJECT
public:
    GuiController(const std::shared_ptr<App::ILinksManager>& links,
                  const std::shared_ptr<App::ILookAndFeelManager>& lookAndFeel,
                  const std::shared_ptr<App::ICustomizationManager>& customization,
                  QObject* parent = nullptr);
    ~GuiController() override;

    // Publishes "menuController", "toolbarHandler" and "guiController", in this order.
    void AttachToQmlContext(QQmlContext* context);

    Q_INVOKABLE void clearRecentClicked();
    Q_INVOKABLE void homepageLinkActivated();
    // `key`: a QKeySequence::StandardKey value.
    Q_INVOKABLE QString getShortcutText(int key) const;
    Q_INVOKABLE QString getShortcutText(const QString& keySequence) const;
    // Names: "Beam", "Rotate", "Hand", "Drag". A second custom cursor replaces the first rather
    // than stacking on it, so one restore always brings back the cursor from before.
    Q_INVOKABLE void setCustomCursor(const QString& name);
    // Removes the custom cursor; override cursors set by anything else stay.
    Q_INVOKABLE void restoreDefaultCursor();
    Q_INVOKABLE bool isCustomCursorSet() const { return m_customCursorSet; }
    // An empty URL when the user cancels.
    Q_INVOKABLE QUrl getConvertDestDirFromOpenDialog(const QUrl& dir);

public slots:
    // The platform's Quit: the QML main window answers the menu controller's quit signal.
    void HandleQuitClicked();

signals:
    // The zoom of a document in percent; an empty URL means the current document.
    void ChangeContentZoomRequest(int val, const QUrl& document);
    void LocaleChanged(int index);
    void ClearRecentClicked();
    void OpenGettingsStarted();
    void CheckForUpdates();

private:
    void showShortcutsWindow();

    std::shared_ptr<App::ILinksManager> m_links;
    std::shared_ptr<App::ICustomizationManager> m_customization;
    ToolbarActionHandler* m_toolbarHandler;  // a QObject child
    std::unique_ptr<MenuController> m_menuController;
    bool m_customCursorSet;
};

}  // namespace Kestrix::PDF
