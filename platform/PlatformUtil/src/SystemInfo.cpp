/*
 * Collects facts about the system from QSysInfo, the Linux /proc and sysinfo interfaces, and the
 * primary screen. Each function queries afresh and keeps no state. A failed memory query gives 0.
 */
#include "kestrix/SystemInfo.h"

#include <sys/sysinfo.h>

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>

namespace Kestrix::Util {

namespace {
constexpr std::uint64_t kMb = 1024 * 1024;

// Needs a QGuiApplication to exist for a screen to be found.
QSize primaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(0, 0);
}
}  // namespace

std::string OSName() {
    return QSysInfo::productType().toStdString();
}

std::string OSEdition() {
    return QSysInfo::prettyProductName().toStdString();
}

QString OSVersion() {
    return QSysInfo::productVersion();
}

std::string OSBits() {
    return std::to_string(QSysInfo::WordSize);
}

QString ProcessorName() {
    QFile cpuInfo(QStringLiteral("/proc/cpuinfo"));
    // Files under /proc report the size 0, so atEnd() holds before anything is read: read
    // until a read gives nothing.
    if (cpuInfo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (QByteArray line = cpuInfo.readLine(); !line.isEmpty(); line = cpuInfo.readLine()) {
            // The name follows the first colon, so "model name : Some CPU" gives "Some CPU".
            // Without such a line the architecture name is returned instead.
            if (line.startsWith("model name"))
                return QString::fromUtf8(line).section(QLatin1Char(':'), 1).trimmed();
        }
    }
    return QSysInfo::currentCpuArchitecture();
}

std::uint64_t MemoryPhysicalMb() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    // sysinfo counts in blocks of mem_unit bytes, and widening first keeps the product in 64 bits.
    // 2097152 blocks of 4096 bytes give 8192; the division rounds down.
    return std::uint64_t(info.totalram) * info.mem_unit / kMb;
}

std::uint64_t MemoryVirtualMb() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    return (std::uint64_t(info.totalram) + info.totalswap) * info.mem_unit / kMb;
}

double MainMonitorWidth() {
    return primaryScreenSize().width();
}

double MainMonitorHeight() {
    return primaryScreenSize().height();
}

}  // namespace Kestrix::Util
