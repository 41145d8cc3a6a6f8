/*
 * Checks the arithmetic that places a page on a printer's sheet and decides which pages print,
 * using plain rectangles and numbers with no printer or document. Sizes go from a printer area to
 * a smaller render rectangle, then a fitted page, an enlarged size and a position. The page checks
 * turn a dialog's range into a span of page indexes and into the range that is reported.
 */
#include <gtest/gtest.h>

#include "model/PrintLayout.h"

using namespace Kestrix::PDF::Printing;

TEST(PrintLayout, LowResolutionRendersAtOneHundredFiftyDpiAndEnlargesToTheSameArea) {
    // The scale is 600 / 150 = 4, and the offset is divided as well as the size: 100 / 4 = 25, 120
    // / 4 = 30, 4800 / 4 = 1200, 6600 / 4 = 1650.
    const LowResolutionSetup setup = LowResolutionFor(QRect(100, 120, 4800, 6600), 600);
    EXPECT_FLOAT_EQ(setup.scale, 4.0f);
    EXPECT_EQ(setup.renderRect, QRect(25, 30, 1200, 1650));

    // Height limits the fit: 1650 / 842 is less than 1200 / 595. The width 595 * 1650 / 842 =
    // 1165.97 is cut to 1165, not rounded up, so the page stays inside the area.
    const QSize page = FitPageInto(QSizeF(595, 842), setup.renderRect.size()).size;
    ASSERT_EQ(page, QSize(1165, 1650));
    const QSize enlarged = EnlargedSize(page, setup.scale);
    EXPECT_EQ(enlarged, QSize(4660, 6600));
    // The spare width is split evenly, (4800 - 4660) / 2 = 70, and the full height leaves no
    // offset.
    EXPECT_EQ(PositionOnSheet(QSize(4800, 6600), enlarged), QPoint(70, 0));

    // A printer below 150 dpi gets a larger render rectangle, shrunk back when drawn.
    const LowResolutionSetup coarse = LowResolutionFor(QRect(0, 0, 595, 842), 72);
    // The scale is 72 / 150 = 0.48, so 595 / 0.48 = 1239.58 and 842 / 0.48 = 1754.17, both cut to
    // whole pixels.
    EXPECT_EQ(coarse.renderRect.size(), QSize(1239, 1754));
}

TEST(PrintLayout, ImagesAreCentredWhenSmallerAndPinnedToTheCornerWhenLarger) {
    struct Case {
        QSize printable, image;
        QPoint expected;
    };
    // Each axis is handled alone. Half a spare pixel is dropped, as in (2400 - 2331) / 2 = 34.5
    // giving 34, and an overhang gives 0 instead of a negative offset.
    const Case cases[] = {
        {{2400, 3300}, {2331, 3300}, {34, 0}},
        {{2400, 3300}, {2500, 3400}, {0, 0}},
        {{2400, 3300}, {2500, 3000}, {0, 150}},
        {{101, 100}, {50, 20}, {25, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.image.width() << "x" << c.image.height());
        EXPECT_EQ(PositionOnSheet(c.printable, c.image), c.expected);
    }
}

TEST(PrintLayout, OnlyAllPagesAndPageRangesWithPagesOfTheDocumentPrint) {
    struct Case {
        const char* name;
        QPrinter::PrintRange range;
        int first, last, pageCount;
        std::optional<std::pair<int, int>> expected;
    };
    // The dialog counts pages from 1 and includes the last; the span counts from 0 and excludes
    // its end, so 3 to 5 becomes {2, 5}. An end past the document is cut to the page count.
    const Case cases[] = {
        {"all pages", QPrinter::AllPages, 0, 0, 10, std::pair{0, 10}},
        {"range 3 to 5", QPrinter::PageRange, 3, 5, 10, std::pair{2, 5}},
        {"range past the end", QPrinter::PageRange, 8, 15, 10, std::pair{7, 10}},
        {"range after the end", QPrinter::PageRange, 11, 12, 10, std::nullopt},
        {"range without pages", QPrinter::PageRange, 0, 0, 10, std::nullopt},
        {"selection", QPrinter::Selection, 1, 2, 10, std::nullopt},
        {"current page", QPrinter::CurrentPage, 1, 1, 10, std::nullopt},
        {"empty document", QPrinter::AllPages, 0, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto span = PagesToPrint(c.range, c.first, c.last, c.pageCount);
        ASSERT_EQ(span.has_value(), c.expected.has_value());
        if (!span) continue;
        EXPECT_EQ(span->from, c.expected->first);
        EXPECT_EQ(span->to, c.expected->second);
    }
}

// Free-form pages chosen in the dialog reach the printer as all pages narrowed by the print
// system's option; they are reported as a page range.
TEST(PrintLayout, FreeFormPagesAreReportedAsAPageRange) {
    struct Case {
        const char* name;
        QPrinter::PrintRange range;
        QStringList cupsOptions;
        QPrinter::PrintRange reported;
    };
    // Options alternate between name and value, so "page-ranges" counts at a name's place but not
    // as the value of "job-name". A blank value leaves the range as it was.
    const Case cases[] = {
        {"all pages", QPrinter::AllPages, {}, QPrinter::AllPages},
        {"free-form pages",
         QPrinter::AllPages,
         {"number-up", "2", "page-ranges", "1,3"},
         QPrinter::PageRange},
        {"no pages named", QPrinter::AllPages, {"page-ranges", " "}, QPrinter::AllPages},
        {"a value, not a name",
         QPrinter::AllPages,
         {"job-name", "page-ranges"},
         QPrinter::AllPages},
        {"from and to", QPrinter::PageRange, {}, QPrinter::PageRange},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportedRange(c.range, c.cupsOptions), c.reported) << c.name;
}
