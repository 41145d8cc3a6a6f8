/*
 * Keeps one shared MuPDF context per thread, which engine calls fetch after it has been set for
 * that thread, and sends MuPDF's messages to the verbose log.
 */
#include "EngineContext.h"

#include <glog/logging.h>

#include "docengine/EngineError.h"
#include "kestrix/Exception.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// Holds one reference for the thread; a document holding another keeps the context alive after
// this one is replaced.
thread_local std::shared_ptr<EngineContext> t_context;

// MuPDF calls these from its own frames, which no exception may cross; a line that cannot be
// logged is lost.
void LogEngineError(void*, const char* message) {
    try {
        VLOG(10) << "MuPDF error: " << message;
    } catch (...) {
    }
}

void LogEngineWarning(void*, const char* message) {
    try {
        VLOG(10) << "MuPDF warning: " << message;
    } catch (...) {
    }
}

}  // namespace

// The null lock table leaves MuPDF without locking, so two threads must not use this context at
// the same time.
EngineContext::EngineContext() : m_ctx(fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT)) {
    if (!m_ctx) ThrowEngineError("Cannot create the PDF engine context", ErrorCode::Unknown);
    fz_set_error_callback(m_ctx, LogEngineError, nullptr);
    fz_set_warning_callback(m_ctx, LogEngineWarning, nullptr);
}

EngineContext::~EngineContext() {
    fz_drop_context(m_ctx);
}

std::shared_ptr<EngineContext> CurrentEngineContext() {
    if (!t_context)
        ThrowEngineError("The PDF engine is not initialised on this thread", ErrorCode::Unknown);
    return t_context;
}

void SetCurrentEngineContext(std::shared_ptr<EngineContext> context) {
    // Passing null leaves the thread uninitialised, and CurrentEngineContext then throws.
    t_context = std::move(context);
}

bool HasCurrentEngineContext() {
    return t_context != nullptr;
}

void ThrowEngineError(const std::string& text, unsigned long code) {
    throw Kestrix::Exception(text) << PdfiumErrorInfo(code);
}

}  // namespace Kestrix::PDF::Pdfium
