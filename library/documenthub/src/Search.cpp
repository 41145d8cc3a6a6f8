/*
 * Runs text searches one page at a time, so that several searches and other requests can share the
 * worker. StartSearch and StopSearch edit the list under m_lock, then call Wake. SearchStep takes
 * a search off the list, reads its page through SearchPage with the lock released, and lists it
 * again if pages remain. Meanwhile m_runningSearch carries the flags by which a stop or an
 * interruption reaches the page in progress.
 */
#include <glog/logging.h>

#include "Guarded.h"
#include "HubImpl.h"

namespace Kestrix::PDF {

std::int64_t DocumentHub::Impl::StartSearch(DocumentId id, std::uint32_t startPage,
                                            const std::u16string& text,
                                            const SearchCallback& callback) {
    std::int64_t searchId = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        searchId = m_nextSearchId++;
        // Both the step and the start page begin at startPage; only the step moves on.
        m_searches.push_back({id, startPage, searchId, startPage, text, callback});
    }
    Wake();
    return searchId;
}

void DocumentHub::Impl::StopSearch(std::int64_t searchId) {
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_searches.erase(
            std::remove_if(m_searches.begin(), m_searches.end(),
                           [searchId](const SearchTask& s) { return s.searchId == searchId; }),
            m_searches.end());
        // A running search is off the list and escapes the erase above, so its id is remembered
        // and the running step is cancelled as well.
        m_stoppedSearches.insert(searchId);
        CancelRunningSearch(guard,
                            [searchId](const RunningSearch& s) { return s.searchId == searchId; });
    }
    Wake();
}

// One page of the first search; the search goes back to the end of the list unless it ended,
// or to its front when a waited request put the page off.
void DocumentHub::Impl::SearchStep() {
    SearchTask search;
    std::shared_ptr<Pdfium::WorkStop> stop;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_searches.empty() || RequestsWait(m_searches.front().documentId)) return;
        search = std::move(m_searches.front());
        m_searches.pop_front();
        m_runningSearch = {
            true, false, false, search.searchId, search.documentId, search.interruptions};
        stop = StartJob(search.documentId);
    }
    bool goesOn = false;
    {
        const Pdfium::StopScope scope(*stop);
        goesOn = SearchPage(search);
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_runningJob = {};
        // SearchPage returns false for an interrupted page just as for a finished search, so this
        // test must come before goesOn, or the search would be dropped.
        if (m_runningSearch.interrupted && !m_runningSearch.cancelled) {
            ++search.interruptions;  // the same page again, after the waited requests
            m_searches.push_front(std::move(search));
        } else if (goesOn && !m_runningSearch.cancelled) {
            ++search.step;
            m_searches.push_back(std::move(search));
        }
        m_runningSearch = {};
    }
}

// Takes m_lock itself, so the caller must not hold it. SearchPage calls this with
// m_searchCallbackLock held, which fixes the order: callback lock first, then m_lock.
bool DocumentHub::Impl::SearchStepStopped() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_runningSearch.cancelled || m_runningSearch.interrupted || m_stop;
}

// Returns true to go on to the next page. False ends the search, unless SearchStep sees that the
// step was interrupted and repeats it.
bool DocumentHub::Impl::SearchPage(const SearchTask& search) {
    if (!search.callback) return false;
    const std::shared_ptr<Pdfium::IDocument> document = FindDocument(search.documentId);
    if (!document) return false;
    return Guarded(
        "SearchInDocument",
        [&] {
            const int count = document->GetPageCount();
            // The step is never wrapped itself, only the page taken from it: with 5 pages and
            // start page 3, steps 3 to 7 visit pages 3, 4, 0, 1 and 2, and step 8 ends the search
            // with 5 visited.
            const std::uint64_t visited = std::uint64_t(search.step) - search.startPage;
            if (count <= 0 || visited >= static_cast<std::uint64_t>(count)) return false;
            const std::uint32_t page = search.step % static_cast<std::uint32_t>(count);
            std::shared_ptr<Pdfium::ITextObject> text;
            std::vector<SearchResultInfo> hits;
            try {
                text = document->GetPage(page)->GetTextObject();
                if (text) hits = text->Find(search.text, 0);
            } catch (const std::exception& error) {
                // A page that cannot be read still goes to the callback, without hits, and the
                // search continues. Errors in a stopped step are not logged, as the stop itself
                // may cause them.
                if (!SearchStepStopped())
                    LOG(WARNING) << "Search: cannot read the text of page " << page << ": "
                                 << error.what();
            }
            const std::lock_guard<std::mutex> calling(m_searchCallbackLock);
            // Tested again under the callback lock, because a stop may have come while the page
            // was read or the lock awaited.
            if (SearchStepStopped()) return false;
            search.callback(page, hits, text);
            return true;
        },
        true);
}

// Erases whatever is still listed under a stopped id before forgetting the ids, so the set does
// not grow.
void DocumentHub::Impl::PurgeStoppedSearches() {
    std::lock_guard<std::mutex> guard(m_lock);
    for (const std::int64_t id : m_stoppedSearches) {
        m_searches.erase(std::remove_if(m_searches.begin(), m_searches.end(),
                                        [id](const SearchTask& s) { return s.searchId == id; }),
                         m_searches.end());
    }
    m_stoppedSearches.clear();
}

}  // namespace Kestrix::PDF
