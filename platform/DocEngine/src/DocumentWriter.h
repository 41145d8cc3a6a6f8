#pragma once

#include <functional>
#include <string>

#include "DocumentState.h"

namespace Kestrix::PDF::Pdfium {

enum class Protection { Drop, Keep };

// Writes the document to a temporary file beside `path` and renames it over `path`, which must
// name a file (not a link), after `checkTarget` found, under the lock every save takes
// (TargetLock.h), that the file there may be replaced; what it throws leaves the file as it was.
// The new file gets the mode and, where the system allows, the owner of the file it replaces.
// Returns the identity and the digest of the file written (FileIdentity.h).
//
// A digitally signed document gets its changes appended, as an update, to the bytes it was read
// from, so every signature still verifies for the revision it signed. Where that cannot be
// (removed pages must leave the file, a repaired file has no trustworthy bytes to append to, a
// copy without the document's encryption) it throws Kestrix::Exception
// (ErrorCode::SignaturesWouldBreak) unless the document allows breaking them. Every other document
// is written whole, with removed pages and whatever nothing refers to any more left out, small
// objects packed into object streams where the file it was read from had them, and its encryption
// when asked to keep it.
//
// Every write, the flush to the disk and the close are checked before the target is replaced.
// On failure the target is untouched, the temporary files are gone and Kestrix::Exception is
// thrown: ErrorCode::DiskFull when the disk or the user's quota had no room, else
// ErrorCode::Write.
KnownFile WriteDocument(DocumentState& document, const ioPath& path, Protection protection,
                        const std::function<void()>& checkTarget);

}  // namespace Kestrix::PDF::Pdfium
