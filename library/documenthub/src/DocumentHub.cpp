/*
 * Forwards the public calls to Impl, which owns the queues, the open documents and the worker
 * thread. A queued call packs its arguments into a record, in the order of that record's fields,
 * and the worker takes the record up later. The page count, the path and the permissions skip the
 * queues: they are read from the open document under the queue lock, on the calling thread. The
 * destructor settles who frees Impl: the hub itself, or an exit handler when the worker does not
 * stop in time.
 */
#include "documenthub/DocumentHub.h"

#include <glog/logging.h>

#include <atomic>
#include <chrono>

#include "EndAtExit.h"
#include "HubImpl.h"

namespace Kestrix::PDF {

namespace {
// How long the hub waits for its worker to stop when it goes. Every engine job stops within
// milliseconds once asked; should MuPDF still hold one, the program must end all the same.
constexpr auto kWorkerPatience = std::chrono::milliseconds(1000);
// A worker left running gets the rest of the program's run and this much more when the process
// ends normally, so that what it holds is freed before the leak checks; past it, the worker goes
// with the process.
constexpr auto kWorkerPatienceAtExit = std::chrono::seconds(30);
// Shared by all hubs of the process and never set back, so it stays true even when the worker left
// behind ends later.
std::atomic<bool> g_workerLeftRunning{false};
}  // namespace

DocumentHub::DocumentHub() : m_impl(std::make_unique<Impl>()) {}

DocumentHub::~DocumentHub() {
    if (m_impl->Stop(kWorkerPatience)) return;
    // The worker still runs inside the engine and uses the Impl: both stay, and the program
    // ends without waiting for them (WorkerLeftRunning) or waits for them as it ends.
    LOG(ERROR) << "The document worker did not stop; it is left running";
    g_workerLeftRunning = true;
    // After release() the handler alone owns the Impl, so m_impl no longer deletes what the worker
    // still uses. The pointer is raw because std::function needs a copyable callable, which a
    // captured unique_ptr would prevent. Handlers run one after another: two hubs left behind can
    // hold the exit up for 2 x 30 = 60 seconds.
    EndAtExit([left = m_impl.release()] {
        // Deleted only once the worker has ended; otherwise its thread would lose the queues and
        // their lock while using them.
        if (left->Stop(kWorkerPatienceAtExit))
            delete left;
        else
            LOG(ERROR) << "The document worker still runs as the process ends";
    });
}

bool DocumentHub::WorkerLeftRunning() {
    return g_workerLeftRunning;
}

void DocumentHub::RegisterEventHandler(IPageInfoObserver* observer) {
    m_impl->Observers().RegisterEventHandler(observer);
}

void DocumentHub::UnregisterEventHandler(IPageInfoObserver* observer) {
    m_impl->Observers().UnregisterEventHandler(observer);
}

BridgeFuture<IPDFProvider::OpenDocInfo> DocumentHub::CreateDocument() {
    return m_impl->SubmitOpen({});
}

BridgeFuture<IPDFProvider::OpenDocInfo> DocumentHub::OpenDocument(const ioPath& path,
                                                                  const std::string& password) {
    return m_impl->SubmitOpen({path, password});
}

void DocumentHub::SetCallbackOnFormChange(const std::int64_t& id,
                                          const FormChangeCallback& callback) {
    m_impl->SetFormChangeCallback(id, callback);
}

int DocumentHub::GetPageCount(const std::int64_t& id) {
    // The lambda runs with the queue lock held, so it must be quick and must not call back into
    // the hub: the lock is not recursive.
    return m_impl->ReadDocument(id, -1,
                                [](const Pdfium::IDocument& d) { return d.GetPageCount(); });
}

void DocumentHub::GetPageInfoAsync(const std::int64_t& id, std::uint32_t page, ViewType viewType) {
    m_impl->SubmitPageInfoAsync({id, page, viewType});
}

BridgeFuture<IPDFProvider::PageInfo> DocumentHub::GetPageInfo(const std::int64_t& id,
                                                              std::uint32_t page) {
    return m_impl->SubmitPageInfo({id, page, IPageInfoObserver::PageView});
}

void DocumentHub::GeneratePageImageAsync(const std::int64_t& id, std::uint32_t page, int width,
                                         int height, ViewType viewType) {
    m_impl->SubmitRenderAsync({id, page, viewType, width, height});
}

void DocumentHub::CancelAsyncTasks(const std::int64_t& id, std::uint32_t page, ViewType viewType) {
    // The record holds no width or height, so a cancellation cannot pick out one size: renders of
    // the page at 200 x 300 and at 400 x 600 look the same to it.
    m_impl->CancelAsync({id, page, viewType});
}

BridgeFuture<QImage> DocumentHub::GeneratePageImage(const std::int64_t& id, std::uint32_t page,
                                                    int width, int height) {
    return GeneratePageImage(id, page, width, height, IPageInfoObserver::PageView);
}

BridgeFuture<QImage> DocumentHub::GeneratePageImage(const std::int64_t& id, std::uint32_t page,
                                                    int width, int height, ViewType viewType) {
    return m_impl->SubmitRender({id, page, viewType, width, height});
}

BridgeFuture<Rect> DocumentHub::GetPageObjectBounds(const std::int64_t& id, std::uint32_t page,
                                                    int x, int y, int objectKind) {
    return m_impl->SubmitBounds({id, page, x, y, objectKind});
}

BridgeFuture<IPDFProvider::LiftedObjectInfo> DocumentHub::LiftObject(const std::int64_t& id,
                                                                     std::uint32_t page, double x,
                                                                     double y, int objectKind) {
    // Lifting changes the page, so its queue lets the document tasks submitted earlier run first;
    // the queue of GetPageObjectBounds does not wait for them.
    return m_impl->SubmitLift({id, page, x, y, objectKind});
}

BridgeFuture<std::shared_ptr<Pdfium::ITextObject>> DocumentHub::GetPageTextObject(
    const std::int64_t& id, std::uint32_t page) {
    return m_impl->SubmitTextObject({id, page, IPageInfoObserver::PageView});
}

BridgeFuture<void> DocumentHub::RotatePage(const std::int64_t& id, std::uint32_t page,
                                           PageRotation rotation) {
    return m_impl->SubmitRotation({id, page, rotation});
}

void DocumentHub::ExecuteWithDocument(const std::int64_t& id, DocumentTask&& task) {
    m_impl->SubmitDocumentTask(id, std::move(task));
}

void DocumentHub::DrawWithDocument(const std::int64_t& id, DrawingTask task) {
    m_impl->SubmitDrawing({id, std::move(task)});
}

BridgeFuture<void> DocumentHub::MovePages(const std::int64_t& id, const PageList& pages,
                                          std::uint32_t target) {
    // The target precedes the pages here, as in MovePagesTask, not as in the parameters. It counts
    // positions before the pages are taken out: by the rule of MoveInsertionIndex, pages 1 and 2
    // dropped at 5 go in at 5 - 2 = 3.
    return m_impl->SubmitMove({id, target, pages});
}

BridgeFuture<void> DocumentHub::ImportPages(const std::int64_t& sourceId,
                                            const std::int64_t& destinationId,
                                            const PageList& pages, int index) {
    // Both ids go into the record because closing either document drops the request; when running
    // work is put off for it, the destination counts as the requester.
    return m_impl->SubmitImport({sourceId, destinationId, index, pages, false});
}

BridgeFuture<void> DocumentHub::ImportAllPages(const std::int64_t& sourceId,
                                               const std::int64_t& destinationId, int index) {
    // The flag asks for all pages, not the empty list, so ImportPages with an empty list remains a
    // different request.
    return m_impl->SubmitImport({sourceId, destinationId, index, {}, true});
}

BridgeFuture<bool> DocumentHub::SaveDocument(const std::int64_t& id) {
    // The default path is all that sets this apart from SaveDocumentAs, which submits the same
    // record when given an empty path.
    return m_impl->SubmitSave({id, ioPath()});
}

BridgeFuture<bool> DocumentHub::SaveDocumentAs(const std::int64_t& id, const ioPath& path) {
    return m_impl->SubmitSave({id, path});
}

BridgeFuture<bool> DocumentHub::ExportPagesTo(const std::int64_t& id, const PageList& pages,
                                              const ioPath& path) {
    return m_impl->SubmitExport({id, pages, path});
}

BridgeFuture<bool> DocumentHub::IsInsideLinkArea(const std::int64_t& id, std::uint32_t page, int x,
                                                 int y) {
    return m_impl->SubmitLinkTest({id, page, x, y, 0});
}

BridgeFuture<void> DocumentHub::DeletePages(const std::int64_t& id, const PageList& pages) {
    return m_impl->SubmitDelete({id, pages});
}

BridgeFuture<void> DocumentHub::AddBlankPage(const std::int64_t& id, std::uint32_t index, int width,
                                             int height) {
    return m_impl->SubmitBlankPage({id, index, width, height});
}

ioPath DocumentHub::GetDocumentPath(const std::int64_t& id) {
    return m_impl->ReadDocument(id, ioPath(),
                                [](const Pdfium::IDocument& d) { return d.GetPath(); });
}

bool DocumentHub::IsProtected(const std::int64_t& id) {
    // An id that is not open gives false too, so false alone does not show an open, unprotected
    // document; GetPageCount answers -1 in that case.
    return m_impl->Permission(id, &Pdfium::IDocument::IsProtected);
}

bool DocumentHub::IsEditContentProtected(const std::int64_t& id) {
    return m_impl->Permission(id, &Pdfium::IDocument::IsEditContentProtected);
}

bool DocumentHub::IsEditPagesProtected(const std::int64_t& id) {
    return m_impl->Permission(id, &Pdfium::IDocument::IsEditPagesProtected);
}

bool DocumentHub::IsExtractingPagesProtected(const std::int64_t& id) {
    return m_impl->Permission(id, &Pdfium::IDocument::IsExtractingPagesProtected);
}

bool DocumentHub::IsCopyTextAndGraphicsProtected(const std::int64_t& id) {
    return m_impl->Permission(id, &Pdfium::IDocument::IsCopyTextAndGraphicsProtected);
}

bool DocumentHub::IsPrintProtected(const std::int64_t& id) {
    return m_impl->Permission(id, &Pdfium::IDocument::IsPrintProtected);
}

bool DocumentHub::IsPrintLowResolution(const std::int64_t& id) {
    return m_impl->Permission(id, &Pdfium::IDocument::IsPrintLowResolution);
}

BridgeFuture<IPDFProvider::DestinationLinkInfo> DocumentHub::HandleLink(const std::int64_t& id,
                                                                        std::uint32_t page, int x,
                                                                        int y) {
    return m_impl->SubmitLink({id, page, x, y, 0});
}

std::int64_t DocumentHub::SearchInDocument(const std::int64_t& id, std::uint32_t startPage,
                                           const std::u16string& text,
                                           const SearchCallback& callback) {
    // Search ids and document ids are counted separately, both from 0, so one number can be valid
    // as either; StopSearch takes only the id returned here.
    return m_impl->StartSearch(id, startPage, text, callback);
}

void DocumentHub::StopSearch(const std::int64_t& searchId) {
    // Off the worker, do not call this while holding a lock the callback takes: it waits for the
    // running callback, and the two would block each other.
    m_impl->StopSearch(searchId);
}

BridgeFuture<void> DocumentHub::CloseDoument(const std::int64_t& id) {
    // A save submitted before the close still runs first; one submitted later and still queued
    // when the close runs is dropped, and its future reports a broken promise.
    return m_impl->SubmitClose(id);
}

}  // namespace Kestrix::PDF
