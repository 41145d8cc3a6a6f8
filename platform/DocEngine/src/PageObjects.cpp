/*
 * Turns one record of a page's object index into an object that callers can query and hide.
 * MakePageObject checks the position and picks the class from the record's type. The object then
 * keeps the document, the index and its position, and reads its matrix, box, text, font or picture
 * from that record. The index is const, so these answers stay as they were read even after the
 * page changes. Hiding is the exception: it fetches the page's current objects and finds its own
 * among them first.
 */
#include "PageObjects.h"

#include <algorithm>

#include "Bitmap.h"
#include "ContentEditor.h"
#include "FontReuse.h"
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
    RecordedObject(std::shared_ptr<DocumentState> document,
                   std::shared_ptr<const PageObjectIndex> index, int position)
        : m_document(std::move(document)), m_index(std::move(index)), m_position(position) {}

    Type GetType() const override { return Record().type; }
    TransformMatrix GetMatrix() const override { return Record().matrix; }
    Rect GetRect() const override { return Record().box; }

    // The page may have changed since the object was read (its neighbours hidden, say): the
    // object is then looked up by its operator in what the page draws now.
    void Hide(int metadataId) override {
        if (m_hiddenId != -1) ThrowEngineError("The object is hidden already", ErrorCode::Argument);
        const auto current = ObjectsOfPage(*m_document, m_index->PageObject());
        const PageObjectRecord& record = Record();
        const auto& objects = current->Objects();
        std::size_t same = 0;
        // Ordinals count operators of one kind only, so text 2 and image 2 can both exist and the
        // type must match too. The signature rejects another operator that now has the same
        // ordinal.
        while (same < objects.size() &&
               !(objects[same].type == record.type && objects[same].ordinal == record.ordinal &&
                 objects[same].signature == record.signature))
            ++same;
        // Objects drawn by a form XObject share ordinal -1, so a match found for one proves
        // nothing and is refused here as well.
        if (record.ordinal < 0 || same == objects.size())
            ThrowEngineError("The object is not found in the page's content",
                             ErrorCode::Unsupported);
        // The position passed on is the one in the current list, which may differ from m_position.
        // The id is stored only after the rewrite returns: if it throws, the object still counts
        // as visible and Hide can be called again.
        HideRecordedObjects(*m_document, *current, {int(same)}, metadataId);
        m_hiddenId = metadataId;
    }
    // Ids live in memory only; an object read from the page has none to keep.
    void SetId(int) override {}
    int GetHiddenId() const override { return m_hiddenId; }

protected:
    // No bounds check here: MakePageObject has made it. The reference stays valid as long as
    // m_index is held.
    const PageObjectRecord& Record() const { return m_index->Objects()[std::size_t(m_position)]; }
    fz_context* ctx() const { return m_document->ctx(); }

private:
    std::shared_ptr<DocumentState> m_document;
    std::shared_ptr<const PageObjectIndex> m_index;
    int m_position;
    int m_hiddenId = -1;
};

class TextObject : public RecordedObject, public IStyledTextObject {
public:
    using RecordedObject::RecordedObject;
    std::u16string GetText(const IPage&) const override { return Record().ReadText(); }
    std::shared_ptr<IFont> GetFont() const override {
        const auto& font = Record().shown->font;
        // This return must come first, because FontProgram reads through the font pointer without
        // checking it.
        if (!font) return std::make_shared<RecordedFont>("", false, false);
        std::vector<IFont::CharacterGlyph> glyphs;
        if (font->desc) glyphs = CharacterGlyphsOf(ctx(), font->desc.get());
        return std::make_shared<RecordedFont>(font->name, font->bold, font->italic, FontProgram(),
                                              std::move(glyphs));
    }
    float GetFontSize() const override { return Record().shown->fontSize; }
    RGBAColor GetColor() const override { return Record().shown->color; }

private:
    // The document's own font program, or for a font it does not embed the one MuPDF draws
    // the text with.
    std::vector<std::uint8_t> FontProgram() const {
        const pdf_font_desc* desc = Record().shown->font->desc.get();
        if (!desc || !desc->font || !desc->font->buffer) return {};
        const fz_buffer* buffer = desc->font->buffer;
        // Copies the bytes, so the result does not depend on how long the font lives.
        return {buffer->data, buffer->data + buffer->len};
    }
};

class ImageObject : public RecordedObject, public IImageObject {
public:
    using RecordedObject::RecordedObject;
    std::unique_ptr<IBitmap> GetBitmap() const override;
};

std::unique_ptr<IBitmap> ImageObject::GetBitmap() const {
    fz_image* image = Record().shown->image.get();
    // Widened before multiplying, since 65536 x 65536 would overflow an int. A picture of 8192 x
    // 8192 is exactly at the limit and still passes; callers get null for anything larger.
    if (!image || std::int64_t(image->w) * image->h > kMaxImagePixels) return nullptr;
    return BitmapOfImage(ctx(), image);
}

class OtherObject : public RecordedObject {
public:
    using RecordedObject::RecordedObject;
};

}  // namespace

std::unique_ptr<IPageObject> MakePageObject(std::shared_ptr<DocumentState> document,
                                            std::shared_ptr<const PageObjectIndex> index,
                                            int position) {
    // The negative test has to precede the cast below, which would turn -1 into a huge index.
    if (position < 0 || position >= int(index->Objects().size()))
        ThrowEngineError("Page object index outside the page", ErrorCode::Argument);
    // Only text and pictures carry the `shown` detail that TextObject and ImageObject read
    // unchecked, so every other type gets the plain class.
    switch (index->Objects()[std::size_t(position)].type) {
        case IPageObject::Text:
            return std::make_unique<TextObject>(std::move(document), std::move(index), position);
        case IPageObject::Image:
            return std::make_unique<ImageObject>(std::move(document), std::move(index), position);
        default:
            return std::make_unique<OtherObject>(std::move(document), std::move(index), position);
    }
}

}  // namespace Kestrix::PDF::Pdfium
