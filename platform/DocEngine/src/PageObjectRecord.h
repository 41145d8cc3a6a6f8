#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PaintedArea.h"
#include "ShownFont.h"
#include "docengine/IPageObject.h"
#include "docengine/Records.h"

namespace Kestrix::PDF::Pdfium {

// What a text or picture object shows beyond its place; paths and shadings, by far the most
// objects of heavy pages, carry none, so that their records stay small. Not changed once the
// object is listed: copies of a page's list share it.
struct ShownDetail {
    // Text: one show operator in one font, size and colour; the matrix excludes the size.
    std::u16string text;
    std::vector<ShownGlyph> glyphs;
    std::vector<fz_quad> cells;  // where a click reaches the text, one per visible glyph
    std::shared_ptr<const ShownFont> font;
    float fontSize = 0;
    RGBAColor color;
    float rgb[3] = {0, 0, 0};  // the colour before rounding
    // Operators with the same effect on the text state that show nothing; empty: none.
    std::string replacement;
    // Pen positions (page space) are where the operator starts and leaves the text.
    int block = -1;  // which BT ... ET
    fz_point penStart = {0, 0};
    fz_point penEnd = {0, 0};
    // Image: the decoded-on-demand picture, kept alive with the document's context.
    std::shared_ptr<fz_image> image;
    std::string imageName;  // resource name of a drawn image; empty for an inline one
    // Drawn through the page's own resources: by the page's content or by a form that has none.
    bool pageResources = false;
};

// One object drawn by a page's content, in page space.
struct PageObjectRecord {
    IPageObject::Type type = IPageObject::Unknown;
    Rect box;
    TransformMatrix matrix;
    // Position among the page content's operators of its kind (text: show operators; image:
    // image operators); -1 when a form XObject draws the object, which the page cannot edit.
    int ordinal = -1;
    // The operator and the operands the interpreter ran it with, for the page's own objects.
    std::uint64_t signature = 0;
    bool liftable = false;
    bool drawn = true;  // false for what optional content hides
    // Painted so that what lies beneath shows through (partly transparent, or blended): it
    // hides nothing from a click.
    bool seeThrough = false;
    // Show operators that continue one another on a line read as one run: a click lifts them
    // together.
    bool joinsPrevious = false;
    bool spaceBefore = false;  // a reader sees a word space between the previous run and this
    std::shared_ptr<ShownDetail> shown;          // text and pictures; null for other objects
    std::shared_ptr<const ClipArea> clip;        // null: nothing clips it
    std::shared_ptr<const PaintedPath> outline;  // paths: where they put paint

    bool Hits(double x, double y) const;
    // The text a click reads: a word space before it included.
    std::u16string ReadText() const { return (spaceBefore ? u" " : u"") + shown->text; }
};

}  // namespace Kestrix::PDF::Pdfium
