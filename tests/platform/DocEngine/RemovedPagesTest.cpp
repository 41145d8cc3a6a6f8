#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "docengine/IAnnotation.h"
#include "docengine/PdfDocument.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

// Four pages (objects 4, 6, 8, 10) that refer to each other in every way a reader follows:
// outline items (explicit, GoTo action, named), named destinations, links (explicit and named),
// form fields with a calculation order and a structure tree that also refers to a link. Pages 2
// and 4 carry text, a field and a link that must not survive their removal.
class RemovedPagesTest : public EngineTest {
protected:
    std::string WriteLinkedDocument() {
        std::vector<PageSpec> pages = NumberedPages(4);
        pages[1].content = "BT /F1 24 Tf 72 700 Td (Leftover second page) Tj ET";
        pages[3].content = "BT /F1 24 Tf 72 700 Td (Leftover fourth page) Tj ET";
        pages[0].annotations = "19 0 R 20 0 R";
        pages[1].annotations = "17 0 R 23 0 R";
        pages[2].annotations = "18 0 R 21 0 R";
        const std::vector<std::string> objects = {
            "<< /Type /Outlines /First 13 0 R /Last 15 0 R /Count 3 >>",
            "<< /Title (Chapter 1) /Parent 12 0 R /Next 14 0 R /Dest [4 0 R /Fit] >>",
            "<< /Title (Chapter 2) /Parent 12 0 R /Prev 13 0 R /Next 15 0 R "
            "/A << /S /GoTo /D [6 0 R /XYZ 0 792 0] >> >>",
            "<< /Title (Chapter 4) /Parent 12 0 R /Prev 14 0 R /Dest (four) >>",
            "<< /Names [(four) [10 0 R /Fit] (three) [8 0 R /XYZ 0 500 0]] >>",
            "<< /Type /Annot /Subtype /Widget /FT /Tx /T (gone) /V (Leftover field value) "
            "/Rect [100 100 300 130] /P 6 0 R >>",
            "<< /Type /Annot /Subtype /Widget /FT /Tx /T (kept) /V (Kept field value) "
            "/Rect [100 100 300 130] /P 8 0 R >>",
            "<< /Type /Annot /Subtype /Link /Rect [72 72 144 144] /Dest [8 0 R /XYZ 0 700 0] >>",
            "<< /Type /Annot /Subtype /Link /Rect [200 72 272 144] /Dest [6 0 R /Fit] >>",
            "<< /Type /Annot /Subtype /Link /Rect [72 72 144 144] /Dest (three) >>",
            "<< /Type /StructTreeRoot /K [<< /S /P /Pg 6 0 R >> << /S /P /Pg 8 0 R >> "
            "<< /S /Link /Pg 6 0 R /K << /Type /OBJR /Obj 23 0 R /Pg 6 0 R >> >>] >>",
            "<< /Type /Annot /Subtype /Link /Rect [300 300 400 400] /P 6 0 R /StructParent 0 "
            "/A << /S /URI /URI (https://leftover.example/) >> >>",
        };
        const std::string catalog =
            "/Outlines 12 0 R /Names << /Dests 16 0 R >> "
            "/AcroForm << /Fields [17 0 R 18 0 R] /CO [17 0 R 18 0 R] >> "
            "/StructTreeRoot 22 0 R /OpenAction [10 0 R /Fit]";
        const std::string path = Path("linked.pdf");
        WriteFile(path, MakePdf(pages, catalog, {}, objects));
        return path;
    }

    static std::vector<int> LinkTargets(IPage& page) {
        std::vector<int> targets;
        for (const auto& annotation : page.GetAnnotations(IAnnotation::Link))
            targets.push_back(dynamic_cast<ILinkAnnotation&>(*annotation).GetDestination().page);
        return targets;
    }

    // Every object of the file, uncompressed, as qpdf writes it.
    std::string Uncompressed(const std::string& pdf) {
        const std::string qdf = Path("check.qdf");
        RunTool("qpdf --qdf --object-streams=disable '" + pdf + "' '" + qdf + "'");
        return ReadFile(qdf);
    }
};

TEST_F(RemovedPagesTest, DeletedPagesLeaveTheFileAndEverythingElseStillResolves) {
    PdfDocument document{ioPath(WriteLinkedDocument()), ""};
    document.DeletePage(3);
    document.DeletePage(1);

    // In the open document the link to a deleted page is gone; the others lead to the pages'
    // new places.
    EXPECT_EQ(LinkTargets(*document.GetPage(0)), std::vector<int>{1});
    EXPECT_EQ(LinkTargets(*document.GetPage(1)), std::vector<int>{1});

    const std::string saved = Path("saved.pdf");
    document.Save(ioPath(saved), 0);
    const ToolResult outline = RunTool("mutool show '" + saved + "' outline");
    EXPECT_EQ(outline.exitCode, 0) << outline.output;
    for (const char* title : {"Chapter 1", "Chapter 2", "Chapter 4"})
        EXPECT_NE(outline.output.find(title), std::string::npos) << title;
    EXPECT_NE(outline.output.find("#page=1"), std::string::npos) << outline.output;
    EXPECT_EQ(PageTextsWithMutool(saved),
              (std::vector<std::string>{"Page 1", "Page 3\nKept field value"}));

    const std::string objects = Uncompressed(saved);
    for (const char* leftover : {"Leftover", "(gone)", "leftover.example", "/OpenAction"})
        EXPECT_EQ(objects.find(leftover), std::string::npos) << leftover;
    EXPECT_NE(objects.find("Kept field value"), std::string::npos);
    EXPECT_EQ(RunTool("qpdf --check '" + saved + "'", false).exitCode, 0);

    // Reopened, the links still lead where they did.
    PdfDocument reopened{ioPath(saved), ""};
    EXPECT_EQ(LinkTargets(*reopened.GetPage(0)), std::vector<int>{1});
    EXPECT_EQ(LinkTargets(*reopened.GetPage(1)), std::vector<int>{1});
}

// The tree's /Count claims pages its kids do not hold. Saving after a deletion looks up the
// pages that remain, never the claimed ones, and leaves the deleted page out although the
// document opened on it.
TEST_F(RemovedPagesTest, APageTreeThatClaimsTooManyPagesSavesWithoutTheDeletedPage) {
    std::string pdf = MakePdf(NumberedPages(3), "/OpenAction [6 0 R /Fit]");
    const std::size_t count = pdf.find("/Count 3");
    ASSERT_NE(count, std::string::npos);
    pdf.replace(count, 8, "/Count 9");
    const std::string path = Path("overcounted.pdf");
    WriteFile(path, pdf);
    PdfDocument document{ioPath(path), ""};
    ASSERT_EQ(document.GetPageCount(), 3);
    document.DeletePage(1);
    const std::string saved = Path("saved.pdf");
    document.Save(ioPath(saved), 0);
    const std::vector<std::string> texts = PageTextsWithMutool(saved);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Page 1");
    EXPECT_EQ(texts[1], "Page 3");
    EXPECT_EQ(Uncompressed(saved).find("(Page 2)"), std::string::npos);
}

// A link whose page is not in the page tree (MuPDF: "kid not found in parent's kids array")
// leads nowhere; the page's other links keep working.
TEST_F(RemovedPagesTest, AnUnresolvableLinkLeavesTheOthersWorking) {
    std::vector<PageSpec> pages = NumberedPages(2);
    pages[0].annotations =
        "<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /Dest [8 0 R /Fit] >> "
        "<< /Type /Annot /Subtype /Link /Rect [60 0 110 50] /Dest [6 0 R /Fit] >>";
    const std::string path = Path("orphan.pdf");
    WriteFile(path,
              MakePdf(pages, "", {}, {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] >>"}));
    PdfDocument document{ioPath(path), ""};
    EXPECT_EQ(LinkTargets(*document.GetPage(0)), (std::vector<int>{-1, 1}));
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
