/*
 * Stores search hits by page and moves a cursor, made of a page and a hit index, through them. A
 * search sets the text, then the starting page, then adds each page's hits as they are found;
 * NextWord moves the cursor and PreparePage draws the hits. The ordered map gives the page order
 * that stepping follows.
 */
#include "model/SearchModel.h"

#include <map>

#include "model/PageLayers.h"

namespace Kestrix::PDF {

struct SearchModel::Impl {
    QString text;
    std::map<Index, Hits> results;
    Index currentPage = 0;
    std::int32_t currentIndex = 0;

    // Leaves the text alone; callers set or clear it themselves.
    void Clear() {
        results.clear();
        currentPage = 0;
        currentIndex = 0;
    }
};

SearchModel::SearchModel() : m_impl(std::make_unique<Impl>()) {}
SearchModel::~SearchModel() = default;

void SearchModel::SetSearchingText(const QString& text) {
    if (text == m_impl->text) return;
    m_impl->Clear();
    m_impl->text = text;
}

void SearchModel::ResetSearch() {
    m_impl->Clear();
    m_impl->text.clear();
}

QString SearchModel::GetSearchingText() const {
    return m_impl->text;
}

void SearchModel::SetStartingSearchPage(Index page) {
    m_impl->currentPage = page;
    // One before the first hit, so the first forward step lands on hit 0, while a backward step
    // goes straight to an earlier page.
    m_impl->currentIndex = -1;
}

void SearchModel::SetSearchResultOnPage(Index page, Hits hits) {
    m_impl->results.emplace(page, std::move(hits));
}

void SearchModel::PreparePage(Index page, Page& handle) const {
    const auto entry = m_impl->results.find(page);
    if (entry == m_impl->results.end()) return;
    HighlightTextPageObject* layer = SearchLayerOf(handle);
    if (!layer) return;
    // The end symbol is excluded in a hit but included in a highlight: a hit of 5 to 9 marks 5 to
    // 8.
    for (const Hit& hit : entry->second) layer->AddHighlight(hit.first, hit.second - 1);
}

std::optional<std::pair<Index, std::int32_t>> SearchModel::NextWord(SearchDirection direction) {
    auto& results = m_impl->results;
    const auto current = results.find(m_impl->currentPage);
    // Stepping needs an entry for the current page, even an empty one, as the place to walk from.
    if (current == results.end()) return std::nullopt;
    const bool forward = direction == Forward;
    const auto size = static_cast<std::int32_t>(current->second.size());
    if (size > 0) {
        if (forward && m_impl->currentIndex < size - 1)
            return std::make_pair(m_impl->currentPage, ++m_impl->currentIndex);
        if (!forward && m_impl->currentIndex > 0)
            return std::make_pair(m_impl->currentPage, --m_impl->currentIndex);
    }
    auto walk = current;
    // Pages without hits are passed over, and coming back to the current page ends the walk. With
    // three hits on page 2, none on page 5 and one on page 7, a forward step from the last hit of
    // page 2 gives page 7, hit 0, and the next one wraps to page 2, hit 0.
    do {
        if (forward) {
            if (++walk == results.end()) walk = results.begin();
        } else {
            if (walk == results.begin()) walk = results.end();
            --walk;
        }
    } while (walk != current && walk->second.empty());
    m_impl->currentPage = walk->first;
    m_impl->currentIndex = forward ? 0 : static_cast<std::int32_t>(walk->second.size()) - 1;
    return std::make_pair(m_impl->currentPage, m_impl->currentIndex);
}

std::vector<Index> SearchModel::GetPageNumbersWithSearchResults() const {
    std::vector<Index> pages;
    for (const auto& [page, hits] : m_impl->results)
        if (!hits.empty()) pages.push_back(page);
    return pages;
}

bool SearchModel::HasResults() const {
    // An entry with an empty list counts here too; GetSearchResultsCount counts the hits
    // themselves.
    return !m_impl->results.empty();
}

std::uint32_t SearchModel::GetSearchResultsCount() const {
    std::uint32_t count = 0;
    for (const auto& entry : m_impl->results)
        count += static_cast<std::uint32_t>(entry.second.size());
    return count;
}

Index SearchModel::GetCurrentSearchResultPageIndex() const {
    return m_impl->currentPage;
}

}  // namespace Kestrix::PDF
