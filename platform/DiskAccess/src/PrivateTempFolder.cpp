#include "PrivateTempFolder.h"

#include <glog/logging.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace Kestrix {
namespace PDF {
namespace {

constexpr mode_t kPrivateMode = S_IRWXU;

// Our own real folder (not a symlink); its mode is narrowed to 0700 when it was wider.
bool MakePrivate(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
    return (info.st_mode & 07777) == kPrivateMode || ::chmod(path.c_str(), kPrivateMode) == 0;
}

// A fresh folder with an unpredictable name, for when the usual one is taken by someone else.
std::string MakeUniqueFolder(const std::string& base) {
    std::string pattern = base + "/folvex-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        LOG(ERROR) << "Cannot create a private temporary folder in " << base << ": "
                   << std::strerror(errno);
        return {};
    }
    return buffer.data();
}

}  // namespace

std::string PrivateTempFolder(const std::string& base) {
    const std::string folder = base + "/folvex-" + std::to_string(::geteuid());
    ::mkdir(folder.c_str(), kPrivateMode);  // usually exists already
    if (MakePrivate(folder)) return folder;
    LOG(WARNING) << "Temporary folder " << folder << " is not ours; using a new one";
    return MakeUniqueFolder(base);
}

}  // namespace PDF
}  // namespace Kestrix
