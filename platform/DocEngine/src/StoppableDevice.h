#pragma once

extern "C" {
#include <mupdf/fitz.h>
}

namespace Kestrix::PDF::Pdfium {

// Makes `device` stop drawing as soon as `cookie` asks to abort. MuPDF looks at the cookie only
// between the operators of a page's own content, so a page that draws everything through one
// form (or nested forms) would otherwise be drawn to its end. Every drawing call of the device
// then throws FZ_ERROR_ABORT once abort is set. The device must be used on this thread only,
// and only until StopWatching.
void WatchForAbort(fz_device* device, const fz_cookie* cookie);
void StopWatching();

}  // namespace Kestrix::PDF::Pdfium
