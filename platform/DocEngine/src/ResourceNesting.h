#pragma once

extern "C" {
#include <mupdf/pdf.h>
}

namespace Kestrix::PDF::Pdfium {

// Forms and patterns may draw forms and patterns of their own, each through its resources. MuPDF
// follows such chains by recursion when it loads a page, so a hostile chain of a hundred
// thousand forms overflows the stack; it draws no more than a few dozen levels anyway.
constexpr int kMaxResourceNesting = 1024;

// Throws Kestrix::Exception when the resources of `page` nest deeper than kMaxResourceNesting.
// Walks without recursion, looking at each resource dictionary once. Not under fz_try.
void CheckResourceNesting(fz_context* ctx, pdf_obj* page);

}  // namespace Kestrix::PDF::Pdfium
