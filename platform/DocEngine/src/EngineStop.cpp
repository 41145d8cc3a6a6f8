#include "EngineStop.h"

extern "C" {
#include <mupdf/pdf.h>
}

#include "EngineContext.h"
#include "docengine/WorkStop.h"

namespace Kestrix::PDF::Pdfium {

namespace {

thread_local const StopScope* t_scope = nullptr;
thread_local const fz_cookie* t_cookie = nullptr;

}  // namespace

StopScope::StopScope(const WorkStop& stop) : m_stop(stop), m_outer(t_scope) {
    t_scope = this;
}

StopScope::~StopScope() {
    t_scope = m_outer;
}

bool StopScope::Stopped() const {
    return m_stop.Stopped() || (m_outer && m_outer->Stopped());
}

bool WorkStopRequested() {
    return (t_scope && t_scope->Stopped()) ||
           (t_cookie && __atomic_load_n(&t_cookie->abort, __ATOMIC_RELAXED));
}

void ThrowIfStopRequested(fz_context* ctx) {
    if (WorkStopRequested()) fz_throw(ctx, FZ_ERROR_ABORT, "engine work stopped");
}

void WatchCookie(const fz_cookie* cookie) {
    t_cookie = cookie;
}

}  // namespace Kestrix::PDF::Pdfium

// MuPDF's loops that ask neither the cookie nor the device call these once per step; the link
// routes those calls here (see CMakeLists.txt). Neither gets a context, so the thread's own is
// taken, the one every engine call of a thread runs on. They are reached only from engine calls
// made under fz_try, so the throw lands in MuPDF's own error handling.
namespace {
void StopWhenAsked() {
    using namespace Kestrix::PDF::Pdfium;
    if (!WorkStopRequested() || !HasCurrentEngineContext()) return;
    // Taken in a statement of its own: the throw jumps past the end of the statement it is in,
    // and a copy of the context held there would never be let go, nor the context with it.
    fz_context* const ctx = CurrentEngineContext()->get();
    ThrowIfStopRequested(ctx);
}
}  // namespace

extern "C" {

void __real_fz_paint_pixmap_with_bbox(fz_pixmap* dst, const fz_pixmap* src, int alpha,
                                      fz_irect bbox);
int __real_pdf_lookup_cmap_full(pdf_cmap* cmap, unsigned int cpt, int* out);

// Paints one cell of a tiling pattern (among other pictures): a pattern with a tiny step has
// billions of cells.
void __wrap_fz_paint_pixmap_with_bbox(fz_pixmap* dst, const fz_pixmap* src, int alpha,
                                      fz_irect bbox) {
    StopWhenAsked();
    __real_fz_paint_pixmap_with_bbox(dst, src, alpha, bbox);
}

// Maps one code of a font: loading a ToUnicode CMap over 0...FFFFFFFF maps four billion.
int __wrap_pdf_lookup_cmap_full(pdf_cmap* cmap, unsigned int cpt, int* out) {
    StopWhenAsked();
    return __real_pdf_lookup_cmap_full(cmap, cpt, out);
}
}
