#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "documenthub/BridgeFuture.h"
#include "documenthub/EngineTypes.h"
#include "documenthub/IPageInfoObserver.h"
#include "kestrix/EventHandlerList.h"
#include "kestrix/ioPath.h"

namespace Kestrix::PDF {

namespace Pdfium {
class IPageRenderer;
}

// The one interface through which the program reaches PDF documents. Document ids are -1 for
// "no document".
//
// Threads: every operation may be called from any thread, the worker's included (the one thread
// of the implementation that runs engine work). Each operation's note names its kind:
// - queued: the call queues the request and returns its BridgeFuture at once. The worker runs
//   it and stores the answer, the error it threw, or a broken promise when the request is
//   dropped unrun (its document closed, or the implementation went). A continuation attached
//   with BridgeFuture::Then runs on the thread that stores: the worker, or the one dropping.
//   Never wait for a future on the worker (in an observer, a callback, a document task or a
//   continuation): the worker would wait for itself.
// - at once: answered on the calling thread.
// - observed: queued without a future; every IPageInfoObserver is called on the worker.
class IPDFProvider : public Core::EventPublisher<IPageInfoObserver> {
public:
    using ViewType = IPageInfoObserver::ViewType;
    using PageList = std::vector<std::uint32_t>;
    using FormChangeCallback = std::function<void()>;
    using DocumentTask = std::packaged_task<void(std::shared_ptr<Pdfium::IDocument>&)>;
    // Draws with the document and the renderer given; false when the renderer was stopped.
    using DrawingTask =
        std::function<bool(std::shared_ptr<Pdfium::IDocument>&, Pdfium::IPageRenderer&)>;
    // Called on the worker once per page searched, also when the page has no match.
    using SearchCallback =
        std::function<void(std::uint32_t page, const std::vector<SearchResultInfo>& hits,
                           const std::shared_ptr<Pdfium::ITextObject>& text)>;

    struct OpenDocInfo {
        std::int64_t documentId = -1;
        bool passwordRequired =
            false;  // the engine refused the file for a missing or wrong password
    };

    struct PageInfo {
        Pdfium::IPage::Rotation rotation{};  // quarter turns 0..3
        Rect rect{};                         // the page's box in page space
        Size size{};                         // width and height in points
    };

    enum PageRotation : std::int32_t {
        RotateClockwise = 0,
        RotateCounterClockwise = 1,
        RotateHalfTurn = 2
    };

    struct DestinationLinkInfo {
        std::int32_t page = -1;  // -1: the link leads to no page of the document
        double x = 0;            // target point in the target page's space
        double y = 0;
        float zoom = 1.0f;  // 1.0 unless the link carries a destination in the document
        std::string uri;    // handed on unfiltered; the caller decides what may be opened
    };

    // What a click lifted off a page for editing (LiftObject): what the editor shows and writes
    // back, its source hidden in the page under `metadataId`.
    struct LiftedObjectInfo {
        std::int32_t metadataId = -1;  // -1: nothing was lifted
        std::int32_t objectKind = 0;   // Pdfium::IPageObject::Text or Image
        // Text: origin and axes of unit length at most, the scale in `fontSize`. Image: maps the
        // unit square onto the page.
        TransformMatrix matrix;
        std::u16string text;                    // the run's parts joined
        std::shared_ptr<Pdfium::IFont> font;    // a record, readable on any thread
        std::vector<std::uint8_t> fontProgram;  // the font the text is drawn with, if known
        float fontSize = 0;
        Pdfium::RGBAColor color;
        QImage image;
        // Why the engine would not lift what is there.
        enum class Refusal { None, CrowdedPage, UneditableContent } refused = Refusal::None;
        bool failed = false;  // what is there could not be read or hidden
    };

    virtual ~IPDFProvider() = default;

    // Queued. The id is made on the worker: the answer is the only way to learn it.
    virtual BridgeFuture<OpenDocInfo> CreateDocument() = 0;
    // Queued, like CreateDocument.
    virtual BridgeFuture<OpenDocInfo> OpenDocument(const ioPath& path,
                                                   const std::string& password) = 0;
    // At once. `callback` runs on the worker, while a task changes a form field of the document;
    // it must hand work for the GUI thread over itself and must not wait for a future.
    virtual void SetCallbackOnFormChange(const std::int64_t& id,
                                         const FormChangeCallback& callback) = 0;
    // At once; -1 when the document is not open.
    virtual int GetPageCount(const std::int64_t& id) = 0;
    // Observed: answered by OnPageInfoExtracted on the worker.
    virtual void GetPageInfoAsync(const std::int64_t& id, std::uint32_t page,
                                  ViewType viewType) = 0;
    // Queued.
    virtual BridgeFuture<PageInfo> GetPageInfo(const std::int64_t& id, std::uint32_t page) = 0;
    // Observed: answered by OnPageImageRendered on the worker.
    virtual void GeneratePageImageAsync(const std::int64_t& id, std::uint32_t page, int width,
                                        int height, ViewType viewType) = 0;
    // At once. Drops the matching observed requests still queued; one the worker took already
    // is answered as usual.
    virtual void CancelAsyncTasks(const std::int64_t& id, std::uint32_t page,
                                  ViewType viewType) = 0;
    // Queued (both overloads); served in the renders' turn, after the other queued requests.
    virtual BridgeFuture<QImage> GeneratePageImage(const std::int64_t& id, std::uint32_t page,
                                                   int width, int height) = 0;
    virtual BridgeFuture<QImage> GeneratePageImage(const std::int64_t& id, std::uint32_t page,
                                                   int width, int height, ViewType viewType) = 0;
    // Queued.
    virtual BridgeFuture<Rect> GetPageObjectBounds(const std::int64_t& id, std::uint32_t page,
                                                   int x, int y, int objectKind) = 0;
    // Queued: finds what a click at the point reaches of the kind (text or image), reads it and
    // hides it in one step, after the document tasks submitted before.
    virtual BridgeFuture<LiftedObjectInfo> LiftObject(const std::int64_t& id, std::uint32_t page,
                                                      double x, double y, int objectKind) = 0;
    // Queued.
    virtual BridgeFuture<std::shared_ptr<Pdfium::ITextObject>> GetPageTextObject(
        const std::int64_t& id, std::uint32_t page) = 0;
    // Queued.
    virtual BridgeFuture<void> RotatePage(const std::int64_t& id, std::uint32_t page,
                                          PageRotation rotation) = 0;
    // Queued: `task` runs on the worker with the document (null when it is not open); its answer
    // is the packaged task's own future. The task may post to the GUI thread, never wait there.
    virtual void ExecuteWithDocument(const std::int64_t& id, DocumentTask&& task) = 0;
    // Queued without a future: `task` runs on the worker and hands its result over itself. It runs
    // in the renders' turn, behind every request someone waits for: such a request stops its
    // renderer, and a stopped task runs again afterwards.
    virtual void DrawWithDocument(const std::int64_t& id, DrawingTask task) = 0;
    // Queued.
    virtual BridgeFuture<void> MovePages(const std::int64_t& id, const PageList& pages,
                                         std::uint32_t target) = 0;
    // Queued; dropped when either document closes first.
    virtual BridgeFuture<void> ImportPages(const std::int64_t& sourceId,
                                           const std::int64_t& destinationId, const PageList& pages,
                                           int index) = 0;
    // Queued, like ImportPages.
    virtual BridgeFuture<void> ImportAllPages(const std::int64_t& sourceId,
                                              const std::int64_t& destinationId, int index) = 0;
    // Queued.
    virtual BridgeFuture<bool> SaveDocument(const std::int64_t& id) = 0;
    // Queued.
    virtual BridgeFuture<bool> SaveDocumentAs(const std::int64_t& id, const ioPath& path) = 0;
    // Queued.
    virtual BridgeFuture<bool> ExportPagesTo(const std::int64_t& id, const PageList& pages,
                                             const ioPath& path) = 0;
    // Queued.
    virtual BridgeFuture<bool> IsInsideLinkArea(const std::int64_t& id, std::uint32_t page, int x,
                                                int y) = 0;
    // Queued.
    virtual BridgeFuture<void> DeletePages(const std::int64_t& id, const PageList& pages) = 0;
    // Queued.
    virtual BridgeFuture<void> AddBlankPage(const std::int64_t& id, std::uint32_t index, int width,
                                            int height) = 0;
    // At once (this and the permission queries below); empty or "not restricted" when the
    // document is not open.
    virtual ioPath GetDocumentPath(const std::int64_t& id) = 0;
    virtual bool IsProtected(const std::int64_t& id) = 0;
    virtual bool IsEditContentProtected(const std::int64_t& id) = 0;
    virtual bool IsEditPagesProtected(const std::int64_t& id) = 0;
    virtual bool IsExtractingPagesProtected(const std::int64_t& id) = 0;
    virtual bool IsCopyTextAndGraphicsProtected(const std::int64_t& id) = 0;
    virtual bool IsPrintProtected(const std::int64_t& id) = 0;
    virtual bool IsPrintLowResolution(const std::int64_t& id) = 0;
    // Queued.
    virtual BridgeFuture<DestinationLinkInfo> HandleLink(const std::int64_t& id, std::uint32_t page,
                                                         int x, int y) = 0;
    // At once: returns the search id. `callback` runs on the worker, once per page searched,
    // until StopSearch or CloseDoument of its document has returned.
    virtual std::int64_t SearchInDocument(const std::int64_t& id, std::uint32_t startPage,
                                          const std::u16string& text,
                                          const SearchCallback& callback) = 0;
    // At once. Off the worker it waits while the search's callback runs; called from that
    // callback it returns at once.
    virtual void StopSearch(const std::int64_t& searchId) = 0;
    // Queued; ready once the document is gone. Its requests still queued are dropped (broken
    // promises); like StopSearch, it waits while a callback of its search runs.
    virtual BridgeFuture<void> CloseDoument(const std::int64_t& id) = 0;
};

}  // namespace Kestrix::PDF
