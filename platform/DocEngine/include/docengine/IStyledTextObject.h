#pragma once

#include <memory>
#include <string>

#include "docengine/IFont.h"
#include "docengine/IPageObject.h"

namespace Kestrix::PDF::Pdfium {

class IPage;

// A run of text in one font, size and colour; the matrix excludes the font size.
class IStyledTextObject : public virtual IPageObject {
public:
    virtual std::u16string GetText(const IPage& page) const = 0;
    virtual std::shared_ptr<IFont> GetFont() const = 0;
    virtual float GetFontSize() const = 0;
    virtual RGBAColor GetColor() const = 0;
};

}  // namespace Kestrix::PDF::Pdfium
