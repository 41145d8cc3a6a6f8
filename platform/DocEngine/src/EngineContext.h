#pragma once

#include <exception>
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
// A MuPDF error leaves `calls` by longjmp, which skips destructors: no object with one may live
// in `calls` or below it across a MuPDF call. Containers it fills are made by the caller. A C++
// exception (such as bad_alloc) from `calls` is passed on once MuPDF's own error stack is
// balanced again.
template <class Calls>
void RunGuarded(fz_context* ctx, const char* operation, unsigned long code, Calls&& calls) {
    bool failed = false;
    std::exception_ptr thrown;
    fz_try(ctx) {
        try {
            calls();
        } catch (...) {
            thrown = std::current_exception();
        }
    }
    fz_catch(ctx) {
        failed = true;
    }
    if (thrown) std::rethrow_exception(thrown);
    if (failed) ThrowEngineError(std::string(operation) + ": " + fz_caught_message(ctx), code);
}

}  // namespace Kestrix::PDF::Pdfium
