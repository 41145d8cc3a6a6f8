#include "SourceFile.h"

#include <fcntl.h>
#include <glog/logging.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace Kestrix::PDF::Pdfium {

namespace {

// Room a copy in the cache folder must leave on its file system: a copy that would bring the
// disk near full is not worth the later save it might make fail.
constexpr std::uint64_t kAmpleRoom = 1ull << 30;

bool LeavesAmpleRoom(const std::string& folder, std::uint64_t size) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) return false;
    const std::uint64_t free = std::uint64_t(info.f_bavail) * info.f_frsize;
    const std::uint64_t total = std::uint64_t(info.f_blocks) * info.f_frsize;
    return free >= size && free - size >= std::max(kAmpleRoom, total / 10);
}

bool CopyByReading(int from, int to, off_t offset) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), offset);
        if (got < 0) return false;
        if (got == 0) return true;
        for (ssize_t written = 0; written < got;) {
            const ssize_t put =
                ::pwrite(to, buffer.data() + written, std::size_t(got - written), offset + written);
            if (put < 0) return false;
            written += put;
        }
        offset += got;
    }
}

// The kernel copies the bytes itself where it can (not across file systems).
bool CopyAll(int from, int to) {
    off_t in = 0;
    off_t out = 0;
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, &in, to, &out, 1 << 30, 0);
        if (copied == 0) return true;
        if (copied > 0) continue;
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
            return in == out && CopyByReading(from, to, in);
        return false;
    }
}

std::string CacheFolder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) return cache;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache";
    return {};
}

// An unnamed file in `folder` that `fill` makes a copy of `source`; -1 when it cannot.
template <class Fill>
int UnnamedCopy(const std::string& folder, int source, Fill fill) {
    if (folder.empty()) return -1;
    const int copy = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (copy < 0) return -1;
    if (fill(source, copy)) return copy;
    VLOG(10) << "No copy of the document in " << folder << ": " << std::strerror(errno);
    ::close(copy);
    return -1;
}

std::atomic<SourcePlacement> g_placement{SourcePlacement::ByRoom};

// File systems found unable to clone, so that each open does not try again.
class CloneFailures {
public:
    bool Known(dev_t device) {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_devices.count(device) != 0;
    }
    void Add(dev_t device) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_devices.insert(device);
    }

private:
    std::mutex m_lock;
    std::set<dev_t> m_devices;
};

CloneFailures& NoClones() {
    static CloneFailures failures;
    return failures;
}

// In the document's folder only a clone, which shares the file's blocks and so takes no room.
int CloneBeside(const ioPath& file, int source, dev_t device) {
    if (NoClones().Known(device)) return -1;
    const ioPath folder = file.parent().empty() ? ioPath(".") : file.parent();
    int failure = 0;
    const int clone = UnnamedCopy(folder.string(), source, [&](int from, int to) {
        if (::ioctl(to, FICLONE, from) == 0) return true;
        failure = errno;
        return false;
    });
    if (failure == EOPNOTSUPP || failure == ENOTTY) NoClones().Add(device);
    return clone;
}

int CopyIntoCache(int source, std::uint64_t size, bool whateverTheRoom) {
    const std::string folder = CacheFolder();
    if (folder.empty() || !(whateverTheRoom || LeavesAmpleRoom(folder, size))) return -1;
    return UnnamedCopy(folder, source, CopyAll);
}

// A private copy of the open file `source`; -1 when none is taken.
int PrivateCopy(const ioPath& file, int source, const FileIdentity& original) {
    const SourcePlacement placement = g_placement;
    if (placement == SourcePlacement::FileItself) return -1;
    const int copy = CloneBeside(file, source, original.device);
    return copy >= 0 ? copy
                     : CopyIntoCache(source, std::uint64_t(original.size),
                                     placement == SourcePlacement::PrivateCopy);
}

// The regular file at `file`, open for reading, and what it is; -1 when there is none. Without
// waiting: opening a named pipe would wait for a writer.
int OpenRegularFile(const ioPath& file, FileIdentity& identity) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    identity = IdentityOf(info);
    return fd;  // reading a regular file never waits, whatever the flag says
}

}  // namespace

void PinSourcePlacement(SourcePlacement placement) {
    g_placement = placement;
}

std::unique_ptr<SourceFile> SourceFile::Open(const ioPath& file, const KnownFile& known) {
    FileIdentity original;
    const int source = OpenRegularFile(file, original);
    if (source < 0) return nullptr;
    const int copy = PrivateCopy(file, source, original);
    if (copy >= 0)
        ::close(source);
    else
        VLOG(10) << "No private copy of " << file.string() << ": it is read from the file itself";
    const int descriptor = copy >= 0 ? copy : source;
    FILE* stream = ::fdopen(descriptor, "rb");
    if (!stream) {
        ::close(descriptor);
        return nullptr;
    }
    std::unique_ptr<SourceFile> opened(new SourceFile(stream, copy >= 0, original));
    if (!known.digest.empty() && IsUnchanged(original, known.identity)) {
        opened->m_digest = known.digest;
        opened->m_digestKnown = true;
    } else if (copy < 0) {
        opened->m_pending = std::make_unique<BackgroundDigest>(descriptor, original);
    }
    return opened;
}

SourceFile::SourceFile(FILE* stream, bool isCopy, const FileIdentity& original)
    : m_stream(stream), m_isCopy(isCopy), m_original(original), m_lastSeen(original) {}

SourceFile::~SourceFile() {
    m_pending.reset();
    std::fclose(m_stream);
}

int SourceFile::descriptor() const {
    return ::fileno(m_stream);
}

// A copy never changes, so its digest is worked out when first asked for.
const std::string& SourceFile::Digest() const {
    if (!m_digestKnown) {
        m_digest = m_pending ? m_pending->Get() : ContentDigest(descriptor());
        m_digestKnown = true;
    }
    return m_digest;
}

bool SourceFile::StillAsOpened() const {
    if (m_isCopy) return true;
    const FileIdentity now = ReadFileIdentity(descriptor());
    if (IsUnchanged(now, m_lastSeen)) return true;
    const std::string& opened = Digest();
    if (opened.empty() || now.size != m_original.size) return false;
    // Read while it did not change: a digest taken across a write proves nothing.
    const std::string digest = ContentDigest(descriptor());
    if (digest != opened || !IsUnchanged(ReadFileIdentity(descriptor()), now)) return false;
    m_lastSeen = now;
    return true;
}

}  // namespace Kestrix::PDF::Pdfium
