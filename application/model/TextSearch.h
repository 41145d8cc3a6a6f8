#pragma once

#include <documenthub/IPDFProvider.h>

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/SearchModel.h"

namespace Kestrix::PDF {

class DocumentContext;
class HighlightTextPageObject;

// Search of the document's text. Results arrive on the bridge's worker and are applied on the
// GUI thread through the document's relay, each tagged with the generation of the search that
// asked for it: results of a stopped search never enter the next one, and results still queued
// when the document goes are dropped by the detached relay.
class TextSearch : public QObject {
    Q_OBJECT
public:
    explicit TextSearch(DocumentContext& context);

    void Search(int currentPageIndex, const QString& text);
    void Reset();
    // Stops a search still running on the worker; its results are dropped.
    void Stop();
    void GoToNextSearchWord(SearchModel::SearchDirection direction);
    void ChooseSearchResult(Index page, int index);
    void ResetCurrentSearchResult(int page);
    HighlightTextPageObject* GetSearchResultPageObject(int page);

signals:
    void showCenteredDestination(int page, double x, double y);
    void setSearchResultsCount(int count);

private:
    struct RunningSearch {
        std::int64_t id = -1;
        std::uint64_t generation = 0;  // results of older searches are dropped
        bool firstHitShown = false;
    };

    void onSearchResult(std::uint64_t generation, Index page,
                        const std::vector<SearchResultInfo>& hits,
                        const std::shared_ptr<Pdfium::ITextObject>& text);

    DocumentContext& m_context;
    SearchModel m_searchModel;
    RunningSearch m_runningSearch;
};

}  // namespace Kestrix::PDF
