#pragma once

#include <QImage>
#include <QPrinter>
#include <QRect>
#include <QString>
#include <functional>

namespace Kestrix::PDF::Printing {

// The image of page `index` (from 0) for a target rectangle in printer pixels; a null image
// leaves the page's sheet blank.
using GetPagesCallback = std::function<QImage(int index, const QRect& target)>;

enum class JobOutcome {
    Printed,
    NothingToPrint,  // a range other than all pages or a page range, or no page in it
    NotStarted,      // the printer refused to start the job
};

// Prints the pages that the printer's range selects, one image per sheet, on a printer that the
// user has already set up. Normal jobs are rendered at 300 dpi; low-resolution jobs keep the
// printer's resolution and are rendered at 150 dpi, then enlarged to the same area.
JobOutcome PrintChosenPages(QPrinter& printer, const GetPagesCallback& pages, int pageCount,
                            const QString& documentName, bool lowResolution);

}  // namespace Kestrix::PDF::Printing
