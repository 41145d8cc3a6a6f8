/*
 * Runs text searches through the hub and checks which pages they report, in what order, and when
 * reporting ends. Results arrive through callbacks on another thread, so a recorder collects them
 * under a lock while the test thread waits for enough passes before it reads them. Tests that
 * depend on timing hold the worker or block inside a callback, which fixes the order of events.
 */
#include <atomic>
#include <thread>

#include "HubFixture.h"

namespace Folvex::Test {
namespace {

using Kestrix::PDF::SearchResultInfo;

// Collects the search callbacks: (search id, page, hits).
class SearchRecorder {
public:
    IPDFProvider::SearchCallback For(std::int64_t tag) {
        // The callback keeps a bare pointer to this recorder, so the recorder must outlive every
        // search it was handed to.
        return [this, tag](std::uint32_t page, const std::vector<SearchResultInfo>& hits,
                           const std::shared_ptr<Kestrix::PDF::Pdfium::ITextObject>&) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_calls.push_back({tag, page, hits.size()});
        };
    }
    struct Call {
        std::int64_t tag;
        std::uint32_t page;
        size_t hits;
        bool operator==(const Call& o) const {
            return tag == o.tag && page == o.page && hits == o.hits;
        }
    };
    // Returns a copy made under the lock, so a caller can walk it while further callbacks add
    // entries.
    std::vector<Call> Calls() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_calls;
    }
    std::vector<std::uint32_t> Pages() {
        std::vector<std::uint32_t> pages;
        for (const Call& call : Calls()) pages.push_back(call.page);
        return pages;
    }

private:
    std::mutex m_lock;
    std::vector<Call> m_calls;
};

class SearchTest : public HubTest {
protected:
    // Waits until the searches have had time for `pages` steps each, and one more pass.
    void RunPasses(int passes) {
        for (int i = 0; i < passes; ++i) Barrier();
    }
    // Destroyed before the members of the base fixture, so a test's searches have to be finished
    // by the time its body ends.
    SearchRecorder m_recorder;
};

TEST_F(SearchTest, VisitsEveryPageOnceFromTheStartPage) {
    auto pages = NumberedPages(5);
    pages[4].text = "Page 5 page PAGE";
    const std::int64_t id = Open(WritePdf("five.pdf", pages));
    const struct {
        std::uint32_t start;
        std::vector<std::uint32_t> expected;
    } cases[] = {{3, {3, 4, 0, 1, 2}}, {0, {0, 1, 2, 3, 4}}, {7, {2, 3, 4, 0, 1}}};
    // A start past the last page wraps around: 7 in a document of 5 pages begins at 7 % 5 = 2.
    for (const auto& c : cases) {
        SearchRecorder recorder;
        m_hub->SearchInDocument(id, c.start, u"page", recorder.For(0));
        RunPasses(4);
        EXPECT_EQ(recorder.Pages(), c.expected) << c.start;
        // Page index 4 holds "Page", "page" and "PAGE", so its 3 hits also show that case is
        // ignored.
        for (const auto& call : recorder.Calls())
            EXPECT_EQ(call.hits, call.page == 4 ? 3u : 1u) << call.page;
    }
}

TEST_F(SearchTest, HitsPointIntoThePageText) {
    std::vector<FixturePage> pages(1);
    pages[0].text = "one Two two";
    const std::int64_t id = Open(WritePdf("one.pdf", pages));
    std::promise<std::u16string> found;
    m_hub->SearchInDocument(
        id, 0, u"two",
        [&](std::uint32_t, const std::vector<SearchResultInfo>& hits,
            const std::shared_ptr<Kestrix::PDF::Pdfium::ITextObject>& text) {
            std::u16string all;
            // GetText takes the index of the last character, not a length: "Two" starts at 4 with
            // count 3, so it reads 4 to 6.
            for (const auto& hit : hits)
                all += text->GetText(hit.firstChar, hit.firstChar + hit.count - 1) + u"|";
            // A promise can be set only once, which fits a document with a single page.
            found.set_value(all);
        });
    auto future = found.get_future();
    EXPECT_EQ(Get(future), u"Two|two|");
}

TEST_F(SearchTest, EmptyAndMissingDocumentsReportNothing) {
    const std::int64_t empty = NewDocument(0);
    m_hub->SearchInDocument(empty, 0, u"x", m_recorder.For(0));
    m_hub->SearchInDocument(77, 0, u"x", m_recorder.For(1));
    // A search without a callback must be accepted too.
    m_hub->SearchInDocument(empty, 0, u"x", nullptr);
    RunPasses(2);
    EXPECT_TRUE(m_recorder.Calls().empty());
}

TEST_F(SearchTest, SearchesTakeTurnsAndStopEndsThem) {
    const std::int64_t id = Open(WritePdf("three.pdf", NumberedPages(3)));
    // With the worker held, all three searches are queued and the third is stopped before any of
    // them takes a step.
    HoldWorker(id);
    const std::int64_t first = m_hub->SearchInDocument(id, 0, u"page", m_recorder.For(0));
    const std::int64_t second = m_hub->SearchInDocument(id, 1, u"none", m_recorder.For(1));
    const std::int64_t stopped = m_hub->SearchInDocument(id, 0, u"page", m_recorder.For(2));
    m_hub->StopSearch(stopped);  // before the worker saw it: never reported
    m_gate.Release();
    RunPasses(5);
    using Call = SearchRecorder::Call;
    // The two searches alternate page by page. The second starts at page 1 and wraps to 0, and its
    // pages are reported although they have 0 hits.
    EXPECT_EQ(
        m_recorder.Calls(),
        (std::vector<Call>{{0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 2, 0}, {0, 2, 1}, {1, 0, 0}}));
    EXPECT_EQ(second, first + 1);
}

// StopSearch and CloseDoument called while a step's callback runs return only after it
// finished, and no callback of that search runs afterwards.
TEST_F(SearchTest, NoCallbackAfterStopOrCloseReturned) {
    for (const bool byClose : {false, true}) {
        const std::int64_t id = Open(WritePdf("many.pdf", NumberedPages(6)));
        std::promise<void> entered, release;
        std::shared_future<void> mayLeave = release.get_future().share();
        std::atomic<int> calls{0};
        std::atomic<bool> left{false};
        const std::int64_t search =
            m_hub->SearchInDocument(id, 0, u"page",
                                    [&](std::uint32_t, const std::vector<SearchResultInfo>&,
                                        const std::shared_ptr<Kestrix::PDF::Pdfium::ITextObject>&) {
                                        // Only the first call blocks; a later one would just raise
                                        // the count and fail the check at the end.
                                        if (calls++ == 0) {
                                            entered.set_value();
                                            mayLeave.wait();
                                            left = true;
                                        }
                                    });
        entered.get_future().wait();
        // Runs on its own thread because the call blocks until the callback leaves, and the
        // callback leaves only after the release below. Reading the flag right after the call
        // shows whether it really waited.
        std::future<bool> leftWhenReturned = std::async(std::launch::async, [&] {
            if (byClose)
                m_hub->CloseDoument(id);
            else
                m_hub->StopSearch(search);
            return left.load();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // room for a faulty return
        release.set_value();
        EXPECT_TRUE(Get(leftWhenReturned)) << byClose;
        RunPasses(4);
        // Five of the six pages were still unsearched, so a count of 1 shows that the search ended
        // there.
        EXPECT_EQ(calls.load(), 1) << byClose;
    }
}

}  // namespace
}  // namespace Folvex::Test
