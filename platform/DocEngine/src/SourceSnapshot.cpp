/*
 * Makes an unnamed copy of a document's file that stays readable through one stream, whatever
 * happens to the file afterwards. The path is opened once, and the identity and the bytes both
 * come from that descriptor. A clone in the file's own folder is tried first, then a full copy in
 * the cache folder if there is room; each step reports failure as -1 or false, and Take turns the
 * last one into null.
 */
#include "SourceSnapshot.h"

#include <fcntl.h>
#include <glog/logging.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Kestrix::PDF::Pdfium {

namespace {

// Room a copy in the cache folder must leave on its file system: a copy that would bring the
// disk near full is not worth the later save it might make fail.
constexpr std::uint64_t kAmpleRoom = 1ull << 30;

std::uint64_t FileSize(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? std::uint64_t(info.st_size) : 0;
}

// The reserve is 1 GiB or a tenth of the file system, whichever is larger: on one of 100 GiB, a 2
// GiB copy needs 12 GiB free. Sizes are unsigned, so free >= size must be tested before the
// subtraction, which would otherwise wrap round.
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
        // A write may take fewer bytes than asked; the rest of the buffer then goes to the
        // matching place in the copy.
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
        // With explicit offsets the kernel advances in and out and leaves both descriptors' own
        // positions alone. A file over 1 GiB takes several rounds, until 0 marks its end.
        const ssize_t copied = ::copy_file_range(from, &in, to, &out, 1 << 30, 0);
        if (copied == 0) return true;
        if (copied > 0) continue;
        // These errors mean the kernel cannot copy between this pair of files; reading and writing
        // then goes on from the offset reached.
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

// In the document's folder only a clone, which shares the file's blocks and so takes no room.
int CloneBeside(const ioPath& file, int source) {
    const ioPath folder = file.parent().empty() ? ioPath(".") : file.parent();
    return UnnamedCopy(folder.string(), source,
                       [](int from, int to) { return ::ioctl(to, FICLONE, from) == 0; });
}

int CopyIntoCache(int source) {
    const std::string folder = CacheFolder();
    if (folder.empty() || !LeavesAmpleRoom(folder, FileSize(source))) return -1;
    return UnnamedCopy(folder, source, CopyAll);
}

}  // namespace

std::unique_ptr<SourceSnapshot> SourceSnapshot::Take(const ioPath& file) {
    const int source = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return nullptr;
    // Taken from the open descriptor, so it describes the file being copied even if the path is
    // replaced meanwhile.
    const FileIdentity original = ReadFileIdentity(source);
    int copy = CloneBeside(file, source);
    if (copy < 0) copy = CopyIntoCache(source);
    ::close(source);
    if (copy < 0) {
        VLOG(10) << "No private copy of " << file.string() << ": it is read from the file itself";
        return nullptr;
    }
    // The copying left the descriptor's position at 0, so the stream starts at the first byte.
    // From here the stream owns the descriptor, and fclose in the destructor closes both.
    FILE* stream = ::fdopen(copy, "rb");
    if (!stream) {
        ::close(copy);
        return nullptr;
    }
    return std::unique_ptr<SourceSnapshot>(new SourceSnapshot(stream, original));
}

SourceSnapshot::SourceSnapshot(FILE* stream, const FileIdentity& original)
    : m_stream(stream), m_original(original) {}

SourceSnapshot::~SourceSnapshot() {
    std::fclose(m_stream);
}

int SourceSnapshot::descriptor() const {
    return ::fileno(m_stream);
}

const std::string& SourceSnapshot::Digest() const {
    if (m_digest.empty()) m_digest = ContentDigest(descriptor());
    return m_digest;
}

}  // namespace Kestrix::PDF::Pdfium
