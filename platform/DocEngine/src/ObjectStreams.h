#pragma once

#include <string>

#include "TemporaryFile.h"

namespace Kestrix::PDF::Pdfium {

// Writes the PDF file `source` again into `target` with its small objects packed into
// compressed object streams, as files made by most producers keep them; MuPDF writes each
// object on its own. The encryption of `source` is kept; `password` opens it. Returns false,
// logging why, when that cannot be done (a write into `target` that failed included); `target`
// then holds nothing useful. Throws Kestrix::Exception (ErrorCode::Write) when the module that
// does the packing cannot be loaded: a save must not quietly drop the file's object streams.
bool PackObjectStreams(const std::string& source, TemporaryFile& target,
                       const std::string& password);

}  // namespace Kestrix::PDF::Pdfium
