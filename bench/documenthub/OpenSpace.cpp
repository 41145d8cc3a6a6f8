/*
 * Measures what opening one document costs in time and disk space. Free space is read before the
 * open, and the rest while the document is still open, since the copies looked for are unnamed
 * files found only through this process's descriptors in /proc.
 */
#include "OpenSpace.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "documenthub/DocumentHub.h"

namespace Folvex::Bench {

namespace {

// The engine's cache folder, as it finds it.
QString CacheFolder() {
    // An empty variable counts as unset and falls through to the home folder.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) return cache;
    return QDir::homePath() + "/.cache";
}

// Room held by the unnamed files this process has open in `folder`: a copy the engine takes is
// one, and no listing of the folder shows it.
std::uint64_t UnnamedFilesIn(const QString& folder) {
    // The link targets read below are resolved paths, so the folder must be resolved too. A folder
    // that does not exist yields just "/", which the size check below rejects.
    const std::string prefix = QFileInfo(folder).canonicalFilePath().toStdString() + "/";
    // Linux adds this suffix to the link target of an open file that no longer has a name.
    const std::string deleted = " (deleted)";
    std::uint64_t bytes = 0;
    for (const QString& name : QDir("/proc/self/fd").entryList(QDir::System | QDir::Files)) {
        const std::string link = "/proc/self/fd/" + name.toStdString();
        char target[4096];
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
        if (length <= 0) continue;
        const std::string file(target, std::size_t(length));
        // Counts files directly in the folder: for /tmp/a, "/tmp/a/x (deleted)" matches and
        // "/tmp/a/b/x (deleted)" does not. stat follows the descriptor's link, so it works without
        // a name, and st_blocks counts 512-byte units actually allocated, not the file's length.
        struct stat info {};
        if (prefix.size() > 1 && file.rfind(prefix, 0) == 0 &&
            file.find('/', prefix.size()) == std::string::npos && file.size() > deleted.size() &&
            file.compare(file.size() - deleted.size(), deleted.size(), deleted) == 0 &&
            ::stat(link.c_str(), &info) == 0)
            bytes += std::uint64_t(info.st_blocks) * 512;
    }
    return bytes;
}

std::int64_t FreeBytes(const QString& folder) {
    struct statvfs info {};
    if (::statvfs(folder.toLocal8Bit().constData(), &info) != 0) return 0;
    // f_bavail is the room open to unprivileged users, counted in units of f_frsize.
    return std::int64_t(info.f_bavail) * std::int64_t(info.f_frsize);
}

double Megabytes(std::int64_t bytes) {
    return double(bytes) / (1 << 20);
}

}  // namespace

void ReportOpenSpace(const std::string& path) {
    const QString documentFolder = QFileInfo(QString::fromStdString(path)).absolutePath();
    const QString cacheFolder = CacheFolder();
    const std::int64_t freeBefore = FreeBytes(documentFolder);
    Kestrix::PDF::DocumentHub hub;
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t id = hub.OpenDocument(path, "").get().documentId;
    // get() has waited for the open to finish, so this covers the whole request.
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (id < 0) {
        std::printf("%s: cannot open\n", path.c_str());
        return;
    }
    // The free-space difference is signed and covers the whole file system, so other programs'
    // writes show up in it and it can be negative.
    std::printf(
        "%s (%.0f MB, %d pages): open %.1f ms; while open, copies take %.1f MB in %s and "
        "%.1f MB in the cache %s; the document's file system has %.1f MB less free\n",
        path.c_str(), Megabytes(QFileInfo(QString::fromStdString(path)).size()),
        hub.GetPageCount(id), took.count(), Megabytes(std::int64_t(UnnamedFilesIn(documentFolder))),
        documentFolder.toLocal8Bit().constData(),
        Megabytes(std::int64_t(UnnamedFilesIn(cacheFolder))), cacheFolder.toLocal8Bit().constData(),
        Megabytes(freeBefore - FreeBytes(documentFolder)));
    hub.CloseDoument(id).get();
}

}  // namespace Folvex::Bench
