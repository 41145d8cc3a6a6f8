#pragma once

#include <QImage>
#include <cstdint>

#include "documenthub/EngineTypes.h"

namespace Kestrix::PDF {

// Receives page geometry and rendered page images from the document hub.
// Both calls run on the hub's worker thread, for every document; an observer picks
// out its own document by the id. An observer must not wait there for a queued future.
class IPageInfoObserver {
public:
    // The view that asked for a page image; handed back unchanged. Print renders for printing.
    enum ViewType : std::int32_t { PageView = 0, ThumbnailView = 1, PrintView = 2 };

    virtual ~IPageInfoObserver() = default;
    virtual void OnPageInfoExtracted(std::int64_t documentId, std::uint32_t page, const Size& size,
                                     const Pdfium::IPage::Rotation& rotation, const Rect& rect) = 0;
    virtual void OnPageImageRendered(std::int64_t documentId, std::uint32_t page, ViewType viewType,
                                     const QImage& image) = 0;
};

}  // namespace Kestrix::PDF
