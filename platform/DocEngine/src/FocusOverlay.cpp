/*
 * Works out what shows the form focus on a page and paints it over a rendered bitmap, in two
 * separate steps. FormFocusMarks asks FormFiller for the focused widget, takes its rectangle and,
 * for a text field, has TextMarker find the selection and caret in MuPDF's own layout of the
 * field. The marks stay in the page's device space until DrawFocusMarks applies the caller's
 * matrix. The first step turns MuPDF errors into exceptions through RunGuarded, while the drawing
 * step lets them pass to the caller's fz_try.
 */
#include "FocusOverlay.h"

#include <algorithm>
#include <memory>

#include "FormFiller.h"
#include "Unicode.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

const float kFrameColor[3] = {0.0f, 0.35f, 0.85f};
const float kSelectionColor[3] = {0.2f, 0.45f, 0.95f};
constexpr float kSelectionAlpha = 0.35f;
const float kCaretColor[3] = {0.0f, 0.0f, 0.0f};
// A text line's extent around its baseline, in units of the font size.
constexpr float kDescent = 0.2f;
constexpr float kAscent = 0.8f;

struct LayoutDeleter {
    fz_context* ctx;
    void operator()(fz_layout_block* block) const { fz_drop_layout(ctx, block); }
};
using LayoutPtr = std::unique_ptr<fz_layout_block, LayoutDeleter>;

// The text's bytes in UTF-8 before the UTF-16 position `index`; the layout counts in bytes.
int Utf8Offset(const std::u16string& text, int index) {
    // In "aéb" the position 2 becomes byte offset 3, since "é" is one UTF-16 unit but two bytes in
    // UTF-8. The index is clamped first, so one outside the text counts as its start or end.
    return int(ToUtf8(text.substr(0, std::size_t(std::clamp(index, 0, int(text.size()))))).size());
}

// Marks the selection [from, to) and the caret (byte offsets into `value`) of a laid-out field.
class TextMarker {
public:
    // Offsets are found by subtracting `value` from the layout's character pointers, so `value`
    // must be the very string the layout was made from, not a copy, and must stay alive while
    // marking.
    TextMarker(const fz_layout_block& layout, const char* value, FocusMarks& marks)
        : m_layout(layout), m_value(value), m_marks(marks) {}

    void Mark(int from, int to, int caret) {
        for (const fz_layout_line* line = m_layout.head; line; line = line->next) {
            MarkSelection(*line, from, to);
            // The first line that accepts the caret keeps it; later lines are then searched for
            // the selection only.
            if (!m_marks.hasCaret) MarkCaret(*line, caret);
        }
    }

private:
    int Offset(const char* p) const { return int(p - m_value); }

    void MarkSelection(const fz_layout_line& line, int from, int to) {
        float left = 0, right = 0;
        bool any = false;
        for (const fz_layout_char* c = line.text; c; c = c->next) {
            const int offset = Offset(c->p);
            // The end is exclusive, so an empty selection (from equal to to) matches no character
            // and adds no quad.
            if (offset < from || offset >= to) continue;
            left = any ? std::min(left, c->x) : c->x;
            right = any ? std::max(right, c->x + c->advance) : c->x + c->advance;
            any = true;
        }
        if (!any) return;
        // With font size 10 and the baseline at 100, the box reaches from 98 to 108.
        const fz_rect box = fz_make_rect(left, line.y - kDescent * line.font_size, right,
                                         line.y + kAscent * line.font_size);
        m_marks.selection.push_back(fz_transform_quad(fz_quad_from_rect(box), m_layout.matrix));
    }

    // The caret stands before the character at its offset, or at the end of the line that
    // holds it when no character of that line starts there.
    void MarkCaret(const fz_layout_line& line, int caret) {
        // A line without characters puts the caret at its own start.
        float x = line.x;
        for (const fz_layout_char* c = line.text; c; c = c->next) {
            if (Offset(c->p) == caret) return PlaceCaret(line, c->x);
            x = c->x + c->advance;
        }
        // If a line's last character is at offset 1 and the next line starts at 3, a caret at 2
        // goes to the end of this line. A caret at 3 is left for the next line, whose first
        // character it precedes.
        if (!line.next || Offset(line.next->p) > caret) PlaceCaret(line, x);
    }

    void PlaceCaret(const fz_layout_line& line, float x) {
        m_marks.hasCaret = true;
        m_marks.caretFrom = fz_transform_point(fz_make_point(x, line.y - kDescent * line.font_size),
                                               m_layout.matrix);
        m_marks.caretTo = fz_transform_point(fz_make_point(x, line.y + kAscent * line.font_size),
                                             m_layout.matrix);
    }

    const fz_layout_block& m_layout;
    const char* m_value;
    FocusMarks& m_marks;
};

// The offsets are counted in the focus's copy of the text but looked up in the field's stored
// value, so the marks fit only while both hold the same text.
void MarkText(Page& page, pdf_annot* widget, FocusMarks& marks) {
    fz_context* ctx = page.ctx();
    fz_layout_block* block = nullptr;
    const char* value = nullptr;
    RunGuarded(ctx, "Cannot lay out the form field", ErrorCode::Page, [&] {
        value = pdf_field_value(ctx, pdf_annot_obj(ctx, widget));
        block = pdf_layout_text_widget(ctx, widget);
    });
    // Takes ownership before the first return below, so the layout is dropped on each way out.
    const LayoutPtr layout(block, LayoutDeleter{ctx});
    if (!value) return;
    const FormFocus& focus = page.document()->Focus();
    // The caret may stand before or after the anchor, so the two are put in order for the
    // selection, while the caret is passed on its own.
    const int from = Utf8Offset(focus.text, std::min(focus.caret, focus.anchor));
    const int to = Utf8Offset(focus.text, std::max(focus.caret, focus.anchor));
    TextMarker(*layout, value, marks).Mark(from, to, Utf8Offset(focus.text, focus.caret));
}

fz_path* RectanglePath(fz_context* ctx, fz_rect rect) {
    fz_path* path = fz_new_path(ctx);
    fz_try(ctx) {
        fz_rectto(ctx, path, rect.x0, rect.y0, rect.x1, rect.y1);
    }
    fz_catch(ctx) {
        fz_drop_path(ctx, path);
        fz_rethrow(ctx);
    }
    return path;
}

// Reads the first point unconditionally, so `count` must be at least 1. The caller owns the path
// returned; on an error it is dropped here before the error goes on.
fz_path* PolylinePath(fz_context* ctx, const fz_point* points, int count, bool closed) {
    fz_path* path = fz_new_path(ctx);
    fz_try(ctx) {
        fz_moveto(ctx, path, points[0].x, points[0].y);
        for (int i = 1; i < count; ++i) fz_lineto(ctx, path, points[i].x, points[i].y);
        if (closed) fz_closepath(ctx, path);
    }
    fz_catch(ctx) {
        fz_drop_path(ctx, path);
        fz_rethrow(ctx);
    }
    return path;
}

// Strokes one bitmap pixel wide, whatever the scale.
void StrokeOnePixel(fz_context* ctx, fz_device* device, fz_path* path, const float color[3]) {
    // Takes over `path` and drops it even when stroking fails, so callers can pass a freshly made
    // one. fz_var keeps the value of `stroke` dependable after a jump out of the try block, and it
    // is still null if its creation failed.
    fz_stroke_state* stroke = nullptr;
    fz_var(stroke);
    fz_try(ctx) {
        stroke = fz_new_stroke_state(ctx);
        stroke->linewidth = 1;
        // The points are already in bitmap space. The identity matrix keeps the page's scale from
        // widening the line.
        fz_stroke_path(ctx, device, path, stroke, fz_identity, fz_device_rgb(ctx), color, 1,
                       fz_default_color_params);
    }
    fz_always(ctx) {
        fz_drop_stroke_state(ctx, stroke);
        fz_drop_path(ctx, path);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

void FillSelection(fz_context* ctx, fz_device* device, const fz_quad& quad) {
    // The corners go around the outline; listing the lower left before the lower right would make
    // the sides cross.
    const fz_point corners[4] = {quad.ul, quad.ur, quad.lr, quad.ll};
    fz_path* path = PolylinePath(ctx, corners, 4, true);
    fz_try(ctx) {
        fz_fill_path(ctx, device, path, 0, fz_identity, fz_device_rgb(ctx), kSelectionColor,
                     kSelectionAlpha, fz_default_color_params);
    }
    fz_always(ctx) {
        fz_drop_path(ctx, path);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

}  // namespace

// The frame is read for a widget of any type, the selection and caret only for text fields. With
// no focused widget on this page the marks come back with `focused` false, which makes
// DrawFocusMarks do nothing.
FocusMarks FormFocusMarks(Page& page) {
    FocusMarks marks;
    FormFiller filler(page);
    pdf_annot* widget = filler.FocusedWidget();
    if (!widget) return marks;
    fz_context* ctx = page.ctx();
    int type = PDF_WIDGET_TYPE_UNKNOWN;
    RunGuarded(ctx, "Cannot read the focused form field", ErrorCode::Page, [&] {
        marks.frame = pdf_bound_widget(ctx, widget);
        type = pdf_widget_type(ctx, widget);
    });
    marks.focused = true;
    if (type == PDF_WIDGET_TYPE_TEXT) MarkText(page, widget, marks);
    return marks;
}

// Paints the selection first, then the caret and the frame, so the thin lines stay visible over
// the translucent fill. Under a rotating matrix the selection and caret turn with the text, while
// the frame becomes the upright box around the turned widget.
void DrawFocusMarks(fz_context* ctx, fz_device* device, const FocusMarks& marks, fz_matrix ctm) {
    if (!marks.focused) return;
    for (const fz_quad& quad : marks.selection)
        FillSelection(ctx, device, fz_transform_quad(quad, ctm));
    if (marks.hasCaret) {
        const fz_point ends[2] = {fz_transform_point(marks.caretFrom, ctm),
                                  fz_transform_point(marks.caretTo, ctm)};
        StrokeOnePixel(ctx, device, PolylinePath(ctx, ends, 2, false), kCaretColor);
    }
    // Inset by half a pixel so that the frame's pixels lie inside the widget.
    const fz_rect frame = fz_transform_rect(marks.frame, ctm);
    // A frame from 10 to 50 is stroked from 10.5 to 49.5, so the line covers exactly 10 to 11 and
    // 49 to 50.
    StrokeOnePixel(ctx, device,
                   RectanglePath(ctx, fz_make_rect(frame.x0 + 0.5f, frame.y0 + 0.5f,
                                                   frame.x1 - 0.5f, frame.y1 - 0.5f)),
                   kFrameColor);
}

}  // namespace Kestrix::PDF::Pdfium
