#pragma once

#include <memory>

#include "EngineContext.h"
#include "docengine/IBitmap.h"

namespace Kestrix::PDF::Pdfium {

// The picture as the page shows it: Gray for a grey picture, Bgra (straight alpha) when it has
// transparency of its own or a soft mask, Bgrx otherwise; always in its own pixel size.
// Throws Kestrix::Exception when the picture cannot be decoded.
std::unique_ptr<IBitmap> BitmapOfImage(fz_context* ctx, fz_image* image);

}  // namespace Kestrix::PDF::Pdfium
