#include "FileIdentity.h"

#include <sys/stat.h>

namespace Kestrix::PDF::Pdfium {

FileIdentity ReadFileIdentity(const ioPath& path) {
    FileIdentity identity;
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return identity;
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modified = info.st_mtim;
    return identity;
}

bool IsSameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

bool IsUnchanged(const FileIdentity& a, const FileIdentity& b) {
    return IsSameFile(a, b) && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec;
}

}  // namespace Kestrix::PDF::Pdfium
