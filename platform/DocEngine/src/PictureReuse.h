#pragma once

#include <cstdint>

#include "DocumentState.h"
#include "PageObjectRecord.h"
#include "docengine/IBitmap.h"

namespace Kestrix::PDF::Pdfium {

// Keeps, with the page's hiding under `hiddenId`, the image XObject the lifted picture was drawn
// with and a digest of the pixels it was lifted with. Pictures an XObject draws in the colour of
// the moment (stencil masks) and inline ones are not kept.
void KeepLiftedPicture(DocumentState& document, int pageObject, int hiddenId,
                       const PageObjectRecord& record, const IBitmap& pixels);

// The image XObject (a new reference) the picture hidden under `hiddenId` was drawn with, when
// `bitmap` holds the very pixels it was lifted with; null otherwise.
pdf_obj* LiftedPictureOf(DocumentState& document, int pageObject, int hiddenId,
                         const IBitmap& bitmap);

}  // namespace Kestrix::PDF::Pdfium
