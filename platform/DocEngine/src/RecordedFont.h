/*
 * Holds a font's family, style flags, program and glyphs as fixed when it was constructed, and
 * answers the IFont queries with copies of them.
 */
#pragma once

#include <string>
#include <vector>

#include "docengine/IFont.h"

namespace Kestrix::PDF::Pdfium {

// A font as a page's content names it: "Times-BoldItalic", "Arial,Bold", "Helvetica".
class RecordedFont : public IFont {
public:
    RecordedFont(const std::string& name, bool bold, bool italic,
                 std::vector<std::uint8_t> program = {}, std::vector<CharacterGlyph> glyphs = {});
    std::string GetFamilyName() const override { return m_family; }
    std::string GetStyleName() const override {
        // Rebuilt from the flags, not taken from the name: "Oblique" comes back as "Italic", and a
        // font with neither flag gives an empty string.
        return std::string(m_bold ? "Bold" : "") + (m_italic ? "Italic" : "");
    }
    bool IsBold() const override { return m_bold; }
    bool IsItalic() const override { return m_italic; }
    bool IsValid() const override { return m_valid; }
    std::vector<std::uint8_t> GetFontProgram() const override { return m_program; }
    std::vector<CharacterGlyph> GetCharacterGlyphs() const override { return m_glyphs; }

private:
    std::string m_family;
    bool m_bold = false;
    bool m_italic = false;
    // False only for an empty name; a missing program does not matter.
    bool m_valid;
    std::vector<std::uint8_t> m_program;
    std::vector<CharacterGlyph> m_glyphs;
};

}  // namespace Kestrix::PDF::Pdfium
