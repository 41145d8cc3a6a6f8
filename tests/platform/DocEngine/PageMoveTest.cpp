/*
 * Checks that MovePages reorders pages without losing what belongs to them: links, bookmarks and
 * attributes inherited from the page tree. The tests build a small PDF, move pages, and look at
 * the result in the open document, through mutool and qpdf on the saved file, or in both. The
 * insertion index counts positions among the pages that stay, after the moved ones are taken out.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "PdfFixtures.h"
#include "docengine/EngineError.h"
#include "docengine/IAnnotation.h"
#include "docengine/PdfDocument.h"
#include "kestrix/Exception.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

using Pages = std::vector<std::uint32_t>;

// The page is 0-based and named by its object number, not its position, so LinkTo(2) points at
// object 8 wherever that page ends up.
std::string LinkTo(int page) {
    return "<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /Dest [" +
           std::to_string(PageObjectNumber(page)) + " 0 R /XYZ 10 20 0] >>";
}

// Gives the 0-based target of the page's only link. Other outcomes are negative so that they can't
// pass for a page: -100 for no link, -102 for two, -1 if the annotation isn't a link object.
int LinkTarget(IDocument& document, std::uint32_t page) {
    const auto links = document.GetPage(page)->GetAnnotations(IAnnotation::Link);
    if (links.size() != 1) return -100 - int(links.size());
    const auto* link = dynamic_cast<ILinkAnnotation*>(links[0].get());
    return link ? link->GetDestination().page : -1;
}

std::vector<std::string> Texts(std::initializer_list<int> numbers) {
    std::vector<std::string> texts;
    for (int n : numbers) texts.push_back("Page " + std::to_string(n));
    return texts;
}

class PageMoveTest : public EngineTest {
protected:
    // Pages 1 and 2 below a branch that gives them rotation and size, 3 and 4 below a plain one;
    // page 1 links to page 3 and page 3 back to page 1; the only bookmark leads to page 3.
    std::string WriteLinkedPages() {
        auto pages = NumberedPages(4);
        // A MediaBox on the page itself would win over the branch's, and nothing would be
        // inherited.
        for (PageSpec& page : pages) page.mediaBox.clear();
        pages[0].annotations = LinkTo(2);
        pages[2].annotations = LinkTo(0);
        const std::string path = Path("linked.pdf");
        const std::string outline =
            "/Outlines << /Type /Outlines /Count 1 /First << /Title (Three) "
            "/Dest [" +
            std::to_string(PageObjectNumber(2)) + " 0 R /Fit] >> >>";
        // The pages are objects 4, 6, 8 and 10, the branches 12 and 13. Page 1 thus gets 600 x 792
        // turned by 90 degrees, shown as 792 x 600.
        WriteFile(path, MakePdf(pages, outline,
                                {{2, "/Rotate 90 /MediaBox [0 0 600 792]"},
                                 {2, "/MediaBox [0 0 612 792]"}}));
        return path;
    }
};

// The moved page keeps what it inherited from its old branch, and links in both directions
// still reach the same pages, in the open document and in the saved file.
TEST_F(PageMoveTest, MovedPagesKeepLinksAndInheritedAttributes) {
    PdfDocument document{ioPath(WriteLinkedPages()), ""};
    const Size sizeBefore = document.GetPage(0)->GetSize();
    // 132 x 100 is the shown size of 792 x 600 divided by six, so the picture isn't distorted.
    const QImage imageBefore = RenderPage(*document.GetPage(0), 132, 100);

    document.MovePages({0}, 3);  // Page 1 goes last, below the other branch

    // Expects the order 2, 3, 4, 1: page 3 is now at index 1 and page 1 at index 3. It runs on the
    // open document and again on the reopened file.
    const auto expectMoved = [&](IDocument& moved) {
        EXPECT_EQ(moved.GetPageCount(), 4);
        EXPECT_EQ(LinkTarget(moved, 3), 1) << "page 1 still links to page 3";
        EXPECT_EQ(LinkTarget(moved, 1), 3) << "page 3 still links to page 1";
        const auto page = moved.GetPage(3);
        EXPECT_EQ(page->GetRotation(), IPage::Rotate90);
        EXPECT_DOUBLE_EQ(page->GetSize().width, sizeBefore.width);
        EXPECT_DOUBLE_EQ(page->GetSize().height, sizeBefore.height);
        EXPECT_EQ(RenderPage(*page, 132, 100), imageBefore);
    };
    expectMoved(document);

    const std::string saved = Path("moved.pdf");
    document.Save(ioPath(saved), 0);
    EXPECT_EQ(RunTool("qpdf", {"--check", saved}).exitCode, 0);
    EXPECT_EQ(PageTextsWithMutool(saved), Texts({2, 3, 4, 1}));
    const std::string outlines = RunTool("qpdf", {"--json=2", "--json-key=outlines", saved}).output;
    // The bookmark must follow page 3 to its new place, the second counted from 1.
    EXPECT_NE(outlines.find("\"destpageposfrom1\": 2"), std::string::npos) << outlines;
    PdfDocument reopened{ioPath(saved), ""};
    expectMoved(reopened);
}

TEST_F(PageMoveTest, MovesFollowTheInsertionIndex) {
    // Taking {0, 2, 4} out of five pages leaves 2, 4; inserting at index 1 gives 2, 1, 3, 5, 4.
    // When all the pages move, nothing stays and the index is 0.
    const struct {
        Pages pages;
        std::uint32_t insertionIndex;
        std::vector<std::string> expected;
    } cases[] = {
        {{0}, 0, Texts({1, 2, 3, 4, 5})},
        {{3}, 0, Texts({4, 1, 2, 3, 5})},
        {{1, 2}, 2, Texts({1, 4, 2, 3, 5})},
        {{0, 2, 4}, 1, Texts({2, 1, 3, 5, 4})},
        {{0, 1, 2, 3, 4}, 0, Texts({1, 2, 3, 4, 5})},
    };
    for (const auto& c : cases) {
        PdfDocument document{ioPath(WritePdf("five.pdf", NumberedPages(5))), ""};
        document.MovePages(c.pages, c.insertionIndex);
        const std::string saved = Path("five-moved.pdf");
        document.Save(ioPath(saved), 0);
        EXPECT_EQ(PageTextsWithMutool(saved), c.expected) << "index " << c.insertionIndex;
    }
}

// A page handle held across the move keeps its page; a new request for its old index gets the
// page that is there now.
TEST_F(PageMoveTest, PagesAskedForAfterAMoveAreTheOnesNowThere) {
    PdfDocument document{ioPath(WriteLinkedPages()), ""};
    const auto held = document.GetPage(0);
    document.MovePages({0}, 3);
    EXPECT_EQ(LinkTarget(document, 0), -100) << "page 2 has no link";
    EXPECT_EQ(held->GetAnnotations(IAnnotation::Link).size(), 1u);
    EXPECT_EQ(LinkTarget(document, 3), 1);
}

TEST_F(PageMoveTest, RefusesBadListsAndIndexes) {
    PdfDocument document{ioPath(WritePdf("three.pdf", NumberedPages(3))), ""};
    const struct {
        Pages pages;
        std::uint32_t insertionIndex;
    } cases[] = {
        {{}, 0}, {{1, 0}, 0}, {{1, 1}, 0}, {{3}, 0}, {{0}, 3}, {{0, 1}, 2},
    };
    for (const auto& c : cases) {
        try {
            document.MovePages(c.pages, c.insertionIndex);
            ADD_FAILURE() << "accepted a move to " << c.insertionIndex;
        } catch (const Kestrix::Exception& error) {
            EXPECT_EQ(GetErrorCode(error), ErrorCode::Argument);
        }
    }
    // One document went through all the refused moves, so a move done halfway would show up in
    // this order.
    const std::string saved = Path("unchanged.pdf");
    document.Save(ioPath(saved), 0);
    EXPECT_EQ(PageTextsWithMutool(saved), Texts({1, 2, 3}));
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
