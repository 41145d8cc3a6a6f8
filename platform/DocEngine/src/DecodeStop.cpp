// A picture can decode for minutes (a JBIG2 region or a Flate stream of billions of pixels)
// before the device draws it, and neither the cookie nor the device is asked meanwhile. The
// decoders' calls are routed through here, so that the decoding ends with its job as drawing
// does: MuPDF's by the link (see CMakeLists.txt), jbig2dec's by the dynamic linker, which binds
// the calls between jbig2dec's own parts to the engine's definition, found first.

#include <dlfcn.h>

extern "C" {
#include <mupdf/fitz.h>
}

#include "EngineStop.h"

namespace {

using Kestrix::PDF::Pdfium::ThrowIfStopRequested;
using Kestrix::PDF::Pdfium::WorkStopRequested;

// Passes the decoded bytes of `chain` on, and throws FZ_ERROR_ABORT once the work is to stop.
int NextUnlessStopped(fz_context* ctx, fz_stream* stm, size_t max) {
    ThrowIfStopRequested(ctx);
    auto* chain = static_cast<fz_stream*>(stm->state);
    const size_t available = fz_available(ctx, chain, max);
    if (available == 0) return EOF;
    stm->rp = chain->rp;
    stm->wp = chain->rp + available;
    chain->rp += available;
    stm->pos += static_cast<int64_t>(available);
    return *stm->rp++;
}

void DropChain(fz_context* ctx, void* state) {
    fz_drop_stream(ctx, static_cast<fz_stream*>(state));
}

// Bits decoded between two looks at the stop: a look costs more than a bit.
constexpr unsigned kBitsBetweenLooks = 4096;
thread_local unsigned t_bitsSinceLook = 0;

using ArithDecode = int (*)(void* jbig2, void* state, void* context);

ArithDecode JbigArithDecode() {
    static const auto decode =
        reinterpret_cast<ArithDecode>(dlsym(RTLD_NEXT, "jbig2_arith_decode"));
    return decode;
}

}  // namespace

extern "C" {

fz_stream* __real_fz_open_image_decomp_stream_from_buffer(fz_context* ctx,
                                                          fz_compressed_buffer* buffer,
                                                          int* l2factor);

// Opens the decompression of a picture's data for drawing it.
fz_stream* __wrap_fz_open_image_decomp_stream_from_buffer(fz_context* ctx,
                                                          fz_compressed_buffer* buffer,
                                                          int* l2factor) {
    fz_stream* chain = __real_fz_open_image_decomp_stream_from_buffer(ctx, buffer, l2factor);
    fz_stream* stoppable = nullptr;
    fz_try(ctx) {
        stoppable = fz_new_stream(ctx, chain, NextUnlessStopped, DropChain);
    }
    fz_catch(ctx) {
        fz_drop_stream(ctx, chain);
        fz_rethrow(ctx);
    }
    return stoppable;
}

void* __real_fz_store_item(fz_context* ctx, void* key, void* val, size_t itemsize,
                           const fz_store_type* type);

// Keeps a decoded picture (or another loaded object) for reuse, unless the work is to stop:
// MuPDF reads a stopped decoding as the end of the data and pads the picture, which must not be
// kept as if whole. Not keeping an item is what MuPDF does too when the store is full.
void* __wrap_fz_store_item(fz_context* ctx, void* key, void* val, size_t itemsize,
                           const fz_store_type* type) {
    if (WorkStopRequested()) return nullptr;
    return __real_fz_store_item(ctx, key, val, itemsize, type);
}

// Decodes one bit of a JBIG2 region. jbig2dec decodes a whole page within one read of its
// stream; a failed bit ends the region's decoding with jbig2dec's own cleanup (a throw from here
// would skip it and leak the region's bitmap), and MuPDF then reports the picture as broken.
__attribute__((visibility("default"))) int jbig2_arith_decode(void* jbig2, void* state,
                                                              void* context) {
    if (++t_bitsSinceLook % kBitsBetweenLooks == 0 && WorkStopRequested()) return -1;
    return JbigArithDecode()(jbig2, state, context);
}
}
