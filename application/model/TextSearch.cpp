/*
 * Runs a text search over the document and leads the user through its hits. Search clears the
 * previous search and asks the provider for a new one, whose callback posts each page's hits to
 * onSearchResult. That fills the search model and the page's search layer and jumps to the first
 * hit. GoToNextSearchWord then takes the next hit from the model, marks it on its layer and asks
 * for it to be centred.
 */
#include "model/TextSearch.h"

#include <glog/logging.h>

#include <cmath>
#include <mutex>

#include "jobthreads/GuiRelay.h"
#include "model/DocumentContext.h"
#include "model/PageLayers.h"
#include "model/PageTechData.h"

namespace Kestrix::PDF {

TextSearch::TextSearch(DocumentContext& context) : m_context(context) {}

void TextSearch::Stop() {
    m_context.provider->StopSearch(m_runningSearch.id);
}

void TextSearch::Search(int currentPageIndex, const QString& text) {
    // Comes before the empty check, so searching for an empty text just clears the old search.
    Reset();
    if (text.isEmpty()) return;
    const Index startPage = m_context.IsPageIndexValid(currentPageIndex) ? currentPageIndex : 0;
    // Taken after Reset has raised it, so the callback carries this search's own number.
    const std::uint64_t generation = m_runningSearch.generation;
    auto callback = [this, relay = m_context.relay.Share(), generation](
                        std::uint32_t page, const std::vector<SearchResultInfo>& hits,
                        const std::shared_ptr<Pdfium::ITextObject>& pageText) {
        // Hits and page text are captured by value, because the callback's references need not
        // outlive the call.
        relay->Post([this, generation, page, hits, pageText] {
            onSearchResult(generation, page, hits, pageText);
        });
    };
    m_runningSearch.id = m_context.provider->SearchInDocument(m_context.documentId, startPage,
                                                              text.toStdU16String(), callback);
    m_searchModel.SetSearchingText(text);
    m_searchModel.SetStartingSearchPage(startPage);
}

void TextSearch::onSearchResult(std::uint64_t generation, Index page,
                                const std::vector<SearchResultInfo>& hits,
                                const std::shared_ptr<Pdfium::ITextObject>& text) {
    if (generation != m_runningSearch.generation ||
        !m_context.IsPageIndexValid(static_cast<int>(page)))
        return;
    SearchModel::Hits list;
    list.reserve(hits.size());
    // Turns start and length into a start and an end one past the last character: a hit of 5
    // characters at 12 becomes 12 and 17.
    for (const SearchResultInfo& hit : hits)
        list.emplace_back(hit.firstChar, hit.firstChar + hit.count);
    m_searchModel.SetSearchResultOnPage(page, std::move(list));
    Page& handle = m_context.pages->GetPages()[page];
    // A page without a search layer still gives its hits to the model; only the layer calls are
    // skipped.
    HighlightTextPageObject* layer = SearchLayerOf(handle);
    if (layer) layer->SetTextProvider(text);
    m_searchModel.PreparePage(page, handle);
    if (layer) layer->KeepOnlyHighlightedSymbols();
    const auto count = static_cast<int>(m_searchModel.GetSearchResultsCount());
    // Jumps once per search, at the first result that brings the count above zero. Later pages
    // only update the count, so the view does not leave the hit the user is at.
    if (!m_runningSearch.firstHitShown && count > 0) {
        m_runningSearch.firstHitShown = true;
        GoToNextSearchWord(SearchModel::Forward);
    }
    m_context.UpdatePage(static_cast<int>(page));
    emit setSearchResultsCount(count);
}

void TextSearch::Reset() {
    m_context.provider->StopSearch(m_runningSearch.id);
    m_runningSearch.id = -1;
    // Results already posted by the old search now fail the comparison in onSearchResult.
    ++m_runningSearch.generation;
    m_runningSearch.firstHitShown = false;
    if (!m_searchModel.HasResults()) return;
    // The layers are cleared first, since the list of pages to clear comes from the model that
    // ResetSearch empties.
    for (Index page : m_searchModel.GetPageNumbersWithSearchResults())
        if (HighlightTextPageObject* layer = GetSearchResultPageObject(static_cast<int>(page)))
            layer->Clear();
    m_searchModel.ResetSearch();
    emit setSearchResultsCount(-1);
}

void TextSearch::GoToNextSearchWord(SearchModel::SearchDirection direction) {
    // Read before NextWord, so the comparison below sees the page of the hit being left.
    const Index previousPage = m_searchModel.GetCurrentSearchResultPageIndex();
    const auto next = m_searchModel.NextWord(direction);
    if (!next) return;
    const int page = static_cast<int>(next->first);
    HighlightTextPageObject* layer = GetSearchResultPageObject(page);
    const auto range = layer ? layer->GetHighlightAtIndex(next->second) : std::nullopt;
    // Without a layer or highlight the jump ends here, with the old mark left in place and no
    // signal sent.
    if (!range) return;
    const SymbolDesc symbol = layer->GetSymbol(range->first);
    const QPointF point = m_context.PageAt(page).GetTransformer().PdfToGui(
        QPointF(std::trunc(symbol.originX), std::trunc(symbol.originY)));
    // Within one page the same layer simply receives a new current index; only a change of page
    // leaves a mark behind to remove.
    if (next->first != previousPage) ResetCurrentSearchResult(static_cast<int>(previousPage));
    ChooseSearchResult(next->first, next->second);
    emit showCenteredDestination(page, point.x(), point.y());
}

void TextSearch::ChooseSearchResult(Index page, int index) {
    HighlightTextPageObject* layer = GetSearchResultPageObject(static_cast<int>(page));
    if (!layer) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Page doesn't contain any highlight item";
        return;
    }
    layer->SetCurrentSearchResult(index);
}

void TextSearch::ResetCurrentSearchResult(int page) {
    if (HighlightTextPageObject* layer = GetSearchResultPageObject(page))
        layer->ResetCurrentSearchResult();
}

HighlightTextPageObject* TextSearch::GetSearchResultPageObject(int page) {
    // Callers may pass an invalid page: they get null, which ResetCurrentSearchResult ignores and
    // ChooseSearchResult logs.
    if (!m_context.IsPageIndexValid(page)) return nullptr;
    return SearchLayerOf(m_context.pages->GetPages()[static_cast<std::size_t>(page)]);
}

}  // namespace Kestrix::PDF
