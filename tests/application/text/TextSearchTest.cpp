#include <QSignalSpy>

#include "TextModelFixture.h"
#include "model/HighlightTextPageObject.h"

namespace Kestrix::PDF::Testing {
namespace {

class SearchTest : public TextModelTest {
protected:
    void SetUp() override {
        std::vector<PageSpec> pages(10);
        for (int i = 0; i < 10; ++i)
            pages[i].content = TextAt(72, 700, "Page " + std::to_string(i));
        pages[2].content += TextAt(72, 500, "a needle here");
        pages[7].content += TextAt(300, 300, "Needle and needle");
        Open(pages);
    }

    // Waits until every page of the search reported.
    void WaitForPages(QSignalSpy& counts, int pages = 10) {
        ASSERT_TRUE(ProcessUntil([&] { return counts.count() >= pages; }));
    }

    std::vector<int> StepPages(void (PagesModel::*step)(), int steps, QSignalSpy& shown) {
        std::vector<int> pages;
        for (int i = 0; i < steps; ++i) {
            shown.clear();
            (m_model.get()->*step)();
            if (shown.count() == 1) pages.push_back(shown.at(0).at(0).toInt());
        }
        return pages;
    }

    HighlightTextPageObject& SearchLayer(int page) {
        auto& object = *m_model->GetPageData(page).GetPageObjects().at(0);
        return static_cast<HighlightTextPageObject&>(object);
    }
    int SearchRanges(int page) { return SearchLayer(page).GetHighlightsCount(); }
};

TEST_F(SearchTest, HitsArriveFromTheStartPageAndStepsWrapAround) {
    QSignalSpy counts(m_model.get(), &PagesModel::setSearchResultsCount);
    QSignalSpy shown(m_model.get(), &PagesModel::showCenteredDestination);
    m_model->searchText(5, "NEEDLE");
    WaitForPages(counts);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toInt(), 7) << "the first hit from the start page on";
    const QPointF first = ToView(7, 300, 300);
    EXPECT_NEAR(shown.at(0).at(1).toDouble(), first.x(), 1.0);
    EXPECT_NEAR(shown.at(0).at(2).toDouble(), first.y(), 1.0);
    EXPECT_EQ(counts.last().at(0).toInt(), 3);
    EXPECT_EQ(SearchRanges(7), 2);
    EXPECT_EQ(SearchRanges(2), 1);

    EXPECT_EQ(StepPages(&PagesModel::goToNextSearchResult, 4, shown),
              (std::vector<int>{7, 2, 7, 7}));
    EXPECT_EQ(StepPages(&PagesModel::goToPreviousSearchResult, 3, shown),
              (std::vector<int>{7, 2, 7}));
}

// A search over a long document must not keep the text of every page it read: a page holds
// only the symbols of its hits, and nothing once the search is closed.
TEST_F(SearchTest, PagesKeepOnlyTheSymbolsOfTheirHits) {
    QSignalSpy counts(m_model.get(), &PagesModel::setSearchResultsCount);
    m_model->searchText(0, "needle");
    WaitForPages(counts);
    EXPECT_EQ(SearchLayer(0).GetSymbolsCount(), 0u);
    EXPECT_EQ(SearchLayer(2).GetSymbolsCount(), 6u);
    EXPECT_EQ(SearchLayer(7).GetSymbolsCount(), 12u);
    const auto second = SearchLayer(7).GetHighlightAtIndex(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(SearchLayer(7).GetSymbol(second->first).charCode, uint32_t('n'));
    EXPECT_EQ(SearchLayer(7).GetSymbol(second->second).charCode, uint32_t('e'));

    m_model->resetSearchResults();
    for (int page : {2, 7}) EXPECT_EQ(SearchLayer(page).GetSymbolsCount(), 0u) << page;
}

TEST_F(SearchTest, EmptyMissingAndVeryLongTexts) {
    QSignalSpy counts(m_model.get(), &PagesModel::setSearchResultsCount);
    m_model->searchText(0, "");
    m_model->resetSearchResults();
    EXPECT_EQ(counts.count(), 0) << "nothing to reset, nothing said";

    m_model->searchText(0, "absent");
    WaitForPages(counts);
    for (const auto& count : counts) EXPECT_EQ(count.at(0).toInt(), 0);
    counts.clear();
    m_model->searchText(0, QString(20000, QChar('n')));
    WaitForPages(counts);
    EXPECT_EQ(counts.last().at(0).toInt(), 0);
    m_model->goToNextSearchResult();
}

TEST_F(SearchTest, ResultsOfAStoppedSearchNeverLand) {
    QSignalSpy counts(m_model.get(), &PagesModel::setSearchResultsCount);
    m_model->searchText(0, "Page");
    // Let the worker report some pages of the first search; their results wait in the GUI
    // thread's queue, as they would while the user types on.
    for (int pass = 0; pass < 3; ++pass) {
        IPDFProvider::DocumentTask noop([](std::shared_ptr<Pdfium::IDocument>&) {});
        auto done = noop.get_future();
        m_hub->ExecuteWithDocument(m_id, std::move(noop));
        done.get();
    }
    m_model->searchText(0, "needle");
    WaitForPages(counts);
    WorkerSettled();  // results of the stopped search would have landed by now
    EXPECT_EQ(counts.last().at(0).toInt(), 3);
    for (int page = 0; page < 10; ++page)
        EXPECT_EQ(SearchRanges(page), page == 7 ? 2 : page == 2 ? 1 : 0) << page;
    m_model->resetSearchResults();
    EXPECT_EQ(counts.last().at(0).toInt(), -1);
    EXPECT_EQ(SearchRanges(7), 0);
}

// The model going mid-search stops its search and closes its document; results already on their
// way to it are dropped.
TEST_F(SearchTest, ModelDestroyedWhileSearching) {
    m_model->searchText(3, "Page");
    m_model.reset();
    EXPECT_TRUE(ProcessUntil([&] { return m_hub->GetPageCount(m_id) == -1; }))
        << "the document stays open";
}

}  // namespace
}  // namespace Kestrix::PDF::Testing
