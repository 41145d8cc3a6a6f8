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
    // A character the font program draws, and the index of the program's glyph for it as the
    // program's own glyph loader takes it (a CID in a CID-keyed CFF program).
    struct CharacterGlyph {
        char32_t character;
        std::uint32_t glyph;
    };
    // What the document says each glyph of the font program stands for: a subset program often
    // has no character map of its own. Empty when unknown.
    virtual std::vector<CharacterGlyph> GetCharacterGlyphs() const { return {}; }
};

}  // namespace Kestrix::PDF::Pdfium
