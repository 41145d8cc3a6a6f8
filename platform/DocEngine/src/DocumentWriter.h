#pragma once

#include "DocumentState.h"

namespace Kestrix::PDF::Pdfium {

enum class Protection { Drop, Keep };

// Writes the whole document, with unused objects and removed pages dropped, to a temporary file
// beside `path` and renames it over `path`, which must name a file (not a link). The new file
// gets the mode and, where the system allows, the owner of the file it replaces, and the
// document's encryption when asked to keep it. On failure the target is untouched, the
// temporary file is gone and Kestrix::Exception (ErrorCode::Write) is thrown.
void WriteDocument(DocumentState& document, const ioPath& path, Protection protection);

}  // namespace Kestrix::PDF::Pdfium
