#include "TemporaryFile.h"

#include <fcntl.h>
#include <glog/logging.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "EngineContext.h"
#include "SaveTarget.h"
#include "TargetLock.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// Mode and owner of the file being replaced; a new file gets the umask's mode and our owner.
struct FileOwnership {
    mode_t mode = 0;
    uid_t owner = uid_t(-1);
    gid_t group = gid_t(-1);
};

FileOwnership OwnershipFor(const ioPath& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return {mode_t(info.st_mode & 07777), info.st_uid, info.st_gid};
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return {mode_t(0666 & ~mask)};
}

void TakeOwnership(int fd, const FileOwnership& ownership) {
    // Not every user may hand a file to another owner or group; what is allowed is kept.
    if (ownership.owner != uid_t(-1) && ::fchown(fd, ownership.owner, ownership.group) != 0 &&
        ::fchown(fd, uid_t(-1), ownership.group) != 0)
        VLOG(10) << "The saved file keeps its writer as owner: " << std::strerror(errno);
    ::fchmod(fd, ownership.mode);
}

bool SameFile(int a, int b) {
    struct stat first {};
    struct stat second {};
    return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace

void ThrowWriteError(const std::string& what, const ioPath& path, int error) {
    const bool full = error == ENOSPC || error == EDQUOT;
    ThrowEngineError(what + " " + path.string() + ": " + std::strerror(error),
                     full ? ErrorCode::DiskFull : ErrorCode::Write);
}

TemporaryFile::TemporaryFile(const ioPath& target) : m_target(target) {
    const FileOwnership ownership = OwnershipFor(target);
    const std::string pattern = TemporaryPatternBeside(target);
    // The clean-up of another save may take the new name between its making and its locking;
    // then another name is made.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) ThrowWriteError("Cannot create a temporary file beside", target, errno);
        const int lock = ::open(name.data(), O_RDONLY | O_CLOEXEC);
        if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, lock)) {
            TakeOwnership(fd, ownership);
            m_path = name.data();
            m_fd = fd;
            m_lock = lock;
            return;
        }
        if (lock >= 0) ::close(lock);
        ::close(fd);
    }
    ThrowWriteError("Cannot lock a temporary file beside", target, EBUSY);
}

TemporaryFile::~TemporaryFile() {
    if (!m_placed) ::unlink(m_path.c_str());
    if (m_fd >= 0) ::close(m_fd);
    ::close(m_lock);
}

bool TemporaryFile::Write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (m_error == 0 && size > 0) {
        const ssize_t written = ::write(m_fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            m_error = written < 0 ? errno : EIO;
            break;
        }
        bytes += written;
        size -= std::size_t(written);
    }
    return m_error == 0;
}

void TemporaryFile::ThrowIfFailed(const std::string& what) const {
    if (m_error) ThrowWriteError(what, m_target, m_error);
}

FileIdentity TemporaryFile::ReplaceTarget(const std::function<void()>& checkTarget) {
    ThrowIfFailed("Cannot write");
    if (::fsync(m_fd) != 0) ThrowWriteError("Cannot flush", m_target, errno);
    // A rename keeps the file's identity; read now, it cannot be another program's file that
    // replaced ours after the lock went.
    const FileIdentity placed = ReadFileIdentity(m_fd);
    const int fd = m_fd;
    m_fd = -1;
    // The lock of the temporary file stays with the second open file until the rename is done.
    if (::close(fd) != 0) ThrowWriteError("Cannot close", m_target, errno);
    const TargetLock lock(m_target);
    checkTarget();
    if (std::rename(m_path.c_str(), m_target.c_str()) != 0)
        ThrowWriteError("Cannot replace", m_target, errno);
    m_placed = true;
    return placed;
}

}  // namespace Kestrix::PDF::Pdfium
