/*
 * Collects the values for the start-up events from the platform, the current locale and the stored
 * settings, and writes them as text into the caller's map. GetSystemInfo asks the machine afresh
 * on each call; GetEveryStart reads what the previous run saved. Either of the two held pointers
 * may be null, and defaults then stand in.
 */
#include "statistics/GeneralEvents.h"

#include <kestrix/ILookAndFeelManager.h>
#include <kestrix/ISettingsManager.h>
#include <kestrix/SystemInfo.h>

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSysInfo>

#include "statistics/YesNo.h"

namespace Kestrix::PDF::Statistics {

namespace {
// The value stored under "mainWindowSizeType" for a maximized main window.
constexpr int kMaximizedWindow = 4;

// Always with a decimal point, whatever the locale.
std::string dpiText(qreal dpi) {
    // Six significant digits without trailing zeros: 96.0 becomes "96" and 101.6 stays "101.6".
    return QString::number(dpi, 'g', 6).replace(QLatin1Char(','), QLatin1Char('.')).toStdString();
}
}  // namespace

GeneralEvents::GeneralEvents(const std::shared_ptr<App::ISettingsManager>& generalStore,
                             const std::shared_ptr<App::ILookAndFeelManager>& lookAndFeel)
    : m_generalStore(generalStore), m_lookAndFeel(lookAndFeel) {}

std::string GeneralEvents::language() const {
    return m_lookAndFeel ? m_lookAndFeel->GetCurrentLocale() : std::string();
}

void GeneralEvents::GetSystemInfo(Parameters& parameters) const {
    // Null when there is no screen; both DPI values are then sent as "0".
    const QScreen* screen = QGuiApplication::primaryScreen();
    parameters["APP_LANGUAGE"] = language();
    parameters["COUNTRY_NAME"] =
        QLocale::countryToString(QLocale::system().country()).toStdString();
    parameters["MEMORY_PHYSICAL_MB"] = std::to_string(Util::MemoryPhysicalMb());
    parameters["MEMORY_VIRTUAL_MB"] = std::to_string(Util::MemoryVirtualMb());
    parameters["MONITOR_WIDTH_HEIGHT"] = QStringLiteral("%1x%2")
                                             .arg(Util::MainMonitorWidth())
                                             .arg(Util::MainMonitorHeight())
                                             .toStdString();
    parameters["MONITOR_PHYSICAL_DPI"] = dpiText(screen ? screen->physicalDotsPerInch() : 0);
    parameters["MONITOR_LOGICAL_DPI"] = dpiText(screen ? screen->logicalDotsPerInch() : 0);
    parameters["OS_NAME"] = Util::OSName();
    parameters["OS_EDITION"] = Util::OSEdition();
    parameters["OS_VERSION"] = Util::OSVersion().toStdString();
    parameters["OS_BITS"] = Util::OSBits();
    parameters["PROCESSOR_NAME"] = Util::ProcessorName().toStdString();
    // Judged by the architecture's name: "x86_64" and "arm64" give "64", "i386" and "arm" give
    // "32".
    parameters["PROCESSOR_BITS"] =
        QSysInfo::currentCpuArchitecture().contains(QLatin1String("64")) ? "64" : "32";
}

void GeneralEvents::GetEveryStart(Parameters& parameters) const {
    const int sessionSize = m_generalStore ? m_generalStore->GetInt("lastSessionSize", 0) : 0;
    // The default -1 differs from kMaximizedWindow, so a missing store or key counts as not
    // maximized. Likewise, the session size falls back to 0 tabs.
    const int sizeType = m_generalStore ? m_generalStore->GetInt("mainWindowSizeType", -1) : -1;
    parameters["APP_LANGUAGE"] = language();
    parameters["OPENED_TABS"] = std::to_string(sessionSize);
    parameters["FULL_SCREEN"] = YesNo(sizeType == kMaximizedWindow);
}

}  // namespace Kestrix::PDF::Statistics
