/*
 * Decodes a MuPDF image into a bitmap of the engine's own. BitmapOfImage does the MuPDF work under
 * RunGuarded, ending with one colour pixmap, grey or RGB, and perhaps a mask pixmap. Plain loops
 * then copy these into the new bitmap through Pixels views, and both pixmaps are dropped last,
 * since the views point into their memory.
 */
#include "ImageBitmap.h"

#include <algorithm>
#include <cstring>

#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// Borrows the pixmap's memory, so it is valid while the pixmap is held. Null samples stand for no
// pixmap, which is how CopyColour learns that there is no mask.
struct Pixels {
    const unsigned char* samples = nullptr;
    int width = 0;
    int height = 0;
    int components = 0;
    std::ptrdiff_t stride = 0;
    bool alpha = false;
};

Pixels PixelsOf(fz_context* ctx, fz_pixmap* pixmap) {
    if (!pixmap) return {};
    return {fz_pixmap_samples(ctx, pixmap), fz_pixmap_width(ctx, pixmap),
            fz_pixmap_height(ctx, pixmap),  fz_pixmap_components(ctx, pixmap),
            fz_pixmap_stride(ctx, pixmap),  fz_pixmap_alpha(ctx, pixmap) != 0};
}

// Goes row by row because the two strides may differ. Copying width bytes a row relies on one
// component per pixel, which the grey test in BitmapOfImage ensures.
void CopyGray(const Pixels& gray, IBitmap& bitmap) {
    for (int y = 0; y < gray.height; ++y)
        std::memcpy(bitmap.GetBuffer() + std::ptrdiff_t(y) * bitmap.GetStride(),
                    gray.samples + y * gray.stride, std::size_t(gray.width));
}

// BGRA from MuPDF's RGB: straight alpha from a premultiplied pixmap, or alpha from a soft mask
// (scaled to the picture's size), or opaque.
void CopyColour(const Pixels& rgb, const Pixels& mask, IBitmap& bitmap) {
    for (int y = 0; y < rgb.height; ++y) {
        const unsigned char* s = rgb.samples + y * rgb.stride;
        // Nearest mask row, multiplied before dividing: with 100 picture rows and 50 mask rows, y
        // = 99 gives row 49, so the result stays below mask.height.
        const unsigned char* m =
            mask.samples ? mask.samples + std::ptrdiff_t(y) * mask.height / rgb.height * mask.stride
                         : nullptr;
        std::uint8_t* t = bitmap.GetBuffer() + std::ptrdiff_t(y) * bitmap.GetStride();
        for (int x = 0; x < rgb.width; ++x, s += rgb.components, t += 4) {
            const unsigned a = rgb.alpha ? s[3] : 255;
            // Undoes the premultiplication with rounding: v = 64 at a = 128 gives (16320 + 64) /
            // 128 = 128. Zero alpha would divide by zero and yields black; at a = 255 the value
            // comes back unchanged.
            auto straight = [a](unsigned v) {
                return std::uint8_t(a == 0 ? 0 : std::min(255u, (v * 255 + a / 2) / a));
            };
            t[0] = straight(s[2]);
            t[1] = straight(s[1]);
            t[2] = straight(s[0]);
            t[3] = m ? m[std::ptrdiff_t(x) * mask.width / rgb.width * mask.components] : a;
        }
    }
}

}  // namespace

std::unique_ptr<IBitmap> BitmapOfImage(fz_context* ctx, fz_image* image) {
    fz_pixmap* decoded = nullptr;
    fz_pixmap* colour = nullptr;
    fz_pixmap* mask = nullptr;
    bool gray = false;
    RunGuarded(ctx, "Cannot decode an image", ErrorCode::Page, [&] {
        fz_var(decoded);
        fz_var(colour);
        fz_var(mask);
        fz_try(ctx) {
            decoded = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
            if (image->mask)
                mask =
                    fz_get_pixmap_from_image(ctx, image->mask, nullptr, nullptr, nullptr, nullptr);
            fz_colorspace* space = fz_pixmap_colorspace(ctx, decoded);
            // A mask or alpha rules grey out, as the Gray format has no room for transparency.
            gray = !mask && !fz_pixmap_alpha(ctx, decoded) && space &&
                   fz_colorspace_is_gray(ctx, space) && fz_pixmap_components(ctx, decoded) == 1;
            // Grey takes a second reference to the same pixmap, so the drop of `decoded` below
            // leaves `colour` alive.
            if (gray)
                colour = fz_keep_pixmap(ctx, decoded);
            else
                colour = fz_convert_pixmap(ctx, decoded, fz_device_rgb(ctx), nullptr, nullptr,
                                           fz_default_color_params, 1);
        }
        fz_always(ctx) {
            fz_drop_pixmap(ctx, decoded);
        }
        fz_catch(ctx) {
            fz_drop_pixmap(ctx, colour);
            fz_drop_pixmap(ctx, mask);
            fz_rethrow(ctx);
        }
    });
    const Pixels pixels = PixelsOf(ctx, colour);
    const Pixels maskPixels = PixelsOf(ctx, mask);
    const IBitmap::DibFormat format = gray                     ? IBitmap::Gray
                                      : (pixels.alpha || mask) ? IBitmap::Bgra
                                                               : IBitmap::Bgrx;
    // When no bitmap is created, both copies are skipped and null is returned after the pixmaps
    // are dropped.
    std::unique_ptr<IBitmap> bitmap = CreateOwningBitmap(pixels.width, pixels.height, format);
    if (bitmap && gray) CopyGray(pixels, *bitmap);
    if (bitmap && !gray) CopyColour(pixels, maskPixels, *bitmap);
    fz_drop_pixmap(ctx, colour);
    fz_drop_pixmap(ctx, mask);
    return bitmap;
}

}  // namespace Kestrix::PDF::Pdfium
