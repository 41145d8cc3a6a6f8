/*
 * Turns a page size into a preview size, scaling both sides by one factor to keep the proportions.
 */
#include "PreviewSize.h"

#include <algorithm>
#include <cmath>

namespace Kestrix::PDF {

QSize PreviewSizeForPage(double widthPoints, double heightPoints) {
    const auto usable = [](double side) { return std::isfinite(side) && side >= 1.0; };
    if (!usable(widthPoints) || !usable(heightPoints)) return {};
    const double width = std::floor(widthPoints);
    const double height = std::floor(heightPoints);
    const double longest = std::max(width, height);
    const double scale = longest > kLongestPreviewSide ? kLongestPreviewSide / longest : 1.0;
    // For 4096.7 by 2.5 points the scale is 1024 / 4096 = 0.25, giving 1024 by 0.5; the short side
    // is raised to 1.
    return {std::max(1, static_cast<int>(width * scale)),
            std::max(1, static_cast<int>(height * scale))};
}

}  // namespace Kestrix::PDF
