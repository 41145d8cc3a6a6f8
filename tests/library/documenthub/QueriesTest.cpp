/*
 * Checks what the hub answers about documents: permissions, page counts, paths, links, page text,
 * object bounds and lifted objects. Permissions, counts and paths come back directly on the
 * calling thread, while the other answers arrive as futures read through Get. The tests place
 * content at known coordinates and then probe points inside and outside it. Unknown documents and
 * pages get a neutral answer such as false, -1 or an empty value, not an exception.
 */
#include <QImage>

#include "HubFixture.h"
#include "Tools.h"

namespace Folvex::Test {
namespace {

using Kestrix::PDF::Rect;

class QueriesTest : public HubTest {};

TEST_F(QueriesTest, PermissionsOfRestrictedDocuments) {
    const std::string plain = WritePdf("plain.pdf", NumberedPages(1));
    struct Expected {
        // The cases fill these by position, so their order matters. For editing, copying and
        // printing, true means that the action is forbidden.
        bool isProtected, editContent, editPages, copy, print, lowResolution;
    };
    // An encrypted file counts as protected even when nothing is restricted. Forbidding
    // modification blocks both content and page edits, while forbidding assembly blocks page edits
    // alone. Low-resolution printing still counts as permitted, so print stays false there.
    const struct {
        const char* name;
        std::vector<std::string> restrictions;
        Expected expected;
    } cases[] = {
        {"open", {}, {true, false, false, false, false, false}},
        {"noprint", {"--print=none"}, {true, false, false, false, true, false}},
        {"lowprint", {"--print=low"}, {true, false, false, false, false, true}},
        {"nomodify", {"--modify=none"}, {true, true, true, false, false, false}},
        {"noassemble", {"--assemble=n"}, {true, false, true, false, false, false}},
        {"noextract", {"--extract=n"}, {true, false, false, true, false, false}},
    };
    const std::int64_t unencrypted = Open(plain);
    // Unknown documents must answer like an unencrypted one: nothing is protected.
    for (const std::int64_t id : {unencrypted, std::int64_t(-1), std::int64_t(99)}) {
        EXPECT_FALSE(m_hub->IsProtected(id));
        EXPECT_FALSE(m_hub->IsEditContentProtected(id));
        EXPECT_FALSE(m_hub->IsEditPagesProtected(id));
        EXPECT_FALSE(m_hub->IsExtractingPagesProtected(id));
        EXPECT_FALSE(m_hub->IsCopyTextAndGraphicsProtected(id));
        EXPECT_FALSE(m_hub->IsPrintProtected(id));
        EXPECT_FALSE(m_hub->IsPrintLowResolution(id));
    }
    for (const auto& c : cases) {
        const std::string path = PathOf(std::string(c.name) + ".pdf");
        std::vector<std::string> arguments = {"--encrypt", "", "owner", "256"};
        arguments.insert(arguments.end(), c.restrictions.begin(), c.restrictions.end());
        // "--" ends qpdf's encryption options, so the restrictions have to be in the list before
        // it; the input and output files follow.
        arguments.insert(arguments.end(), {"--", plain, path});
        ASSERT_EQ(RunTool("qpdf", arguments).exitCode, 0) << c.name;
        const std::int64_t id = Open(path);
        EXPECT_EQ(m_hub->IsProtected(id), c.expected.isProtected) << c.name;
        EXPECT_EQ(m_hub->IsEditContentProtected(id), c.expected.editContent) << c.name;
        EXPECT_EQ(m_hub->IsEditPagesProtected(id), c.expected.editPages) << c.name;
        EXPECT_EQ(m_hub->IsCopyTextAndGraphicsProtected(id), c.expected.copy) << c.name;
        EXPECT_EQ(m_hub->IsPrintProtected(id), c.expected.print) << c.name;
        EXPECT_EQ(m_hub->IsPrintLowResolution(id), c.expected.lowResolution) << c.name;
    }
}

TEST_F(QueriesTest, PageCountAndPathOfUnknownDocuments) {
    // -1 means that there is no such document, which keeps it apart from 0, the count of an open
    // document without pages.
    EXPECT_EQ(m_hub->GetPageCount(-1), -1);
    EXPECT_EQ(m_hub->GetPageCount(0), -1);
    EXPECT_TRUE(m_hub->GetDocumentPath(-1).empty());
    m_hub->SetCallbackOnFormChange(-1, [] {});  // nothing happens
    const std::int64_t id = NewDocument(2);
    EXPECT_EQ(m_hub->GetPageCount(id), 2);
    Get(m_hub->CloseDoument(id));
    // A closed id behaves like one that was not opened.
    EXPECT_EQ(m_hub->GetPageCount(id), -1);
}

// The caller's-thread queries answer correctly while the worker changes the same document.
TEST_F(QueriesTest, QueriesWhileTheWorkerChangesTheDocument) {
    const std::string path = WritePdf("doc.pdf", NumberedPages(2));
    const std::int64_t id = Open(path);
    std::vector<BridgeFuture<void>> added;
    std::vector<BridgeFuture<QImage>> rendered;
    // The additions and renders are queued without waiting, so the queries below overlap with
    // them. The count climbs from 2 to 2 + 30 = 32.
    for (int i = 0; i < 30; ++i) {
        added.push_back(m_hub->AddBlankPage(id, 0, 200, 300));
        rendered.push_back(m_hub->GeneratePageImage(id, 0, 50, 50));
    }
    int last = 2;
    while (last < 32) {
        const int count = m_hub->GetPageCount(id);
        // Pages are only added here, so a count lower than the previous one, or above 32, would be
        // a torn or stale answer.
        ASSERT_GE(count, last);
        ASSERT_LE(count, 32);
        last = count;
        ASSERT_EQ(m_hub->GetDocumentPath(id).string(), path);
        ASSERT_FALSE(m_hub->IsProtected(id));
    }
    // The futures are collected after the polling loop; waiting for them first would leave no
    // concurrent work to query against.
    for (auto& future : added) Get(future);
    for (auto& future : rendered) EXPECT_FALSE(Get(future).isNull());
}

// Links on a page whose target page is turned: the destination point is in the target
// page's own space, as the file states it; URIs are handed on unchanged.
TEST_F(QueriesTest, LinksLeadWhereTheFileSays) {
    auto pages = NumberedPages(3);
    // The turn makes a wrong conversion visible: a point mapped through the rotation would no
    // longer be (72, 540).
    pages[1].rotate = 90;
    pages[0].links.push_back({100, 600, 300, 700, "file:///etc/passwd?a=(1)"});
    // Leads to the turned page at index 1, position (72, 540), with zoom 2.
    pages[0].links.push_back({100, 100, 300, 200, "", 1, 72, 540, 2});
    pages[2].links.push_back({10, 10, 200, 200, "https://example.org/"});
    pages[2].squareOverLinks = true;
    const std::int64_t id = Open(WritePdf("links.pdf", pages));

    const IPDFProvider::DestinationLinkInfo uri = Get(m_hub->HandleLink(id, 0, 150, 650));
    // A URI link has no target page, so page is -1 and zoom keeps its neutral 1.
    EXPECT_EQ(uri.page, -1);
    EXPECT_EQ(uri.uri, "file:///etc/passwd?a=(1)");
    EXPECT_EQ(uri.zoom, 1.0f);

    const IPDFProvider::DestinationLinkInfo internal = Get(m_hub->HandleLink(id, 0, 150, 150));
    EXPECT_EQ(internal.page, 1);
    EXPECT_DOUBLE_EQ(internal.x, 72);
    EXPECT_DOUBLE_EQ(internal.y, 540);
    EXPECT_FLOAT_EQ(internal.zoom, 2);
    EXPECT_TRUE(internal.uri.empty());

    // The point lies outside both link rectangles. Page is -1 as for a URI link, so the empty URI
    // is what tells "no link" apart.
    const IPDFProvider::DestinationLinkInfo none = Get(m_hub->HandleLink(id, 0, 500, 400));
    EXPECT_EQ(none.page, -1);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.zoom, 1.0f);
    EXPECT_TRUE(none.uri.empty());

    EXPECT_TRUE(Get(m_hub->IsInsideLinkArea(id, 0, 150, 150)));
    EXPECT_FALSE(Get(m_hub->IsInsideLinkArea(id, 0, 500, 400)));
    // A link lying under another annotation is still found.
    EXPECT_TRUE(Get(m_hub->IsInsideLinkArea(id, 2, 50, 50)));
    // The square covers this point too, but an annotation that is not a link must not count as
    // one.
    EXPECT_FALSE(Get(m_hub->IsInsideLinkArea(id, 2, 400, 400)));
    EXPECT_EQ(Get(m_hub->HandleLink(id, 2, 50, 50)).uri, "https://example.org/");
    // Pages and documents that do not exist.
    EXPECT_FALSE(Get(m_hub->IsInsideLinkArea(id, 9, 150, 150)));
    EXPECT_EQ(Get(m_hub->HandleLink(-1, 0, 150, 150)).page, -1);
}

TEST_F(QueriesTest, PageTextObject) {
    const std::int64_t id = Open(WritePdf("text.pdf", NumberedPages(2)));
    const auto text = Get(m_hub->GetPageTextObject(id, 1));
    ASSERT_TRUE(text);
    const std::u16string all = text->GetText(0, text->GetSymbolCount() - 1);
    EXPECT_NE(all.find(u"Page 2"), std::u16string::npos);
    // Index 2 is one past the last page, so the result is null.
    EXPECT_FALSE(Get(m_hub->GetPageTextObject(id, 2)));
    EXPECT_FALSE(Get(m_hub->GetPageTextObject(-1, 0)));
}

// At a point covered by two text runs the box frames the one a click lifts: the topmost.
TEST_F(QueriesTest, TextBoundsFrameTheRunAClickLifts) {
    std::vector<FixturePage> pages(1);
    // "World" is drawn second and so lies on top. Of the probes below, x = 80 meets just "Hello",
    // x = 150 just "World", and x = 110 meets both.
    pages[0].content =
        "BT /F1 24 Tf 72 700 Td (Hello) Tj ET\nBT /F1 24 Tf 100 706 Td (World) Tj ET\n";
    const std::int64_t id = Open(WritePdf("overlap.pdf", pages));
    const Rect hello = Get(m_hub->GetPageObjectBounds(id, 0, 80, 710, 1));
    const Rect world = Get(m_hub->GetPageObjectBounds(id, 0, 150, 712, 1));
    const Rect both = Get(m_hub->GetPageObjectBounds(id, 0, 110, 710, 1));
    ASSERT_FALSE(hello.IsEmpty());
    ASSERT_FALSE(world.IsEmpty());
    // Makes sure that the two boxes differ; otherwise the comparisons below would hold whichever
    // run was framed.
    EXPECT_LT(hello.right, world.right);
    EXPECT_DOUBLE_EQ(both.left, world.left);
    EXPECT_DOUBLE_EQ(both.right, world.right);
    EXPECT_DOUBLE_EQ(both.top, world.top);
    EXPECT_DOUBLE_EQ(both.bottom, world.bottom);
}

// "No object" is an empty rectangle: all -1 for text, all 0 for other kinds.
TEST_F(QueriesTest, ObjectBoundsOfMissingObjectsAreEmpty) {
    std::vector<FixturePage> pages(1);
    pages[0].text = "Hello";
    const std::int64_t id = Open(WritePdf("objects.pdf", pages));
    // Compares all four sides, because the exact value matters: -1 and 0 both make an empty
    // rectangle.
    const auto isNone = [](const Rect& r, double v) {
        return r.left == v && r.top == v && r.right == v && r.bottom == v;
    };
    // The three text queries miss for different reasons: no document, no page 5, and no text at
    // the point.
    EXPECT_TRUE(isNone(Get(m_hub->GetPageObjectBounds(-1, 0, 80, 700, 1)), -1));
    EXPECT_TRUE(isNone(Get(m_hub->GetPageObjectBounds(id, 5, 80, 700, 1)), -1));
    EXPECT_TRUE(isNone(Get(m_hub->GetPageObjectBounds(id, 0, 500, 100, 1)), -1));
    EXPECT_TRUE(isNone(Get(m_hub->GetPageObjectBounds(id, 0, 500, 100, 3)), 0));
}

// A lift answers what the editor needs in one record, hides its source at once, and runs after
// the document tasks submitted before it: a write queued first is what it lifts.
TEST_F(QueriesTest, ALiftAnswersTheRunAndHidesIt) {
    std::vector<FixturePage> pages(1);
    // The matrix doubles the size-24 font, and the second string continues where the first ends,
    // so both are expected back as one run.
    pages[0].content = "BT /F1 24 Tf 2 0 0 2 72 700 Tm (Hello) Tj ( World) Tj ET\n";
    const std::int64_t id = Open(WritePdf("lift.pdf", pages));
    IPDFProvider::DocumentTask write(
        [](std::shared_ptr<Kestrix::PDF::Pdfium::IDocument>& document) {
            document->GetPage(0)->InsertStyledTextObject(
                document->CreateStyledTextObject(u"Over", "Helvetica", "", 12, {0, 0, 255, 255}),
                {1, 0, 0, 1, 72, 600});
        });
    // Not waited for: the lift below has to find "Over" purely because tasks keep their order.
    m_hub->ExecuteWithDocument(id, std::move(write));
    const IPDFProvider::LiftedObjectInfo over = Get(m_hub->LiftObject(id, 0, 80, 603, 1));
    EXPECT_EQ(over.text, u"Over");
    EXPECT_EQ(over.color.blue, 255);

    const IPDFProvider::LiftedObjectInfo run = Get(m_hub->LiftObject(id, 0, 80, 705, 1));
    EXPECT_EQ(run.text, u"Hello World");
    // The scale is folded into the font size, 24 * 2 = 48, which leaves the matrix with a scale of
    // 1 and the position 72.
    EXPECT_NEAR(run.fontSize, 48, 1e-4);
    EXPECT_NEAR(run.matrix.a, 1, 1e-6);
    EXPECT_NEAR(run.matrix.e, 72, 1e-6);
    // Each of the two lifted objects needs an id of its own.
    EXPECT_NE(run.metadataId, over.metadataId);
    ASSERT_TRUE(run.font);
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(run.refused, IPDFProvider::LiftedObjectInfo::Refusal::None);
    EXPECT_EQ(Get(m_hub->LiftObject(id, 0, 80, 705, 1)).metadataId, -1) << "hidden already";
    EXPECT_EQ(Get(m_hub->LiftObject(id, 0, 80, 705, 3)).metadataId, -1);
    // A missing page is reported as failed, whereas a point with nothing to lift, as above, gives
    // the id -1.
    EXPECT_TRUE(Get(m_hub->LiftObject(id, 4, 80, 705, 1)).failed);
}

}  // namespace
}  // namespace Folvex::Test
