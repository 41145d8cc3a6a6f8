/*
 * Reduces a text or image page object to what the wrapper can store, and builds a new object from
 * it when pasting. Copying branches on the object's kind, pasting on the stored data type, and the
 * transformation travels in the wrapper rather than in the record or image.
 */
#include "model/ClipboardWrapper.h"
#include "model/ImagePageObject.h"
#include "model/TextPageObject.h"

namespace Kestrix::PDF {

void ClipboardWrapper::SetPageObject(const PageObject& object) {
    if (const auto* text = qobject_cast<const TextPageObject*>(&object)) {
        SetTextObject({text->GetFontFamily(), text->GetFontStyle(), text->GetFontPointSize(),
                       text->GetColor(), text->GetText()},
                      text->GetTransform());
    } else if (object.GetObjectType() == PageObject::Image) {
        // The static cast holds only because the object type was tested as Image just before.
        const auto& image = static_cast<const ImagePageObject&>(object);
        SetImageObject(image.GetImage(), image.GetTransform());
    }
}

// Both branches build a separate object from m_transform, so one copy can be pasted repeatedly.
std::unique_ptr<PageObject> ClipboardWrapper::GetPageObject() const {
    if (m_dataType == TextPageObjectData) {
        const std::optional<TextObjectRecord> record = GetTextObject();
        if (!record) return nullptr;
        return std::make_unique<TextPageObject>(m_transform, record->text, record->family,
                                                record->style, record->pointSize, record->color,
                                                PageObject::New);
    }
    if (m_dataType == ImagePageObjectData) {
        const std::optional<QImage> image = GetImageObject();
        if (!image) return nullptr;
        return std::make_unique<ImagePageObject>(*image, m_transform, PageObject::New);
    }
    return nullptr;
}

}  // namespace Kestrix::PDF
