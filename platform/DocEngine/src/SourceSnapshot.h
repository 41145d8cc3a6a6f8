#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "FileIdentity.h"
#include "kestrix/ioPath.h"

namespace Kestrix::PDF::Pdfium {

// A private copy of a document's file, taken when the document is opened and again after each
// save over the file, of the bytes written (the former copy goes then). The engine reads a
// document's objects only when they are needed, so it reads them from here: whatever another
// program later does to the file (rewrites it in place, replaces or deletes it), the open
// document stays the one the user opened, and a copy saved from it never mixes two versions.
//
// The copy is an unnamed file on disk, not memory: in the document's own folder only where the
// file system clones the file (sharing its blocks, so it takes no room there), else in the
// user's cache folder where that keeps ample room after the copy. Else none is taken, and the
// check before a save (ExternalChanges.h) guards against a file changed meanwhile. The system
// frees the copy when it is closed, also after a crash.
class SourceSnapshot {
public:
    // Null when no copy could be made (no room, no usable folder); the document is then read
    // from its file.
    static std::unique_ptr<SourceSnapshot> Take(const ioPath& file);
    ~SourceSnapshot();
    SourceSnapshot(const SourceSnapshot&) = delete;
    SourceSnapshot& operator=(const SourceSnapshot&) = delete;

    // For the engine, which moves its position freely; others read with pread.
    FILE* stream() const { return m_stream; }
    int descriptor() const;
    // The file as it was when copied.
    const FileIdentity& original() const { return m_original; }
    // The digest of the copied bytes, worked out on first use.
    const std::string& Digest() const;

private:
    SourceSnapshot(FILE* stream, const FileIdentity& original);

    FILE* m_stream;
    FileIdentity m_original;
    mutable std::string m_digest;
};

}  // namespace Kestrix::PDF::Pdfium
