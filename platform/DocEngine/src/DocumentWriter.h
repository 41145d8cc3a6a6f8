#pragma once

#include "DocumentState.h"

namespace Kestrix::PDF::Pdfium {

// Writes the whole document, unencrypted and with unused objects dropped, to a temporary file
// beside `path` and renames it over `path`. On failure the target is untouched, the temporary
// file is gone and Kestrix::Exception (ErrorCode::Write) is thrown.
void WriteDocument(DocumentState& document, const ioPath& path);

}  // namespace Kestrix::PDF::Pdfium
