#pragma once

#include "DocumentState.h"

namespace Kestrix::PDF::Pdfium {

// Whether a form field of the document holds a digital signature. A form that cannot be read
// counts as unsigned.
bool HasSignedFields(DocumentState& document);

}  // namespace Kestrix::PDF::Pdfium
