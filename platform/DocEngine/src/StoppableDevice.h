#pragma once

extern "C" {
#include <mupdf/fitz.h>
}

namespace Kestrix::PDF::Pdfium {

// Makes `device` stop drawing as soon as `cookie` asks to abort, or the thread's work is asked to
// stop (EngineStop.h). MuPDF looks at the cookie between the operators of a page's content, its
// forms and its annotations' appearances, but runs the cells of a tiling pattern without it, so
// a page filled with a heavy pattern would otherwise be drawn to its end. Every drawing call of
// the device, and the end of each tile (before its cell is repeated), then throws
// FZ_ERROR_ABORT. The device must be used on this thread only, and only until StopWatching.
void WatchForAbort(fz_device* device, const fz_cookie* cookie);
void StopWatching();

}  // namespace Kestrix::PDF::Pdfium
