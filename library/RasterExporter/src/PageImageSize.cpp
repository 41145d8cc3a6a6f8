#include "PageImageSize.h"

#include <algorithm>
#include <cmath>

namespace Kestrix {
namespace PDF {
namespace Converter {
namespace {

constexpr double kDpi = 150.0;
constexpr double kPointsPerInch = 72.0;
// 64 megapixels (256 MB as 32-bit pixels) and QImage's own side limit.
constexpr double kMaxPixels = 64.0 * 1024 * 1024;
constexpr double kMaxSide = 32767.0;

}  // namespace

QSize PageImageSize(double widthPt, double heightPt) {
    double width = std::max(0.0, widthPt * kDpi / kPointsPerInch);
    double height = std::max(0.0, heightPt * kDpi / kPointsPerInch);
    double scale = 1.0;
    if (width * height > kMaxPixels) scale = std::sqrt(kMaxPixels / (width * height));
    scale = std::min({scale, kMaxSide / std::max(width, 1.0), kMaxSide / std::max(height, 1.0)});
    return QSize(static_cast<int>(std::trunc(width * scale)),
                 static_cast<int>(std::trunc(height * scale)));
}

}  // namespace Converter
}  // namespace PDF
}  // namespace Kestrix
