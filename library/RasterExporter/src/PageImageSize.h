#pragma once

#include <QSize>

namespace Kestrix {
namespace PDF {
namespace Converter {

// Pixels for a page of the given size in points at 150 dpi, truncated. Pages so large that the
// image could not reasonably be held in memory are scaled down to a bounded pixel count,
// keeping their proportions.
QSize PageImageSize(double widthPt, double heightPt);

}  // namespace Converter
}  // namespace PDF
}  // namespace Kestrix
