/*
 * Renders small generated PDFs into bitmaps and checks the pixels, either against mutool's picture
 * or at points whose colour follows from the page content. PDF coordinates start at the bottom
 * left and image rows at the top, so the expected positions are flipped vertically. Bitmaps are
 * created first, filled white where the test makes them itself, and then handed to a page
 * renderer. Further cases cover regions of huge pages, print-only annotations, refused bitmaps and
 * other pixel formats.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "PdfFixtures.h"
#include "docengine/PageRenderer.h"
#include "docengine/PdfDocument.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

class RenderTest : public EngineTest {
protected:
    QImage Render(IPage& page, int width, int height, bool print = false) {
        // The check only records a failure, because gtest's fatal assertions need a void function;
        // a null image is still returned to the caller.
        const QImage image = RenderPage(page, width, height, print);
        EXPECT_FALSE(image.isNull());
        return image;
    }

    // Pixels whose colour differs from the reference by more than anti-aliasing does.
    static int DifferentPixels(const QImage& a, const QImage& b) {
        // The loop runs over the size of a, so b must be at least as large. One channel is enough
        // to count a pixel: a difference of 40 passes, 41 counts.
        int different = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 40 || std::abs(qGreen(p) - qGreen(q)) > 40 ||
                    std::abs(qBlue(p) - qBlue(q)) > 40)
                    ++different;
            }
        return different;
    }
};

TEST_F(RenderTest, PixelsMatchMutoolForEveryRotation) {
    std::vector<PageSpec> pages;
    for (int rotate : {0, 90, 180, 270}) {
        PageSpec page{"0 0 200 100", "", rotate};
        // Two rectangles of different size and colour, placed off centre, so a wrong rotation or a
        // mirrored page cannot match the reference.
        page.content = "0 0 1 rg 20 10 40 30 re f 1 0 0 rg 150 60 30 30 re f";
        pages.push_back(page);
    }
    const std::string path = WritePdf("shapes.pdf", pages);
    PdfDocument document{ioPath(path), ""};
    for (std::uint32_t i = 0; i < pages.size(); ++i) {
        auto page = document.GetPage(i);
        // mutool counts pages from 1, the document from 0. Its picture also sets the size for
        // ours, so the quarter turns need no size of their own here.
        const QImage reference = RenderWithMutool(path, int(i) + 1, m_folder.path().toStdString())
                                     .convertToFormat(QImage::Format_RGB32);
        const QImage ours = Render(*page, reference.width(), reference.height());
        ASSERT_EQ(ours.size(), reference.size()) << "page " << i;
        EXPECT_LE(DifferentPixels(ours, reference), 8) << "page " << i;
        // The centre of the page stays in place under every rotation and lies outside both
        // rectangles, so it must be white.
        EXPECT_EQ(ours.pixel(reference.width() / 2, reference.height() / 2), qRgb(255, 255, 255));
    }
}

TEST_F(RenderTest, ScalesThePageOntoTheWholeBitmap) {
    PageSpec spec{"0 0 100 100"};
    spec.content = "0 g 0 0 50 50 re f";  // the bottom-left quarter
    PdfDocument document{ioPath(WritePdf("quarter.pdf", {spec})), ""};
    // The scale is 4 across and 2 down, so the black quarter covers columns 0 to 199 and rows 100
    // to 199. The three points probe inside it, to its right and above it.
    const QImage image = Render(*document.GetPage(0), 400, 200);
    EXPECT_EQ(image.pixel(100, 150), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(300, 150), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(100, 50), qRgb(255, 255, 255));
}

TEST_F(RenderTest, ARegionIsThatPartOfTheWholePageAtItsSize) {
    // A 50,000-point page at 8 pixels per point is 400,000 pixels wide: only the region exists.
    PageSpec spec{"0 0 50000 50000"};
    spec.content = "0 g 0 0 25000 25000 re f";  // the bottom-left quarter
    PdfDocument document{ioPath(WritePdf("huge.pdf", {spec})), ""};
    auto page = document.GetPage(0);
    struct Case {
        const char* name;
        int pageSide, left, top;
        // Expected colours at (25, 25), (25, 75) and (75, 75) of the 100 x 100 region.
        QRgb topLeft, bottomLeft, bottomRight;
    };
    // The black quarter ends at 25,000 x 8 = 200,000 pixels from the left and from the top. A
    // region starting at 199,950 therefore has both edges at its pixel 50, and only its
    // bottom-left part is black.
    const Case cases[] = {
        {"at the middle of a huge picture", 400000, 199950, 199950, qRgb(255, 255, 255),
         qRgb(0, 0, 0), qRgb(255, 255, 255)},
        {"the top-right corner", 400000, 399900, 0, qRgb(255, 255, 255), qRgb(255, 255, 255),
         qRgb(255, 255, 255)},
        {"the bottom-left corner", 400000, 0, 399900, qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(100, 100, QImage::Format_RGB32);
        // The bitmap draws into the image's own memory, which is why the checks below can read the
        // image. A new QImage is uninitialised, so it is filled white first.
        auto bitmap = CreateBitmap(100, 100, IBitmap::Bgrx, image.bits(), image.bytesPerLine());
        bitmap->FillRect(0, 0, 100, 100, 0xFFFFFFFF);
        EXPECT_EQ(CreatePageRenderer()->RenderRegion(*page, *bitmap, c.pageSide, c.pageSide, c.left,
                                                     c.top, false),
                  IPageRenderer::Done);
        EXPECT_EQ(image.pixel(25, 25), c.topLeft);
        EXPECT_EQ(image.pixel(25, 75), c.bottomLeft);
        EXPECT_EQ(image.pixel(75, 75), c.bottomRight);
    }

    // The same region of a small page matches the crop of the whole picture.
    const QImage whole = Render(*page, 400, 400);
    QImage part(120, 80, QImage::Format_RGB32);
    auto bitmap = CreateBitmap(120, 80, IBitmap::Bgrx, part.bits(), part.bytesPerLine());
    bitmap->FillRect(0, 0, 120, 80, 0xFFFFFFFF);
    // At 400 pixels the edges of the black quarter lie at 200, which is column 70 and row 30 of
    // this region, so an offset error would show.
    CreatePageRenderer()->RenderRegion(*page, *bitmap, 400, 400, 130, 170, false);
    EXPECT_EQ(DifferentPixels(part, whole.copy(130, 170, 120, 80)), 0);
}

TEST_F(RenderTest, PrintFlagDrawsWhatIsMeantForPrint) {
    // A square annotation shown only in print (Print 4 + NoView 32) and one shown only on screen.
    PageSpec spec{"0 0 100 100"};
    // Flag value 0 lacks the Print bit, so the blue square is left out of print. The squares'
    // centres at 25 and 75 points from the bottom land on rows 75 and 25.
    spec.annotations =
        "<< /Type /Annot /Subtype /Square /Rect [10 10 40 40] /F 36 /IC [1 0 0] /C [1 0 0] >>"
        "<< /Type /Annot /Subtype /Square /Rect [60 60 90 90] /F 0 /IC [0 0 1] /C [0 0 1] >>";
    PdfDocument document{ioPath(WritePdf("print.pdf", {spec})), ""};
    auto page = document.GetPage(0);
    const QImage screen = Render(*page, 100, 100, false);
    const QImage print = Render(*page, 100, 100, true);
    EXPECT_EQ(screen.pixel(25, 75), qRgb(255, 255, 255));
    EXPECT_EQ(print.pixel(25, 75), qRgb(255, 0, 0));
    EXPECT_EQ(screen.pixel(75, 25), qRgb(0, 0, 255));
    EXPECT_EQ(print.pixel(75, 25), qRgb(255, 255, 255));
}

TEST_F(RenderTest, UnusableBitmapsAreRefusedNotDrawn) {
    // Exactly one 4 x 4 bitmap of four bytes per pixel: 4 rows of 16 bytes.
    std::vector<std::uint8_t> memory(64);
    struct Case {
        const char* name;
        int width, height;
        IBitmap::DibFormat format;
        void* bits;
        int stride;
    };
    // Each case spoils one property of that bitmap. The absurd size has a matching stride, so only
    // its extent, 2^40 pixels, is wrong.
    const Case cases[] = {
        {"zero width", 0, 4, IBitmap::Bgrx, memory.data(), 16},
        {"negative height", 4, -4, IBitmap::Bgrx, memory.data(), 16},
        {"absurd size", 1 << 20, 1 << 20, IBitmap::Bgrx, memory.data(), 4 << 20},
        {"no memory", 4, 4, IBitmap::Bgrx, nullptr, 16},
        {"stride too short", 4, 4, IBitmap::Bgrx, memory.data(), 8},
        {"unknown format", 4, 4, IBitmap::Unknown, memory.data(), 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreateBitmap(c.width, c.height, c.format, c.bits, c.stride), nullptr) << c.name;
    EXPECT_EQ(CreateOwningBitmap(1 << 20, 1 << 20, IBitmap::Bgra), nullptr);
    // The same memory with usable values gives a bitmap, so the refusals above come from the
    // spoiled values.
    EXPECT_NE(CreateBitmap(4, 4, IBitmap::Bgrx, memory.data(), 16), nullptr);
}

TEST_F(RenderTest, GrayAndThreeByteBitmapsAreDrawnToo) {
    PageSpec spec{"0 0 10 10"};
    spec.content = "0 g 0 0 5 10 re f";  // left half black
    PdfDocument document{ioPath(WritePdf("gray.pdf", {spec})), ""};
    for (IBitmap::DibFormat format : {IBitmap::Gray, IBitmap::Bgr, IBitmap::Bgra}) {
        auto bitmap = CreateOwningBitmap(10, 10, format);
        ASSERT_NE(bitmap, nullptr);
        bitmap->FillRect(0, 0, 10, 10, 0xFFFFFFFF);
        auto renderer = CreatePageRenderer();
        EXPECT_EQ(renderer->GetStatus(), IPageRenderer::NotStarted);
        EXPECT_EQ(renderer->Render(*document.GetPage(0), *bitmap, false), IPageRenderer::Done);
        EXPECT_EQ(renderer->GetStatus(), IPageRenderer::Done);
        // Both checks read the first byte of a pixel in row 2: column 0 lies in the black half,
        // column 8 in the white one. The column is scaled by the pixel size, so for three bytes it
        // starts at byte 24 of the row.
        EXPECT_EQ(bitmap->GetBuffer()[2 * bitmap->GetStride()], 0) << format;
        EXPECT_EQ(bitmap->GetBuffer()[2 * bitmap->GetStride() + 8 * BytesPerPixel(format)], 255)
            << format;
    }
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
