#pragma once

extern "C" {
#include <mupdf/pdf.h>
}

namespace Kestrix::PDF::Pdfium {

// How many of the `claimed` pages (the page tree's /Count) the tree lets a lookup reach. The
// count is only a claim: a file may state far more pages than its tree holds, and lookups then
// succeed for a prefix of the indexes only.
int CountReachablePages(fz_context* ctx, pdf_document* doc, int claimed);

}  // namespace Kestrix::PDF::Pdfium
