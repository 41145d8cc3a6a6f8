/*
 * Carries out one print job: it settles the resolution and the rectangle to render for, turns the
 * chosen range into a span of page indices, and paints one sheet per page. PrintChosenPages wraps
 * the caller's page callback in a SheetSource, so PrintPages sees just images and their sizes on
 * paper. The resolution must be set before the painter begins, because the render rectangle is
 * measured in its pixels and Qt expects it fixed by then.
 */
#include "model/PrintJob.h"

#include <glog/logging.h>

#include <QPainter>
#include <sstream>

#include "model/PrintLayout.h"
#include "model/PrintLogText.h"

namespace Kestrix::PDF::Printing {

namespace {

// One page as it goes on its sheet: low-resolution images are drawn enlarged to `size` rather
// than copied at the printer's resolution, which would take hundreds of megabytes per page.
struct SheetImage {
    QImage image;
    QSize size;
};
using SheetSource = std::function<SheetImage(int index)>;

std::string ResolutionsText(const QList<int>& resolutions) {
    std::ostringstream text;
    text << "List(";
    for (int resolution : resolutions) text << resolution << ", ";
    text << ")";
    return text.str();
}

// Paints pages [from, to); each image is rendered, drawn and released before the next.
bool PrintPages(QPrinter& printer, int from, int to, const SheetSource& pages) {
    const QRect printable = PrintableRect(printer);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    for (int index = from; index < to; ++index) {
        // Beginning the painter already opens the first sheet, so a span from 2 to 5 prints three
        // pages with two calls here.
        if (index > from) printer.newPage();
        const SheetImage sheet = pages(index);
        // The sheet has been started by now, so a failed page keeps its place and the job goes on
        // with the next one.
        if (sheet.image.isNull()) {
            LOG(WARNING) << "Page " << index << " could not be rendered; its sheet stays blank";
            continue;
        }
        const QPoint position = PositionOnSheet(printable.size(), sheet.size);
        painter.drawImage(QRect(position, sheet.size), sheet.image);
    }
    return painter.end();
}

}  // namespace

JobOutcome PrintChosenPages(QPrinter& printer, const GetPagesCallback& pages, int pageCount,
                            const QString& documentName, bool lowResolution) {
    QRect renderRect;
    float scale = 1.0f;
    // At 600 dpi a printable width of 4800 gives scale 4 and a render width of 1200.
    if (lowResolution) {
        const LowResolutionSetup setup =
            LowResolutionFor(PrintableRect(printer), printer.resolution());
        renderRect = setup.renderRect;
        scale = setup.scale;
    } else {
        // Must come before PrintableRect, which converts the paint area to pixels at the current
        // resolution.
        printer.setResolution(kPrintDotsPerInch);
        renderRect = PrintableRect(printer);
    }
    LOG(INFO) << __PRETTY_FUNCTION__ << ": Printer supported resoultions: "
              << ResolutionsText(printer.supportedResolutions())
              << "; Selected resolution: " << printer.resolution()
              << "; page rect: " << RectText(renderRect) << "; scale factor: " << scale;

    const QPrinter::PrintRange range = printer.printRange();
    // Both range checks run before painting begins, so a refused range leaves the printer without
    // a started job.
    if (range != QPrinter::AllPages && range != QPrinter::PageRange) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Setting up the printer in unsupported mode";
        return JobOutcome::NothingToPrint;
    }
    const auto span = PagesToPrint(range, printer.fromPage(), printer.toPage(), pageCount);
    if (!span) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": The chosen range holds no page of the document";
        return JobOutcome::NothingToPrint;
    }

    printer.setDocName(documentName);
    const bool printed = PrintPages(printer, span->from, span->to, [&](int index) {
        SheetImage sheet{pages(index, renderRect), {}};
        sheet.size = lowResolution ? EnlargedSize(sheet.image.size(), scale) : sheet.image.size();
        return sheet;
    });
    if (!printed) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": The printer did not take the job";
        return JobOutcome::NotStarted;
    }
    return JobOutcome::Printed;
}

}  // namespace Kestrix::PDF::Printing
