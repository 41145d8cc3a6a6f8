#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <ctime>
#include <string>

#include "kestrix/ioPath.h"

namespace Kestrix::PDF::Pdfium {

// Enough of a file's status to tell that another program replaced or rewrote it.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
};

// A file as a document last knew it: its identity and, where known, a digest of its bytes.
struct KnownFile {
    FileIdentity identity;
    std::string digest;  // empty: not known
};

// The identity of the file at `path` (symbolic links followed); `exists` false when there is none.
FileIdentity ReadFileIdentity(const ioPath& path);
// The identity of an open file.
FileIdentity ReadFileIdentity(int descriptor);
// The identity a stat of the file found.
FileIdentity IdentityOf(const struct stat& info);

// Same device and inode: the same file, whatever happened to its content.
bool IsSameFile(const FileIdentity& a, const FileIdentity& b);
// The same file with the same size and modification time.
bool IsUnchanged(const FileIdentity& a, const FileIdentity& b);

// A digest of everything an open file holds (read with pread, so the file's position stays);
// empty when it cannot be read or `stop` turned true meanwhile.
std::string ContentDigest(int descriptor, const std::atomic<bool>* stop = nullptr);
std::string ContentDigest(const ioPath& path);

}  // namespace Kestrix::PDF::Pdfium
