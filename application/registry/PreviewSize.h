#pragma once

#include <QSize>

namespace Kestrix::PDF {

// The longest side, in pixels, of a first-page preview for the recent list. Page sizes come from
// the file, so a crafted page box must not make us allocate a giant image.
constexpr int kLongestPreviewSide = 1024;

// Page size in points, truncated to whole pixels (one per point) and scaled down to fit
// kLongestPreviewSide; an empty size when the page has no area.
QSize PreviewSizeForPage(double widthPoints, double heightPoints);

}  // namespace Kestrix::PDF
