#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineContext.h"

extern "C" {
#include <mupdf/pdf.h>
}

namespace Kestrix::PDF::Pdfium {

// A path of a page's content in page space, no longer changed. Copies share it.
class PagePath {
public:
    PagePath() = default;
    // Takes over `path`.
    PagePath(std::shared_ptr<EngineContext> context, fz_path* path);

    explicit operator bool() const { return bool(m_held); }
    const fz_rect& Box() const { return m_box; }
    // Whether filling the path, each of its parts closed, paints the point.
    bool Encloses(double x, double y, bool evenOdd) const;
    // Whether the path's lines pass within `reach` of the point.
    bool Passes(double x, double y, double reach) const;
    // The path as content operators ("m", "l", "c", "h"), each point mapped by `m`.
    std::string Operators(const fz_matrix& m) const;

private:
    struct Held;
    std::shared_ptr<const Held> m_held;
    fz_rect m_box = fz_empty_rect;
};

// Appends the parts of `from` to `to`. Throws a MuPDF error.
void AppendPath(fz_context* ctx, fz_path* to, const fz_path* from);

// Appends the outline of `quad`. Throws a MuPDF error.
void AppendQuad(fz_context* ctx, fz_path* to, const fz_quad& quad);

// The outline of `quad` as a path. Throws Kestrix::Exception.
PagePath QuadPath(const std::shared_ptr<EngineContext>& context, const fz_quad& quad);

// A glyph shown to clip: its font dictionary, its code and where it stood (page space, font
// size 1).
struct ClipGlyph {
    std::shared_ptr<pdf_obj> font;
    std::string code;
    fz_matrix trm = fz_identity;
};

// What the clip in force leaves to be painted: its path within every clip set before it.
struct ClipArea {
    std::shared_ptr<const ClipArea> outer;  // null: the page itself
    PagePath path;
    bool evenOdd = false;
    // A clip that text set: its glyphs, when they can be shown again; `path` is their outlines.
    std::vector<ClipGlyph> glyphs;

    bool Contains(double x, double y) const;
    // Operators that set the same clip in page space mapped by `m`, outermost first: text
    // clips by their glyphs again, in the font resource `fontName` names.
    std::string Operators(const fz_matrix& m,
                          const std::function<std::string(pdf_obj* font)>& fontName) const;
};

// Where a painted path puts paint.
struct PaintedPath {
    PagePath path;
    bool filled = false;
    bool evenOdd = false;
    bool stroked = false;
    double reach = 0;  // half the stroke's width, page space

    bool Covers(double x, double y) const;
};

}  // namespace Kestrix::PDF::Pdfium
