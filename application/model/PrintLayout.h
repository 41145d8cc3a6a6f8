#pragma once

#include <QPoint>
#include <QPrinter>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <optional>

namespace Kestrix::PDF::Printing {

// The print resolution of normal jobs, and the one documents limited to low-resolution printing
// are rendered at before being enlarged to the printer's.
constexpr int kPrintDotsPerInch = 300;
constexpr int kLowResolutionDotsPerInch = 150;

// The printable area in device pixels at the printer's current resolution.
QRect PrintableRect(const QPrinter& printer);

// A page image's size on paper: the page keeps its proportions and fills the target in one
// direction. `turned` when the page's orientation differs from the target's; the size is then
// the one to render before the image is turned by a quarter.
struct FittedPage {
    QSize size;
    bool turned = false;
};

// An empty size when the page has no area.
FittedPage FitPageInto(const QSizeF& pagePoints, const QSize& target);

// Low-resolution jobs render at 150 dpi for the printer's printable area and enlarge by `scale`.
struct LowResolutionSetup {
    QRect renderRect;
    float scale = 1.0f;
};

LowResolutionSetup LowResolutionFor(const QRect& printable, int printerResolution);

// The enlarged size of an image rendered at low resolution.
QSize EnlargedSize(const QSize& image, float scale);

// The pages [from, to) that a dialog's choice prints; none for a range other than all pages or a
// page range, or when the range holds no page of the document.
struct PageSpan {
    int from = 0;
    int to = 0;
};

// The range a print is reported under, from the printer's range and its print system options
// (name and value in turn). The dialog's free-form pages ("1,3") reach the printer as all pages
// with the "page-ranges" option, by which the print system then prints only those.
QPrinter::PrintRange ReportedRange(QPrinter::PrintRange range, const QStringList& cupsOptions);
// The printer's print system options, as Qt's print dialog left them.
QStringList CupsOptions(QPrinter& printer);

std::optional<PageSpan> PagesToPrint(QPrinter::PrintRange range, int firstPage, int lastPage,
                                     int pageCount);

// Where an image goes on a sheet: centred when smaller than the printable area, else at its top
// left corner, each direction on its own.
QPoint PositionOnSheet(const QSize& printable, const QSize& image);

}  // namespace Kestrix::PDF::Printing
