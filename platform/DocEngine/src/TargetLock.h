#pragma once

#include "kestrix/ioPath.h"

namespace Kestrix::PDF::Pdfium {

// An exclusive advisory lock (flock) on the file a save is about to replace. Every save of this
// program replaces a file only while holding it, and looks again under it whether the file is
// still the one it read, so that the look and the replacement are one step among all copies of
// the program. The lock lies on the file itself: nothing is left beside it, and a save that
// waited while another replaced the file finds the lock on the file that is there now.
class TargetLock {
public:
    // Holds nothing when there is no file at `path` or it cannot be opened or locked (a file
    // system without locks); throws Kestrix::Exception (ErrorCode::Write) when another program
    // keeps it locked for longer than a save takes.
    explicit TargetLock(const ioPath& path);
    ~TargetLock();
    TargetLock(const TargetLock&) = delete;
    TargetLock& operator=(const TargetLock&) = delete;

private:
    int m_fd = -1;
};

}  // namespace Kestrix::PDF::Pdfium
