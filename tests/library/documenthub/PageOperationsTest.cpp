/*
 * Exercises rotating, moving, deleting, inserting and importing pages through the hub. Most tests
 * open a generated PDF, issue one operation, pass its future to Get, and compare the page texts
 * read back from a newly saved copy. Since each generated page prints its own number, the order of
 * the texts shows the order of the pages. Rejected requests are tested the same way: the call
 * returns normally and the document must look as it did before.
 */
#include "HubFixture.h"
#include "Tools.h"

namespace Folvex::Test {
namespace {

using Pages = std::vector<std::uint32_t>;

class PageOperationsTest : public HubTest {
protected:
    // The page texts of the document as another program reads them after a save.
    std::vector<std::string> SavedTexts(std::int64_t id) {
        // The counter gives every save within a test its own file, so a later save of the same
        // document does not write over an earlier one.
        const std::string path = PathOf("saved" + std::to_string(m_saves++) + ".pdf");
        EXPECT_TRUE(Get(m_hub->SaveDocumentAs(id, path)));
        EXPECT_TRUE(QpdfAccepts(path));
        return PageTexts(path);
    }
    // Takes zero-based page indexes, as the hub does, while the pages print numbers from 1:
    // Named({0, 3}) gives "Page 1" and "Page 4".
    static std::vector<std::string> Named(std::initializer_list<int> numbers) {
        std::vector<std::string> texts;
        for (int n : numbers) texts.push_back("Page " + std::to_string(n + 1));
        return texts;
    }

    int m_saves = 0;
};

TEST_F(PageOperationsTest, RotationTable) {
    std::vector<FixturePage> pages(4);
    // Page r starts with r quarter turns, so the page index doubles as the starting rotation in
    // the check below.
    for (int r = 0; r < 4; ++r) pages[r].rotate = r * 90;
    const std::string path = WritePdf("rotations.pdf", pages);
    for (int request = 0; request < 4; ++request) {
        // A fresh open per request keeps the turns of the previous request from adding up.
        const std::int64_t id = Open(path);
        for (std::uint32_t page = 0; page < 4; ++page)
            Get(m_hub->RotatePage(id, page, IPDFProvider::PageRotation(request)));
        for (std::uint32_t page = 0; page < 4; ++page) {
            static const int kAdded[] = {1, 3, 2, 0};  // request 3 is out of range: no change
            // Page 2 with request 1 gives (2 + 3) % 4 = 1; page 3 with request 0 wraps round to 0.
            EXPECT_EQ(Get(m_hub->GetPageInfo(id, page)).rotation, (page + kAdded[request]) % 4)
                << "rotation " << page << " request " << request;
        }
    }
}

TEST_F(PageOperationsTest, MoveTable) {
    const std::string path = WritePdf("five.pdf", NumberedPages(5));
    const struct {
        Pages pages;
        // An insertion point in the order before the move, from 0 to the page count. For {1, 2}
        // and target 4, two selected pages lie before the target, so they land at 4 - 2 = 2 among
        // the remaining 0, 3, 4, giving 0, 3, 1, 2, 4.
        std::uint32_t target;
        std::vector<std::string> expected;
    } cases[] = {
        {{1, 2}, 4, Named({0, 3, 1, 2, 4})},
        {{3}, 0, Named({3, 0, 1, 2, 4})},
        {{0}, 5, Named({1, 2, 3, 4, 0})},
        // A selection around the drop point lands where it was dropped: before P2.
        {{1, 3}, 2, Named({0, 1, 3, 2, 4})},
        {{0, 3}, 2, Named({1, 0, 3, 2, 4})},
        {{3, 1}, 2, Named({0, 1, 3, 2, 4})},  // unsorted lists are taken as sorted
        {{}, 2, Named({0, 1, 2, 3, 4})},
        {{1, 5}, 0, Named({0, 1, 2, 3, 4})},  // a page outside: no change
        {{1}, 6, Named({0, 1, 2, 3, 4})},     // a target outside: no change
    };
    for (const auto& c : cases) {
        const std::int64_t id = Open(path);
        Get(m_hub->MovePages(id, c.pages, c.target));
        EXPECT_EQ(SavedTexts(id), c.expected) << "target " << c.target;
        Get(m_hub->CloseDoument(id));
    }
}

// Moved pages keep their annotations, and links among them follow the move.
TEST_F(PageOperationsTest, MovedPagesKeepTheirLinks) {
    auto pages = NumberedPages(4);
    pages[2].links.push_back({100, 100, 300, 200, "https://example.org/"});
    // Leads to index 2, a page that moves as well. After the move this link sits on page 1 and its
    // target is page 0.
    pages[3].links.push_back({100, 100, 300, 200, "", 2, 72, 700, 0});
    const std::int64_t id = Open(WritePdf("links.pdf", pages));
    Get(m_hub->MovePages(id, {2, 3}, 0));
    EXPECT_EQ(SavedTexts(id), Named({2, 3, 0, 1}));
    EXPECT_EQ(Get(m_hub->HandleLink(id, 0, 150, 150)).uri, "https://example.org/");
    EXPECT_EQ(Get(m_hub->HandleLink(id, 1, 150, 150)).page, 0);
}

// Indexes are applied one after another to the pages still there, but the list counts as a whole:
// {0, 5} deletes nothing, although 0 alone would be valid.
TEST_F(PageOperationsTest, DeleteTable) {
    const std::string path = WritePdf("six.pdf", NumberedPages(6));
    const struct {
        Pages pages;
        std::vector<std::string> expected;
    } cases[] = {
        {{4, 1}, Named({0, 2, 3, 5})},
        {{1, 4}, Named({0, 2, 3, 4})},  // in list order: P5 has moved to index 4
        {{}, Named({0, 1, 2, 3, 4, 5})},
        {{6}, Named({0, 1, 2, 3, 4, 5})},
        {{0, 5}, Named({0, 1, 2, 3, 4, 5})},  // index 5 is gone after the first deletion
        {{0, 0, 0, 0, 0, 0}, {}},
    };
    for (const auto& c : cases) {
        const std::int64_t id = Open(path);
        Get(m_hub->DeletePages(id, c.pages));
        EXPECT_EQ(m_hub->GetPageCount(id), static_cast<int>(c.expected.size()));
        // For the list of six zeros this also saves a document without pages, which qpdf must
        // still accept.
        EXPECT_EQ(SavedTexts(id), c.expected);
        Get(m_hub->CloseDoument(id));
    }
}

TEST_F(PageOperationsTest, BlankPages) {
    // Starts without pages, so index 0 is both the front and the end, and inserting there must
    // work.
    const std::int64_t id = NewDocument(0);
    Get(m_hub->AddBlankPage(id, 0, 595, 842));
    EXPECT_EQ(m_hub->GetPageCount(id), 1);
    const IPDFProvider::PageInfo info = Get(m_hub->GetPageInfo(id, 0));
    EXPECT_EQ(info.size.width, 595);
    EXPECT_EQ(info.size.height, 842);
    // A zero width, a negative height and an index past the end are each refused, so the count
    // stays at 1.
    for (const auto& [index, width, height] :
         {std::tuple{0u, 0, 842}, std::tuple{0u, 595, -1}, std::tuple{5u, 595, 842}})
        Get(m_hub->AddBlankPage(id, index, width, height));
    EXPECT_EQ(m_hub->GetPageCount(id), 1);
    Get(m_hub->AddBlankPage(-1, 0, 595, 842));  // no document: nothing, no failure
}

TEST_F(PageOperationsTest, ImportPagesBetweenDocuments) {
    const std::int64_t source = Open(WritePdf("source.pdf", NumberedPages(3)));
    auto destinationPages = NumberedPages(2);
    // Cuts the five characters of "Page " and keeps the number, so "Page 1" becomes "Dest 1" and
    // the origin of a page shows in its text.
    for (auto& page : destinationPages) page.text = "Dest " + page.text.substr(5);
    const std::int64_t destination = Open(WritePdf("destination.pdf", destinationPages));

    // Imported pages keep the order of the list, unlike moved pages, which are taken as sorted.
    Get(m_hub->ImportPages(source, destination, {2, 0}, 1));
    EXPECT_EQ(SavedTexts(destination),
              (std::vector<std::string>{"Dest 1", "Page 3", "Page 1", "Dest 2"}));
    // Three source pages join the four already there, which makes seven.
    Get(m_hub->ImportAllPages(source, destination, 0));
    EXPECT_EQ(m_hub->GetPageCount(destination), 7);
    EXPECT_EQ(SavedTexts(destination)[0], "Page 1");
    EXPECT_EQ(m_hub->GetPageCount(source), 3);

    // Unknown documents and bad indexes change nothing and fail nobody.
    EXPECT_NO_THROW(Get(m_hub->ImportPages(source, -1, {0}, 0)));
    EXPECT_NO_THROW(Get(m_hub->ImportAllPages(42, destination, 0)));
    // Index 3 is one past the last source page; the next two calls use a target past the end and a
    // negative one.
    Get(m_hub->ImportPages(source, destination, {3}, 0));
    Get(m_hub->ImportPages(source, destination, {0}, 99));
    Get(m_hub->ImportAllPages(source, destination, -2));
    EXPECT_EQ(m_hub->GetPageCount(destination), 7);
}

// Links of imported pages come along (the engine copies annotations).
TEST_F(PageOperationsTest, ImportedPagesKeepTheirLinks) {
    auto pages = NumberedPages(1);
    pages[0].links.push_back({100, 100, 300, 200, "https://example.org/"});
    const std::int64_t source = Open(WritePdf("links.pdf", pages));
    const std::int64_t destination = NewDocument(1);
    // Target 1 is the end of the one-page destination, so the imported page and its link are found
    // at index 1.
    Get(m_hub->ImportPages(source, destination, {0}, 1));
    EXPECT_EQ(Get(m_hub->HandleLink(destination, 1, 150, 150)).uri, "https://example.org/");
}

}  // namespace
}  // namespace Folvex::Test
