/*
 * Tells whether a point lies in what a path paints or a clip lets through, and writes clips back
 * as PDF operators. Flattening turns a MuPDF path into straight pieces, which Winding uses to test
 * fills and Nearness to test strokes. PagePath compares the point with the path's box before it
 * starts such a walk. ClipArea follows its chain of outer clips, both to test a point and to write
 * operators, while PaintedPath joins the fill and stroke tests.
 */
#include "PaintedArea.h"

#include <algorithm>
#include <cmath>

#include "ContentRewriter.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

// Owns the path together with the context needed to drop it. The destructor's body runs before the
// members are destroyed, so the context is still there when the path goes.
struct PagePath::Held {
    std::shared_ptr<EngineContext> context;
    fz_path* path = nullptr;
    ~Held() { fz_drop_path(context->get(), path); }
};

namespace {

// Curves are followed in this many straight pieces: close enough for a click.
constexpr int kCurvePieces = 16;

// The path's straight pieces, handed to `Piece` one by one; curves are cut into pieces.
class Flattening {
public:
    virtual ~Flattening() = default;
    // `closing`: the piece that closes a part that the path leaves open.
    virtual void Piece(fz_point from, fz_point to, bool closing) = 0;

    // MuPDF reports no end for a part left open, so one is closed when the next begins and once
    // more after the walk. The null entries make MuPDF send its shorthand segments through the
    // four callbacks given.
    void Walk(fz_context* ctx, const fz_path* path) {
        static const fz_path_walker walker = {
            [](fz_context*, void* arg, float x, float y) {
                auto& self = *static_cast<Flattening*>(arg);
                self.CloseOpenPart();
                self.m_start = self.m_at = {x, y};
                self.m_open = true;
            },
            [](fz_context*, void* arg, float x, float y) {
                auto& self = *static_cast<Flattening*>(arg);
                self.LineTo({x, y});
            },
            [](fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3) {
                auto& self = *static_cast<Flattening*>(arg);
                // Kept aside because LineTo moves m_at, while every point of the curve is computed
                // from its original start.
                const fz_point p0 = self.m_at;
                for (int i = 1; i <= kCurvePieces; ++i) {
                    const float t = float(i) / kCurvePieces;
                    const float u = 1 - t;
                    // Bernstein weights of a cubic curve: at i = 8 they are 1/8, 3/8, 3/8 and 1/8.
                    // At i = 16 only d is left, so the last piece ends exactly on the curve's end
                    // point.
                    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                    self.LineTo(
                        {a * p0.x + b * x1 + c * x2 + d * x3, a * p0.y + b * y1 + c * y2 + d * y3});
                }
            },
            [](fz_context*, void* arg) {
                auto& self = *static_cast<Flattening*>(arg);
                // A close written in the path is a line that stroking draws, hence `closing` is
                // false. Clearing m_open below keeps CloseOpenPart from adding a second one.
                self.Piece(self.m_at, self.m_start, false);
                self.m_at = self.m_start;
                self.m_open = false;
            },
            nullptr,
            nullptr,
            nullptr,
            nullptr};
        fz_walk_path(ctx, path, &walker, this);
        CloseOpenPart();
    }

private:
    void LineTo(fz_point to) {
        Piece(m_at, to, false);
        m_at = to;
        m_open = true;
    }
    void CloseOpenPart() {
        if (m_open) Piece(m_at, m_start, true);
        m_open = false;
    }

    fz_point m_start = {0, 0};
    fz_point m_at = {0, 0};
    bool m_open = false;
};

// Counts how the path winds around a point, every part closed as filling closes it.
class Winding : public Flattening {
public:
    Winding(double x, double y) : m_x(x), m_y(y) {}
    int Turns() const { return m_turns; }
    int Crossings() const { return m_crossings; }

    void Piece(fz_point from, fz_point to, bool) override {
        // One end counts and the other does not, so a corner at the point's height is not counted
        // twice. With m_y = 5, a piece from 0 to 5 is skipped and the next, from 5 to 10, counts
        // as up. Level pieces never count.
        const bool up = from.y <= m_y && to.y > m_y;
        const bool down = to.y <= m_y && from.y > m_y;
        if (!up && !down) return;
        // The sign tells on which side of the piece the point lies; only pieces crossing its
        // height at a larger x count. For a piece from (0,0) to (0,10), the point (-1,5) gives 10
        // and counts, while (1,5) gives -10 and does not.
        const double side = (to.x - from.x) * (m_y - from.y) - (m_x - from.x) * (to.y - from.y);
        if (up && side > 0) ++m_turns, ++m_crossings;
        if (down && side < 0) --m_turns, ++m_crossings;
    }

private:
    double m_x, m_y;
    int m_turns = 0;
    int m_crossings = 0;
};

// Finds whether a line of the path, as stroking draws it, passes near a point.
class Nearness : public Flattening {
public:
    Nearness(double x, double y, double reach) : m_x(x), m_y(y), m_reach(reach) {}
    bool Near() const { return m_near; }

    void Piece(fz_point from, fz_point to, bool closing) override {
        // Stroking leaves an open part open, so its implied closing line cannot be hit.
        if (closing || m_near) return;
        const double dx = to.x - from.x, dy = to.y - from.y;
        const double length2 = dx * dx + dy * dy;
        // Projects the point onto the piece; a piece without length is measured from its start.
        // From (0,0) to (10,0), the point (12,1) gives t = 1.2, clamped to 1, so the distance is
        // taken to the end point: about 2.24.
        double t = length2 > 0 ? ((m_x - from.x) * dx + (m_y - from.y) * dy) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        m_near = std::hypot(from.x + t * dx - m_x, from.y + t * dy - m_y) <= m_reach;
    }

private:
    double m_x, m_y, m_reach;
    bool m_near = false;
};

std::string Point(fz_point p, const fz_matrix& m) {
    p = fz_transform_point(p, m);
    return ExactPdfNumber(p.x) + " " + ExactPdfNumber(p.y) + " ";
}

}  // namespace

// Takes ownership of the path. The holder has it before the first MuPDF call that can fail.
PagePath::PagePath(std::shared_ptr<EngineContext> context, fz_path* path) {
    auto held = std::make_shared<Held>();
    held->context = std::move(context);
    held->path = path;
    fz_context* ctx = held->context->get();
    fz_try(ctx) {
        fz_trim_path(ctx, path);
        m_box = fz_bound_path(ctx, path, nullptr, fz_identity);
    }
    fz_catch(ctx) {
        // An infinite box rules out no point, so the tests still work and merely walk the path
        // each time.
        m_box = fz_infinite_rect;
    }
    m_held = std::move(held);
}

bool PagePath::Encloses(double x, double y, bool evenOdd) const {
    if (!m_held || !fz_is_point_inside_rect(fz_make_point(float(x), float(y)), m_box)) return false;
    Winding winding(x, y);
    winding.Walk(m_held->context->get(), m_held->path);
    // Two nested squares drawn in the same direction give 2 turns and 2 crossings at their centre:
    // inside by the winding rule, outside by even-odd.
    return evenOdd ? winding.Crossings() % 2 == 1 : winding.Turns() != 0;
}

bool PagePath::Passes(double x, double y, double reach) const {
    if (!m_held) return false;
    // The box was measured without a stroke, so it is widened by the reach; otherwise hits on the
    // outer half of a border line would be lost.
    const fz_rect near = fz_expand_rect(m_box, float(reach));
    if (!fz_is_point_inside_rect(fz_make_point(float(x), float(y)), near)) return false;
    Nearness nearness(x, y, reach);
    nearness.Walk(m_held->context->get(), m_held->path);
    return nearness.Near();
}

// Writes the construction operators only, with curves kept as curves; the caller must add the
// operator that clips or paints.
std::string PagePath::Operators(const fz_matrix& m) const {
    if (!m_held) return {};
    struct Writer {
        const fz_matrix& m;
        std::string ops;
    } writer{m, {}};
    static const fz_path_walker walker = {
        [](fz_context*, void* arg, float x, float y) {
            auto& w = *static_cast<Writer*>(arg);
            w.ops += Point({x, y}, w.m) + "m ";
        },
        [](fz_context*, void* arg, float x, float y) {
            auto& w = *static_cast<Writer*>(arg);
            w.ops += Point({x, y}, w.m) + "l ";
        },
        [](fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3) {
            auto& w = *static_cast<Writer*>(arg);
            w.ops += Point({x1, y1}, w.m) + Point({x2, y2}, w.m) + Point({x3, y3}, w.m) + "c ";
        },
        [](fz_context*, void* arg) { static_cast<Writer*>(arg)->ops += "h "; },
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    fz_walk_path(m_held->context->get(), m_held->path, &walker, &writer);
    return writer.ops;
}

// MuPDF errors pass straight through this function and AppendQuad, so call them inside fz_try or
// RunGuarded.
void AppendPath(fz_context* ctx, fz_path* to, const fz_path* from) {
    static const fz_path_walker walker = {
        [](fz_context* c, void* arg, float x, float y) {
            fz_moveto(c, static_cast<fz_path*>(arg), x, y);
        },
        [](fz_context* c, void* arg, float x, float y) {
            fz_lineto(c, static_cast<fz_path*>(arg), x, y);
        },
        [](fz_context* c, void* arg, float x1, float y1, float x2, float y2, float x3, float y3) {
            fz_curveto(c, static_cast<fz_path*>(arg), x1, y1, x2, y2, x3, y3);
        },
        [](fz_context* c, void* arg) { fz_closepath(c, static_cast<fz_path*>(arg)); },
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    fz_walk_path(ctx, from, &walker, to);
}

// The corners go round the quad; swapping the last two would make the outline cross itself.
void AppendQuad(fz_context* ctx, fz_path* to, const fz_quad& quad) {
    fz_moveto(ctx, to, quad.ll.x, quad.ll.y);
    fz_lineto(ctx, to, quad.lr.x, quad.lr.y);
    fz_lineto(ctx, to, quad.ur.x, quad.ur.y);
    fz_lineto(ctx, to, quad.ul.x, quad.ul.y);
    fz_closepath(ctx, to);
}

PagePath QuadPath(const std::shared_ptr<EngineContext>& context, const fz_quad& quad) {
    fz_context* ctx = context->get();
    fz_path* path = nullptr;
    RunGuarded(ctx, "Cannot record a clip", ErrorCode::Page, [&] {
        // The path is set inside fz_try and read in fz_catch, so without fz_var its value could be
        // lost in the jump between them.
        fz_var(path);
        fz_try(ctx) {
            path = fz_new_path(ctx);
            AppendQuad(ctx, path, quad);
        }
        fz_catch(ctx) {
            fz_drop_path(ctx, path);
            fz_rethrow(ctx);
        }
    });
    return PagePath(context, path);
}

bool ClipArea::Contains(double x, double y) const {
    // Nested clips intersect: the first one that leaves the point out settles the answer.
    for (const ClipArea* clip = this; clip; clip = clip->outer.get())
        if (!clip->path.Encloses(x, y, clip->evenOdd)) return false;
    return true;
}

namespace {

// Glyphs in clipping mode clip once their text object ends; the text state is left as
// content starts it.
std::string TextClipOperators(const std::vector<ClipGlyph>& glyphs, const fz_matrix& m,
                              const std::function<std::string(pdf_obj* font)>& fontName) {
    static const char digits[] = "0123456789ABCDEF";
    std::string ops = "BT 7 Tr ";
    for (const ClipGlyph& glyph : glyphs) {
        // The font size is written as 1, so this matrix has to carry the glyph's whole scale. Tm
        // replaces the previous matrix, which places each glyph independently of the advance of
        // the one before.
        const fz_matrix trm = fz_concat(glyph.trm, m);
        ops += fontName(glyph.font.get()) + " 1 Tf ";
        for (const float v : {trm.a, trm.b, trm.c, trm.d, trm.e, trm.f})
            ops += ExactPdfNumber(v) + " ";
        ops += "Tm <";
        // Unsigned, so that bytes above 127 do not give a negative index into the digits.
        for (const unsigned char c : glyph.code) {
            ops += digits[c >> 4];
            ops += digits[c & 15];
        }
        ops += "> Tj ";
    }
    // The rendering mode outlasts ET; without the reset, later text would go on clipping instead
    // of being painted.
    return ops + "0 Tr ET ";
}

}  // namespace

std::string ClipArea::Operators(const fz_matrix& m,
                                const std::function<std::string(pdf_obj* font)>& fontName) const {
    std::string ops;
    for (const ClipArea* clip = this; clip; clip = clip->outer.get())
        ops = (clip->glyphs.empty() ? clip->path.Operators(m) + (clip->evenOdd ? "W* n " : "W n ")
                                    : TextClipOperators(clip->glyphs, m, fontName)) +
              ops;
    return ops;
}

bool PaintedPath::Covers(double x, double y) const {
    return (filled && path.Encloses(x, y, evenOdd)) || (stroked && path.Passes(x, y, reach));
}

}  // namespace Kestrix::PDF::Pdfium
