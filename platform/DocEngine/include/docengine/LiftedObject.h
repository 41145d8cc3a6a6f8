#pragma once

#include <memory>
#include <string>

#include "docengine/IBitmap.h"
#include "docengine/IFont.h"
#include "docengine/IPageObject.h"
#include "docengine/Records.h"

namespace Kestrix::PDF::Pdfium {

// What a click lifted off a page for editing: the object as an editor shows it and writes it
// back. Its source stays hidden in the page under the metadata id it was lifted with.
struct LiftedObject {
    IPageObject::Type type = IPageObject::Unknown;  // Text or Image
    // Image: maps the unit square onto the page. Text: the text's origin and axes, of unit
    // length at most; the font size carries the scale.
    TransformMatrix matrix;
    // Text: the parts of the run a click reaches, joined in the order the page draws them, with
    // the font, size and colour of the first.
    std::u16string text;
    std::shared_ptr<IFont> font;
    float fontSize = 0;
    RGBAColor color;
    // Image: the picture's pixels (IImageObject::GetBitmap).
    std::shared_ptr<IBitmap> bitmap;
};

}  // namespace Kestrix::PDF::Pdfium
