#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Kestrix::PDF {

class Page;
using Index = std::uint32_t;

// The hits of one search, page by page, and the hit the user stands on.
class SearchModel {
public:
    enum SearchDirection { Backward = 0, Forward = 1 };
    // First symbol and end symbol (excluded).
    using Hit = std::pair<std::int32_t, std::int32_t>;
    using Hits = std::vector<Hit>;

    SearchModel();
    ~SearchModel();
    SearchModel(const SearchModel&) = delete;
    SearchModel& operator=(const SearchModel&) = delete;

    // Unchanged text keeps the results; another text starts afresh.
    void SetSearchingText(const QString& text);
    void ResetSearch();
    QString GetSearchingText() const;
    void SetStartingSearchPage(Index page);
    // The first list reported for a page wins.
    void SetSearchResultOnPage(Index page, Hits hits);
    // Marks the page's hits in its search layer, one inclusive range per hit.
    void PreparePage(Index page, Page& handle) const;
    // Steps to the next or previous hit, wrapping around the pages with hits.
    std::optional<std::pair<Index, std::int32_t>> NextWord(SearchDirection direction);

    std::vector<Index> GetPageNumbersWithSearchResults() const;
    bool HasResults() const;
    std::uint32_t GetSearchResultsCount() const;
    Index GetCurrentSearchResultPageIndex() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Kestrix::PDF
