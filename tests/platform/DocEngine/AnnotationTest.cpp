/*
 * Writes a two-page PDF with nine annotations on its first page and checks how the engine lists
 * them and what it makes of the links. SetUp builds the file and opens it anew for each test, and
 * the tests then pick annotations by position. Because the order in the file decides these
 * positions, an annotation added in the middle shifts the expected lists and link numbers.
 */
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "docengine/PdfDocument.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

class AnnotationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Page indexes count from 0, so this is a reference to the second page, the target of the
        // links that work.
        const std::string target = std::to_string(PageObjectNumber(1)) + " 0 R";
        auto pages = NumberedPages(2);
        // A size of its own and a quarter turn make the target differ from the first page, so a
        // destination converted with the wrong page or turned along with the view would give other
        // numbers.
        pages[1].mediaBox = "0 0 400 600";
        pages[1].rotate = 90;
        pages[0].annotations =
            "<< /Type /Annot /Subtype /Square /Rect [0 0 100 100] >>"
            "<< /Type /Annot /Subtype /Link /Rect [50 50 150 150] /A << /S /URI /URI "
            "(file:///etc/passwd) >> >>"
            "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [300 300 400 320] >>"
            "<< /Type /Annot /Subtype /Link /Rect [200 0 300 100] /Dest [" +
            target +
            " /XYZ 100 200 1.5] >>"
            "<< /Type /Annot /Subtype /Link /Rect [300 0 400 100] /A << /S /GoTo /D [" +
            target +
            " /Fit] >> >>"
            "<< /Type /Annot /Subtype /Link /Rect [400 0 500 100] /Dest /chapter >>"
            "<< /Type /Annot /Subtype /Link /Rect [0 200 100 300] /A << /S /Launch /F (calc.exe) "
            ">> >>"
            "<< /Type /Annot /Subtype /Link /Rect [100 200 200 300] /A << /S /JavaScript /JS "
            "(app.alert(1)) >> >>"
            "<< /Type /Annot /Subtype /Link /Rect [200 200 300 300] /Dest [99 /XYZ 0 0 0] >>";
        // The /Dests entry gives the name /chapter a meaning; the link that uses it holds nothing
        // but the name.
        m_document = std::make_unique<PdfDocument>(
            ioPath(WritePdf("annotations.pdf", pages,
                            "/Dests << /chapter [" + target + " /FitH 333] >>")),
            "");
    }

    std::unique_ptr<PdfDocument> m_document;
};

TEST_F(AnnotationTest, AnnotationsComeInFileOrderWithTheirSubtypes) {
    auto page = m_document->GetPage(0);
    std::vector<int> subtypes;
    for (const auto& annotation : page->GetAnnotations())
        subtypes.push_back(annotation->GetSubtype());
    EXPECT_EQ(subtypes,
              (std::vector<int>{IAnnotation::Square, IAnnotation::Link, IAnnotation::Widget,
                                IAnnotation::Link, IAnnotation::Link, IAnnotation::Link,
                                IAnnotation::Link, IAnnotation::Link, IAnnotation::Link}));
    // Seven of the nine remain, without the square and the widget. The link numbers in the next
    // test count within this filtered list.
    EXPECT_EQ(page->GetAnnotations(IAnnotation::Link).size(), 7u);
    EXPECT_EQ(page->GetAnnotations(IAnnotation::Ink).size(), 0u);
    EXPECT_TRUE(m_document->GetPage(1)->GetAnnotations().empty());

    auto square = page->GetAnnotations()[0];
    EXPECT_TRUE(square->ContainsPoint(60, 60));
    // Points on the border belong to the annotation: (0, 100) is a corner of its rectangle, while
    // 101 is one point beyond the right edge.
    EXPECT_TRUE(square->ContainsPoint(0, 100));
    EXPECT_FALSE(square->ContainsPoint(101, 50));
    EXPECT_EQ(dynamic_cast<ILinkAnnotation*>(square.get()), nullptr);
}

TEST_F(AnnotationTest, LinksResolveTheirActionsWithoutRunningAnything) {
    auto links = m_document->GetPage(0)->GetAnnotations(IAnnotation::Link);
    ASSERT_EQ(links.size(), 7u);
    // The cast pointer is borrowed from `links`, which must stay alive while it is used.
    auto link = [&](std::size_t i) { return dynamic_cast<ILinkAnnotation*>(links[i].get()); };
    for (std::size_t i = 0; i < links.size(); ++i) ASSERT_NE(link(i), nullptr) << i;

    EXPECT_EQ(link(0)->GetActionKind(), ILinkAnnotation::Uri);
    EXPECT_EQ(link(0)->GetUri(), "file:///etc/passwd") << "handed on unchanged";

    // Link 1 gives every value. Link 2 is a /Fit without a point, so the page's top left corner is
    // expected, with y 600 from the height of the media box. Link 3 reaches /FitH 333 by name and
    // sets only y. A zoom that is not given stays 0.
    struct Case {
        std::size_t link;
        double x, y;
        float zoom;
    };
    // The target page is 400 x 600 and turned: destinations stay in its own page space.
    const Case destinations[] = {{1, 100, 200, 1.5f}, {2, 0, 600, 0}, {3, 0, 333, 0}};
    for (const Case& c : destinations) {
        EXPECT_EQ(link(c.link)->GetActionKind(), ILinkAnnotation::Destination) << c.link;
        const LinkDestination d = link(c.link)->GetDestination();
        EXPECT_EQ(d.page, 1) << c.link;
        EXPECT_DOUBLE_EQ(d.x, c.x) << c.link;
        EXPECT_DOUBLE_EQ(d.y, c.y) << c.link;
        EXPECT_FLOAT_EQ(d.zoom, c.zoom) << c.link;
        EXPECT_TRUE(link(c.link)->GetUri().empty());
    }
    // Launch, JavaScript and a jump to page index 99 of a two-page document all end up as Other,
    // and page -1 tells callers that there is nowhere to go.
    for (std::size_t i : {4u, 5u, 6u}) {
        EXPECT_EQ(link(i)->GetActionKind(), ILinkAnnotation::Other) << i;
        EXPECT_EQ(link(i)->GetDestination().page, -1) << i;
    }
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
