#include "PageObjects.h"

#include <algorithm>

#include "Bitmap.h"
#include "ContentEditor.h"
#include "ImageBitmap.h"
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
        const bool current = m_index->Generation() == m_index->Document()->ContentGeneration();
        HideRecordedObject(*m_index->Document(), m_index->PageObject(), Record(), metadataId,
                           current ? &m_index->Objects() : nullptr);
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
        return std::make_shared<RecordedFont>(Record().fontName, Record().bold, Record().italic,
                                              FontProgram());
    }
    float GetFontSize() const override { return Record().fontSize; }
    RGBAColor GetColor() const override { return Record().color; }

private:
    std::vector<std::uint8_t> FontProgram() const {
        const pdf_font_desc* desc = Record().font.desc.get();
        if (!desc || !desc->is_embedded || !desc->font || !desc->font->buffer) return {};
        const fz_buffer* buffer = desc->font->buffer;
        return {buffer->data, buffer->data + buffer->len};
    }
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

std::unique_ptr<IBitmap> ImageObject::GetBitmap() const {
    fz_image* image = Record().image.get();
    if (!image || std::int64_t(image->w) * image->h > kMaxImagePixels) return nullptr;
    return BitmapOfImage(m_context->get(), image);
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
