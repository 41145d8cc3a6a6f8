#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrix::PDF::Pdfium {

class IFont {
public:
    virtual ~IFont() = default;
    virtual std::string GetFamilyName() const = 0;  // UTF-8, spaces removed ("TimesNewRoman")
    virtual std::string GetStyleName() const = 0;   // "", "Bold", "Italic" or "BoldItalic"
    virtual bool IsBold() const = 0;
    virtual bool IsItalic() const = 0;
    virtual bool IsValid() const = 0;
    // The font program the document embeds, so that the text can be shown in the very font it
    // is drawn with; empty when the document does not embed one.
    virtual std::vector<std::uint8_t> GetFontProgram() const { return {}; }
};

}  // namespace Kestrix::PDF::Pdfium
