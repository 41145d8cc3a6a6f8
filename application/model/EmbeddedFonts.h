#pragma once

#include <docengine/IFont.h>

#include <QString>
#include <cstdint>
#include <vector>

namespace Kestrix::PDF {

// Makes a font program a document embeds available to the window system, once per program, under
// a family name of its own and with `glyphs` as its characters where the program's own may be
// missing; returns the family, empty when the window system cannot read the program. GUI thread
// only.
QString RegisterEmbeddedFont(const std::vector<std::uint8_t>& program,
                             const std::vector<Pdfium::IFont::CharacterGlyph>& glyphs = {});

}  // namespace Kestrix::PDF
