#include "PageObjects.h"

#include <algorithm>

#include "Bitmap.h"
#include "ContentEditor.h"
#include "RecordedFont.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// Larger pictures are refused before decoding.
constexpr std::int64_t kMaxImagePixels = std::int64_t(1) << 26;

// Objects read from a page; hiding one rewrites the page's content without it.
class RecordedObject : public virtual IPageObject, public IRedoableObject {
public:
    RecordedObject(std::shared_ptr<const PageObjectIndex> index, int position)
        : m_index(std::move(index)), m_position(position) {}

    Type GetType() const override { return Record().type; }
    TransformMatrix GetMatrix() const override { return Record().matrix; }
    Rect GetRect() const override { return Record().box; }

    void Hide(int metadataId) override {
        if (m_hiddenId != -1) ThrowEngineError("The object is hidden already", ErrorCode::Argument);
        HideRecordedObject(*m_index->Document(), m_index->PageObject(), Record(), metadataId);
        m_hiddenId = metadataId;
    }
    // Ids live in memory only; an object read from the page has none to keep.
    void SetId(int) override {}
    int GetHiddenId() const override { return m_hiddenId; }

protected:
    const PageObjectRecord& Record() const { return m_index->Objects()[std::size_t(m_position)]; }

private:
    std::shared_ptr<const PageObjectIndex> m_index;
    int m_position;
    int m_hiddenId = -1;
};

class TextObject : public RecordedObject, public IStyledTextObject {
public:
    using RecordedObject::RecordedObject;
    std::u16string GetText(const IPage&) const override {
        return (Record().spaceBefore ? u" " : u"") + Record().text;
    }
    std::shared_ptr<IFont> GetFont() const override {
        return std::make_shared<RecordedFont>(Record().fontName, Record().bold, Record().italic);
    }
    float GetFontSize() const override { return Record().fontSize; }
    RGBAColor GetColor() const override { return Record().color; }
};

class ImageObject : public RecordedObject, public IImageObject {
public:
    ImageObject(std::shared_ptr<const PageObjectIndex> index, int position,
                std::shared_ptr<EngineContext> context)
        : RecordedObject(std::move(index), position), m_context(std::move(context)) {}

    std::unique_ptr<IBitmap> GetBitmap() const override;

private:
    std::shared_ptr<EngineContext> m_context;
};

// Straight-alpha BGRA from MuPDF's premultiplied RGB(A).
void CopyToBgra(const unsigned char* source, int components, bool alpha, int width, int height,
                std::ptrdiff_t sourceStride, IBitmap& bitmap) {
    for (int y = 0; y < height; ++y) {
        const unsigned char* s = source + y * sourceStride;
        std::uint8_t* t = bitmap.GetBuffer() + std::ptrdiff_t(y) * bitmap.GetStride();
        for (int x = 0; x < width; ++x, s += components, t += 4) {
            const unsigned a = alpha ? s[3] : 255;
            auto straight = [a](unsigned v) {
                return std::uint8_t(a == 0 ? 0 : std::min(255u, (v * 255 + a / 2) / a));
            };
            t[0] = straight(s[2]);
            t[1] = straight(s[1]);
            t[2] = straight(s[0]);
            t[3] = std::uint8_t(a);
        }
    }
}

std::unique_ptr<IBitmap> ImageObject::GetBitmap() const {
    fz_image* image = Record().image.get();
    if (!image || std::int64_t(image->w) * image->h > kMaxImagePixels) return nullptr;
    fz_context* ctx = m_context->get();
    fz_pixmap* decoded = nullptr;
    fz_pixmap* rgb = nullptr;
    RunGuarded(ctx, "Cannot decode an image", ErrorCode::Page, [&] {
        fz_var(decoded);
        fz_try(ctx) {
            decoded = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
            rgb = fz_convert_pixmap(ctx, decoded, fz_device_rgb(ctx), nullptr, nullptr,
                                    fz_default_color_params, 1);
        }
        fz_always(ctx) {
            fz_drop_pixmap(ctx, decoded);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    const int width = fz_pixmap_width(ctx, rgb);
    const int height = fz_pixmap_height(ctx, rgb);
    std::unique_ptr<IBitmap> bitmap = CreateOwningBitmap(width, height, IBitmap::Bgra);
    if (bitmap)
        CopyToBgra(fz_pixmap_samples(ctx, rgb), fz_pixmap_components(ctx, rgb),
                   fz_pixmap_alpha(ctx, rgb) != 0, width, height, fz_pixmap_stride(ctx, rgb),
                   *bitmap);
    fz_drop_pixmap(ctx, rgb);
    return bitmap;
}

class OtherObject : public RecordedObject {
public:
    using RecordedObject::RecordedObject;
};

}  // namespace

std::unique_ptr<IPageObject> MakePageObject(std::shared_ptr<const PageObjectIndex> index,
                                            int position, std::shared_ptr<EngineContext> context) {
    if (position < 0 || position >= int(index->Objects().size()))
        ThrowEngineError("Page object index outside the page", ErrorCode::Argument);
    switch (index->Objects()[std::size_t(position)].type) {
        case IPageObject::Text:
            return std::make_unique<TextObject>(std::move(index), position);
        case IPageObject::Image:
            return std::make_unique<ImageObject>(std::move(index), position, std::move(context));
        default:
            return std::make_unique<OtherObject>(std::move(index), position);
    }
}

}  // namespace Kestrix::PDF::Pdfium
