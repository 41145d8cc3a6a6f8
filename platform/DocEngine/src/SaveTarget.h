#pragma once

#include "FileIdentity.h"
#include "kestrix/ioPath.h"

namespace Kestrix::PDF::Pdfium {

// The file a save really writes: a symbolic link is followed, so the link stays and its target
// gets the new content.
struct SaveTarget {
    ioPath path;
    FileIdentity existing;  // the file there now, if any
};

// Throws Kestrix::Exception (ErrorCode::Write) when the path names something that is not a
// regular file, a read-only file, or a link that leads nowhere.
SaveTarget ResolveSaveTarget(const ioPath& requested);

// The pattern of the temporary file a save writes beside `target` before it replaces it.
std::string TemporaryPatternBeside(const ioPath& target);

// Removes temporary files that an interrupted save of `target` left in its folder: only names
// of our own pattern, owned by this user, empty or holding (part of) a PDF, that no running
// save holds.
void RemoveStaleTemporaries(const ioPath& target);

}  // namespace Kestrix::PDF::Pdfium
