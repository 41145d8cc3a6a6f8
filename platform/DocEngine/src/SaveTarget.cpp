#include "SaveTarget.h"

#include <fcntl.h>
#include <glog/logging.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "EngineContext.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// A name no user gives a file, so that leftovers are told apart from the user's own copies
// ("report.pdf.backup" looks like mkstemp's six characters, too).
constexpr char kTemporaryMark[] = ".saving-";
constexpr std::size_t kTemporarySuffixLength = 6;  // mkstemp's "XXXXXX"

[[noreturn]] void Refuse(const std::string& why, const ioPath& path) {
    ThrowEngineError("Cannot write " + path.string() + ": " + why, ErrorCode::Write);
}

ioPath FollowLinks(const ioPath& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) Refuse("the link leads to no file", path);
    return ioPath(std::string(resolved));
}

// Root may write anything, so the mode bits decide as well: a file nobody may write stays.
bool IsWritable(const ioPath& path, const struct stat& info) {
    return (info.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

bool IsOurTemporaryName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + kTemporarySuffixLength ||
        name.compare(0, prefix.size(), prefix))
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

bool LooksLikeOurWrite(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if (info.st_size == 0) return true;
    char head[5] = {};
    return ::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head) &&
           std::memcmp(head, "%PDF-", sizeof head) == 0;
}

// A save still running holds the lock on its temporary file (TemporaryFile.h), so only a file
// nobody holds is removed, and under the lock, so no save can take it meanwhile.
bool RemoveIfLeftOver(const ioPath& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool removed =
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && LooksLikeOurWrite(fd) && ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

}  // namespace

SaveTarget ResolveSaveTarget(const ioPath& requested) {
    SaveTarget target{FollowLinks(requested), {}};
    struct stat info {};
    if (::stat(target.path.c_str(), &info) != 0) return target;
    if (!S_ISREG(info.st_mode)) Refuse("not a regular file", requested);
    if (!IsWritable(target.path, info)) Refuse("the file is read-only", requested);
    target.existing = ReadFileIdentity(target.path);
    return target;
}

std::string TemporaryPatternBeside(const ioPath& target) {
    return target.string() + kTemporaryMark + std::string(kTemporarySuffixLength, 'X');
}

void RemoveStaleTemporaries(const ioPath& file) {
    // A save writes beside the file a link leads to.
    const ioPath target = FollowLinks(file);
    const std::string prefix = target.filename() + kTemporaryMark;
    const ioPath folder = target.parent().empty() ? ioPath(".") : target.parent();
    for (const ioPath& entry : folder.list()) {
        if (!IsOurTemporaryName(entry.filename(), prefix)) continue;
        if (RemoveIfLeftOver(entry))
            LOG(INFO) << "Removed the temporary file of an interrupted save: " << entry.string();
    }
}

}  // namespace Kestrix::PDF::Pdfium
