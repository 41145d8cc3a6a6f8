#pragma once

#include "DestinationCopier.h"

namespace Kestrix::PDF::Pdfium {

// Copies the annotations of a source page onto its copy (MuPDF's page grafting leaves them
// behind). Links into pages of the same import are pointed at the copies, also those that name
// their destination; links into pages left behind are dropped, so no reference drags a foreign
// page tree along. Form widgets become fields of the target's form. Popups are not copied.
// Raises MuPDF errors (fz_throw).
void CopyPageAnnotations(fz_context* ctx, const PageCopy& pages, pdf_obj* sourcePage,
                         pdf_obj* targetPage);

}  // namespace Kestrix::PDF::Pdfium
