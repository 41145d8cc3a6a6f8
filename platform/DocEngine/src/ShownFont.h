#pragma once

#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <mupdf/pdf.h>
}

namespace Kestrix::PDF::Pdfium {

// The font a text object was shown in, kept so that edited text can be written in it again.
struct ShownFont {
    std::string resourceName;  // the name Tf used in the page's resources
    std::shared_ptr<pdf_font_desc> desc;
    std::string family;     // as the lifted text reports it
    std::string style;      // "", "Bold", "Italic" or "BoldItalic"
    float spaceAdjust = 0;  // the TJ number that stood for a word space; 0: none seen
};

// One glyph as the content showed it.
struct ShownGlyph {
    std::string code;  // the bytes of its character code
    int cid = 0;
    double x = 0;  // origin, page space
    double y = 0;
};

// What a hidden text showed, so that writing it back unchanged puts every glyph where it was.
struct LiftedText {
    ShownFont font;
    std::u16string text;  // as lifting reads it, a word space before it included
    std::vector<ShownGlyph> glyphs;
    double pageSize = 0;           // the font size along the baseline, page space
    double direction[2] = {1, 0};  // the baseline's direction, page space
    float rgb[3] = {0, 0, 0};      // the fill colour before it was rounded to bytes
};

// What a text being written back was lifted from: the hidden texts and their font resource.
struct LiftedFont {
    std::vector<const LiftedText*> parts;
    pdf_obj* resource = nullptr;  // borrowed
};

}  // namespace Kestrix::PDF::Pdfium
