#include "TargetLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "EngineContext.h"
#include "FileIdentity.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// Another save holds the lock while it looks at the file and renames its own over it, which
// takes moments; a lock held far longer is another program's.
constexpr auto kLongestWait = std::chrono::seconds(10);
constexpr auto kRetryPause = std::chrono::milliseconds(5);

enum class Locking { Held, Busy, Unsupported };

Locking TryLock(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Locking::Held;
    return errno == EWOULDBLOCK || errno == EINTR ? Locking::Busy : Locking::Unsupported;
}

}  // namespace

TargetLock::TargetLock(const ioPath& path) {
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        const Locking locking = TryLock(fd);
        // A lock on a file that was replaced meanwhile guards nothing: the one there now is taken.
        if (locking == Locking::Held && IsSameFile(ReadFileIdentity(fd), ReadFileIdentity(path))) {
            m_fd = fd;
            return;
        }
        ::close(fd);
        if (locking == Locking::Unsupported) return;
        if (std::chrono::steady_clock::now() > deadline)
            ThrowEngineError("Cannot write " + path.string() + ": another program keeps it locked",
                             ErrorCode::Write);
        if (locking == Locking::Busy) std::this_thread::sleep_for(kRetryPause);
    }
}

TargetLock::~TargetLock() {
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace Kestrix::PDF::Pdfium
