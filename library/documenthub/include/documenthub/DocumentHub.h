#pragma once

#include <memory>

#include "documenthub/IPDFProvider.h"

namespace Kestrix::PDF {

// IPDFProvider over the PDF engine; the thread of each operation is noted there. Construction
// starts the one worker thread on which every engine call runs; destruction stops the job it
// runs and then the worker, closes what is still open and leaves the futures of tasks not yet
// run reporting a broken promise: their continuations run on the destroying thread.
// Must not be destroyed on its own worker (from a task, search callback, observer or
// continuation).
class DocumentHub : public IPDFProvider {
public:
    DocumentHub();
    ~DocumentHub() override;
    DocumentHub(const DocumentHub&) = delete;
    DocumentHub& operator=(const DocumentHub&) = delete;

    // Whether a hub went while its worker could not be stopped in time: that thread still runs
    // in the engine, so the process must end without running its static destructors.
    static bool WorkerLeftRunning();

    // Any thread, the worker's included (an observer may register another).
    void RegisterEventHandler(IPageInfoObserver* observer) override;
    // Any thread. Off the worker it waits for a notification under way, so the observer may go
    // once it returns; from within a notification it returns at once.
    void UnregisterEventHandler(IPageInfoObserver* observer) override;

    BridgeFuture<OpenDocInfo> CreateDocument() override;
    BridgeFuture<OpenDocInfo> OpenDocument(const ioPath& path,
                                           const std::string& password) override;
    void SetCallbackOnFormChange(const std::int64_t& id,
                                 const FormChangeCallback& callback) override;
    int GetPageCount(const std::int64_t& id) override;
    void GetPageInfoAsync(const std::int64_t& id, std::uint32_t page, ViewType viewType) override;
    BridgeFuture<PageInfo> GetPageInfo(const std::int64_t& id, std::uint32_t page) override;
    void GeneratePageImageAsync(const std::int64_t& id, std::uint32_t page, int width, int height,
                                ViewType viewType) override;
    void CancelAsyncTasks(const std::int64_t& id, std::uint32_t page, ViewType viewType) override;
    BridgeFuture<QImage> GeneratePageImage(const std::int64_t& id, std::uint32_t page, int width,
                                           int height) override;
    BridgeFuture<QImage> GeneratePageImage(const std::int64_t& id, std::uint32_t page, int width,
                                           int height, ViewType viewType) override;
    BridgeFuture<Rect> GetPageObjectBounds(const std::int64_t& id, std::uint32_t page, int x, int y,
                                           int objectKind) override;
    BridgeFuture<LiftedObjectInfo> LiftObject(const std::int64_t& id, std::uint32_t page, double x,
                                              double y, int objectKind) override;
    BridgeFuture<std::shared_ptr<Pdfium::ITextObject>> GetPageTextObject(
        const std::int64_t& id, std::uint32_t page) override;
    BridgeFuture<void> RotatePage(const std::int64_t& id, std::uint32_t page,
                                  PageRotation rotation) override;
    void ExecuteWithDocument(const std::int64_t& id, DocumentTask&& task) override;
    void DrawWithDocument(const std::int64_t& id, DrawingTask task) override;
    BridgeFuture<void> MovePages(const std::int64_t& id, const PageList& pages,
                                 std::uint32_t target) override;
    BridgeFuture<void> ImportPages(const std::int64_t& sourceId, const std::int64_t& destinationId,
                                   const PageList& pages, int index) override;
    BridgeFuture<void> ImportAllPages(const std::int64_t& sourceId,
                                      const std::int64_t& destinationId, int index) override;
    BridgeFuture<bool> SaveDocument(const std::int64_t& id) override;
    BridgeFuture<bool> SaveDocumentAs(const std::int64_t& id, const ioPath& path) override;
    BridgeFuture<bool> ExportPagesTo(const std::int64_t& id, const PageList& pages,
                                     const ioPath& path) override;
    BridgeFuture<bool> IsInsideLinkArea(const std::int64_t& id, std::uint32_t page, int x,
                                        int y) override;
    BridgeFuture<void> DeletePages(const std::int64_t& id, const PageList& pages) override;
    BridgeFuture<void> AddBlankPage(const std::int64_t& id, std::uint32_t index, int width,
                                    int height) override;
    ioPath GetDocumentPath(const std::int64_t& id) override;
    bool IsProtected(const std::int64_t& id) override;
    bool IsEditContentProtected(const std::int64_t& id) override;
    bool IsEditPagesProtected(const std::int64_t& id) override;
    bool IsExtractingPagesProtected(const std::int64_t& id) override;
    bool IsCopyTextAndGraphicsProtected(const std::int64_t& id) override;
    bool IsPrintProtected(const std::int64_t& id) override;
    bool IsPrintLowResolution(const std::int64_t& id) override;
    BridgeFuture<DestinationLinkInfo> HandleLink(const std::int64_t& id, std::uint32_t page, int x,
                                                 int y) override;
    std::int64_t SearchInDocument(const std::int64_t& id, std::uint32_t startPage,
                                  const std::u16string& text,
                                  const SearchCallback& callback) override;
    void StopSearch(const std::int64_t& searchId) override;
    BridgeFuture<void> CloseDoument(const std::int64_t& id) override;

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Kestrix::PDF
