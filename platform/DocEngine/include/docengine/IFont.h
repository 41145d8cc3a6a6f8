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
    // The font program the text is drawn with, so that it can be shown in that very font: the
    // one the document embeds, else the engine's stand-in for the font; empty when there is none.
    virtual std::vector<std::uint8_t> GetFontProgram() const { return {}; }
};

}  // namespace Kestrix::PDF::Pdfium
