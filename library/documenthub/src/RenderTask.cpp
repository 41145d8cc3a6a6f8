/*
 * Draws a page into a QImage whose pixels the engine's bitmap shares, so no copy is needed
 * afterwards. The constructor allocates the image, wraps it in a bitmap and starts the render; a
 * null image tells the caller that one of the steps before the render failed.
 */
#include "RenderTask.h"

#include <glog/logging.h>

#include <cstring>

#include "PixelMemory.h"

namespace Kestrix::PDF {

namespace {
QImage AllocateImage(const QSize& size) {
    if (size.width() <= 0 || size.height() <= 0) return {};
    // Multiplied in 64 bits, since 70000 x 70000 would overflow an int before the limit could
    // refuse it.
    if (qint64(size.width()) * size.height() > RenderTask::kMaxPixels) {
        LOG(WARNING) << "Page image of " << size.width() << "x" << size.height()
                     << " pixels is too large to render";
        return {};
    }
    QImage image = AllocateRecycledImage(size);
    if (image.isNull())
        LOG(WARNING) << "Cannot allocate a page image of " << size.width() << "x" << size.height()
                     << " pixels";
    return image;
}
}  // namespace

RenderTask::RenderTask(std::shared_ptr<Pdfium::IPage> page, const QSize& size, bool print,
                       std::shared_ptr<Pdfium::IPageRenderer> renderer)
    : m_page(std::move(page)),
      m_image(AllocateImage(size)),
      m_renderer(std::move(renderer)),
      m_print(print) {
    if (m_image.isNull() || !m_page) {
        m_image = QImage();
        return;
    }
    // The bitmap works on this raw pointer, so the image's buffer must outlive any drawing.
    m_bitmap = Pdfium::CreateBitmap(m_image.width(), m_image.height(), Pdfium::IBitmap::Bgrx,
                                    m_image.bits(), m_image.bytesPerLine());
    if (!m_renderer) m_renderer = Pdfium::CreatePageRenderer();
    if (!m_bitmap || !m_renderer) {
        m_image = QImage();
        return;
    }
    Start();
}

void RenderTask::Start() {
    if (!m_bitmap) return;
    // Opaque white is all bytes 0xFF: one memset over the pixels the bitmap shares, much
    // faster than filling pixel by pixel.
    std::memset(m_image.bits(), 0xFF, static_cast<size_t>(m_image.sizeInBytes()));
    m_renderer->Render(*m_page, *m_bitmap, m_print);
}

Pdfium::IPageRenderer::Status RenderTask::GetStatus() const {
    // No renderer exists if the constructor gave up before making one, which counts as a failed
    // render.
    return m_renderer ? m_renderer->GetStatus() : Pdfium::IPageRenderer::Failed;
}

}  // namespace Kestrix::PDF
