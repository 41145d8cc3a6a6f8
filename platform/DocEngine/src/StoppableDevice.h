#pragma once

extern "C" {
#include <mupdf/fitz.h>
}

namespace Kestrix::PDF::Pdfium {

// Makes `device` stop drawing as soon as `cookie` asks to abort. MuPDF looks at the cookie between
// the operators of a page's content, its forms and its annotations' appearances, but runs the
// cells of a tiling pattern without it, so a page filled with a heavy pattern would otherwise be
// drawn to its end. Every drawing call of the device then throws FZ_ERROR_ABORT once abort is set.
// The device must be used on this thread only, and only until StopWatching.
void WatchForAbort(fz_device* device, const fz_cookie* cookie);
void StopWatching();

}  // namespace Kestrix::PDF::Pdfium
