#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "documenthub/IPDFProvider.h"
#include "jobthreads/GuiRelay.h"
#include "model/PageRegionImage.h"

namespace Kestrix::PDF {

// Draws sharp regions of a document's pages (Page::RequestRegion) on the bridge's worker. Only
// the newest request of a page is drawn and answered: one still queued when a newer one comes is
// skipped, so a view asking on every scroll step costs one render per step the worker reaches.
class PageRegionRenders {
public:
    // Runs on the receiver's thread, only for the newest request of its page.
    using Answer = std::function<void(const PageRegionImage&)>;

    PageRegionRenders(std::shared_ptr<IPDFProvider> provider, std::int64_t documentId,
                      QObject* receiver);
    // Answers not yet delivered are dropped.
    ~PageRegionRenders();
    PageRegionRenders(const PageRegionRenders&) = delete;
    PageRegionRenders& operator=(const PageRegionRenders&) = delete;

    // A region larger than kMaxImagePixels, empty or outside the page is answered with a null
    // image.
    void Request(std::uint32_t page, const QSize& pageSize, const QRect& region, Answer answer);
    // Whatever was asked for the page is neither drawn nor answered.
    void Cancel(std::uint32_t page);

private:
    struct Shared;

    std::shared_ptr<IPDFProvider> m_provider;
    const std::int64_t m_documentId;
    OwnedRelay m_relay;
    std::shared_ptr<Shared> m_shared;
};

}  // namespace Kestrix::PDF
