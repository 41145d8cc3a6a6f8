/*
 * Checks the box, rotation and shown size that the engine reports for hand-made PDF pages, and the
 * refusal of bad rotations and page indexes. The first test also has mutool draw each page, as an
 * independent measure of the size. GetBox stays in unrotated page coordinates, while GetSize gives
 * the sides as they appear after the rotation.
 */
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "docengine/PdfDocument.h"
#include "kestrix/Exception.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

struct GeometryCase {
    const char* name;
    PageSpec page;
    // The /Rotate entry brought into 0 to 270: -90 is reported as 270 and 450 as 90.
    IPage::Rotation rotation;
    // The crop box cut to the media box, with y pointing up. Media 10..110 x 20..220 and crop
    // 0..100 x 30..300 leave 10..100 x 30..220.
    Rect box;  // left, top, right, bottom
};

class PageGeometryTest : public EngineTest {};

TEST_F(PageGeometryTest, SizeBoxAndRotationMatchMutool) {
    const GeometryCase cases[] = {
        {"letter", {"0 0 612 792"}, IPage::Rotate0, {0, 792, 612, 0}},
        {"a4 fractional", {"0 0 595.3 841.9"}, IPage::Rotate0, {0, 841.9, 595.3, 0}},
        {"rotate 90", {"0 0 612 792", "", 90}, IPage::Rotate90, {0, 792, 612, 0}},
        {"rotate 180", {"0 0 612 792", "", 180}, IPage::Rotate180, {0, 792, 612, 0}},
        {"rotate 270", {"0 0 612 792", "", 270}, IPage::Rotate270, {0, 792, 612, 0}},
        {"rotate -90", {"0 0 300 500", "", -90}, IPage::Rotate270, {0, 500, 300, 0}},
        {"rotate 450", {"0 0 300 500", "", 450}, IPage::Rotate90, {0, 500, 300, 0}},
        {"offset origin", {"10 20 110 220", "", 90}, IPage::Rotate90, {10, 220, 110, 20}},
        {"negative origin", {"0 -792 612 0"}, IPage::Rotate0, {0, 0, 612, -792}},
        {"crop inside media",
         {"0 0 612 792", "100 100 400 500", 270},
         IPage::Rotate270,
         {100, 500, 400, 100}},
        {"crop beyond media",
         {"10 20 110 220", "0 30 100 300", -90},
         IPage::Rotate270,
         {10, 220, 100, 30}},
        {"inverted media box", {"612 792 0 0"}, IPage::Rotate0, {0, 792, 612, 0}},
    };
    std::vector<PageSpec> pages;
    for (const auto& c : cases) pages.push_back(c.page);
    // All cases share one file: case i is page i for GetPage and page i + 1 for mutool, which
    // counts from 1.
    const std::string path = WritePdf("geometry.pdf", pages);
    PdfDocument document{ioPath(path), ""};

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const GeometryCase& c = cases[i];
        auto page = document.GetPage(std::uint32_t(i));
        const Size size = page->GetSize();
        const Rect box = page->GetBox();
        EXPECT_EQ(page->GetRotation(), c.rotation) << c.name;
        EXPECT_NEAR(box.left, c.box.left, 1e-3) << c.name;
        EXPECT_NEAR(box.top, c.box.top, 1e-3) << c.name;
        EXPECT_NEAR(box.right, c.box.right, 1e-3) << c.name;
        EXPECT_NEAR(box.bottom, c.box.bottom, 1e-3) << c.name;

        // mutool renders at 72 dpi: one pixel per point of the page as shown.
        const QImage reference = RenderWithMutool(path, int(i) + 1, m_folder.path().toStdString());
        ASSERT_FALSE(reference.isNull()) << c.name;
        // A picture has whole pixels, so a width of 595.3 can only match to within one.
        EXPECT_NEAR(size.width, reference.width(), 1.0) << c.name;
        EXPECT_NEAR(size.height, reference.height(), 1.0) << c.name;
        // A quarter turn swaps the sides: a 612 x 792 box is shown as 792 x 612, so its width is
        // found in size.height.
        const bool quarterTurn = c.rotation == IPage::Rotate90 || c.rotation == IPage::Rotate270;
        EXPECT_NEAR(quarterTurn ? size.height : size.width, box.right - box.left, 1e-3) << c.name;
    }
}

TEST_F(PageGeometryTest, SetRotationTurnsTheShownSize) {
    PdfDocument document{ioPath(WritePdf("turn.pdf", {PageSpec{"0 0 200 100"}})), ""};
    auto page = document.GetPage(0);
    const std::pair<IPage::Rotation, Size> expected[] = {{IPage::Rotate90, {100, 200}},
                                                         {IPage::Rotate180, {200, 100}},
                                                         {IPage::Rotate270, {100, 200}},
                                                         {IPage::Rotate0, {200, 100}}};
    for (const auto& [rotation, size] : expected) {
        // The rotation is absolute, not added to the last one: 180 after 90 gives 200 x 100 again.
        page->SetRotation(rotation);
        EXPECT_EQ(document.GetPage(0)->GetRotation(), rotation);
        EXPECT_DOUBLE_EQ(page->GetSize().width, size.width) << rotation;
        EXPECT_DOUBLE_EQ(page->GetSize().height, size.height) << rotation;
    }
    EXPECT_THROW(page->SetRotation(IPage::Rotation(4)), Kestrix::Exception);
}

TEST_F(PageGeometryTest, PageIndexOutsideTheDocumentThrows) {
    PdfDocument document{ioPath(WritePdf("two.pdf", NumberedPages(2))), ""};
    EXPECT_NO_THROW(document.GetPage(1));
    EXPECT_THROW(document.GetPage(2), Kestrix::Exception);
    // As a signed 32-bit number this index would be -1 and could slip past a check of the upper
    // bound alone.
    EXPECT_THROW(document.GetPage(0xFFFFFFFFu), Kestrix::Exception);
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
