/*
 * Draws parts of pages on the engine worker and hands the pictures to the GUI thread. Each request
 * gets a serial number, and only the newest one of a page is answered: the number is tested before
 * drawing and again before the answer is given. The queued tasks and the owner share this
 * bookkeeping, which therefore outlives the owner while tasks remain.
 */
#include "model/PageRegionRenders.h"

#include <glog/logging.h>

#include "docengine/IDocument.h"
#include "docengine/PageRenderer.h"
#include "jobthreads/GuiRelay.h"
#include "model/PageSizeRules.h"

namespace Kestrix::PDF {

struct PageRegionRenders::Shared {
    std::mutex lock;
    std::shared_ptr<GuiRelay> relay;  // detached once the owner is gone
    // Serial of the latest request of each page; a page without an entry has no request that is
    // still wanted.
    std::map<std::uint32_t, std::uint64_t> newest;
    // Counts over all pages and is never set back, so a request made after Cancel cannot be
    // mistaken for an older one: 5 is cancelled, the next is 6.
    std::uint64_t lastSerial = 0;

    bool IsNewest(std::uint32_t page, std::uint64_t serial) {
        std::lock_guard<std::mutex> guard(lock);
        const auto it = newest.find(page);
        return it != newest.end() && it->second == serial;
    }
};

namespace {

// Worker thread. White where the page draws nothing, as whole-page images are. Null also when
// `renderer` was stopped.
QImage RenderRegion(Pdfium::IDocument* document, Pdfium::IPageRenderer& renderer,
                    std::uint32_t page, const QSize& pageSize, const QRect& region) {
    // The product is taken in 64 bits: 60000 by 60000 pixels would overflow an int and could slip
    // under the limit.
    if (!document || pageSize.isEmpty() || region.isEmpty() ||
        !QRect(QPoint(0, 0), pageSize).contains(region) ||
        qint64(region.width()) * region.height() > kMaxImagePixels)
        return {};
    try {
        const int count = document->GetPageCount();
        if (count <= 0 || page >= static_cast<std::uint32_t>(count)) return {};
        const std::shared_ptr<Pdfium::IPage> enginePage = document->GetPage(page);
        QImage image(region.size(), QImage::Format_RGB32);
        if (image.isNull() || !enginePage) return {};
        image.fill(0xFFFFFFFF);
        // The bitmap is given the image's own pixels and line length, so what is drawn ends up in
        // `image` without a copy.
        auto bitmap = Pdfium::CreateBitmap(image.width(), image.height(), Pdfium::IBitmap::Bgrx,
                                           image.bits(), image.bytesPerLine());
        if (!bitmap) return {};
        const auto status = renderer.RenderRegion(*enginePage, *bitmap, pageSize.width(),
                                                  pageSize.height(), region.x(), region.y(), false);
        return status == Pdfium::IPageRenderer::Done ? image : QImage();
    } catch (const std::exception& error) {
        LOG(WARNING) << "Cannot draw a region of page " << page << ": " << error.what();
        return {};
    }
}

}  // namespace

PageRegionRenders::PageRegionRenders(std::shared_ptr<IPDFProvider> provider,
                                     std::int64_t documentId, QObject* receiver)
    : m_provider(std::move(provider)),
      m_documentId(documentId),
      m_relay(receiver),
      m_shared(std::make_shared<Shared>()) {
    m_shared->relay = m_relay.Share();
}

PageRegionRenders::~PageRegionRenders() = default;

void PageRegionRenders::Request(std::uint32_t page, const QSize& pageSize, const QRect& region,
                                Answer answer) {
    std::uint64_t serial = 0;
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        serial = ++m_shared->lastSerial;
        m_shared->newest[page] = serial;
    }
    // A render: requests the user waits for go first, and one no longer wanted when its turn
    // comes is dropped before it starts.
    IPDFProvider::DrawingTask task(
        [shared = m_shared, page, pageSize, region, serial, answer = std::move(answer)](
            std::shared_ptr<Pdfium::IDocument>& document, Pdfium::IPageRenderer& renderer) {
            if (!shared->IsNewest(page, serial)) return true;
            const PageRegionImage image{
                RenderRegion(document.get(), renderer, page, pageSize, region), pageSize, region};
            // A stopped drawing gives no answer and returns false; a null picture for another
            // reason is still posted, so `answer` must cope with one.
            if (image.IsNull() && renderer.WasAborted()) return false;
            shared->relay->Post([shared, page, serial, image, answer] {
                // Tested again because a newer request or Cancel may have come while the answer
                // was on its way.
                if (shared->IsNewest(page, serial)) answer(image);
            });
            return true;
        });
    m_provider->DrawWithDocument(m_documentId, std::move(task));
}

// Does not stop a drawing under way; without the entry its result is dropped.
void PageRegionRenders::Cancel(std::uint32_t page) {
    std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->newest.erase(page);
}

}  // namespace Kestrix::PDF
