#pragma once

#include <memory>

#include "Page.h"
#include "TextSnapshot.h"

namespace Kestrix::PDF::Pdfium {

// Reads the text of the page's content (not of its annotations) in reading order: one symbol per
// character, with the line break pair 13, 10 between lines, boxes and origins in page space, and
// one origin y per line.
std::shared_ptr<TextSnapshot> ExtractText(const Page& page);

}  // namespace Kestrix::PDF::Pdfium
