#include "ImagePage.h"

#include <cstdio>
#include <cstring>

#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// Copies the bitmap into a MuPDF pixmap: RGB, or RGB with premultiplied alpha for Bgra (whose
// alpha is straight).
void CopyPixels(fz_context* ctx, const IBitmap& bitmap, fz_pixmap* pixmap) {
    const int bpp = BytesPerPixel(bitmap.GetFormat());
    const bool hasAlpha = bitmap.GetFormat() == IBitmap::Bgra;
    const int width = bitmap.GetWidth();
    unsigned char* target = fz_pixmap_samples(ctx, pixmap);
    const std::ptrdiff_t targetStride = fz_pixmap_stride(ctx, pixmap);
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        const std::uint8_t* s = bitmap.GetBuffer() + std::ptrdiff_t(y) * bitmap.GetStride();
        unsigned char* t = target + std::ptrdiff_t(y) * targetStride;
        for (int x = 0; x < width; ++x, s += bpp) {
            if (bpp == 1) {
                *t++ = s[0];
                *t++ = s[0];
                *t++ = s[0];
                continue;
            }
            const unsigned alpha = hasAlpha ? s[3] : 255;
            *t++ = static_cast<unsigned char>(s[2] * alpha / 255);
            *t++ = static_cast<unsigned char>(s[1] * alpha / 255);
            *t++ = static_cast<unsigned char>(s[0] * alpha / 255);
            if (hasAlpha) *t++ = static_cast<unsigned char>(alpha);
        }
    }
}

}  // namespace

pdf_obj* AddBitmapImage(fz_context* ctx, pdf_document* doc, const IBitmap& bitmap) {
    const bool hasAlpha = bitmap.GetFormat() == IBitmap::Bgra;
    fz_pixmap* pixmap = nullptr;
    fz_image* image = nullptr;
    pdf_obj* result = nullptr;
    fz_var(pixmap);
    fz_var(image);
    fz_try(ctx) {
        pixmap = fz_new_pixmap(ctx, fz_device_rgb(ctx), bitmap.GetWidth(), bitmap.GetHeight(),
                               nullptr, hasAlpha ? 1 : 0);
        CopyPixels(ctx, bitmap, pixmap);
        image = fz_new_image_from_pixmap(ctx, pixmap, nullptr);
        result = pdf_add_image(ctx, doc, image);
    }
    fz_always(ctx) {
        fz_drop_image(ctx, image);
        fz_drop_pixmap(ctx, pixmap);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return result;
}

void InsertBitmapPage(DocumentState& document, std::uint32_t index, double width, double height,
                      const IBitmap& bitmap) {
    if (index > std::uint32_t(document.PageCount()))
        ThrowEngineError("Insertion index outside the document", ErrorCode::Argument);
    if (!(width > 0 && height > 0) || BytesPerPixel(bitmap.GetFormat()) == 0 ||
        bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0 || !bitmap.GetBuffer())
        ThrowEngineError("Cannot make a page from an empty bitmap", ErrorCode::Argument);

    char contents[128];
    std::snprintf(contents, sizeof contents, "q %g 0 0 %g 0 0 cm /Im0 Do Q", width, height);

    fz_context* ctx = document.ctx();
    pdf_document* doc = document.doc();
    fz_buffer* buffer = nullptr;
    pdf_obj* resources = nullptr;
    pdf_obj* pageObject = nullptr;
    RunGuarded(ctx, "Cannot add a picture page", ErrorCode::Unknown, [&] {
        fz_try(ctx) {
            resources = pdf_new_dict(ctx, doc, 1);
            pdf_obj* xobjects = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 1);
            pdf_dict_puts_drop(ctx, xobjects, "Im0", AddBitmapImage(ctx, doc, bitmap));
            buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<unsigned char*>(contents),
                                                    std::strlen(contents));
            pageObject = pdf_add_page(ctx, doc, fz_make_rect(0, 0, float(width), float(height)), 0,
                                      resources, buffer);
            pdf_insert_page(ctx, doc, int(index), pageObject);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, pageObject);
            pdf_drop_obj(ctx, resources);
            fz_drop_buffer(ctx, buffer);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    document.RefreshPageCount();
}

}  // namespace Kestrix::PDF::Pdfium
