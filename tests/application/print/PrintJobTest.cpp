/*
 * Tests print jobs from page choice to finished sheet. PrintChosenPages asks a callback for one
 * image per page and paints it on a QPrinter that writes a PDF into a temporary folder; qpdf then
 * counts the sheets and mutool renders them, so the checks look at real output. Most tests supply
 * plain black images, which show where an image landed, while the last one renders pages of a real
 * document through DocumentHub.
 */
#include <documenthub/DocumentHub.h>
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "PdfFixtures.h"
#include "model/PrintJob.h"
#include "model/PrintPageImage.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Printing;
namespace Engine = Kestrix::PDF::Pdfium::Test;

namespace {

QImage blackImage(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// Black is 0 and white 255, so the limit of 100 leaves room for softened edges. The point must lie
// inside the image.
bool isDark(const QImage& image, QPointF at) {
    return qGray(image.pixel(at.toPoint())) < 100;
}

// A printer writing PDF files in place of a system printer: the job's output can be read back.
class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output());
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }

    QString output() const { return dir.filePath("printed.pdf"); }
    // A failing qpdf gives -1, which matches no expected sheet count.
    int printedSheets() const {
        const auto result = Engine::RunTool("qpdf", {"--show-npages", output().toStdString()});
        return result.exitCode == 0 ? std::stoi(result.output) : -1;
    }
    // Sheets are numbered from 1, unlike the page indexes passed to the callbacks.
    QImage sheet(int number) const {
        return Engine::RenderWithMutool(output().toStdString(), number, dir.path().toStdString());
    }
    // The printable area on a sheet rendered at 72 dpi.
    QRectF printableOnSheet() const { return printer.pageLayout().paintRect(QPageLayout::Point); }

    // Declared before the printer so that it is destroyed after it, and the folder outlasts the
    // printer writing into it.
    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
};

}  // namespace

TEST_F(PrintJobTest, APageRangePrintsOneSheetPerPageRenderedAtThreeHundredDpi) {
    printer.setPrintRange(QPrinter::PageRange);
    // Printer ranges count from 1 and include both ends, so 2 to 4 reaches the callback as indexes
    // 1, 2 and 3.
    printer.setFromTo(2, 4);
    std::vector<int> asked;
    QRect target;
    const auto pages = [&](int index, const QRect& rect) {
        asked.push_back(index);
        target = rect;
        // Half the requested size, so that the checks can tell centring from stretching: the
        // middle must be dark and the corner must stay light.
        return blackImage(rect.size() / 2);
    };

    ASSERT_EQ(PrintChosenPages(printer, pages, 5, "report.pdf", false), JobOutcome::Printed);
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
    // With the last argument false the job sets the printer to 300 dpi itself, and the rectangle
    // handed to the callback is the printable area at that resolution.
    EXPECT_EQ(printer.resolution(), 300);
    EXPECT_EQ(target, printer.pageLayout().paintRectPixels(300));
    EXPECT_EQ(printedSheets(), 3);
    // Half-size images sit in the middle of the printable area.
    const QRectF area = printableOnSheet();
    const QImage first = sheet(1);
    EXPECT_TRUE(isDark(first, area.center()));
    EXPECT_FALSE(isDark(first, area.topLeft() + QPointF(5, 5)));
}

TEST_F(PrintJobTest, LowResolutionImagesAreEnlargedToThePrintableArea) {
    printer.setResolution(600);
    QRect target;
    const auto pages = [&](int, const QRect& rect) {
        target = rect;
        return blackImage(rect.size());
    };

    ASSERT_EQ(PrintChosenPages(printer, pages, 1, "scan.pdf", true), JobOutcome::Printed);
    // With the last argument true the printer keeps its own resolution, and the callback is asked
    // for a quarter of the pixels along each side: 150 dpi instead of 600.
    EXPECT_EQ(printer.resolution(), 600);
    const QRect printable = printer.pageLayout().paintRectPixels(600);
    EXPECT_EQ(target.size(), QSize(printable.width() / 4, printable.height() / 4));
    const QRectF area = printableOnSheet();
    // The small image must be enlarged over the whole area; unscaled it would leave this corner
    // light.
    EXPECT_TRUE(isDark(sheet(1), area.bottomRight() - QPointF(5, 5)));
}

TEST_F(PrintJobTest, RangesOtherThanAllPagesOrAPageRangePrintNothing) {
    for (const auto range : {QPrinter::Selection, QPrinter::CurrentPage}) {
        printer.setPrintRange(range);
        int asked = 0;
        const auto pages = [&](int, const QRect& rect) {
            ++asked;
            return blackImage(rect.size());
        };
        EXPECT_EQ(PrintChosenPages(printer, pages, 3, "report.pdf", false),
                  JobOutcome::NothingToPrint);
        EXPECT_EQ(asked, 0);
        // The output file must not even be created, which also means that the printer was never
        // started.
        EXPECT_FALSE(QFileInfo::exists(output()));
    }
}

TEST_F(PrintJobTest, AJobThePrinterRefusesIsReportedAsNotStarted) {
    // The folder does not exist, so the printer cannot open its output file and the job fails at
    // the start.
    printer.setOutputFileName(dir.filePath("missing-folder/printed.pdf"));
    const auto pages = [](int, const QRect& rect) { return blackImage(rect.size()); };
    EXPECT_EQ(PrintChosenPages(printer, pages, 2, "report.pdf", false), JobOutcome::NotStarted);
}

// Both pages carry a dark band along their left edge.
TEST_F(PrintJobTest, ALandscapePageIsPrintedTurnedOnPortraitPaper) {
    const std::string source = dir.filePath("mixed.pdf").toStdString();
    // The band is 120 points wide, about 20 % of the portrait page's width and 14 % of the
    // landscape page's, so a probe 5 % into the printable area falls well inside it.
    Engine::WriteFile(source, Engine::MakePdf({
                                  {"0 0 595 842", "", 0, "0 0 0 rg 0 0 120 842 re f"},
                                  {"0 0 842 595", "", 0, "0 0 0 rg 0 0 120 595 re f"},
                              }));
    auto hub = std::make_shared<DocumentHub>();
    const std::int64_t id = hub->OpenDocument(Kestrix::ioPath(source), "").get().documentId;
    // Stops here if the document did not open, since the callback below relies on a valid id.
    ASSERT_GE(id, 0);
    const auto pages = [&](int index, const QRect& target) {
        // Waits for the hub's answer, so the page size is known before the page is rendered for
        // the target.
        const Size size = hub->GetPageInfo(id, static_cast<std::uint32_t>(index)).get().size;
        return RenderPageForPrint(*hub, id, index, QSizeF(size.width, size.height), target);
    };

    ASSERT_EQ(PrintChosenPages(printer, pages, 2, "mixed.pdf", false), JobOutcome::Printed);
    ASSERT_EQ(printedSheets(), 2);
    const QRectF area = printableOnSheet();
    // Two probes per sheet tell the orientations apart: a band on the left darkens only nearLeft,
    // and a band turned to the top only nearTop.
    const QPointF nearLeft(area.left() + area.width() * 0.05, area.center().y());
    const QPointF nearTop(area.center().x(), area.top() + area.height() * 0.05);

    const QImage portrait = sheet(1);
    EXPECT_LT(portrait.width(), portrait.height());
    EXPECT_TRUE(isDark(portrait, nearLeft));
    EXPECT_FALSE(isDark(portrait, nearTop));

    // Turned clockwise, the page's left edge runs along the top of the sheet.
    const QImage landscape = sheet(2);
    // The paper stays portrait; only the page's content is turned to fit it.
    EXPECT_LT(landscape.width(), landscape.height());
    EXPECT_TRUE(isDark(landscape, nearTop));
    EXPECT_FALSE(isDark(landscape, nearLeft));
    // Waiting for the close lets it finish before the hub and the temporary folder go away.
    hub->CloseDoument(id).get();
}
