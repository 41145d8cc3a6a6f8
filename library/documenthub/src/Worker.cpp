#include <glog/logging.h>

#include <algorithm>
#include <chrono>
#include <tuple>

#include "HubImpl.h"
#include "PixelMemory.h"
#include "docengine/PdfiumInitializer.h"
#include "documenthub/FreedMemory.h"

namespace Kestrix::PDF {

namespace {

// Pixel memory kept for the next renders serves scrolling and zooming; once the worker has had
// nothing to do this long, it goes back to the system, so an idle program holds only what its
// tabs show. The engine's caches go too: they hold the fonts and pictures of every document
// drawn so far, hidden tabs' included, and what a shown page needs again is read again. Only
// entries nothing else holds are dropped, as when a document closes.
constexpr auto kIdleBeforeRelease = std::chrono::seconds(5);
// The objects parsed from unchanged documents go sooner, once the pages asked for are drawn: a
// manual's first pages and their links parse whole object streams, many times what the pages
// need again, and parsing again what a page uses costs little. Those the caches still use stay
// until the caches go.
constexpr auto kIdleBeforeParsedObjectsGo = std::chrono::seconds(1);
// What a closed document and the images drawn for it held goes back to the system, not only to
// the allocator, as soon as no request follows: a closed tab must leave the program as small as
// before it opened. Not at once: giving memory back costs milliseconds, and a request right after
// the close would wait for that and pay again to take the memory back.
constexpr auto kPauseAfterClose = std::chrono::milliseconds(100);
// A request often follows the answer to the one before at once: a close or a page count after
// an open, the next page after a page (BridgeAnswer::LookOut).
constexpr auto kLookoutAfterWork = std::chrono::microseconds(50);

void ReleaseParsedObjects(const std::vector<std::shared_ptr<Pdfium::IDocument>>& documents) {
    for (const std::shared_ptr<Pdfium::IDocument>& document : documents)
        document->ReleaseParsedObjects();
}

void ReleaseIdleMemory(const std::vector<std::shared_ptr<Pdfium::IDocument>>& documents) {
    // The caches first: what they hold keeps parsed objects in use.
    Pdfium::PdfiumInitializer::Instance().ReleaseCaches();
    ReleaseParsedObjects(documents);
    ReleaseRecycledImageMemory();
    ReturnFreedMemory();
}

}  // namespace

bool DocumentHub::Impl::RenderOrder::operator()(const PageImageTask& a,
                                                const PageImageTask& b) const {
    return std::tie(a.page, a.documentId, a.viewType) < std::tie(b.page, b.documentId, b.viewType);
}

DocumentHub::Impl::Impl() {
    m_worker = std::thread([this] { ThreadFunction(); });
}

DocumentHub::Impl::~Impl() {
    if (m_worker.joinable()) {
        Stop(std::chrono::milliseconds::zero());
        m_worker.join();
    }
}

bool DocumentHub::Impl::Stop(std::chrono::milliseconds patience) {
    std::unique_lock<std::mutex> guard(m_lock);
    m_stop = true;
    m_quit.Stop();
    // The engine's own loops see the stop above; MuPDF's interpreter looks at the cookie.
    if (m_runningRender.renderer) m_runningRender.renderer->Abort();
    m_wakeUp.notify_all();
    // Whatever is still queued is answered now, not when the Impl goes: a worker left running
    // keeps it for good.
    std::vector<std::shared_ptr<void>> dropped;
    DropQueued([](Serving) { return true; }, [](const auto&) { return true; }, dropped);
    guard.unlock();
    dropped.clear();
    guard.lock();
    if (!m_workerEndedChanged.wait_for(guard, patience, [this] { return m_workerEnded; }))
        return false;
    guard.unlock();
    m_worker.join();
    return true;
}

void DocumentHub::Impl::Wake() {
    m_wakeCalls.fetch_add(1, std::memory_order_release);
    m_wakeUp.notify_all();
}

void DocumentHub::Impl::LookOutForRequest(std::uint64_t seen) const {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_stop || HasWork()) return;  // the worker has something to do already
    }
    BridgeAnswer::LookOut(kLookoutAfterWork,
                          [&] { return m_wakeCalls.load(std::memory_order_acquire) != seen; });
}

bool DocumentHub::Impl::OnWorker() const {
    return std::this_thread::get_id() == m_workerId.load();
}

bool DocumentHub::Impl::HasWaitedRequests() const {
    return AnyQueued([](Serving serving) { return serving != Serving::Pass; });
}

bool DocumentHub::Impl::HasWork() const {
    return AnyQueued([](Serving) { return true; });
}

void DocumentHub::Impl::ThreadFunction() {
    m_workerId = std::this_thread::get_id();
    Pdfium::PdfiumInitializer::Instance().InitLibrary();
    const Pdfium::StopScope quitting(m_quit);
    bool workedSinceRelease = false;
    bool parsedObjectsKept = false;  // worked since the parsed objects last went
    while (!m_stop) {
        bool releaseAll = false;
        bool releaseParsed = false;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            const auto ready = [this] { return m_stop || HasWork(); };
            if (workedSinceRelease && m_documentClosed)
                releaseAll = !m_wakeUp.wait_for(guard, kPauseAfterClose, ready);
            else if (parsedObjectsKept)
                releaseParsed = !m_wakeUp.wait_for(guard, kIdleBeforeParsedObjectsGo, ready);
            else if (workedSinceRelease)
                releaseAll = !m_wakeUp.wait_for(
                    guard, kIdleBeforeRelease - kIdleBeforeParsedObjectsGo, ready);
            else
                m_wakeUp.wait(guard, ready);
        }
        if (m_stop) break;
        if (releaseParsed) {
            ReleaseParsedObjects(OpenDocuments());
            ReturnFreedMemory();
            parsedObjectsKept = false;
            continue;
        }
        if (releaseAll) {
            ReleaseIdleMemory(OpenDocuments());
            workedSinceRelease = false;
            parsedObjectsKept = false;
            m_documentClosed = false;
            continue;
        }
        const std::uint64_t wakes = m_wakeCalls.load(std::memory_order_acquire);
        RunPass();
        workedSinceRelease = true;
        parsedObjectsKept = true;
        LookOutForRequest(wakes);
    }
    std::map<DocumentId, OpenDocumentEntry> closing;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        closing.swap(m_documents);
    }
    closing.clear();  // engine documents are released on the worker, before the engine stops
    Pdfium::PdfiumInitializer::Instance().Uninitialize();
    std::lock_guard<std::mutex> guard(m_lock);
    m_workerEnded = true;
    m_workerEndedChanged.notify_all();
}

template <class Record>
void DocumentHub::Impl::Process(TaskQueue<Record>& queue) {
    std::packaged_task<void()> work = TakeFirst(m_lock, queue);
    if (work.valid()) work();
}

std::shared_ptr<Pdfium::WorkStop> DocumentHub::Impl::StartJob(DocumentId id) {
    m_runningJob = {id, std::make_shared<Pdfium::WorkStop>()};
    return m_runningJob.stop;
}

void DocumentHub::Impl::RunStoppable(DocumentId id, const std::function<void()>& run) {
    std::shared_ptr<Pdfium::WorkStop> stop;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        stop = StartJob(id);
    }
    {
        const Pdfium::StopScope scope(*stop);
        run();
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_runningJob = {};
}

template <class Record>
void DocumentHub::Impl::ProcessStoppable(TaskQueue<Record>& queue) {
    std::packaged_task<void()> work;
    DocumentId id = -1;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (queue.empty()) return;
        id = queue.front().record.documentId;
        work = std::move(queue.front().work);
        queue.pop_front();
    }
    RunStoppable(id, [&] { work(); });
}

template <class Record>
void DocumentHub::Impl::ProcessAfterEarlierTasks(TaskQueue<Record>& queue) {
    for (;;) {
        std::packaged_task<void()> work;
        bool earlierTask = false;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (queue.empty()) return;
            earlierTask = !m_documentTasks.empty() &&
                          m_documentTasks.front().sequence < queue.front().sequence;
            if (earlierTask) {
                work = std::move(m_documentTasks.front().work);
                m_documentTasks.pop_front();
            } else {
                work = std::move(queue.front().work);
                queue.pop_front();
            }
        }
        work();
        if (!earlierTask) return;
    }
}

// Requests someone waits for (a click, a key, a save, an opening, page sizes) go ahead of the
// renders, whose seconds-long pages would otherwise hold them up: before each render or search
// step they are all served, one of each kind per round in a fixed order, so that no kind
// starves another.
void DocumentHub::Impl::RunPass() {
    ForEachRequestKind(*this, [this](auto& queue, Serving serving, auto step) {
        if (serving != Serving::Pass) return;
        ServeWaitedRequests();
        Serve(queue, step);
    });
    PurgeStoppedSearches();
}

void DocumentHub::Impl::ServeWaitedRequests() {
    // Bounded, so that requests made faster than they are served still leave room for renders.
    constexpr int kMaxRounds = 16;
    for (int round = 0; round < kMaxRounds; ++round) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (!HasWaitedRequests()) return;
        }
        ForEachRequestKind(*this, [this](auto& queue, Serving serving, auto step) {
            if (serving != Serving::Pass) Serve(queue, step);
        });
    }
}

void DocumentHub::Impl::CloseStep() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_closes.empty() || OutlastingRequestBefore(m_closes.front())) return;
    }
    ProcessAfterEarlierTasks(m_closes);
}

bool DocumentHub::Impl::OutlastingRequestBefore(const QueuedTask<DocumentId>& close) const {
    const DocumentId id = close.record;
    const auto earlier = [&close](const auto& queue, auto concerns) {
        return std::any_of(queue.begin(), queue.end(), [&](const auto& queued) {
            return queued.sequence < close.sequence && concerns(queued.record);
        });
    };
    const auto ofDocument = [id](const auto& record) { return record.documentId == id; };
    return earlier(m_imports,
                   [id](const ImportPageTask& t) {
                       return t.sourceId == id || t.destinationId == id;
                   }) ||
           earlier(m_saves, ofDocument) || earlier(m_exports, ofDocument);
}

void DocumentHub::Impl::InterruptRunningWork(DocumentId requester, bool ownDocumentToo) {
    const auto mayInterrupt = [=](DocumentId running, std::int32_t interruptions) {
        return running != requester || (ownDocumentToo && interruptions < kMaxRenderInterruptions);
    };
    std::lock_guard<std::mutex> guard(m_lock);
    RunningRender& render = m_runningRender;
    if (render.renderer && !render.aborted && !render.interrupted &&
        mayInterrupt(render.task.documentId, render.task.interruptions)) {
        render.interrupted = true;
        render.renderer->Abort();
    }
    RunningSearch& search = m_runningSearch;
    if (search.active && !search.cancelled && !search.interrupted && m_runningJob.stop &&
        mayInterrupt(search.documentId, search.interruptions)) {
        search.interrupted = true;
        m_runningJob.stop->Stop();
    }
}

std::shared_ptr<Pdfium::IDocument> DocumentHub::Impl::FindDocument(DocumentId id) const {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_documents.find(id);
    return it == m_documents.end() ? nullptr : it->second.document;
}

std::vector<std::shared_ptr<Pdfium::IDocument>> DocumentHub::Impl::OpenDocuments() const {
    std::vector<std::shared_ptr<Pdfium::IDocument>> documents;
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& entry : m_documents) documents.push_back(entry.second.document);
    return documents;
}

BridgeFuture<void> DocumentHub::Impl::SubmitClose(DocumentId id) {
    BridgeFuture<void> future;
    std::packaged_task<void()> task = AnsweringTask<void>([this, id] { CloseTask(id); }, future);
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_searches.erase(std::remove_if(m_searches.begin(), m_searches.end(),
                                        [id](const SearchTask& s) { return s.documentId == id; }),
                         m_searches.end());
        m_closes.push_back({id, std::move(task), ++m_nextSequence});
        AbortRunningRender([id](const PageImageTask& running) { return running.documentId == id; });
        if (m_runningJob.stop && m_runningJob.documentId == id) m_runningJob.stop->Stop();
        CancelRunningSearch(guard, [id](const RunningSearch& s) { return s.documentId == id; });
    }
    Wake();
    return future;
}

void DocumentHub::Impl::CloseTask(DocumentId id) {
    EraseTasksForDocument(id);
    OpenDocumentEntry closed;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_documents.find(id);
        if (it == m_documents.end()) return;
        closed = std::move(it->second);
        m_documents.erase(it);
    }
    closed = {};
    m_documentClosed = true;
    VLOG(10) << "Closed document " << id;
}

void DocumentHub::Impl::EraseTasksForDocument(DocumentId id) {
    std::vector<std::shared_ptr<void>> dropped;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        DropQueued([](Serving serving) { return serving != Serving::Closing; },
                   ConcernsDocument{id}, dropped);
    }
    // `dropped` goes out of scope here, outside the lock.
}

}  // namespace Kestrix::PDF
