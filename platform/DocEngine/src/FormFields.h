#pragma once

#include "Page.h"

namespace Kestrix::PDF::Pdfium {

// The IPage::FieldType of the topmost form widget under the page-space point; NoField if none.
int FieldTypeAt(const Page& page, double x, double y);

}  // namespace Kestrix::PDF::Pdfium
