/*
 * Connects the QML side with the menu, the toolbar and the desktop. Requests from the menu
 * controller and the toolbar handler arrive as signals and are passed on as this object's own,
 * except the shortcuts window, which is run here. Quit goes the other way: it is emitted on the
 * menu controller. The custom cursor is the one piece of state, a flag telling whether this object
 * has an entry on Qt's override cursor stack.
 */
#include "GuiController.h"

#include <glog/logging.h>
#include <kestrix/Application.h>
#include <kestrix/ICustomizationManager.h>
#include <kestrix/ILinksManager.h>

#include <QFileDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QQmlContext>

#include "CustomCursors.h"
#include "LogStream.h"
#include "MenuController.h"
#include "ShortcutText.h"
#include "ShortcutsWindow.h"
#include "ToolbarActionHandler.h"

namespace Kestrix::PDF {

GuiController::GuiController(const std::shared_ptr<App::ILinksManager>& links,
                             const std::shared_ptr<App::ILookAndFeelManager>& lookAndFeel,
                             const std::shared_ptr<App::ICustomizationManager>& customization,
                             QObject* parent)
    : QObject(parent),
      m_links(links),
      m_customization(customization),
      m_toolbarHandler(new ToolbarActionHandler(this)),
      m_menuController(std::make_unique<MenuController>(links, lookAndFeel, customization)),
      m_customCursorSet(false) {
    // The MenuController constructor throws std::logic_error when any of the three managers is
    // null, so m_links and m_customization can be used without checks once construction succeeds.
    MenuController* menu = m_menuController.get();
    connect(menu, &MenuController::HandleLocaleChanged, this, &GuiController::LocaleChanged);
    connect(menu, &MenuController::HandleOpenGettingStarted, this,
            &GuiController::OpenGettingsStarted);
    connect(menu, &MenuController::HandleCheckForUpdatesClickeed, this,
            &GuiController::CheckForUpdates);
    // Queued: the window's own event loop must not run inside the QML call that asked for it.
    connect(menu, &MenuController::HandleShortcuWindowRequest, this,
            &GuiController::showShortcutsWindow, Qt::QueuedConnection);
    connect(m_toolbarHandler, &ToolbarActionHandler::ContentScaleChanged, this,
            &GuiController::ChangeContentZoomRequest);
}

GuiController::~GuiController() = default;

void GuiController::AttachToQmlContext(QQmlContext* context) {
    // The context does not take ownership of these objects, so this controller must outlive the
    // QML that uses them.
    context->setContextProperty("menuController", m_menuController.get());
    context->setContextProperty("toolbarHandler", m_toolbarHandler);
    context->setContextProperty("guiController", this);
}

void GuiController::clearRecentClicked() {
    emit ClearRecentClicked();
}

void GuiController::homepageLinkActivated() {
    // The links manager opens web addresses only, never local files or other schemes.
    m_links->OpenLink(HOMEPAGE_URL);
}

QString GuiController::getShortcutText(int key) const {
    return NativeShortcutText(static_cast<QKeySequence::StandardKey>(key));
}

QString GuiController::getShortcutText(const QString& keySequence) const {
    return NativeShortcutText(keySequence);
}

void GuiController::HandleQuitClicked() {
    emit m_menuController->handleQuitClicked();
}

void GuiController::setCustomCursor(const QString& name) {
    const std::optional<QCursor> cursor = MakeCustomCursor(name);
    if (!cursor) {
        LOG(ERROR) << "Function GuiController::setCustomCursor take an unknown value: "
                   << QStringView(name);
        // An unknown name also drops a custom cursor set earlier, rather than leaving one that no
        // longer fits.
        restoreDefaultCursor();
        return;
    }
    // Changing replaces the top of the override stack, while setting pushes a new entry. "Hand"
    // followed by "Drag" thus leaves a single entry for one restore to remove.
    if (m_customCursorSet)
        QGuiApplication::changeOverrideCursor(*cursor);
    else
        QGuiApplication::setOverrideCursor(*cursor);
    m_customCursorSet = true;
}

void GuiController::restoreDefaultCursor() {
    // The flag guards the pop: without it, a call with no custom cursor set would remove an entry
    // pushed by other code.
    if (m_customCursorSet) QGuiApplication::restoreOverrideCursor();
    m_customCursorSet = false;
}

QUrl GuiController::getConvertDestDirFromOpenDialog(const QUrl& dir) {
    App::Application* application = App::Application::Instance();
    QWidget* parent = application ? application->GetMainWindow() : nullptr;
    // A directory that is not local gives an empty start path, and without an application object
    // the chooser has no parent.
    const QString folder = QFileDialog::getExistingDirectory(
        parent, tr("Convert to directory"), dir.isLocalFile() ? dir.toLocalFile() : QString(),
        QFileDialog::ShowDirsOnly);
    // fromLocalFile also escapes characters such as # and %, which a URL built from the plain text
    // would misread.
    return folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(folder);
}

void GuiController::showShortcutsWindow() {
    UI::ShortcutsWindow window(nullptr);
    // The customization is applied before exec(), which blocks until the window closes.
    m_customization->ApplyCustomization(&window);
    window.exec();
}

}  // namespace Kestrix::PDF
