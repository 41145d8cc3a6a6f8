// Links and bookmarks of imported pages: they must lead to the copies of their pages, also when
// they name their places through the source's name tree, which does not come along.
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "docengine/IAnnotation.h"
#include "docengine/PageImporter.h"
#include "docengine/PdfDocument.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

// Pages count from 0, so PageRef(1) refers to the second page, the one the name tree calls "two".
std::string PageRef(int index) {
    return std::to_string(PageObjectNumber(index)) + " 0 R";
}

// The target is pasted into the annotation's dictionary as it stands, so it has to be a complete
// /Dest or /A entry. The result is a closed dictionary, and several of them can simply be strung
// together.
std::string Link(const std::string& target) {
    return "<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] " + target + " >>";
}

// Three pages whose places "two" and "three" are named in the catalog's name tree.
const std::string kNamedPlaces = "/Names << /Dests << /Names [(three) [" + PageRef(2) +
                                 " /XYZ 0 700 0] (two) << /D [" + PageRef(1) + " /Fit] >>] >> >>";

class ImportNavigationTest : public EngineTest {};

TEST_F(ImportNavigationTest, LinksLeadToTheCopiesOfTheirPagesWhateverFormTheirTargetTakes) {
    struct Case {
        const char* name;
        std::string target;
        // Otherwise the index, from 0, that the link must lead to in the target document.
        int copiedPage;  // -1: the link is left out; -2: it stays a link to another file
    };
    // Only the first two source pages are copied. "two" is a dictionary with /D and resolves to
    // page index 1, while "three" is a bare array for index 2, which is not copied. "four" is in
    // no name tree at all. The bare number in /Dest [1 /Fit] also counts from 0.
    const Case cases[] = {
        {"explicit", "/Dest [" + PageRef(1) + " /Fit]", 1},
        {"named", "/Dest (two)", 1},
        {"named through a GoTo", "/A << /S /GoTo /D (two) >>", 1},
        {"page number", "/Dest [1 /Fit]", 1},
        {"named page left behind", "/Dest (three)", -1},
        {"name the file lacks", "/Dest (four)", -1},
        {"other file", "/A << /S /GoToR /F (other.pdf) /D (two) >>", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pages = NumberedPages(3);
        pages[0].annotations = Link(c.target);
        PdfDocument source{ioPath(WritePdf("source.pdf", pages, kNamedPlaces)), ""};
        PdfDocument target;
        // The target is empty and the pages go in at 0, so here a copy has the same index as its
        // source page.
        CreatePageImporter()->ImportPages(source, target, {0, 1}, 0);

        const auto links = target.GetPage(0)->GetAnnotations();
        // A link without a reachable page must vanish as an annotation, not stay behind as a dead
        // one, so there is no links[0] to look at below.
        if (c.copiedPage == -1) {
            EXPECT_TRUE(links.empty());
            continue;
        }
        ASSERT_EQ(links.size(), 1u);
        auto* link = dynamic_cast<ILinkAnnotation*>(links[0].get());
        ASSERT_NE(link, nullptr);
        // The name "two" also exists in the source's own tree. It belongs to other.pdf here, so it
        // must not be resolved to a copied page.
        if (c.copiedPage == -2) {
            EXPECT_EQ(link->GetActionKind(), ILinkAnnotation::Other);
            continue;
        }
        ASSERT_EQ(link->GetActionKind(), ILinkAnnotation::Destination);
        EXPECT_EQ(link->GetDestination().page, c.copiedPage);
    }
}

// Source and target are the same document, and only page 0 is copied. The page its links lead to
// is not among the copies, yet it is still in the document, so the links must keep leading to
// index 1 and not be dropped.
TEST_F(ImportNavigationTest, PagesDuplicatedInPlaceKeepTheirLinks) {
    auto pages = NumberedPages(2);
    pages[0].annotations = Link("/Dest [" + PageRef(1) + " /Fit]") + Link("/Dest (two)");
    PdfDocument document{ioPath(WritePdf("self.pdf", pages, kNamedPlaces)), ""};
    CreatePageImporter()->ImportPages(document, document, {0}, 2);

    // The document had pages 0 and 1, so the copy inserted at 2 is the last page.
    const auto links = document.GetPage(2)->GetAnnotations();
    ASSERT_EQ(links.size(), 2u);
    for (const auto& annotation : links) {
        auto* link = dynamic_cast<ILinkAnnotation*>(annotation.get());
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetDestination().page, 1);
    }
}

// Merged into an existing document, as the conversion merge does, the target's own bookmarks
// gather under its name first.
TEST_F(ImportNavigationTest, AWholeDocumentBringsItsBookmarksUnderItsFileName) {
    // Outline objects follow the pages: Chapter A (open, with a named child) and Closed B,
    // whose child names a place the file does not have.
    const int outline = PageObjectNumber(3);
    const auto ref = [](int number) { return std::to_string(number) + " 0 R"; };
    // The objects are numbered in list order from outline: the root, Chapter A at +1, Named at +2,
    // Closed B at +3, Nowhere at +4. Reordering them breaks the references. The root's count of 3
    // covers the entries showing (Chapter A, Named, Closed B), and the -1 marks Closed B as closed
    // over one child.
    const std::vector<std::string> items = {
        "<< /Type /Outlines /First " + ref(outline + 1) + " /Last " + ref(outline + 3) +
            " /Count 3 >>",
        "<< /Title (Chapter A) /Parent " + ref(outline) + " /Next " + ref(outline + 3) +
            " /First " + ref(outline + 2) + " /Last " + ref(outline + 2) + " /Count 1 /Dest [" +
            PageRef(0) + " /Fit] >>",
        "<< /Title (Named) /Parent " + ref(outline + 1) + " /Dest (two) >>",
        "<< /Title (Closed B) /Parent " + ref(outline) + " /Prev " + ref(outline + 1) + " /First " +
            ref(outline + 4) + " /Last " + ref(outline + 4) +
            " /Count -1 /A << /S /GoTo /D (three) >> >>",
        "<< /Title (Nowhere) /Parent " + ref(outline + 3) + " /Dest (four) >>",
    };
    const std::string sourcePath = Path("manual.pdf");
    WriteFile(sourcePath,
              MakePdf(NumberedPages(3), kNamedPlaces + " /Outlines " + ref(outline), {}, items));
    // The target has a single page, so its outline root takes the number after that page and its
    // only bookmark the next one.
    const int own = PageObjectNumber(1);
    const std::string targetPath = Path("target.pdf");
    WriteFile(targetPath, MakePdf(NumberedPages(1), "/Outlines " + ref(own), {},
                                  {"<< /Type /Outlines /First " + ref(own + 1) + " /Last " +
                                       ref(own + 1) + " /Count 1 >>",
                                   "<< /Title (Own) /Parent " + ref(own) + " /Dest [" + PageRef(0) +
                                       " /Fit] >>"}));

    PdfDocument source{ioPath(sourcePath), ""};
    PdfDocument target{ioPath(targetPath), ""};
    // This has to come before the import, so that only "Own" moves under "target" and the imported
    // "manual" stands beside it at the top level.
    NestOutline(target, target.GetPath().stem());
    CreatePageImporter()->ImportAllPages(source, target, 1);
    const std::string saved = Path("merged.pdf");
    target.Save(ioPath(saved), 0);

    EXPECT_EQ(RunTool("qpdf --check '" + saved + "'").exitCode, 0);
    // mutool counts pages from 1. Inserted at index 1, source pages 0, 1 and 2 become pages 2, 3
    // and 4. The height 700 of "three" shows as 92, measured from the top (792 - 700). A leading +
    // marks the closed entry. "Nowhere" keeps its title though its name resolves to nothing,
    // unlike a link, which is left out.
    EXPECT_EQ(RunTool("mutool show '" + saved + "' outline", false).output,
              "-\t\"target\"\t#page=1&view=Fit\n"
              "|\t\t\"Own\"\t#page=1&view=Fit\n"
              "-\t\"manual\"\t#page=2&view=Fit\n"
              "-\t\t\"Chapter A\"\t#page=2&view=Fit\n"
              "|\t\t\t\"Named\"\t#page=3&view=Fit\n"
              "+\t\t\"Closed B\"\t#page=4&zoom=100,0,92\n"
              "|\t\t\t\"Nowhere\"\t(null)\n");
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
