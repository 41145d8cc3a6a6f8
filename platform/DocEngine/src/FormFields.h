#pragma once

#include "Page.h"

namespace Kestrix::PDF::Pdfium {

// The IPage::FieldType of the topmost form widget under the page-space point; NoField if none.
int FieldTypeAt(const Page& page, double x, double y);

// The topmost form widget under the page-space point, or null; its place in the page's widget
// list goes to `position` when given. MuPDF errors are thrown: call it inside a guard.
pdf_annot* WidgetAt(const Page& page, double x, double y, int* position);

}  // namespace Kestrix::PDF::Pdfium
