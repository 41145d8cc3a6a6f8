#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ShownFont.h"
#include "TextLayout.h"
#include "docengine/IFont.h"

namespace Kestrix::PDF::Pdfium {

// The Unicode characters a font's character id stands for, as a reader extracts them (at most
// eight); U+FFFD when the font does not tell.
int UnicodeOf(const pdf_font_desc& font, int cid, int (&out)[8]);

// How far a glyph moves the pen, in thousandths of the font size, as the font's PDF widths say.
double AdvanceOf(fz_context* ctx, pdf_font_desc* font, int cid);

// What a font as a document uses it can show: its own code for every character it has a glyph
// for. The font stays alive with the coder.
FontCoder CoderOfDocumentFont(fz_context* ctx, std::shared_ptr<pdf_font_desc> font);

// The characters the font has glyphs for, each with the glyph index the engine loads it by.
std::vector<IFont::CharacterGlyph> CharacterGlyphsOf(fz_context* ctx, pdf_font_desc* font);

// What a font shows through `encode`, which gives the bytes of a character's code, with the
// widths its PDF dictionary states. The font must outlive the coder.
FontCoder CoderOfWrittenFont(fz_context* ctx, pdf_font_desc* font,
                             std::function<std::optional<std::string>(std::uint32_t)> encode);

}  // namespace Kestrix::PDF::Pdfium
