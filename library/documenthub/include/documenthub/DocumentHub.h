#pragma once

#include <memory>

#include "documenthub/IPDFProvider.h"

namespace Kestrix::PDF {

// IPDFProvider over the PDF engine. Construction starts the one worker thread on which
// every engine call runs; destruction stops the job it runs and then the worker, closes what
// is still open and leaves the futures of tasks not yet run reporting a broken promise.
// Must not be destroyed on its own worker (from a task, search callback or observer).
class DocumentHub : public IPDFProvider {
public:
    DocumentHub();
    ~DocumentHub() override;
    DocumentHub(const DocumentHub&) = delete;
    DocumentHub& operator=(const DocumentHub&) = delete;

    // Whether a hub went while its worker could not be stopped in time: that thread still runs
    // in the engine, so the process must end without running its static destructors.
    static bool WorkerLeftRunning();

    void RegisterEventHandler(IPageInfoObserver* observer) override;
    void UnregisterEventHandler(IPageInfoObserver* observer) override;

    std::future<OpenDocInfo> CreateDocument() override;
    std::future<OpenDocInfo> OpenDocument(const ioPath& path, const std::string& password) override;
    void SetCallbackOnFormChange(const std::int64_t& id,
                                 const FormChangeCallback& callback) override;
    int GetPageCount(const std::int64_t& id) override;
    void GetPageInfoAsync(const std::int64_t& id, std::uint32_t page, ViewType viewType) override;
    std::future<PageInfo> GetPageInfo(const std::int64_t& id, std::uint32_t page) override;
    void GeneratePageImageAsync(const std::int64_t& id, std::uint32_t page, int width, int height,
                                ViewType viewType) override;
    void CancelAsyncTasks(const std::int64_t& id, std::uint32_t page, ViewType viewType) override;
    std::future<QImage> GeneratePageImage(const std::int64_t& id, std::uint32_t page, int width,
                                          int height) override;
    std::future<QImage> GeneratePageImage(const std::int64_t& id, std::uint32_t page, int width,
                                          int height, ViewType viewType) override;
    std::future<Rect> GetPageObjectBounds(const std::int64_t& id, std::uint32_t page, int x, int y,
                                          int objectKind) override;
    std::future<LiftedObjectInfo> LiftObject(const std::int64_t& id, std::uint32_t page, double x,
                                             double y, int objectKind) override;
    std::future<std::shared_ptr<Pdfium::ITextObject>> GetPageTextObject(
        const std::int64_t& id, std::uint32_t page) override;
    std::future<void> RotatePage(const std::int64_t& id, std::uint32_t page,
                                 PageRotation rotation) override;
    void ExecuteWithDocument(const std::int64_t& id, DocumentTask&& task) override;
    void DrawWithDocument(const std::int64_t& id, DrawingTask task) override;
    std::future<void> MovePages(const std::int64_t& id, const PageList& pages,
                                std::uint32_t target) override;
    std::future<void> ImportPages(const std::int64_t& sourceId, const std::int64_t& destinationId,
                                  const PageList& pages, int index) override;
    std::future<void> ImportAllPages(const std::int64_t& sourceId,
                                     const std::int64_t& destinationId, int index) override;
    std::future<bool> SaveDocument(const std::int64_t& id) override;
    std::future<bool> SaveDocumentAs(const std::int64_t& id, const ioPath& path) override;
    std::future<bool> ExportPagesTo(const std::int64_t& id, const PageList& pages,
                                    const ioPath& path) override;
    std::future<bool> IsInsideLinkArea(const std::int64_t& id, std::uint32_t page, int x,
                                       int y) override;
    std::future<void> DeletePages(const std::int64_t& id, const PageList& pages) override;
    std::future<void> AddBlankPage(const std::int64_t& id, std::uint32_t index, int width,
                                   int height) override;
    ioPath GetDocumentPath(const std::int64_t& id) override;
    bool IsProtected(const std::int64_t& id) override;
    bool IsEditContentProtected(const std::int64_t& id) override;
    bool IsEditPagesProtected(const std::int64_t& id) override;
    bool IsExtractingPagesProtected(const std::int64_t& id) override;
    bool IsCopyTextAndGraphicsProtected(const std::int64_t& id) override;
    bool IsPrintProtected(const std::int64_t& id) override;
    bool IsPrintLowResolution(const std::int64_t& id) override;
    std::future<DestinationLinkInfo> HandleLink(const std::int64_t& id, std::uint32_t page, int x,
                                                int y) override;
    std::int64_t SearchInDocument(const std::int64_t& id, std::uint32_t startPage,
                                  const std::u16string& text,
                                  const SearchCallback& callback) override;
    void StopSearch(const std::int64_t& searchId) override;
    std::future<void> CloseDoument(const std::int64_t& id) override;

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Kestrix::PDF
