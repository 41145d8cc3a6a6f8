#pragma once

#include <cstdint>

#include "DocumentState.h"
#include "docengine/IBitmap.h"

namespace Kestrix::PDF::Pdfium {

// Writes the bitmap into the document as an image XObject (with a soft mask for Bgra) and
// returns a new reference to it. Raises MuPDF errors (fz_throw); the bitmap must be valid.
pdf_obj* AddBitmapImage(fz_context* ctx, pdf_document* doc, const IBitmap& bitmap);

// Adds a page of width x height points at `index` that shows the bitmap stretched over it.
void InsertBitmapPage(DocumentState& document, std::uint32_t index, double width, double height,
                      const IBitmap& bitmap);

}  // namespace Kestrix::PDF::Pdfium
