/*
 * Does the baseline work directly with MuPDF's C interface, on the calling thread. Each public
 * function hands WithDocument a lambda, which runs between opening and dropping the document, so
 * opening is part of the measured work here as it is for the hub.
 */
#include "MuPdfBaseline.h"

#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>

#include <stdexcept>

namespace Folvex::Bench::MuPdf {

namespace {
// The static is initialised on the first call and then reused, so only that call pays for creating
// the context and registering the handlers.
fz_context* Context() {
    static fz_context* context = [] {
        // No lock functions are passed, so the context must not be used by several threads at
        // once.
        fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        fz_register_document_handlers(ctx);
        fz_set_warning_callback(
            ctx, [](void*, const char*) {}, nullptr);
        return ctx;
    }();
    return context;
}

void RenderPage(fz_context* ctx, fz_document* doc, int number, float dpi) {
    fz_page* page = fz_load_page(ctx, doc, number);
    // PDF units are 1/72 inch: 150 dpi scales by about 2.083 and turns 612 x 792 points into 1275
    // x 1650 pixels.
    const fz_matrix ctm = fz_scale(dpi / 72, dpi / 72);
    const fz_irect box = fz_round_rect(fz_transform_rect(fz_bound_page(ctx, page), ctm));
    fz_pixmap* pixmap = fz_new_pixmap_with_bbox(ctx, fz_device_bgr(ctx), box, nullptr, 1);
    // A new pixmap's contents are undefined; filling every byte with 0xFF gives opaque white
    // paper.
    fz_clear_pixmap_with_value(ctx, pixmap, 0xFF);
    fz_device* device = fz_new_draw_device(ctx, ctm, pixmap);
    // The device already carries the scale, so the page runs with the identity matrix; passing ctm
    // again would scale twice.
    fz_run_page(ctx, page, device, fz_identity, nullptr);
    fz_close_device(ctx, device);
    fz_drop_device(ctx, device);
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_page(ctx, page);
}

template <class Work>
void WithDocument(const std::string& path, Work work) {
    fz_context* ctx = Context();
    fz_document* doc = fz_open_document(ctx, path.c_str());
    work(ctx, doc);
    fz_drop_document(ctx, doc);
}
}  // namespace

void Open(const std::string& path) {
    WithDocument(path, [](fz_context* ctx, fz_document* doc) {
        benchmark::DoNotOptimize(fz_count_pages(ctx, doc));
    });
}

void OpenAndRenderFirstPage(const std::string& path, float dpi) {
    WithDocument(path, [&](fz_context* ctx, fz_document* doc) { RenderPage(ctx, doc, 0, dpi); });
}

void RenderEveryPage(const std::string& path, float dpi) {
    WithDocument(path, [&](fz_context* ctx, fz_document* doc) {
        for (int i = 0, n = fz_count_pages(ctx, doc); i < n; ++i) RenderPage(ctx, doc, i, dpi);
    });
}

int SearchEveryPage(const std::string& path, const char* word) {
    int hits = 0;
    WithDocument(path, [&](fz_context* ctx, fz_document* doc) {
        // The array's size also caps the count: a page adds at most 64 hits.
        fz_quad quads[64];
        for (int i = 0, n = fz_count_pages(ctx, doc); i < n; ++i) {
            fz_page* page = fz_load_page(ctx, doc, i);
            fz_stext_page* text = fz_new_stext_page_from_page(ctx, page, nullptr);
            hits += fz_search_stext_page(ctx, text, word, nullptr, quads, 64);
            fz_drop_stext_page(ctx, text);
            fz_drop_page(ctx, page);
        }
    });
    return hits;
}

}  // namespace Folvex::Bench::MuPdf
