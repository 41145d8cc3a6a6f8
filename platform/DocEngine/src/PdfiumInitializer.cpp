/*
 * Sets up, replaces with null and reports the process's current engine context, which opening and
 * creating documents rely on. InitLibrary therefore comes first; repeating it keeps the existing
 * context.
 */
#include "docengine/PdfiumInitializer.h"

#include <glog/logging.h>

#include "EngineContext.h"

namespace Kestrix::PDF::Pdfium {

PdfiumInitializer& PdfiumInitializer::Instance() {
    static PdfiumInitializer instance;
    return instance;
}

void PdfiumInitializer::InitLibrary() {
    if (HasCurrentEngineContext()) return;
    SetCurrentEngineContext(std::make_shared<EngineContext>());
    VLOG(10) << "PDF engine initialised";
}

void PdfiumInitializer::Uninitialize() {
    SetCurrentEngineContext(nullptr);
    VLOG(10) << "PDF engine shut down";
}

bool PdfiumInitializer::IsInitialized() const {
    return HasCurrentEngineContext();
}

void PdfiumInitializer::ReleaseCaches() {
    if (!HasCurrentEngineContext()) return;
    fz_context* ctx = CurrentEngineContext()->get();
    // Glyphs and stored resources are caches that MuPDF fills again on demand.
    fz_purge_glyph_cache(ctx);
    fz_empty_store(ctx);
}

}  // namespace Kestrix::PDF::Pdfium
