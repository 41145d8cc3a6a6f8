#pragma once

#include <cstdint>
#include <vector>

#include "DocumentState.h"

namespace Kestrix::PDF::Pdfium {

// Moves the listed pages (ascending, no repeats) so that the first of them lands at
// `insertionIndex` of the document without them, in their order. The page objects themselves
// are moved, so links, outline entries and named destinations that point at them stay valid.
// Throws Kestrix::Exception: ErrorCode::Argument for a bad list or index, ErrorCode::Page when
// the page tree cannot be changed.
void MovePageObjects(DocumentState& document, const std::vector<std::uint32_t>& sortedPages,
                     std::uint32_t insertionIndex);

}  // namespace Kestrix::PDF::Pdfium
