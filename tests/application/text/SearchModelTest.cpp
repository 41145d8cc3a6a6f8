/*
 * Checks how SearchModel steps through hits that are reported page by page, without a document or
 * an engine. The helpers make up hit lists, report them for ten pages in search order and collect
 * the steps taken. The tests compare those steps as pairs of page and index of the hit on that
 * page, and check what repeated reports, a repeated text and a reset do to the stored results.
 */
#include <gtest/gtest.h>

#include <map>

#include "model/SearchModel.h"

namespace Kestrix::PDF {
namespace {

using Step = std::pair<Index, std::int32_t>;

// Gives distinct, ascending ranges that never overlap: hits(3) is (0, 3), (10, 13), (20, 23), and
// hits(0) is an empty list.
SearchModel::Hits hits(int count) {
    SearchModel::Hits list;
    for (int i = 0; i < count; ++i) list.emplace_back(i * 10, i * 10 + 3);
    return list;
}

// Pages 0..9 reported in the engine's order from the start page, with `counts` hits.
void fill(SearchModel& model, Index start, const std::map<Index, int>& counts) {
    model.SetSearchingText("x");
    model.SetStartingSearchPage(start);
    for (Index k = 0; k < 10; ++k) {
        // From start page 5 this runs 5 to 9, then 0 to 4.
        const Index page = (start + k) % 10;
        const auto found = counts.find(page);
        model.SetSearchResultOnPage(page, hits(found == counts.end() ? 0 : found->second));
    }
}

std::vector<Step> walk(SearchModel& model, SearchModel::SearchDirection direction, int steps) {
    std::vector<Step> visited;
    for (int i = 0; i < steps; ++i) {
        const auto next = model.NextWord(direction);
        // A step without a result is left out, so the list comes back shorter and the comparison
        // with the expected steps fails.
        if (next) visited.push_back(*next);
    }
    return visited;
}

TEST(SearchModelTest, StepsWrapAroundThePagesWithHits) {
    struct Case {
        const char* name;
        Index start;
        std::map<Index, int> counts;
        SearchModel::SearchDirection direction;
        std::vector<Step> expected;
    } cases[] = {
        {"two pages forward from page 5",
         5,
         {{2, 1}, {7, 1}},
         SearchModel::Forward,
         {{7, 0}, {2, 0}, {7, 0}, {2, 0}}},
        {"two pages backward from page 5",
         5,
         {{2, 1}, {7, 1}},
         SearchModel::Backward,
         {{2, 0}, {7, 0}, {2, 0}}},
        {"three hits on one page",
         0,
         {{4, 3}},
         SearchModel::Forward,
         {{4, 0}, {4, 1}, {4, 2}, {4, 0}}},
        {"no hits forward", 3, {}, SearchModel::Forward, {{3, 0}, {3, 0}}},
        {"no hits backward", 3, {}, SearchModel::Backward, {{3, -1}}},
    };
    // With no hits the model still returns a step: the start page with index 0 forward and -1
    // backward. A returned step is therefore no proof of a hit.
    for (const Case& c : cases) {
        SearchModel model;
        fill(model, c.start, c.counts);
        EXPECT_EQ(walk(model, c.direction, static_cast<int>(c.expected.size())), c.expected)
            << c.name;
    }
}

TEST(SearchModelTest, PreviousFromTheFirstHitGoesToTheLast) {
    SearchModel model;
    fill(model, 0, {{4, 3}});
    model.NextWord(SearchModel::Forward);
    EXPECT_EQ(model.NextWord(SearchModel::Backward), Step(4, 2));
}

TEST(SearchModelTest, CountsKeepsFirstListAndResets) {
    SearchModel model;
    EXPECT_FALSE(model.NextWord(SearchModel::Forward)) << "nothing reported yet";
    fill(model, 5, {{2, 2}, {7, 1}});
    // The count tells the outcomes apart: 2 + 1 = 3 if the first list stays, 6 if the new one
    // replaced it, 8 if it were appended.
    model.SetSearchResultOnPage(2, hits(5));
    EXPECT_EQ(model.GetSearchResultsCount(), 3u) << "a page reported twice keeps its first list";
    EXPECT_EQ(model.GetPageNumbersWithSearchResults(), (std::vector<Index>{2, 7}));
    EXPECT_TRUE(model.HasResults());

    model.SetSearchingText("x");
    EXPECT_EQ(model.GetSearchResultsCount(), 3u) << "the same text keeps the results";
    model.ResetSearch();
    EXPECT_FALSE(model.HasResults());
    EXPECT_TRUE(model.GetSearchingText().isEmpty());
    model.SetSearchingText("x");
    EXPECT_FALSE(model.HasResults());
}

}  // namespace
}  // namespace Kestrix::PDF
