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

// Copies the annotations of a source page onto its copy (MuPDF's page grafting leaves them
// behind). Links into pages of the same import are pointed at the copies; links into pages left
// behind are dropped, so no reference drags a foreign page tree along. Form widgets become
// fields of the target's form. Popups are not copied. Raises MuPDF errors (fz_throw).
void CopyPageAnnotations(fz_context* ctx, pdf_graft_map* map, pdf_document* source,
                         pdf_obj* sourcePage, pdf_document* target, pdf_obj* targetPage,
                         const CopiedPages& pages);

}  // namespace Kestrix::PDF::Pdfium
