/*
 * Checks the pure functions that turn page sizes in points into view, image, role and thumbnail
 * sizes and bounded regions. Most checks are tables of exact pixel values, chosen where rounding
 * or truncation changes the result. The last two tests cover the limits on image side and pixel
 * count for very large pages.
 */
#include <gtest/gtest.h>

#include "model/PageSizeRules.h"

using namespace Kestrix::PDF;

namespace {

// A factor rather than a number of dots: 595 x 4/3 = 793.33 pixels.
constexpr double kLinuxDpi = 4.0 / 3.0;

struct ViewSizeCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    double width, height;
    double zoom, screen;
    QSize view;
    QSize image;
};

class ViewSize : public ::testing::TestWithParam<ViewSizeCase> {};

// The screen scale affects the image only, not the view: A4 at scale 2 keeps its 793 wide view and
// asks for 1586 pixels.
TEST_P(ViewSize, RoundsTwiceAndRequestsDevicePixels) {
    const ViewSizeCase& c = GetParam();
    const ScaleValues scale{c.zoom, c.screen, kLinuxDpi};
    const QSize view = PageViewSize({c.width, c.height}, scale);
    EXPECT_EQ(view, c.view);
    EXPECT_EQ(RequestedImageSize(view, c.screen), c.image);
}

// At 150 %, 595 x 1.5 = 892.5 rounds to 893, and 893 x 4/3 = 1190.67 rounds to 1191. Without
// truncating 595.9 to 595 first, the width would be 795 instead of 793. The empty page expects a
// default QSize, which is invalid and differs from {0, 0}.
INSTANTIATE_TEST_SUITE_P(
    Table, ViewSize,
    ::testing::Values(
        ViewSizeCase{"A4", 595, 842, 1.0, 1.0, {793, 1123}, {793, 1123}},
        ViewSizeCase{"A4Retina", 595, 842, 1.0, 2.0, {793, 1123}, {1586, 2246}},
        ViewSizeCase{"A4Zoomed150", 595, 842, 1.5, 1.0, {1191, 1684}, {1191, 1684}},
        ViewSizeCase{
            "FractionalPointsTruncatedFirst", 595.9, 842.7, 1.0, 1.0, {793, 1123}, {793, 1123}},
        ViewSizeCase{"FractionalScreen", 612, 792, 1.0, 1.25, {816, 1056}, {1020, 1320}},
        ViewSizeCase{"EmptyPage", 0, 0, 1.0, 1.0, {0, 0}, QSize()}),
    [](const auto& info) { return std::string(info.param.name); });

// The model's roles truncate width x zoom x multiplier once; the view size rounds twice.
// At 150 % they differ on purpose.
TEST(RoleSize, TruncatesTheUnroundedProduct) {
    // 842 x 4/3 = 1122.67, which is cut to 1122 here but rounded to 1123 for the view.
    EXPECT_EQ(RoleSize(595, kLinuxDpi), 793);
    EXPECT_EQ(RoleSize(842, kLinuxDpi), 1122);
    EXPECT_EQ(RoleSize(595, 1.5 * kLinuxDpi), 1190);
    EXPECT_EQ(RoleSize(842, 1.5 * kLinuxDpi), 1684);
    const QSize view = PageViewSize({842, 842}, ScaleValues{1.0, 1.0, kLinuxDpi});
    EXPECT_EQ(view.height(), 1123);  // against the role's 1122
}

struct BoxCase {
    const char* name;
    double width, height;
    QSize box;
};

class Thumbnail : public ::testing::TestWithParam<BoxCase> {};

TEST_P(Thumbnail, PageFitsTheBoxOfItsOrientation) {
    EXPECT_EQ(ThumbnailBox({GetParam().width, GetParam().height}, 162, 116), GetParam().box);
}

// Portrait A4 takes the full 162 in height and 162 x 595 / 842 = 114.48, cut to 114, in width.
// AlmostSquare counts as square because both sides truncate to 595. The strip would be 0.016 high
// and is raised to 1, and an unknown size gets the whole box.
INSTANTIATE_TEST_SUITE_P(Table, Thumbnail,
                         ::testing::Values(BoxCase{"Portrait", 595, 842, {114, 162}},
                                           BoxCase{"Landscape", 842, 595, {162, 114}},
                                           BoxCase{"Square", 600, 600, {116, 116}},
                                           BoxCase{"AlmostSquare", 595.9, 595.2, {116, 116}},
                                           BoxCase{"Strip", 100000, 10, {162, 1}},
                                           BoxCase{"NotKnownYet", 0, 0, {162, 116}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Thumbnail, ImageIsTheBoxInDevicePixels) {
    EXPECT_EQ(RequestedImageSize(QSize(116, 162), 2.0), QSize(232, 324));
    EXPECT_TRUE(RequestedImageSize(QSize(-1, -1), 1.0).isEmpty());  // sides not set yet
}

TEST(RequestedImageSize, HostilePageSizesAreCapped) {
    // Zoom, screen scale and factor multiply to about 21.3, so 14400 points would be 307200 pixels
    // a side; 1e30 does not even fit an int.
    const ScaleValues zoomed{8.0, 2.0, kLinuxDpi};
    for (const Kestrix::PDF::Pdfium::Size& page :
         {Kestrix::PDF::Pdfium::Size{14400, 14400}, Kestrix::PDF::Pdfium::Size{1e30, 10},
          Kestrix::PDF::Pdfium::Size{595, 1e12}}) {
        const QSize image = RequestedImageSize(PageViewSize(page, zoomed), zoomed.screenScale);
        SCOPED_TRACE(testing::Message() << page.width << " x " << page.height);
        EXPECT_GE(image.width(), 1);
        EXPECT_GE(image.height(), 1);
        EXPECT_LE(image.width(), kMaxImageSide);
        EXPECT_LE(image.height(), kMaxImageSide);
        // Widened before multiplying so that the check itself cannot overflow.
        EXPECT_LE(static_cast<long long>(image.width()) * image.height(), kMaxImagePixels);
    }
    // Shrinking keeps the aspect ratio.
    const QSize wide = RequestedImageSize(QSize(40000, 10000), 1.0);
    // Both sides shrink by 4096 / 40000 = 0.1024, which keeps the ratio of 4 to 1.
    EXPECT_EQ(wide, QSize(4096, 1024));
}

TEST(BoundedRegion, KeepsToThePageAndTheBoundAroundItsCentre) {
    const QSize page(500000, 500000);
    struct Case {
        const char* name;
        QRect wanted, expected;
    };
    // A region is first cut to the page: from -100, a width of 300 leaves 200. One that is still
    // too large shrinks around its centre, so 4096 a side becomes 2048 starting at 1024.
    const Case cases[] = {
        {"inside and small", {1000, 2000, 1600, 1000}, {1000, 2000, 1600, 1000}},
        {"over the edge", {-100, 499900, 300, 300}, {0, 499900, 200, 100}},
        {"outside", {600000, 0, 10, 10}, {}},
        {"too large", {0, 0, 4096, 4096}, {1024, 1024, 2048, 2048}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect region = BoundedRegion(page, c.wanted);
        EXPECT_EQ(region, c.expected);
        EXPECT_LE(qint64(region.width()) * region.height(), kMaxImagePixels);
    }
}

}  // namespace
