/*
 * Splits a font name into family and style at the first hyphen or comma, and combines the style
 * words with the flags passed in.
 */
#include "RecordedFont.h"

#include <algorithm>

namespace Kestrix::PDF::Pdfium {

RecordedFont::RecordedFont(const std::string& name, bool bold, bool italic,
                           std::vector<std::uint8_t> program, std::vector<CharacterGlyph> glyphs)
    : m_valid(!name.empty()), m_program(std::move(program)), m_glyphs(std::move(glyphs)) {
    // "Times-BoldItalic" cuts at 5, giving "Times" and "BoldItalic"; "Helvetica" has no cut and is
    // all family.
    const std::size_t cut = name.find_first_of("-,");
    m_family = name.substr(0, cut);
    m_family.erase(std::remove(m_family.begin(), m_family.end(), ' '), m_family.end());
    const std::string style = cut == std::string::npos ? "" : name.substr(cut + 1);
    m_bold = bold || style.find("Bold") != std::string::npos;
    m_italic = italic || style.find("Italic") != std::string::npos ||
               style.find("Oblique") != std::string::npos;
}

}  // namespace Kestrix::PDF::Pdfium
