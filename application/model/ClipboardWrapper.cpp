/*
 * Keeps m_dataType in step with the system clipboard. Each setter that writes content raises
 * m_ownChange, and the change signal that follows lowers it again, leaving the setter's type in
 * place. A change without that flag is foreign: the stored image is dropped and the type is
 * derived from the clipboard's content.
 */
#include "model/ClipboardWrapper.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace Kestrix::PDF {
namespace {

QClipboard& systemClipboard() {
    return *QGuiApplication::clipboard();
}

}  // namespace

const QString ClipboardWrapper::TextPageObjectMimeType =
    QStringLiteral("application/x-kestrix-fvx-text-page-object");

ClipboardWrapper& ClipboardWrapper::GetClipboard() {
    static ClipboardWrapper instance;
    return instance;
}

ClipboardWrapper::ClipboardWrapper() {
    connect(&systemClipboard(), &QClipboard::dataChanged, this,
            &ClipboardWrapper::onClipboardDataChanged);
    m_dataType = typeFromContent();
}

// Tests run in order, so content offering both an image and text counts as an image. A copied
// image page object looks like a plain image here, so ImagePageObjectData comes only from
// SetImageObject.
ClipboardWrapper::DataType ClipboardWrapper::typeFromContent() const {
    const QMimeData* data = systemClipboard().mimeData();
    if (!data) return NoData;
    if (data->hasImage()) return ImageData;
    if (data->hasText()) return TextData;
    if (data->hasFormat(TextPageObjectMimeType)) return TextPageObjectData;
    return NoData;
}

void ClipboardWrapper::SetText(const QString& text) {
    m_ownChange = true;
    m_dataType = TextData;
    systemClipboard().setText(text);
}

QString ClipboardWrapper::GetText() const {
    return systemClipboard().text();
}

void ClipboardWrapper::SetImage(const QImage& image) {
    m_ownChange = true;
    m_dataType = ImageData;
    systemClipboard().setImage(image);
}

QImage ClipboardWrapper::GetImage() const {
    return systemClipboard().image();
}

// The flag is raised before the clipboard is touched because the change signal may arrive during
// setMimeData. The clipboard takes ownership of the QMimeData, so it is not deleted here.
void ClipboardWrapper::SetTextObject(const TextObjectRecord& record, const QMatrix& transform) {
    m_ownChange = true;
    m_transform = transform;
    auto* data = new QMimeData;
    data->setData(TextPageObjectMimeType, EncodeTextObjectRecord(record));
    systemClipboard().setMimeData(data);
    m_dataType = TextPageObjectData;
}

void ClipboardWrapper::SetImageObject(const QImage& image, const QMatrix& transform) {
    m_ownChange = true;
    m_transform = transform;
    m_dataType = ImagePageObjectData;
    m_image = image;
    systemClipboard().setImage(image);
}

std::optional<TextObjectRecord> ClipboardWrapper::GetTextObject() const {
    if (m_dataType != TextPageObjectData) return std::nullopt;
    const QMimeData* data = systemClipboard().mimeData();
    if (!data) return std::nullopt;
    return DecodeTextObjectRecord(data->data(TextPageObjectMimeType));
}

std::optional<QImage> ClipboardWrapper::GetImageObject() const {
    if (m_dataType != ImagePageObjectData || !m_image.canConvert<QImage>()) return std::nullopt;
    return m_image.value<QImage>();
}

// The transformation stays; with the type at NoData, GetPageObject returns null whatever it holds.
void ClipboardWrapper::Clear() {
    systemClipboard().clear();
    m_image.clear();
    m_dataType = NoData;
}

void ClipboardWrapper::UpdateDataType() {
    m_dataType = typeFromContent();
}

// The flag covers one signal only: the next change is treated as foreign.
void ClipboardWrapper::onClipboardDataChanged() {
    if (m_ownChange) {
        m_ownChange = false;
        return;
    }
    m_image.clear();
    m_dataType = typeFromContent();
}

}  // namespace Kestrix::PDF
