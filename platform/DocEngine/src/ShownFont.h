#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PaintedArea.h"
#include "docengine/Records.h"

extern "C" {
#include <mupdf/pdf.h>
}

namespace Kestrix::PDF::Pdfium {

// The font a text object was shown in, kept so that edited text can be written in it again.
struct ShownFont {
    std::string resourceName;  // the name Tf used in the resources the text was drawn with
    std::shared_ptr<pdf_font_desc> desc;
    std::string name;    // as the file names it, subset tag removed
    std::string family;  // as the lifted text reports it
    std::string style;   // "", "Bold", "Italic" or "BoldItalic"
    bool bold = false;
    bool italic = false;
};

// One glyph as the content showed it.
struct ShownGlyph {
    double x = 0;  // origin, page space
    double y = 0;
    int cid = 0;
    std::uint32_t code = 0;       // the bytes of its character code, first byte highest
    std::uint8_t codeLength = 0;  // how many bytes the code has
    std::uint8_t chars = 0;       // UTF-16 units of the text it reads as
    bool spaceBefore = false;     // a word space the reader sees (a gap) comes before it

    std::string CodeBytes() const;
};

// What a hidden text showed, so that writing it back puts every glyph where it was and an edit
// moves only what the edit touched.
struct LiftedText {
    std::shared_ptr<const ShownFont> font;
    bool spaceBefore = false;  // a word space the reader sees before its first glyph
    std::u16string text;       // as lifting reads it, that word space included
    std::vector<ShownGlyph> glyphs;
    double pageSize = 0;           // the font size along the baseline, page space
    double direction[2] = {1, 0};  // the baseline's direction, page space
    float rgb[3] = {0, 0, 0};      // the fill colour before it was rounded to bytes
    // Where it was drawn as the page model reads it: the placement (size excluded) and size.
    TransformMatrix placement;
    float fontSize = 0;
    float alpha = 1;
    std::shared_ptr<const ClipArea> clip;  // null: nothing clipped it
    // The operator as the page's content held it, and the operators that now stand in its
    // place, ending with the show operator at `ordinal` whose signature is `hiddenSignature`.
    int ordinal = -1;
    std::string original;
    std::string replacement;
    std::uint64_t hiddenSignature = 0;
    // Where the replacement starts in the content the hiding wrote.
    std::size_t placedAt = 0;
};

// What a text being written back was lifted from: the hidden texts in reading order and the
// font resource they used.
struct LiftedFont {
    std::vector<const LiftedText*> parts;
    pdf_obj* resource = nullptr;  // borrowed
};

}  // namespace Kestrix::PDF::Pdfium
