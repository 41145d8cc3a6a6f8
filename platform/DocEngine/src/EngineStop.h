#pragma once

extern "C" {
#include <mupdf/fitz.h>
}

namespace Kestrix::PDF::Pdfium {

// Whether the work of this thread was asked to stop: by its StopScopes or by the cookie of the
// render it runs (WatchCookie).
bool WorkStopRequested();

// Throws FZ_ERROR_ABORT on `ctx` when WorkStopRequested(). Only inside MuPDF calls made under
// fz_try on this thread.
void ThrowIfStopRequested(fz_context* ctx);

// Makes WorkStopRequested() follow `cookie` too, until the next call (null ends it).
void WatchCookie(const fz_cookie* cookie);

}  // namespace Kestrix::PDF::Pdfium
