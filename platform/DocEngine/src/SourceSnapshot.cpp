#include "SourceSnapshot.h"

#include <fcntl.h>
#include <glog/logging.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Kestrix::PDF::Pdfium {

namespace {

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

// The kernel copies (or clones) the bytes itself where it can.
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

// An unnamed file in `folder` holding a copy of `source`; -1 when the folder cannot take one.
int CopyInto(const std::string& folder, int source) {
    if (folder.empty()) return -1;
    const int copy = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (copy < 0) return -1;
    if (CopyAll(source, copy)) return copy;
    VLOG(10) << "No copy of the document in " << folder << ": " << std::strerror(errno);
    ::close(copy);
    return -1;
}

}  // namespace

std::unique_ptr<SourceSnapshot> SourceSnapshot::Take(const ioPath& file) {
    const int source = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return nullptr;
    const FileIdentity original = ReadFileIdentity(source);
    const ioPath folder = file.parent().empty() ? ioPath(".") : file.parent();
    int copy = CopyInto(folder.string(), source);
    if (copy < 0) copy = CopyInto(CacheFolder(), source);
    ::close(source);
    if (copy < 0) {
        LOG(WARNING) << "No private copy of " << file.string()
                     << " could be made; it is read from the file itself";
        return nullptr;
    }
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
