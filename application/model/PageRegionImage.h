#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

namespace Kestrix::PDF {

// A sharp picture of part of a page: `region` (device pixels) of the whole page as it looks drawn
// at `pageSize` device pixels. A view zoomed beyond what one page image may hold shows this over
// the coarser page image, so memory follows the part shown, not the page's size times zoom.
struct PageRegionImage {
    QImage image;
    QSize pageSize;
    QRect region;

    bool IsNull() const { return image.isNull(); }
};

}  // namespace Kestrix::PDF
