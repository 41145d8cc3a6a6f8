#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "BackgroundDigest.h"
#include "FileIdentity.h"
#include "kestrix/ioPath.h"

namespace Kestrix::PDF::Pdfium {

// The bytes an open document is read from. The engine reads a document's objects only when they
// are needed, so it keeps reading from here as long as the document is open.
//
// Where it can, that is a private copy, taken when the document is opened and again after each
// save over the file, of the bytes written (the former copy goes then): whatever another program
// later does to the file, the open document stays the one the user opened. The copy is an
// unnamed file on disk, not memory: in the document's own folder only where the file system
// clones the file (sharing its blocks, so it takes no room there), else in the user's cache
// folder where that keeps ample room after the copy. The system frees it when it is closed, also
// after a crash.
//
// Else it is the file itself, held open: a file replaced or deleted by another program is still
// read as it was, and one rewritten in place is told by comparing its bytes with a digest of
// those opened (ExternalChanges.h), worked out in the background.
class SourceFile {
public:
    // Null when the file cannot be opened. `known`: the file as the caller last wrote it; when
    // the file opened is that one, its digest need not be worked out again.
    static std::unique_ptr<SourceFile> Open(const ioPath& file, const KnownFile& known = {});
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // For the engine, which moves its position freely; others read with pread.
    FILE* stream() const { return m_stream; }
    bool IsPrivateCopy() const { return m_isCopy; }
    // The file as it was when opened.
    const FileIdentity& original() const { return m_original; }
    // The digest of the bytes as opened; empty when it is not known (the file itself changed
    // before it was read to the end, or cannot be read).
    const std::string& Digest() const;
    // Whether what the engine reads now are still the bytes opened: always for a private copy;
    // for the file itself while it is unchanged or holds the same bytes again.
    bool StillAsOpened() const;
    // The file's identity when it was last known to hold the bytes opened.
    const FileIdentity& LastSeenAsOpened() const { return m_lastSeen; }

private:
    SourceFile(FILE* stream, bool isCopy, const FileIdentity& original);
    int descriptor() const;

    FILE* m_stream;
    bool m_isCopy;
    FileIdentity m_original;
    std::unique_ptr<BackgroundDigest> m_pending;  // the file itself, while its digest is worked out
    mutable std::string m_digest;
    mutable bool m_digestKnown = false;
    mutable FileIdentity m_lastSeen;
};

// Where documents are read from: the program lets the room on the file systems decide, a test
// pins one way.
enum class SourcePlacement { ByRoom, PrivateCopy, FileItself };
void PinSourcePlacement(SourcePlacement placement);

}  // namespace Kestrix::PDF::Pdfium
