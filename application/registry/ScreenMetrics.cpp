#include "ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace Kestrix::PDF {

namespace {
constexpr double kPointsPerInch = 72.0;
constexpr double kDefaultDotsPerInch = 96.0;

const QScreen* ScreenHolding(const QWidget* mainWindow) {
    const auto screens = QGuiApplication::screens();
    if (screens.isEmpty()) return nullptr;
    if (mainWindow) {
        const QRect frame = mainWindow->geometry();
        for (const QScreen* screen : screens)
            if (screen->geometry().contains(frame)) return screen;
    }
    return screens.first();
}
}  // namespace

double CurrentScreenScale() {
    // The main window stays hidden on Linux, so the visible focus window tells the real ratio,
    // which may be fractional there.
    if (const QWindow* focus = QGuiApplication::focusWindow()) return focus->devicePixelRatio();
    const auto screens = QGuiApplication::screens();
    return screens.isEmpty() ? 1.0 : screens.first()->devicePixelRatio();
}

double CurrentDotsPerInchMultiplier(const QWidget* mainWindow) {
    const QScreen* screen = ScreenHolding(mainWindow);
    const double dpi = screen ? screen->logicalDotsPerInch() : kDefaultDotsPerInch;
    return dpi / kPointsPerInch;
}

}  // namespace Kestrix::PDF
