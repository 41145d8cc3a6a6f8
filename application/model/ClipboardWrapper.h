#pragma once

#include <QImage>
#include <QMatrix>
#include <QObject>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>

#include "model/TextObjectRecord.h"

namespace Kestrix::PDF {

class PageObject;

// The document model's only road to the system clipboard. It remembers what kind of data the
// clipboard holds, and for copied page objects the transformation (and image) to paste back.
// GUI thread only.
class ClipboardWrapper : public QObject {
    Q_OBJECT
public:
    enum DataType : std::int32_t {
        NoData = 0,
        ImageData = 1,
        TextData = 2,
        ImagePageObjectData = 4,
        TextPageObjectData = 5
    };

    static const QString TextPageObjectMimeType;

    static ClipboardWrapper& GetClipboard();

    std::int32_t GetDataType() const { return m_dataType; }

    void SetText(const QString& text);
    QString GetText() const;
    void SetImage(const QImage& image);
    QImage GetImage() const;

    // A copied text page object: the record goes to the clipboard under our MIME type only.
    void SetTextObject(const TextObjectRecord& record, const QMatrix& transform);
    // A copied image page object: the clipboard gets the image; the wrapper keeps it too.
    void SetImageObject(const QImage& image, const QMatrix& transform);
    // The copied transformation, kept across foreign clipboard changes.
    QMatrix GetObjectTransform() const { return m_transform; }
    // The record on the clipboard while the data type is 5 and the record is sound.
    std::optional<TextObjectRecord> GetTextObject() const;
    // The stored image while the data type is 4.
    std::optional<QImage> GetImageObject() const;

    // Copies a text or image page object; other objects are ignored.
    void SetPageObject(const PageObject& object);
    // A new object in state New from the copied page object, or null when there is none.
    std::unique_ptr<PageObject> GetPageObject() const;

    void Clear();
    void UpdateDataType();

public slots:
    void onClipboardDataChanged();

private:
    ClipboardWrapper();
    DataType typeFromContent() const;

    DataType m_dataType = NoData;
    bool m_ownChange = false;
    QMatrix m_transform;
    QVariant m_image;
};

}  // namespace Kestrix::PDF
