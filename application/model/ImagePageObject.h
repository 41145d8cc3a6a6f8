#pragma once

#include <QImage>

#include "model/PageObject.h"

namespace Kestrix::PDF {

// A raster image placed on a page; its transform maps the unit square onto the image's place.
class ImagePageObject : public PageObject {
public:
    // metadataId: -1 for an image made in the editor; for a lifted image the id under which its
    // engine source is hidden.
    ImagePageObject(const QImage& image, QMatrix base, State state, int metadataId = -1);

    QImage GetImage() const { return m_image; }
    int GetMetadataId() const { return m_metadataId; }

    Type GetObjectType() const override { return Image; }
    bool HasAnyChanges() const override;
    bool SaveToPage(const std::shared_ptr<Pdfium::IDocument>& document,
                    unsigned pageIndex) override;
    WriteStep PrepareWrite() const override;
    void FinishWrite() override;

private:
    QImage m_image;
    int m_metadataId;
};

}  // namespace Kestrix::PDF
