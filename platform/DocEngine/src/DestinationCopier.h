#pragma once

extern "C" {
#include <mupdf/pdf.h>
}

namespace Kestrix::PDF::Pdfium {

// Pages copied in one import: the source page object numbers and the new pages, side by side.
struct CopiedPages {
    const int* sourceNumbers;
    pdf_obj* const* targets;
    int count;
};

// One import of pages from `source` into `target` (the same document when pages are duplicated
// in place); `map` grafts the objects that come along.
struct PageCopy {
    pdf_graft_map* map;
    pdf_document* source;
    pdf_document* target;
    CopiedPages pages;
};

// The target's form of a destination of the source. Named destinations are looked up in the
// source and written out explicitly, since the source's name tree does not come along; a page
// of the source becomes its copy. Within one document the destination is kept as it is. Null
// when it leads to a page that was not copied or names nothing.
pdf_obj* CopyDestination(fz_context* ctx, const PageCopy& copy, pdf_obj* destination);

// A copy of an action without its chained /Next actions; null for a GoTo that leads nowhere.
pdf_obj* CopyAction(fz_context* ctx, const PageCopy& copy, pdf_obj* action);

}  // namespace Kestrix::PDF::Pdfium
