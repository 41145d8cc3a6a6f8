/*
 * Holds the arithmetic of printing: the printable area, the size of a page inside it, the
 * low-resolution scale, the span of pages and the place on the sheet. Apart from PrintableRect and
 * CupsOptions, which query the printer, the functions work on plain values. Results are whole
 * pixels, with fractions cut off.
 */
#include "model/PrintLayout.h"

#include <QPrintEngine>
#include <algorithm>

namespace Kestrix::PDF::Printing {

QRect PrintableRect(const QPrinter& printer) {
    return printer.pageLayout().paintRectPixels(printer.resolution());
}

FittedPage FitPageInto(const QSizeF& pagePoints, const QSize& target) {
    const double pw = pagePoints.width();
    const double ph = pagePoints.height();
    // Written as negated comparisons so that NaN sizes are refused too.
    if (!(pw > 0) || !(ph > 0) || target.isEmpty()) return {};

    const int rw = target.width();
    const int rh = target.height();
    // A page of 595 x 842 on a 3000 x 2000 target is turned, so it is fitted into a box of 2000 x
    // 3000. Width 2000 gives height 2830, which fits. A square counts as upright here.
    const bool turned = (rh < rw) != (ph < pw);
    const int boxW = turned ? rh : rw;
    const int boxH = turned ? rw : rh;

    const double ratio = pw / ph;
    int w = 0;
    int h = 0;
    if (pw <= ph) {
        w = boxW;
        h = static_cast<int>(boxW / ratio);
        // Filling the shorter side made the longer one overflow, so the longer side now sets the
        // size.
        if (boxH < h) {
            w = static_cast<int>(ratio * boxH);
            h = boxH;
        }
    } else {
        h = boxH;
        w = static_cast<int>(boxH * ratio);
        if (boxW < w) {
            h = static_cast<int>(boxW / ratio);
            w = boxW;
        }
    }
    return {QSize(w, h), turned};
}

LowResolutionSetup LowResolutionFor(const QRect& printable, int printerResolution) {
    const float scale = static_cast<float>(printerResolution) / kLowResolutionDotsPerInch;
    // A resolution of zero or less would make shrink divide by zero or flip signs; the area is
    // then used unscaled.
    if (!(scale > 0)) return {printable, 1.0f};
    const auto shrink = [scale](int value) { return static_cast<int>(value / scale); };
    return {QRect(shrink(printable.left()), shrink(printable.top()), shrink(printable.width()),
                  shrink(printable.height())),
            scale};
}

QSize EnlargedSize(const QSize& image, float scale) {
    return QSize(static_cast<int>(scale * image.width()), static_cast<int>(image.height() * scale));
}

QPrinter::PrintRange ReportedRange(QPrinter::PrintRange range, const QStringList& cupsOptions) {
    // Names sit at even places and values after them; a last name without a value is skipped.
    for (int i = 0; i + 1 < cupsOptions.size(); i += 2)
        if (cupsOptions.at(i) == QLatin1String("page-ranges") &&
            !cupsOptions.at(i + 1).trimmed().isEmpty() && range == QPrinter::AllPages)
            return QPrinter::PageRange;
    return range;
}

QStringList CupsOptions(QPrinter& printer) {
    // The key under which Qt's print dialog and its CUPS print engine share the options.
    constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    return printer.printEngine()->property(kCupsOptions).toStringList();
}

std::optional<PageSpan> PagesToPrint(QPrinter::PrintRange range, int firstPage, int lastPage,
                                     int pageCount) {
    PageSpan span;
    switch (range) {
        case QPrinter::AllPages:
            span = {0, pageCount};
            break;
        case QPrinter::PageRange:
            // The dialog limits the range to the document; a printer set up elsewhere may not.
            span = {std::max(firstPage - 1, 0), std::min(lastPage, pageCount)};
            break;
        default:
            return std::nullopt;
    }
    // Pages 2 to 4 of 10 become 1 to 4, end excluded. Pages 12 to 15 of 10 become 11 to 10 and end
    // here, as does an empty document.
    if (span.from >= span.to) return std::nullopt;
    return span;
}

QPoint PositionOnSheet(const QSize& printable, const QSize& image) {
    const auto offset = [](int space, int size) {
        const int spare = space - size;
        return spare > 0 ? spare / 2 : 0;
    };
    return QPoint(offset(printable.width(), image.width()),
                  offset(printable.height(), image.height()));
}

}  // namespace Kestrix::PDF::Printing
