#pragma once

#include <vector>

#include "Page.h"

namespace Kestrix::PDF::Pdfium {

// What shows the form focus on a page, in MuPDF's device space of the page.
struct FocusMarks {
    bool focused = false;
    fz_rect frame = fz_empty_rect;   // the focused widget's rectangle
    std::vector<fz_quad> selection;  // one quad per line of selected text
    bool hasCaret = false;
    fz_point caretFrom = {0, 0};
    fz_point caretTo = {0, 0};
};

// The marks of the field of `page` that has the document's focus; none when the focus is
// elsewhere. Throws Kestrix::Exception when MuPDF cannot lay out the field.
FocusMarks FormFocusMarks(Page& page);

// Draws `marks` over what `device` already holds. Plain MuPDF work: call it inside fz_try.
void DrawFocusMarks(fz_context* ctx, fz_device* device, const FocusMarks& marks, fz_matrix ctm);

}  // namespace Kestrix::PDF::Pdfium
