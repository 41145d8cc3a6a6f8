#pragma once

#include <QImage>
#include <memory>

#include "docengine/IBitmap.h"

namespace Kestrix::PDF::Util {

// The image in a layout the engine takes as it is: Format_RGB32 for opaque images,
// Format_ARGB32 (straight alpha) for images with alpha, Format_Grayscale8 as it is. A null
// image stays null.
QImage ConvertToConvinientFormat(const QImage& image);

// An engine bitmap over the image's own pixels (no copy): RGB32 -> Bgrx, ARGB32 -> Bgra,
// Grayscale8 -> Gray, RGB888 -> Bgr (bytes taken as they are). The image must outlive the
// bitmap. Null for a null image or any other format.
std::unique_ptr<Pdfium::IBitmap> CreateBitmapFromQImage(QImage& image);

// A deep copy of the bitmap as an image of the matching format; null for an unknown format.
QImage CreateImageFromBitmap(const Pdfium::IBitmap& bitmap);

}  // namespace Kestrix::PDF::Util
