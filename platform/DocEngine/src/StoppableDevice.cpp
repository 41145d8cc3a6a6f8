#include "StoppableDevice.h"

#include <type_traits>

#include "EngineStop.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// The device's own calls, taken before they are replaced.
thread_local fz_device t_drawing;

template <class Call, Call fz_device::*Slot>
struct Checked;

// Stands in for one call of the device: checks the cookie, then makes the device's own call.
template <class... Args, void (*fz_device::*Slot)(fz_context*, fz_device*, Args...)>
struct Checked<void (*)(fz_context*, fz_device*, Args...), Slot> {
    static void Call(fz_context* ctx, fz_device* device, Args... args) {
        ThrowIfStopRequested(ctx);
        (t_drawing.*Slot)(ctx, device, args...);
    }
    static void Replace(fz_device* device) {
        if (device->*Slot) device->*Slot = &Call;
    }
};

template <auto... Slots>
void ReplaceCalls(fz_device* device) {
    (Checked<std::remove_reference_t<decltype(fz_device{}.*Slots)>, Slots>::Replace(device), ...);
}

}  // namespace

void WatchForAbort(fz_device* device, const fz_cookie* cookie) {
    t_drawing = *device;
    WatchCookie(cookie);
    ReplaceCalls<&fz_device::fill_path, &fz_device::stroke_path, &fz_device::clip_path,
                 &fz_device::clip_stroke_path, &fz_device::fill_text, &fz_device::stroke_text,
                 &fz_device::clip_text, &fz_device::clip_stroke_text, &fz_device::fill_shade,
                 &fz_device::fill_image, &fz_device::fill_image_mask, &fz_device::clip_image_mask,
                 &fz_device::end_tile>(device);
}

void StopWatching() {
    WatchCookie(nullptr);
}

}  // namespace Kestrix::PDF::Pdfium
