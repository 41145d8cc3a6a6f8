#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "TaskQueue.h"
#include "docengine/PageRenderer.h"
#include "docengine/WorkStop.h"
#include "documenthub/DocumentHub.h"

namespace Kestrix::PDF {

// Hands form changes on to whatever callback the caller set last (possibly none).
class FormChangeRelay {
public:
    void Set(IPDFProvider::FormChangeCallback callback);
    void operator()() const;

private:
    mutable std::mutex m_lock;
    IPDFProvider::FormChangeCallback m_callback;
};

// An open document and the relay its engine document reports form changes to.
struct OpenDocumentEntry {
    std::shared_ptr<Pdfium::IDocument> document;
    std::shared_ptr<FormChangeRelay> formChange;
};

class DocumentHub::Impl {
public:
    using DocumentId = std::int64_t;

    struct PageTask {
        DocumentId documentId;
        std::uint32_t page;
        ViewType viewType;
    };
    struct PageImageTask {
        DocumentId documentId;
        std::uint32_t page;
        ViewType viewType;
        std::int32_t width;
        std::int32_t height;
        // How often a request the user waits for stopped this render; it runs to its end after
        // kMaxRenderInterruptions, so that a stream of such requests never starves it.
        std::int32_t interruptions = 0;
    };
    static constexpr std::int32_t kMaxRenderInterruptions = 8;
    struct OpenDocumentTask {
        ioPath path;
        std::string password;
    };
    struct PagePositionTask {
        DocumentId documentId;
        std::uint32_t page;
        std::int32_t x;
        std::int32_t y;
        std::int32_t objectKind;
    };
    struct LiftTask {
        DocumentId documentId;
        std::uint32_t page;
        double x;
        double y;
        std::int32_t objectKind;
    };
    struct RotationPageTask {
        DocumentId documentId;
        std::uint32_t page;
        PageRotation rotation;
    };
    struct ImportPageTask {
        DocumentId sourceId;
        DocumentId destinationId;
        std::int32_t index;
        PageList pages;
        bool allPages;
    };
    struct MovePagesTask {
        DocumentId documentId;
        std::uint32_t target;
        PageList pages;
    };
    struct DeletePagesTask {
        DocumentId documentId;
        PageList pages;
    };
    struct BlankPageTask {
        DocumentId documentId;
        std::uint32_t index;
        std::int32_t width;
        std::int32_t height;
    };
    struct SaveDocumentTask {
        DocumentId documentId;
        ioPath path;
    };
    struct ExportTask {
        DocumentId documentId;
        PageList pages;
        ioPath path;
    };
    struct SearchTask {
        DocumentId documentId;
        std::uint32_t step;
        std::int64_t searchId;
        std::uint32_t startPage;
        std::u16string text;
        SearchCallback callback;
        std::int32_t interruptions = 0;  // as PageImageTask's
    };

    Impl();
    ~Impl();
    // Stops the running job and the worker, waiting at most `patience` for it to end; false
    // when it has not ended by then (it is left running, and this Impl must stay alive).
    bool Stop(std::chrono::milliseconds patience);

    // Observers
    Core::EventHandlerList<IPageInfoObserver>& Observers() { return m_observers; }

    // Opening (Opening.cpp)
    BridgeFuture<OpenDocInfo> SubmitOpen(OpenDocumentTask task);
    BridgeFuture<void> SubmitClose(DocumentId id);

    // Page information and images (PageImages.cpp)
    void SubmitPageInfoAsync(const PageTask& task);
    BridgeFuture<PageInfo> SubmitPageInfo(const PageTask& task);
    void SubmitRenderAsync(const PageImageTask& task);
    void CancelAsync(const PageTask& task);
    BridgeFuture<QImage> SubmitRender(const PageImageTask& task);

    // Page operations (PageOperations.cpp)
    BridgeFuture<void> SubmitRotation(const RotationPageTask& task);
    void SubmitDocumentTask(DocumentId id, DocumentTask&& task);
    struct DrawingRequest {
        DocumentId documentId;
        DrawingTask task;
        std::int32_t interruptions = 0;  // as PageImageTask's
    };
    void SubmitDrawing(DrawingRequest request);
    BridgeFuture<void> SubmitImport(ImportPageTask task);
    BridgeFuture<void> SubmitMove(MovePagesTask task);
    BridgeFuture<void> SubmitDelete(DeletePagesTask task);
    BridgeFuture<void> SubmitBlankPage(const BlankPageTask& task);

    // Saving (Saving.cpp)
    BridgeFuture<bool> SubmitSave(SaveDocumentTask task);
    BridgeFuture<bool> SubmitExport(ExportTask task);

    // Queries (Queries.cpp)
    BridgeFuture<Rect> SubmitBounds(const PagePositionTask& task);
    BridgeFuture<std::shared_ptr<Pdfium::ITextObject>> SubmitTextObject(const PageTask& task);
    BridgeFuture<bool> SubmitLinkTest(const PagePositionTask& task);
    BridgeFuture<DestinationLinkInfo> SubmitLink(const PagePositionTask& task);

    // Lifting (Lifting.cpp)
    BridgeFuture<LiftedObjectInfo> SubmitLift(const LiftTask& task);
    // Runs `read` on an open engine document under the queue lock; `fallback` otherwise.
    // Only the engine queries documented as safe on any thread may be used there.
    template <class T, class Read>
    T ReadDocument(DocumentId id, T fallback, Read read) const {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_documents.find(id);
        return it == m_documents.end() ? fallback : read(*it->second.document);
    }
    // Permission queries answer "not restricted" for an id that is not open.
    bool Permission(DocumentId id, bool (Pdfium::IDocument::*query)() const) const {
        return ReadDocument(id, false,
                            [query](const Pdfium::IDocument& d) { return (d.*query)(); });
    }
    void SetFormChangeCallback(DocumentId id, const FormChangeCallback& callback);

    // Search (Search.cpp)
    std::int64_t StartSearch(DocumentId id, std::uint32_t startPage, const std::u16string& text,
                             const SearchCallback& callback);
    void StopSearch(std::int64_t searchId);

private:
    struct RenderOrder {
        bool operator()(const PageImageTask& a, const PageImageTask& b) const;
    };
    using RenderSet = std::set<PageImageTask, RenderOrder>;

    // The step of a search that the worker runs right now, so that StopSearch and
    // CloseDoument can keep its callback from running after they returned.
    struct RunningSearch {
        bool active = false;
        bool cancelled = false;
        bool interrupted = false;  // put off for a request the user waits for; runs again
        std::int64_t searchId = -1;
        DocumentId documentId = -1;
        std::int32_t interruptions = 0;
    };

    // The asynchronous render the worker runs right now, so that a newer request for the same
    // page at another size, a cancellation or a close can stop it (aborted), and a request the
    // user waits for can put it off (interrupted: it is drawn again afterwards).
    struct RunningRender {
        PageImageTask task{};
        std::shared_ptr<Pdfium::IPageRenderer> renderer;
        bool aborted = false;
        bool interrupted = false;
    };

    // The engine work of the job the worker runs right now and the document it is for, so that
    // closing that document stops it. Renders are stopped through their renderer instead.
    struct RunningJob {
        DocumentId documentId = -1;
        std::shared_ptr<Pdfium::WorkStop> stop;
    };

    // How the worker serves a kind of request.
    enum class Serving {
        Round,    // in every round of the requests someone waits for (ServeWaitedRequests)
        Closing,  // likewise, last; a close leaves the other closes queued
        Pass,     // one step per pass, each after a round of the waited requests (RunPass)
    };
    // Every kind of request: its queue, how it is served and the step that serves it, in the
    // order the worker serves them. Waiting for work, serving it, a close dropping its
    // document's requests and the hub going all walk this one list.
    template <class Self, class Visit>
    static void ForEachRequestKind(Self& self, Visit&& visit) {
        visit(self.m_opens, Serving::Round, &Impl::Process<OpenDocumentTask>);
        visit(self.m_asyncPageInfos, Serving::Round, &Impl::AsyncPageInfoStep);
        visit(self.m_pageInfos, Serving::Round, &Impl::ProcessStoppable<PageTask>);
        visit(self.m_bounds, Serving::Round, &Impl::ProcessStoppable<PagePositionTask>);
        visit(self.m_textObjects, Serving::Round, &Impl::ProcessStoppable<PageTask>);
        visit(self.m_rotations, Serving::Round, &Impl::ProcessAfterEarlierTasks<RotationPageTask>);
        visit(self.m_documentTasks, Serving::Round, &Impl::Process<DocumentId>);
        visit(self.m_imports, Serving::Round, &Impl::ProcessAfterEarlierTasks<ImportPageTask>);
        visit(self.m_saves, Serving::Round, &Impl::ProcessAfterEarlierTasks<SaveDocumentTask>);
        visit(self.m_exports, Serving::Round, &Impl::ProcessAfterEarlierTasks<ExportTask>);
        visit(self.m_moves, Serving::Round, &Impl::ProcessAfterEarlierTasks<MovePagesTask>);
        visit(self.m_deletions, Serving::Round, &Impl::ProcessAfterEarlierTasks<DeletePagesTask>);
        visit(self.m_blankPages, Serving::Round, &Impl::ProcessAfterEarlierTasks<BlankPageTask>);
        visit(self.m_linkTests, Serving::Round, &Impl::ProcessStoppable<PagePositionTask>);
        visit(self.m_links, Serving::Round, &Impl::ProcessStoppable<PagePositionTask>);
        visit(self.m_lifts, Serving::Round, &Impl::ProcessAfterEarlierTasks<LiftTask>);
        visit(self.m_closes, Serving::Closing, &Impl::CloseStep);
        visit(self.m_pageViewRenders, Serving::Pass, &Impl::RenderStep);
        visit(self.m_drawings, Serving::Pass, &Impl::DrawingStep);
        visit(self.m_otherViewRenders, Serving::Pass, &Impl::RenderStep);
        visit(self.m_pageImages, Serving::Pass, &Impl::ProcessStoppable<PageImageTask>);
        visit(self.m_searches, Serving::Pass, &Impl::SearchStep);
    }
    // Runs `step`, with `queue` when it takes one.
    template <class Queue, class Step>
    void Serve(Queue& queue, Step step) {
        if constexpr (std::is_invocable_v<Step, Impl&, Queue&>)
            (this->*step)(queue);
        else
            (this->*step)();
    }
    // Whether a request of any kind that `selects` is queued. Called with the queue lock.
    template <class Select>
    bool AnyQueued(Select selects) const {
        bool any = false;
        ForEachRequestKind(*this, [&](const auto& queue, Serving serving, auto) {
            any = any || (selects(serving) && !queue.empty());
        });
        return any;
    }
    // Moves the requests that `concerns` out of every queue whose kind `selects` into `dropped`,
    // to be destroyed outside the lock: what they hold may answer a caller (a packaged task left
    // unrun reports a broken promise) and run what the caller attached to that answer. Called
    // with the queue lock.
    template <class Select, class Concerns>
    void DropQueued(Select selects, Concerns concerns,
                    std::vector<std::shared_ptr<void>>& dropped) {
        ForEachRequestKind(*this, [&](auto& queue, Serving serving, auto) {
            if (!selects(serving)) return;
            for (auto it = queue.begin(); it != queue.end();) {
                if (!concerns(RecordOf(*it))) {
                    ++it;
                    continue;
                }
                dropped.push_back(Keep(*it));
                it = queue.erase(it);
            }
        });
    }

    // Worker (Worker.cpp)
    void ThreadFunction();
    bool HasWork() const;
    // Requests someone waits for: every kind but the renders and the searches.
    bool HasWaitedRequests() const;
    // Whether a request someone waits for came since the worker last served them, or a render
    // someone waits for of a document other than `id`: work for `id` starting now could only
    // be put off by one that came earlier.
    bool RequestsWait(DocumentId id) const {
        return HasWaitedRequests() ||
               std::any_of(m_pageImages.begin(), m_pageImages.end(),
                           [id](const auto& queued) { return queued.record.documentId != id; });
    }
    void RunPass();
    // With nothing left to do, waits a moment, awake, for a Wake after the `seen`th.
    void LookOutForRequest(std::uint64_t seen) const;
    void ServeWaitedRequests();
    // Puts the running asynchronous render or search step off for a request the user waits for,
    // concerning document `requester` (-1: none open yet). Either is put off only so often for
    // its own document, so that such requests never starve it; for another document always, so
    // that a page that takes long holds no other document up.
    // Without `ownDocumentToo`, only work for another document is put off.
    void InterruptRunningWork(DocumentId requester, bool ownDocumentToo = true);
    // Runs `run` as the running job for document `id`, stoppable by its closing.
    void RunStoppable(DocumentId id, const std::function<void()>& run);
    // Makes a new stoppable job for document `id` the running one. Called with the queue lock.
    std::shared_ptr<Pdfium::WorkStop> StartJob(DocumentId id);
    // Process, as a job stoppable by the closing of the record's document.
    template <class Record>
    void ProcessStoppable(TaskQueue<Record>& queue);
    template <class Record>
    void Process(TaskQueue<Record>& queue);
    // Process, but the document tasks submitted before the queue's first entry run first:
    // what a task did (a key typed into a field, an object written) is in what a later request
    // (a save, an export) sees.
    template <class Record>
    void ProcessAfterEarlierTasks(TaskQueue<Record>& queue);
    // Serves the first close, unless a copy, save or export of its document asked for before it
    // is still queued: their results outlive the document, so the close waits for their turn
    // (each kind's step comes before the close's in every round) instead of dropping them.
    // Whatever else of the document is still queued when it runs is dropped, later requests too.
    void CloseStep();
    // Called with the queue lock.
    bool OutlastingRequestBefore(const QueuedTask<DocumentId>& close) const;
    void Wake();
    // Queues `body(record)` on `queue` as a request someone waits for, wakes the worker and
    // returns the result's future.
    template <class Result, class Record, class Body>
    BridgeFuture<Result> Submit(TaskQueue<Record>& queue, Record record, Body body) {
        const DocumentId requester = RequesterOf(record);
        BridgeFuture<Result> future =
            Enqueue<Result>(m_lock, m_nextSequence, queue, std::move(record), std::move(body));
        InterruptRunningWork(requester);
        Wake();
        return future;
    }
    template <class Record>
    static DocumentId RequesterOf(const Record& record) {
        if constexpr (std::is_same_v<Record, ImportPageTask>)
            return record.destinationId;
        else if constexpr (std::is_same_v<Record, OpenDocumentTask>)
            return -1;
        else
            return record.documentId;
    }
    // Calls `notify(observer)` for every observer; an observer's exception stays here.
    template <class Notify>
    void NotifyObservers(const char* what, Notify notify);
    bool OnWorker() const;
    std::shared_ptr<Pdfium::IDocument> FindDocument(DocumentId id) const;
    std::vector<std::shared_ptr<Pdfium::IDocument>> OpenDocuments() const;
    // The page, or null when the document is not open or has no such page.
    std::shared_ptr<Pdfium::IPage> FindPage(DocumentId id, std::uint32_t page);
    void CloseTask(DocumentId id);
    void EraseTasksForDocument(DocumentId id);
    // Whether a queued record concerns a document.
    struct ConcernsDocument {
        DocumentId id;
        bool operator()(DocumentId record) const { return record == id; }
        bool operator()(const ImportPageTask& t) const {
            return t.sourceId == id || t.destinationId == id;
        }
        bool operator()(const OpenDocumentTask&) const { return false; }
        template <class Record>
        bool operator()(const Record& record) const {
            return record.documentId == id;
        }
    };

    // Worker bodies
    OpenDocInfo OpenDocument(const OpenDocumentTask& task);
    std::shared_ptr<Pdfium::IDocument> CreateDocumentFromImage(const ioPath& path);
    DocumentId AddDocument(std::shared_ptr<Pdfium::IDocument> document);
    PageInfo GetPageInfo(const PageTask& task);
    void AsyncPageInfoStep();
    // Draws the next render of `set`: lowest page first, one put off after those never tried.
    // A document's other views (its thumbnails) wait while its page view has a render queued,
    // also one that a request put off: the page the user looks at is drawn first.
    void RenderStep(RenderSet& set);
    // Called with the queue lock.
    RenderSet::iterator NextRender(RenderSet& set);
    void DrawingStep();
    QImage RenderPageImage(const std::shared_ptr<Pdfium::IDocument>& document,
                           const PageImageTask& task,
                           std::shared_ptr<Pdfium::IPageRenderer> renderer = nullptr);
    // Stops the running render when `matches(task)` holds for it. Called with the queue lock.
    template <class Match>
    void AbortRunningRender(Match matches) {
        if (!m_runningRender.renderer || m_runningRender.aborted || !matches(m_runningRender.task))
            return;
        m_runningRender.aborted = true;
        m_runningRender.renderer->Abort();
    }
    void RotatePage(const RotationPageTask& task);
    void ImportPages(const ImportPageTask& task);
    void MovePages(const MovePagesTask& task);
    void DeletePages(const DeletePagesTask& task);
    void AddBlankPage(const BlankPageTask& task);
    bool SaveDocument(const SaveDocumentTask& task);
    bool ExportPages(const ExportTask& task);
    Rect GetPageObjectBounds(const PagePositionTask& task);
    std::shared_ptr<Pdfium::ITextObject> GetPageTextObject(const PageTask& task);
    bool IsInsideLinkArea(const PagePositionTask& task);
    DestinationLinkInfo HandleLink(const PagePositionTask& task);
    LiftedObjectInfo Lift(const LiftTask& task);
    void SearchStep();
    bool SearchPage(const SearchTask& search);
    // Whether the running step was cancelled or put off, or the hub goes; its callback is then
    // not called.
    bool SearchStepStopped() const;
    void PurgeStoppedSearches();
    // Marks the running search step cancelled when `matches` it and stops its engine work.
    // Called with `guard` holding the queue lock; returns with it released. Off the worker it
    // then waits for a callback call in flight, so that the callback's owner may go away right
    // afterwards; never for the step's engine work, which ends by itself once stopped.
    template <class Match>
    void CancelRunningSearch(std::unique_lock<std::mutex>& guard, Match matches) {
        const bool cancelled = m_runningSearch.active && matches(m_runningSearch);
        if (cancelled) {
            m_runningSearch.cancelled = true;
            if (m_runningJob.stop) m_runningJob.stop->Stop();
        }
        guard.unlock();
        // On the worker (a callback or an observer) no callback runs concurrently.
        if (!cancelled || OnWorker()) return;
        const std::lock_guard<std::mutex> callbackDone(m_searchCallbackLock);
    }

    RenderSet m_pageViewRenders;
    RenderSet m_otherViewRenders;
    TaskQueue<PageImageTask> m_pageImages;
    std::deque<DrawingRequest> m_drawings;
    std::deque<PageTask> m_asyncPageInfos;
    TaskQueue<PageTask> m_pageInfos;
    TaskQueue<OpenDocumentTask> m_opens;
    TaskQueue<PagePositionTask> m_bounds;
    TaskQueue<PageTask> m_textObjects;
    TaskQueue<DocumentId> m_documentTasks;
    TaskQueue<RotationPageTask> m_rotations;
    TaskQueue<ImportPageTask> m_imports;
    TaskQueue<SaveDocumentTask> m_saves;
    TaskQueue<ExportTask> m_exports;
    TaskQueue<MovePagesTask> m_moves;
    TaskQueue<DeletePagesTask> m_deletions;
    TaskQueue<BlankPageTask> m_blankPages;
    TaskQueue<PagePositionTask> m_linkTests;
    TaskQueue<PagePositionTask> m_links;
    TaskQueue<LiftTask> m_lifts;
    // The metadata id the next lifting hides its source under; used on the worker only.
    std::int32_t m_nextLiftId = 0;
    std::deque<SearchTask> m_searches;
    std::set<std::int64_t> m_stoppedSearches;
    TaskQueue<DocumentId> m_closes;
    std::map<DocumentId, OpenDocumentEntry> m_documents;
    DocumentId m_nextDocumentId = 0;
    std::uint64_t m_nextSequence = 0;  // numbers queued requests in order of submission
    std::int64_t m_nextSearchId = 0;
    RunningSearch m_runningSearch;
    RunningRender m_runningRender;
    RunningJob m_runningJob;
    std::atomic<bool> m_stop{false};
    // Encloses every job of the worker: the hub going stops whatever runs.
    Pdfium::WorkStop m_quit;
    bool m_workerEnded = false;
    bool m_documentClosed = false;  // worker only: since its memory last went back
    std::condition_variable m_workerEndedChanged;
    std::atomic<std::thread::id> m_workerId{};
    mutable std::mutex m_lock;
    std::condition_variable m_wakeUp;
    std::atomic<std::uint64_t> m_wakeCalls{0};  // how often Wake ran, for LookOutForRequest
    // Held by the worker while it calls a search callback (see CancelRunningSearch). Taken
    // before the queue lock, never while holding it.
    std::mutex m_searchCallbackLock;
    std::thread m_worker;
    Core::EventHandlerList<IPageInfoObserver> m_observers;
};

}  // namespace Kestrix::PDF
