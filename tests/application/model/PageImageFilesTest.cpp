/*
 * Checks how the file name and the pixel size of an exported page image are derived.
 */
#include <gtest/gtest.h>

#include "model/PageImageFiles.h"

using namespace Kestrix::PDF;

namespace {

struct NameCase {
    QUrl target;
    int page;
    QString file;
};

class PageImageFileName : public ::testing::TestWithParam<NameCase> {};

// The page index counts from 0 and the name from 1, so index 2 gives "_page_3". Without a dot the
// number simply goes at the end.
TEST_P(PageImageFileName, NameAndSuffixSplitAtTheLastDot) {
    const NameCase c = GetParam();
    EXPECT_EQ(PageImageFilePath(c.target, c.page).toStdString(), c.file.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageImageFileName,
    ::testing::Values(NameCase{QUrl::fromLocalFile("/out/scan.png"), 0, "/out/scan_page_1.png"},
                      NameCase{QUrl::fromLocalFile("/out/scan.png"), 2, "/out/scan_page_3.png"},
                      NameCase{QUrl::fromLocalFile("/out/my.scan.png"), 0,
                               "/out/my.scan_page_1.png"},
                      NameCase{QUrl::fromLocalFile("/out/scan"), 0, "/out/scan_page_1"},
                      NameCase{QUrl("file:///out/a%20b%23.jpg"), 0, "/out/a b#_page_1.jpg"},
                      NameCase{QUrl::fromLocalFile("/scan.bmp"), 9, "/scan_page_10.bmp"}));

// A point is 1/72 inch: 595 * 150 / 72 = 1239.58 becomes 1239, not 1240, while 612 gives exactly
// 1275.
TEST(PageImagePixelSize, PointsAt150DotsPerInchTruncated) {
    EXPECT_EQ(PageImagePixelSize({595, 842}), QSize(1239, 1754));
    EXPECT_EQ(PageImagePixelSize({612, 792}), QSize(1275, 1650));
    EXPECT_EQ(PageImagePixelSize({842, 595}), QSize(1754, 1239));
}

}  // namespace
