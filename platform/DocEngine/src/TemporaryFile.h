#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "FileIdentity.h"
#include "kestrix/ioPath.h"

namespace Kestrix::PDF::Pdfium {

// Throws Kestrix::Exception for a failed write of `path`: ErrorCode::DiskFull when the file
// system or the user's quota has no room left (`error` ENOSPC or EDQUOT), else ErrorCode::Write.
[[noreturn]] void ThrowWriteError(const std::string& what, const ioPath& path, int error);

// A file a save writes beside the file it replaces. It is made with the mode and, where the
// system allows, the owner of that file, and stays locked while this process has it open, so
// that the clean-up of another save (RemoveStaleTemporaries) leaves it alone. Every write is
// checked; the file is removed when it goes, unless it replaced its target.
class TemporaryFile {
public:
    // Throws as ThrowWriteError when no file can be made in the target's folder.
    explicit TemporaryFile(const ioPath& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return m_path; }
    int descriptor() const { return m_fd; }

    // Writes all of `data` at the current position; false once any write failed, with the
    // first failure kept for ThrowIfFailed.
    bool Write(const void* data, std::size_t size);
    // Throws as ThrowWriteError, naming `what`, when a write failed.
    void ThrowIfFailed(const std::string& what) const;
    // Checks every write, forces the bytes to the disk and puts the file in the target's place,
    // holding the target's lock (TargetLock.h) while `checkTarget` looks at the file there and
    // the file is renamed. Throws what `checkTarget` throws, or as ThrowWriteError when any of
    // the rest fails, leaving the target as it was. Returns the identity of the placed file.
    FileIdentity ReplaceTarget(const std::function<void()>& checkTarget);

private:
    ioPath m_target;
    std::string m_path;
    int m_fd = -1;
    int m_lock = -1;  // a second open file, holding the lock until the file has its place
    int m_error = 0;  // the first failed write's errno
    bool m_placed = false;
};

}  // namespace Kestrix::PDF::Pdfium
