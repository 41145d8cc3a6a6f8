#pragma once

#include <QImage>
#include <QSize>
#include <memory>

#include "docengine/IBitmap.h"
#include "docengine/IPage.h"
#include "docengine/PageRenderer.h"

namespace Kestrix::PDF {

// Renders one engine page straight into the pixel memory of a QImage (Format_RGB32).
// A size that is not positive, or too large to allocate, gives a null image and no render.
class RenderTask {
public:
    // `renderer` lets the caller abort the render from another thread; null makes one.
    RenderTask(std::shared_ptr<Pdfium::IPage> page, const QSize& size, bool print,
               std::shared_ptr<Pdfium::IPageRenderer> renderer = nullptr);

    // Fills the image white again and renders the page again.
    void Start();
    Pdfium::IPageRenderer::Status GetStatus() const;
    const QImage& Image() const { return m_image; }

    // The largest image the bridge allocates: 2^28 pixels (1 GiB of RGB32).
    static constexpr qint64 kMaxPixels = qint64(1) << 28;

private:
    std::shared_ptr<Pdfium::IPage> m_page;
    QImage m_image;
    std::shared_ptr<Pdfium::IBitmap> m_bitmap;
    std::shared_ptr<Pdfium::IPageRenderer> m_renderer;
    bool m_print;
};

}  // namespace Kestrix::PDF
