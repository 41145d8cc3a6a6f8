/*
 * Serves page sizes and page images, either through a future or by telling the observers, and runs
 * drawings supplied by callers. Submit methods queue a request under m_lock and wake the worker;
 * the step methods take a request out under the lock, work without it, and then report. The render
 * or drawing under way is recorded in m_runningRender, where other threads can mark it aborted
 * (dropped) or interrupted (to be tried again). Observers are called with m_lock released, since
 * they may submit or cancel requests themselves.
 */
#include <glog/logging.h>

#include <algorithm>
#include <climits>
#include <limits>

#include "HubImpl.h"
#include "PageLists.h"
#include "RenderTask.h"

namespace Kestrix::PDF {

namespace {
// Requests for the same page of the same document in the same view, of any size.
template <class A, class B>
bool SameRequest(const A& a, const B& b) {
    // Size is left out on purpose: page 4 at 200 by 300 matches page 4 at 400 by 600. The template
    // lets a PageTask be compared with a PageImageTask.
    return a.documentId == b.documentId && a.page == b.page && a.viewType == b.viewType;
}

// -1 stands for the page's own size in points, one pixel per point.
int PixelsFor(int requested, double points) {
    if (requested != -1) return requested;
    // Clamped first, because converting a double outside int's range is undefined. The fraction is
    // cut off: -1 with 612.5 points gives 612 pixels.
    return static_cast<int>(std::clamp(points, 0.0, static_cast<double>(INT_MAX)));
}
}  // namespace

template <class Notify>
void DocumentHub::Impl::NotifyObservers(const char* what, Notify notify) {
    m_observers.PerformForEachEventHandler([&](IPageInfoObserver* observer) {
        // The try is inside the loop body, so an observer that throws does not keep the others
        // from being told.
        try {
            notify(observer);
        } catch (const std::exception& error) {
            LOG(ERROR) << what << ": an observer failed: " << error.what();
        }
    });
}

void DocumentHub::Impl::SubmitPageInfoAsync(const PageTask& task) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A repeated request moves to the back instead of being queued twice: pages 3, 5, 7
        // followed by a new 5 become 3, 7, 5.
        m_asyncPageInfos.erase(
            std::remove_if(m_asyncPageInfos.begin(), m_asyncPageInfos.end(),
                           [&](const PageTask& queued) { return SameRequest(queued, task); }),
            m_asyncPageInfos.end());
        m_asyncPageInfos.push_back(task);
    }
    InterruptRunningWork(task.documentId);
    Wake();
}

BridgeFuture<IPDFProvider::PageInfo> DocumentHub::Impl::SubmitPageInfo(const PageTask& task) {
    return Submit<PageInfo>(m_pageInfos, task,
                            [this](const PageTask& t) { return GetPageInfo(t); });
}

void DocumentHub::Impl::SubmitRenderAsync(const PageImageTask& task) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        RenderSet& set =
            task.viewType == IPageInfoObserver::PageView ? m_pageViewRenders : m_otherViewRenders;
        set.erase(task);  // a queued twin of another size is replaced
        set.insert(task);
        // So is a running one: its image would be thrown away.
        AbortRunningRender([&](const PageImageTask& running) {
            return SameRequest(running, task) &&
                   (running.width != task.width || running.height != task.height);
        });
    }
    // Another document's work only: the views' renders of one document keep their order.
    InterruptRunningWork(task.documentId, false);
    Wake();
}

void DocumentHub::Impl::CancelAsync(const PageTask& task) {
    std::lock_guard<std::mutex> guard(m_lock);
    RenderSet& set =
        task.viewType == IPageInfoObserver::PageView ? m_pageViewRenders : m_otherViewRenders;
    // The zero sizes are placeholders; this finds the queued request only as long as the set's
    // order ignores width and height.
    set.erase(PageImageTask{task.documentId, task.page, task.viewType, 0, 0});
    // The request may have left the set already and be drawing, so the running render is checked
    // under the same lock.
    AbortRunningRender([&](const PageImageTask& running) { return SameRequest(running, task); });
    m_asyncPageInfos.erase(
        std::remove_if(m_asyncPageInfos.begin(), m_asyncPageInfos.end(),
                       [&](const PageTask& queued) { return SameRequest(queued, task); }),
        m_asyncPageInfos.end());
}

// A render too: it waits its turn between the others, but puts off work for another document.
BridgeFuture<QImage> DocumentHub::Impl::SubmitRender(const PageImageTask& task) {
    BridgeFuture<QImage> image = Enqueue<QImage>(
        m_lock, m_nextSequence, m_pageImages, task,
        [this](const PageImageTask& t) { return RenderPageImage(FindDocument(t.documentId), t); });
    InterruptRunningWork(task.documentId, false);
    Wake();
    return image;
}

IPDFProvider::PageInfo DocumentHub::Impl::GetPageInfo(const PageTask& task) {
    const std::shared_ptr<Pdfium::IDocument> document = FindDocument(task.documentId);
    if (!document) return {};
    try {
        // A missing document, a missing page and a read error all give a default PageInfo, so the
        // caller gets an answer in each case.
        if (!PageExists(*document, task.page)) return {};
        const std::shared_ptr<Pdfium::IPage> page = document->GetPage(task.page);
        return PageInfo{page->GetRotation(), page->GetBox(), page->GetSize()};
    } catch (const std::exception& error) {
        LOG(WARNING) << "Cannot read page " << task.page << " of document " << task.documentId
                     << ": " << error.what();
        return {};
    }
}

// Every queued request: they are cheap, and the pages they are for wait to be laid out.
void DocumentHub::Impl::AsyncPageInfoStep() {
    for (;;) {
        PageTask task{};
        {
            // Locked for one request at a time, so new ones can be queued or cancelled while a
            // page is read. Once popped, a request is beyond the reach of CancelAsync.
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_asyncPageInfos.empty()) return;
            task = m_asyncPageInfos.front();
            m_asyncPageInfos.pop_front();
        }
        PageInfo info;
        RunStoppable(task.documentId, [&] { info = GetPageInfo(task); });
        // Observers are told even when the page could not be read; they then get the values of a
        // default PageInfo.
        NotifyObservers("OnPageInfoExtracted", [&](IPageInfoObserver* observer) {
            observer->OnPageInfoExtracted(task.documentId, task.page, info.size, info.rotation,
                                          info.rect);
        });
    }
}

// A page that draws for long, put off, takes its turn after the others.
DocumentHub::Impl::RenderSet::iterator DocumentHub::Impl::NextRender(RenderSet& set) {
    // Call with m_lock held, as RenderStep does: this walks the queued sets. Other views are
    // passed over while a page view render of the same document is queued, so the result can be
    // end() for a set that is not empty.
    const auto pageViewWaits = [this](DocumentId id) {
        return std::any_of(m_pageViewRenders.begin(), m_pageViewRenders.end(),
                           [id](const PageImageTask& queued) { return queued.documentId == id; });
    };
    auto next = set.end();
    for (auto it = set.begin(); it != set.end(); ++it) {
        if (&set != &m_pageViewRenders && pageViewWaits(it->documentId)) continue;
        // The fewest interruptions win, and the strict comparison leaves ties to the set's order:
        // with counts 2, 0, 0 the second entry is chosen.
        if (next == set.end() || it->interruptions < next->interruptions) next = it;
    }
    return next;
}

void DocumentHub::Impl::RenderStep(RenderSet& set) {
    PageImageTask task{};
    std::shared_ptr<Pdfium::IPageRenderer> renderer = Pdfium::CreatePageRenderer();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto next = NextRender(set);
        // Checked before the request is taken out, so one that has to give way simply stays
        // queued.
        if (next == set.end() || RequestsWait(next->documentId)) return;
        task = *next;
        set.erase(next);
        // Recorded under the same lock as the erase, so that CancelAsync finds the request either
        // in the set or here, never in neither. The renderer is shared with the drawing below,
        // which gives other threads a handle on it.
        m_runningRender = {task, renderer, false};
    }
    const QImage image = RenderPageImage(FindDocument(task.documentId), task, renderer);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The marks are copied and the record cleared together; a later abort or interruption can
        // then no longer hit this finished render.
        const RunningRender ran = m_runningRender;
        m_runningRender = {};
        // Tested before interrupted: a render marked both ways was cancelled or replaced and must
        // not return to the queue.
        if (ran.aborted) {
            VLOG(10) << "Render of page " << task.page << " of document " << task.documentId
                     << " stopped";
            return;
        }
        if (ran.interrupted) {
            // Drawn again once the waited requests are served, unless a newer request of the
            // page took its place meanwhile.
            PageImageTask again = task;
            // The higher count puts it behind fresh requests in NextRender, so a slow page cannot
            // hold up the rest.
            ++again.interruptions;
            set.insert(again);
            return;
        }
    }
    NotifyObservers("OnPageImageRendered", [&](IPageInfoObserver* observer) {
        observer->OnPageImageRendered(task.documentId, task.page, task.viewType, image);
    });
}

void DocumentHub::Impl::SubmitDrawing(DrawingRequest request) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Unlike page renders, drawings are kept in order of arrival, and none replaces another.
        m_drawings.push_back(std::move(request));
    }
    Wake();
}

// As RenderStep, for a drawing of its own: no page request of the views ever matches it.
void DocumentHub::Impl::DrawingStep() {
    constexpr std::uint32_t kNoPage = std::numeric_limits<std::uint32_t>::max();
    DrawingRequest request;
    std::shared_ptr<Pdfium::IPageRenderer> renderer = Pdfium::CreatePageRenderer();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_drawings.empty() || RequestsWait(m_drawings.front().documentId)) return;
        request = std::move(m_drawings.front());
        m_drawings.pop_front();
        m_runningRender = {
            {request.documentId, kNoPage, IPageInfoObserver::PageView, 0, 0, request.interruptions},
            renderer};
    }
    std::shared_ptr<Pdfium::IDocument> document = FindDocument(request.documentId);
    bool drawn = false;
    try {
        // The task returns whether it finished. The document may be null here if it is no longer
        // open, which the task has to handle.
        drawn = request.task(document, *renderer);
    } catch (const std::exception& error) {
        LOG(WARNING) << "Drawing for document " << request.documentId
                     << " failed: " << error.what();
        drawn = true;  // not to be tried again
    }
    std::lock_guard<std::mutex> guard(m_lock);
    const RunningRender ran = m_runningRender;
    m_runningRender = {};
    // Tried again only if unfinished, interrupted and not aborted; a task that returns false
    // without an interruption is dropped, or it would repeat endlessly.
    if (drawn || ran.aborted || !ran.interrupted) return;
    ++request.interruptions;
    // Put back at the front, so it keeps its place before drawings submitted later.
    m_drawings.push_front(std::move(request));
}

QImage DocumentHub::Impl::RenderPageImage(const std::shared_ptr<Pdfium::IDocument>& document,
                                          const PageImageTask& task,
                                          std::shared_ptr<Pdfium::IPageRenderer> renderer) {
    if (!document) return {};
    try {
        if (!PageExists(*document, task.page)) return {};
        std::shared_ptr<Pdfium::IPage> page = document->GetPage(task.page);
        // Read before the page is moved into the RenderTask, after which the pointer is empty.
        const Size size = page->GetSize();
        const QSize pixels(PixelsFor(task.width, size.width), PixelsFor(task.height, size.height));
        RenderTask render(std::move(page), pixels, task.viewType == IPageInfoObserver::PrintView,
                          std::move(renderer));
        return render.Image();
    } catch (const std::exception& error) {
        LOG(WARNING) << "Cannot render page " << task.page << " of document " << task.documentId
                     << ": " << error.what();
        return {};
    }
}

}  // namespace Kestrix::PDF
