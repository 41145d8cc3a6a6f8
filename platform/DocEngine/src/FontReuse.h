#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ShownFont.h"
#include "docengine/Records.h"

namespace Kestrix::PDF::Pdfium {

// The Unicode characters a font's character id stands for, as a reader extracts them (at most
// eight); U+FFFD when the font does not tell.
int UnicodeOf(const pdf_font_desc& font, int cid, int (&out)[8]);

// The show operators that write `text` (lines split at line feeds, T* between them) in the
// font the parts were lifted in, for text drawn at `matrix` (font size excluded) with size
// `size`. A text as it was lifted gets every glyph back where it stood; other text is written
// with the font's own codes and widths. Nothing when the font has no glyph for a character.
std::optional<std::string> ShowInLiftedFont(fz_context* ctx,
                                            const std::vector<const LiftedText*>& parts,
                                            const std::u16string& text, float size,
                                            const TransformMatrix& matrix);

}  // namespace Kestrix::PDF::Pdfium
