/*
 * Restores the main window's geometry and stores it again on closing. Construction loads and
 * checks the saved values, then connects to the application's SaveWindowSettings signal, through
 * which the hidden main window's report reaches saveSettings. That slot writes its arguments, not
 * the members, so values changed through the setters are not what gets stored.
 */
#include "MainWindowSettings.h"

#include <glog/logging.h>

#include <QGuiApplication>
#include <QMetaMethod>
#include <QScreen>

#include "QmlTypeRegistrar.h"
#include "RunningStores.h"

namespace Kestrix::PDF::Settings {

namespace {
const std::string WIDTH_KEY = "mainWindowWidth";
const std::string HEIGHT_KEY = "mainWindowHeight";
const std::string X_KEY = "mainWindowXPosition";
const std::string Y_KEY = "mainWindowYPosition";
const std::string SIZE_TYPE_KEY = "mainWindowSizeType";
constexpr int DEFAULT_WIDTH = 1280;
constexpr int DEFAULT_HEIGHT = 690;
constexpr int SIZE_TYPE_WINDOWED = 2;   // QWindow::Windowed
constexpr int SIZE_TYPE_MAXIMIZED = 4;  // QWindow::Maximized

const bool registered = (QML::QmlTypeRegistrar::GetInstance()
                             .AddClass<MainWindowSettings>("MainWindowSettings")
                             .SetUri("kestrix.qmlsettings"),
                         true);

// Tests a single point, so a window counts as visible when its top-left corner lies on a screen,
// even if the rest hangs off the edge.
bool onAnyScreen(int x, int y) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(x, y)) return true;
    return false;
}
}  // namespace

MainWindowSettings::MainWindowSettings(QObject* parent) : QObject(parent) {
    load();
    connectToApplication();
}

void MainWindowSettings::load() {
    const auto store = GeneralStore();
    m_width = store ? store->GetInt(WIDTH_KEY, DEFAULT_WIDTH) : DEFAULT_WIDTH;
    m_height = store ? store->GetInt(HEIGHT_KEY, DEFAULT_HEIGHT) : DEFAULT_HEIGHT;
    m_x = store ? store->GetInt(X_KEY, -1) : -1;
    m_y = store ? store->GetInt(Y_KEY, -1) : -1;
    // The fallback of -1 for y fails this test, so a first start gets the centred window. A
    // negative x can pass, as on a screen to the left of the primary one.
    if (m_width != 0 && m_height != 0 && m_y >= 0 && onAnyScreen(m_x, m_y)) return;

    m_width = DEFAULT_WIDTH;
    m_height = DEFAULT_HEIGHT;
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QPoint centre = primary ? primary->geometry().center() : QPoint(0, 0);
    // On a 1920x1080 primary screen at the origin, QRect's centre is (959, 539), which gives x =
    // 959 - 640 = 319 and y = 539 - 345 = 194.
    m_x = centre.x() - DEFAULT_WIDTH / 2;
    m_y = centre.y() - DEFAULT_HEIGHT / 2;
}

void MainWindowSettings::connectToApplication() {
    // The relay is declared by the program's application class, which is built on top of
    // these settings; it is found by its signature so this library does not depend on it.
    QObject* app = QCoreApplication::instance();
    if (!app) return;
    const QMetaObject* meta = app->metaObject();
    const int signal = meta->indexOfSignal(
        QMetaObject::normalizedSignature("SaveWindowSettings(int,int,int,int,bool)"));
    // An application object without this signal leaves the settings usable, but nothing then
    // triggers saveSettings through it.
    if (signal < 0) return;
    const int slot = metaObject()->indexOfSlot("saveSettings(int,int,int,int,bool)");
    QObject::connect(app, meta->method(signal), this, metaObject()->method(slot));
}

void MainWindowSettings::saveSettings(int x, int y, int width, int height, bool isMaximized) {
    const auto store = GeneralStore();
    if (!store) {
        LOG(ERROR) << "No settings store: the window geometry is not saved";
        return;
    }
    store->SetInt(SIZE_TYPE_KEY, isMaximized ? SIZE_TYPE_MAXIMIZED : SIZE_TYPE_WINDOWED);
    // Returning here keeps the last windowed size and position in the store instead of overwriting
    // them with the full-screen extent.
    if (isMaximized) return;
    store->SetInt(WIDTH_KEY, width);
    store->SetInt(HEIGHT_KEY, height);
    store->SetInt(X_KEY, x);
    store->SetInt(Y_KEY, y);
}

}  // namespace Kestrix::PDF::Settings
