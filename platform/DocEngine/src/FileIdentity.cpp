/*
 * Reduces a file to a FileIdentity taken from its status and to a SHA-256 digest of its bytes, the
 * cheap and the thorough way to compare two sights of it. Nothing here throws on a failed system
 * call. A failed stat gives an identity whose `exists` is false, and a failed or stopped read
 * gives an empty digest.
 */
#include "FileIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

extern "C" {
#include <mupdf/fitz.h>
}

namespace Kestrix::PDF::Pdfium {

FileIdentity IdentityOf(const struct stat& info) {
    FileIdentity identity;
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modified = info.st_mtim;
    return identity;
}

FileIdentity ReadFileIdentity(const ioPath& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
    return IdentityOf(info);
}

FileIdentity ReadFileIdentity(int descriptor) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) return {};
    return IdentityOf(info);
}

bool IsSameFile(const FileIdentity& a, const FileIdentity& b) {
    // Two missing files both carry device 0 and inode 0, so without the `exists` tests they would
    // pass for the same file.
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

bool IsUnchanged(const FileIdentity& a, const FileIdentity& b) {
    return IsSameFile(a, b) && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec;
}

// SHA-256: it only has to tell another program's bytes from ours, but a weaker sum would let
// a rewrite of equal length pass for the same content now and then.
std::string ContentDigest(int descriptor, const std::atomic<bool>* stop) {
    std::vector<unsigned char> buffer(1 << 20);
    fz_sha256 state;
    fz_sha256_init(&state);
    for (off_t offset = 0;;) {
        // Asked before each block of at most 1 MiB, so a stop waits for one read at the longest.
        if (stop && *stop) return {};
        const ssize_t got = ::pread(descriptor, buffer.data(), buffer.size(), offset);
        if (got < 0) return {};
        if (got == 0) break;
        fz_sha256_update(&state, buffer.data(), std::size_t(got));
        offset += got;
    }
    unsigned char digest[32];
    fz_sha256_final(&state, digest);
    // The raw bytes may include zeros, hence the explicit length. An empty file also gives 32
    // bytes, so an empty string can only mean failure.
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string ContentDigest(const ioPath& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return {};
    std::string digest = ContentDigest(descriptor);
    ::close(descriptor);
    return digest;
}

}  // namespace Kestrix::PDF::Pdfium
