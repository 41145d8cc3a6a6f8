#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ShownFont.h"
#include "docengine/IPageObject.h"
#include "docengine/Records.h"

namespace Kestrix::PDF::Pdfium {

// How a text object was shown, so that hiding it can put an operator in its place that moves
// the text position exactly as far and shows nothing.
struct ShowOperation {
    std::string keyword;      // "Tj", "TJ", "'" or "\""
    std::string bytes;        // the string operand of Tj, ' and "; empty for TJ
    std::string replacement;  // operators with the same effect on the text state; empty: none
};

// One object drawn by a page's content, in page space.
struct PageObjectRecord {
    IPageObject::Type type = IPageObject::Unknown;
    Rect box;
    TransformMatrix matrix;
    // Position among the page content's operators of its kind (text: show operators; image:
    // image operators); -1 when a form XObject draws the object, which the page cannot edit.
    int ordinal = -1;
    bool liftable = false;
    bool drawn = true;  // false for what optional content hides
    // Text: one show operator in one font, size and colour; the matrix excludes the size.
    std::u16string text;
    std::vector<std::pair<double, double>> glyphOrigins;
    std::vector<ShownGlyph> glyphs;
    std::vector<fz_quad> cells;  // where a click reaches the text, one per glyph
    std::string fontName;        // as the file names it, subset tag removed
    bool bold = false;
    bool italic = false;
    float fontSize = 0;
    RGBAColor color;
    float rgb[3] = {0, 0, 0};  // the colour before rounding
    ShowOperation show;
    ShownFont font;
    // Show operators that continue one another on a line read as one run: a click lifts them
    // together. Pen positions (page space) are where the operator starts and leaves the text.
    int block = -1;  // which BT ... ET
    fz_point penStart = {0, 0};
    fz_point penEnd = {0, 0};
    bool joinsPrevious = false;
    bool spaceBefore = false;  // a reader sees a word space between the previous run and this
    // Image: the decoded-on-demand picture, kept alive with the document's context.
    std::shared_ptr<fz_image> image;
    std::string imageName;  // resource name of a drawn image; empty for an inline one

    bool Hits(double x, double y) const;
};

}  // namespace Kestrix::PDF::Pdfium
