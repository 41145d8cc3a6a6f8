#pragma once

#include <memory>

#include "docengine/IBitmap.h"
#include "docengine/IPage.h"

namespace Kestrix::PDF::Pdfium {

// Draws a page, with its annotations and form fields, scaled to fill a bitmap.
class IPageRenderer {
public:
    enum Status : int { NotStarted = 0, Done = 1, Failed = 2 };

    virtual ~IPageRenderer() = default;
    // `print` draws what is meant for print (optional content, annotation flags) instead of the
    // screen. Unsupported bitmap formats and empty pages leave the bitmap unchanged (Failed).
    virtual Status Render(IPage& page, IBitmap& bitmap, bool print) = 0;
    // Draws only part of the page as it would look scaled to `pageWidth` x `pageHeight` pixels:
    // the bitmap's top-left pixel is pixel (`left`, `top`) of that whole-page picture. Lets a
    // view show any zoom sharply while allocating no more than the part it shows.
    virtual Status RenderRegion(IPage& page, IBitmap& bitmap, int pageWidth, int pageHeight,
                                int left, int top, bool print) = 0;
    virtual Status GetStatus() const = 0;
    // Any thread: a Render under way stops soon and, like every later one, returns Failed.
    virtual void Abort() = 0;
    // Whether Abort was called: a Failed render was then stopped, not broken.
    virtual bool WasAborted() const = 0;
};

std::unique_ptr<IPageRenderer> CreatePageRenderer();

}  // namespace Kestrix::PDF::Pdfium
