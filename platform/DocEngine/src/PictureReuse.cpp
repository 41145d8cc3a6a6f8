/*
 * Lets a picture lifted off a page be put back as its original image XObject instead of being
 * encoded anew. KeepLiftedPicture stores the XObject and a digest of the lifted pixels in the
 * page's Hide edit; LiftedPictureOf later returns it if the offered bitmap has the same digest.
 * Both find that edit by page object and hidden id, so the hiding must be recorded before the
 * picture is kept.
 */
#include "PictureReuse.h"

#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// FNV-1a over the size, the format and the pixels; the unused byte of Bgrx is left out.
std::uint64_t PixelDigest(const IBitmap& bitmap) {
    std::uint64_t digest = 14695981039346656037ull;
    const auto add = [&digest](std::uint8_t byte) {
        digest ^= byte;
        digest *= 1099511628211ull;
    };
    // Size and format go in first, so equal bytes laid out as 2 by 8 and 8 by 2 differ. Each value
    // adds four bytes, lowest first: a width of 300 gives 44, 1, 0, 0.
    for (const int value : {bitmap.GetWidth(), bitmap.GetHeight(), int(bitmap.GetFormat())})
        for (int shift = 0; shift < 32; shift += 8) add(std::uint8_t(value >> shift));
    const int depth = bitmap.GetFormat() == IBitmap::Gray  ? 1
                      : bitmap.GetFormat() == IBitmap::Bgr ? 3
                                                           : 4;
    // Bgrx still advances four bytes a pixel but digests three, so differing filler does not hide
    // a match.
    const int used = bitmap.GetFormat() == IBitmap::Bgrx ? 3 : depth;
    const std::uint8_t* buffer = bitmap.GetBuffer();
    if (!buffer) return 0;
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        // Rows are found by stride, which leaves padding at their ends out of the digest.
        const std::uint8_t* row = buffer + std::ptrdiff_t(y) * bitmap.GetStride();
        for (int x = 0; x < bitmap.GetWidth(); ++x)
            for (int i = 0; i < used; ++i) add(row[x * depth + i]);
    }
    return digest;
}

ContentEdit* HidingOf(DocumentState& document, int pageObject, int hiddenId) {
    for (ContentEdit& edit : document.Edits())
        if (edit.kind == ContentEdit::Hide && edit.pageObject == pageObject &&
            edit.hiddenId == hiddenId)
            return &edit;
    return nullptr;
}

// The image XObject a record of the page's own content drew; null for anything else.
pdf_obj* ImageXObject(fz_context* ctx, pdf_obj* resources, const PageObjectRecord& record) {
    if (record.shown->imageName.empty() || !record.shown->pageResources) return nullptr;
    pdf_obj* image = pdf_dict_gets(ctx, pdf_dict_get(ctx, resources, PDF_NAME(XObject)),
                                   record.shown->imageName.c_str());
    if (!pdf_is_indirect(ctx, image) ||
        !pdf_name_eq(ctx, pdf_dict_get(ctx, image, PDF_NAME(Subtype)), PDF_NAME(Image)) ||
        pdf_dict_get_bool(ctx, image, PDF_NAME(ImageMask)))
        return nullptr;
    return image;
}

}  // namespace

void KeepLiftedPicture(DocumentState& document, int pageObject, int hiddenId,
                       const PageObjectRecord& record, const IBitmap& pixels) {
    ContentEdit* hiding = HidingOf(document, pageObject, hiddenId);
    if (!hiding) return;
    fz_context* ctx = document.ctx();
    pdf_obj* picture = nullptr;
    // The page's resources as they were drawn with: what the hiding replaced.
    RunGuarded(ctx, "Cannot read the page's pictures", ErrorCode::Page, [&] {
        // Null when the hiding stored no earlier resources; the page's present ones, possibly
        // inherited from a parent node, then serve.
        pdf_obj* resources = hiding->resourcesBefore;
        if (!resources) {
            pdf_obj* page = pdf_new_indirect(ctx, document.doc(), pageObject, 0);
            resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
            pdf_drop_obj(ctx, page);
        }
        // The lookup only borrows the object; the reference taken here passes to the Hide edit
        // below.
        picture = pdf_keep_obj(ctx, ImageXObject(ctx, resources, record));
    });
    if (!picture) return;
    // A picture kept earlier under the same id gives up its reference first; null is accepted.
    pdf_drop_obj(ctx, hiding->picture);
    hiding->picture = picture;
    hiding->pictureDigest = PixelDigest(pixels);
}

pdf_obj* LiftedPictureOf(DocumentState& document, int pageObject, int hiddenId,
                         const IBitmap& bitmap) {
    if (hiddenId == -1) return nullptr;
    const ContentEdit* hiding = HidingOf(document, pageObject, hiddenId);
    // The digest comes last because it reads the bitmap's pixels, which is wasted when no picture
    // was kept.
    if (!hiding || !hiding->picture || hiding->pictureDigest != PixelDigest(bitmap)) return nullptr;
    return pdf_keep_obj(document.ctx(), hiding->picture);
}

}  // namespace Kestrix::PDF::Pdfium
