#pragma once

#include <string>

namespace Kestrix::PDF::Pdfium {

class IFont {
public:
    virtual ~IFont() = default;
    virtual std::string GetFamilyName() const = 0;  // UTF-8, spaces removed ("TimesNewRoman")
    virtual std::string GetStyleName() const = 0;   // "", "Bold", "Italic" or "BoldItalic"
    virtual bool IsBold() const = 0;
    virtual bool IsItalic() const = 0;
    virtual bool IsValid() const = 0;
};

}  // namespace Kestrix::PDF::Pdfium
