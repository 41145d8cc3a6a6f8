#pragma once

#include <cstdint>

#include "DocumentState.h"
#include "docengine/IBitmap.h"

namespace Kestrix::PDF::Pdfium {

// Adds a page of width x height points at `index` that shows the bitmap stretched over it.
void InsertBitmapPage(DocumentState& document, std::uint32_t index, double width, double height,
                      const IBitmap& bitmap);

}  // namespace Kestrix::PDF::Pdfium
