#pragma once

#include "DocumentState.h"

namespace Kestrix::PDF::Pdfium {

// Whether a form field of the document holds a digital signature, found through the form's
// fields or through the widget annotations of its pages. A form that cannot be read counts as
// unsigned.
bool HasSignedFields(DocumentState& document);

}  // namespace Kestrix::PDF::Pdfium
