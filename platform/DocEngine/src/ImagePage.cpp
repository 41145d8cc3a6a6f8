/*
 * Stores a bitmap in a PDF as an image and builds a page around it. AddBitmapImage splits the
 * pixels into a colour pixmap and, where transparency calls for it, a grey pixmap of the alpha
 * values that becomes the image's mask. InsertBitmapPage checks its arguments before it touches
 * the document, names the image Im0 in the page's resources and draws it with a one-line content
 * stream. AddBitmapImage lets MuPDF errors through, so it has to be called inside an fz_try, as
 * InsertBitmapPage does.
 */
#include "ImagePage.h"

#include <cstdio>
#include <cstring>

#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// The fourth byte counts as alpha in Bgra alone. The scan ends at the first pixel that is not
// opaque, so a fully opaque picture is read to its end.
bool HasTransparency(const IBitmap& bitmap) {
    if (bitmap.GetFormat() != IBitmap::Bgra) return false;
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        const std::uint8_t* s = bitmap.GetBuffer() + std::ptrdiff_t(y) * bitmap.GetStride();
        for (int x = 0; x < bitmap.GetWidth(); ++x)
            if (s[4 * x + 3] != 255) return true;
    }
    return false;
}

// Copies the bitmap's colours into a pixmap without alpha (grey or RGB), and, into `mask` when
// given, its alpha.
void CopyPixels(fz_context* ctx, const IBitmap& bitmap, fz_pixmap* colour, fz_pixmap* mask) {
    const int bpp = BytesPerPixel(bitmap.GetFormat());
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        const std::uint8_t* s = bitmap.GetBuffer() + std::ptrdiff_t(y) * bitmap.GetStride();
        unsigned char* t = fz_pixmap_samples(ctx, colour) + y * fz_pixmap_stride(ctx, colour);
        unsigned char* a =
            mask ? fz_pixmap_samples(ctx, mask) + y * fz_pixmap_stride(ctx, mask) : nullptr;
        for (int x = 0; x < bitmap.GetWidth(); ++x, s += bpp) {
            if (bpp == 1) {
                *t++ = s[0];
                // The loop header still advances s; a grey pixel has neither further colours nor
                // alpha.
                continue;
            }
            *t++ = s[2];
            *t++ = s[1];
            *t++ = s[0];
            // The mask exists only if HasTransparency found a Bgra bitmap, so s[3] is there to
            // read.
            if (a) *a++ = s[3];
        }
    }
}

}  // namespace

// Grey stays grey; alpha becomes a soft mask only when some pixel is not opaque.
pdf_obj* AddBitmapImage(fz_context* ctx, pdf_document* doc, const IBitmap& bitmap) {
    const bool gray = bitmap.GetFormat() == IBitmap::Gray;
    const bool transparent = HasTransparency(bitmap);
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    fz_pixmap* colour = nullptr;
    fz_pixmap* alpha = nullptr;
    fz_image* mask = nullptr;
    fz_image* image = nullptr;
    pdf_obj* result = nullptr;
    // These are set inside fz_try and read after a possible longjmp; fz_var keeps their values
    // dependable for the drops.
    fz_var(colour);
    fz_var(alpha);
    fz_var(mask);
    fz_var(image);
    fz_try(ctx) {
        colour = fz_new_pixmap(ctx, gray ? fz_device_gray(ctx) : fz_device_rgb(ctx), width, height,
                               nullptr, 0);
        if (transparent) alpha = fz_new_pixmap(ctx, fz_device_gray(ctx), width, height, nullptr, 0);
        CopyPixels(ctx, bitmap, colour, alpha);
        if (alpha) mask = fz_new_image_from_pixmap(ctx, alpha, nullptr);
        image = fz_new_image_from_pixmap(ctx, colour, mask);
        result = pdf_add_image(ctx, doc, image);
    }
    // Runs on success too: the images hold references of their own to their pixmaps, and dropping
    // a null pointer does nothing.
    fz_always(ctx) {
        fz_drop_image(ctx, image);
        fz_drop_image(ctx, mask);
        fz_drop_pixmap(ctx, alpha);
        fz_drop_pixmap(ctx, colour);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return result;
}

void InsertBitmapPage(DocumentState& document, std::uint32_t index, double width, double height,
                      const IBitmap& bitmap) {
    // An index equal to the page count is allowed and appends the page.
    if (index > std::uint32_t(document.PageCount()))
        ThrowEngineError("Insertion index outside the document", ErrorCode::Argument);
    // Written as a negated test so that a NaN size is refused as well. The bitmap checks provide
    // the valid bitmap that AddBitmapImage requires.
    if (!(width > 0 && height > 0) || BytesPerPixel(bitmap.GetFormat()) == 0 ||
        bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0 || !bitmap.GetBuffer())
        ThrowEngineError("Cannot make a page from an empty bitmap", ErrorCode::Argument);
    document.CheckRoomForPages(1);

    // An image fills the unit square, so the matrix scales it to the page: 595 by 842 points gives
    // "q 595 0 0 842 0 0 cm /Im0 Do Q". The %g format keeps six significant digits.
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
            // The dictionary takes over the new reference that AddBitmapImage returns, so there is
            // nothing to drop for it here.
            pdf_dict_puts_drop(ctx, xobjects, "Im0", AddBitmapImage(ctx, doc, bitmap));
            buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<unsigned char*>(contents),
                                                    std::strlen(contents));
            // This creates the page object without linking it into the page tree; pdf_insert_page
            // below does that.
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
    // Reached once the insertion has succeeded, so that the document's count includes the new
    // page.
    document.RefreshPageCount();
}

}  // namespace Kestrix::PDF::Pdfium
