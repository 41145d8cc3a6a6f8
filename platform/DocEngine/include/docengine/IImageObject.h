#pragma once

#include <memory>

#include "docengine/IBitmap.h"
#include "docengine/IPageObject.h"

namespace Kestrix::PDF::Pdfium {

// An image placed on a page; its matrix maps the unit square onto the page.
class IImageObject : public virtual IPageObject {
public:
    // A decoded copy of the image, Bgra or Bgrx; null when it cannot be decoded.
    virtual std::unique_ptr<IBitmap> GetBitmap() const = 0;
};

}  // namespace Kestrix::PDF::Pdfium
