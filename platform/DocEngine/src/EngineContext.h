#pragma once

#include <memory>
#include <string>

extern "C" {
#include <mupdf/fitz.h>
}

namespace Kestrix::PDF::Pdfium {

// One MuPDF context. Documents keep the context they were made with alive, so it is dropped
// only after the last of them.
class EngineContext {
public:
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    fz_context* get() const { return m_ctx; }

private:
    fz_context* m_ctx;
};

// The context of the calling thread; throws Kestrix::Exception when the thread has not
// initialised the engine.
std::shared_ptr<EngineContext> CurrentEngineContext();
void SetCurrentEngineContext(std::shared_ptr<EngineContext> context);
bool HasCurrentEngineContext();

[[noreturn]] void ThrowEngineError(const std::string& text, unsigned long code);

// Runs MuPDF calls under fz_try and turns a MuPDF error into Kestrix::Exception with `code`.
// `calls` must be plain MuPDF work: it must neither throw C++ exceptions nor hold objects with
// destructors, because a MuPDF error leaves it by longjmp.
template <class Calls>
void RunGuarded(fz_context* ctx, const char* operation, unsigned long code, Calls&& calls) {
    bool failed = false;
    fz_try(ctx) {
        calls();
    }
    fz_catch(ctx) {
        failed = true;
    }
    if (failed) ThrowEngineError(std::string(operation) + ": " + fz_caught_message(ctx), code);
}

}  // namespace Kestrix::PDF::Pdfium
