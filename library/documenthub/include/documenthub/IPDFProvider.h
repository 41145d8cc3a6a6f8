#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "documenthub/EngineTypes.h"
#include "documenthub/IPageInfoObserver.h"
#include "kestrix/EventHandlerList.h"
#include "kestrix/ioPath.h"

namespace Kestrix::PDF {

namespace Pdfium {
class IPageRenderer;
}

// The one interface through which the program reaches PDF documents.
// Queued operations return a future and run on the implementation's worker thread;
// page information and images arrive through IPageInfoObserver; the remaining
// queries answer at once on the caller's thread. Document ids are -1 for "no document".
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
        std::string refused;  // why the engine would not lift what is there; empty otherwise
        bool failed = false;  // what is there could not be read or hidden
    };

    virtual ~IPDFProvider() = default;

    virtual std::future<OpenDocInfo> CreateDocument() = 0;
    virtual std::future<OpenDocInfo> OpenDocument(const ioPath& path,
                                                  const std::string& password) = 0;
    virtual void SetCallbackOnFormChange(const std::int64_t& id,
                                         const FormChangeCallback& callback) = 0;
    virtual int GetPageCount(const std::int64_t& id) = 0;
    virtual void GetPageInfoAsync(const std::int64_t& id, std::uint32_t page,
                                  ViewType viewType) = 0;
    virtual std::future<PageInfo> GetPageInfo(const std::int64_t& id, std::uint32_t page) = 0;
    virtual void GeneratePageImageAsync(const std::int64_t& id, std::uint32_t page, int width,
                                        int height, ViewType viewType) = 0;
    virtual void CancelAsyncTasks(const std::int64_t& id, std::uint32_t page,
                                  ViewType viewType) = 0;
    virtual std::future<QImage> GeneratePageImage(const std::int64_t& id, std::uint32_t page,
                                                  int width, int height) = 0;
    virtual std::future<QImage> GeneratePageImage(const std::int64_t& id, std::uint32_t page,
                                                  int width, int height, ViewType viewType) = 0;
    virtual std::future<Rect> GetPageObjectBounds(const std::int64_t& id, std::uint32_t page, int x,
                                                  int y, int objectKind) = 0;
    // Finds what a click at the point reaches of the kind (text or image), reads it and hides it
    // in one step, after the document tasks submitted before.
    virtual std::future<LiftedObjectInfo> LiftObject(const std::int64_t& id, std::uint32_t page,
                                                     double x, double y, int objectKind) = 0;
    virtual std::future<std::shared_ptr<Pdfium::ITextObject>> GetPageTextObject(
        const std::int64_t& id, std::uint32_t page) = 0;
    virtual std::future<void> RotatePage(const std::int64_t& id, std::uint32_t page,
                                         PageRotation rotation) = 0;
    virtual void ExecuteWithDocument(const std::int64_t& id, DocumentTask&& task) = 0;
    // Runs `task` in the renders' turn, behind every request someone waits for: such a request
    // stops its renderer, and a stopped task runs again afterwards.
    virtual void DrawWithDocument(const std::int64_t& id, DrawingTask task) = 0;
    virtual std::future<void> MovePages(const std::int64_t& id, const PageList& pages,
                                        std::uint32_t target) = 0;
    virtual std::future<void> ImportPages(const std::int64_t& sourceId,
                                          const std::int64_t& destinationId, const PageList& pages,
                                          int index) = 0;
    virtual std::future<void> ImportAllPages(const std::int64_t& sourceId,
                                             const std::int64_t& destinationId, int index) = 0;
    virtual std::future<bool> SaveDocument(const std::int64_t& id) = 0;
    virtual std::future<bool> SaveDocumentAs(const std::int64_t& id, const ioPath& path) = 0;
    virtual std::future<bool> ExportPagesTo(const std::int64_t& id, const PageList& pages,
                                            const ioPath& path) = 0;
    virtual std::future<bool> IsInsideLinkArea(const std::int64_t& id, std::uint32_t page, int x,
                                               int y) = 0;
    virtual std::future<void> DeletePages(const std::int64_t& id, const PageList& pages) = 0;
    virtual std::future<void> AddBlankPage(const std::int64_t& id, std::uint32_t index, int width,
                                           int height) = 0;
    virtual ioPath GetDocumentPath(const std::int64_t& id) = 0;
    virtual bool IsProtected(const std::int64_t& id) = 0;
    virtual bool IsEditContentProtected(const std::int64_t& id) = 0;
    virtual bool IsEditPagesProtected(const std::int64_t& id) = 0;
    virtual bool IsExtractingPagesProtected(const std::int64_t& id) = 0;
    virtual bool IsCopyTextAndGraphicsProtected(const std::int64_t& id) = 0;
    virtual bool IsPrintProtected(const std::int64_t& id) = 0;
    virtual bool IsPrintLowResolution(const std::int64_t& id) = 0;
    virtual std::future<DestinationLinkInfo> HandleLink(const std::int64_t& id, std::uint32_t page,
                                                        int x, int y) = 0;
    virtual std::int64_t SearchInDocument(const std::int64_t& id, std::uint32_t startPage,
                                          const std::u16string& text,
                                          const SearchCallback& callback) = 0;
    virtual void StopSearch(const std::int64_t& searchId) = 0;
    virtual std::future<void> CloseDoument(const std::int64_t& id) = 0;
};

}  // namespace Kestrix::PDF
