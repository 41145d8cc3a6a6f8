/*
 * Computes the pixel sizes of page views, thumbnails and rendered images from page sizes, zoom and
 * screen scale. The functions keep no state, and their conversions from double go through one
 * saturating step, so extreme input gives a bounded int. RequestedImageSize holds the side and
 * pixel limits; the shrink test and the region bounding both call it, so they agree on them.
 */
#include "model/PageSizeRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kestrix::PDF {
namespace {

// Conversions saturate: page sizes come from the file and zoom from the user.
double saturate(double value) {
    // std::clamp would let NaN through, and casting NaN to int is undefined.
    if (std::isnan(value)) return 0;
    constexpr double limit = std::numeric_limits<int>::max();
    return std::clamp(value, -limit, limit);
}

int truncated(double value) {
    return static_cast<int>(saturate(value));
}
int rounded(double value) {
    return static_cast<int>(std::round(saturate(value)));
}

}  // namespace

QSize PageViewSize(const Pdfium::Size& pageSize, const ScaleValues& scale) {
    // Both roundings matter: width 595.9 at zoom 1.5 and multiplier 4/3 gives 595, 892.5, 893,
    // then 1191; rounding once would give 1190.
    const int width = rounded(rounded(truncated(pageSize.width) * scale.contentScale) *
                              scale.dotsPerInchMultiplier);
    const int height = rounded(scale.dotsPerInchMultiplier *
                               rounded(scale.contentScale * truncated(pageSize.height)));
    return QSize(width, height);
}

CoordinatesTransformer PageTransformer(Pdfium::IPage::Rotation rotation, const Pdfium::Rect& box,
                                       const ScaleValues& scale) {
    return CoordinatesTransformer(
        rotation, QRectF(box.left, box.bottom, box.right - box.left, box.top - box.bottom),
        scale.contentScale, scale.dotsPerInchMultiplier);
}

QSize ThumbnailBox(const Pdfium::Size& pageSize, int biggerSide, int smallerSide) {
    const double width = truncated(pageSize.width);
    const double height = truncated(pageSize.height);
    const QSize box =
        width >= height ? QSize(biggerSide, smallerSide) : QSize(smallerSide, biggerSide);
    // Also keeps the divisions below from dividing by zero.
    if (width < 1 || height < 1 || box.isEmpty()) return box;
    const double fit = std::min(box.width() / width, box.height() / height);
    return QSize(std::max(1, rounded(width * fit)), std::max(1, rounded(height * fit)));
}

QSize RequestedImageSize(const QSize& logicalSize, double screenScale) {
    const double width = truncated(logicalSize.width() * screenScale);
    const double height = truncated(logicalSize.height() * screenScale);
    if (width < 1 || height < 1) return QSize();
    // The square root is there because the factor scales both sides: 4096 x 4096 has four times
    // the allowed pixels, so it shrinks by 0.5 to 2048 x 2048.
    const double shrink = std::min({1.0, kMaxImageSide / width, kMaxImageSide / height,
                                    std::sqrt(kMaxImagePixels / (width * height))});
    if (shrink >= 1.0) return QSize(static_cast<int>(width), static_cast<int>(height));
    // Truncating stays within the limits; a very thin page still keeps one pixel.
    return QSize(std::max(1, truncated(width * shrink)), std::max(1, truncated(height * shrink)));
}

bool IsShrunkToTheBound(const QSize& logicalSize, double screenScale) {
    const QSize image = RequestedImageSize(logicalSize, screenScale);
    return !image.isEmpty() && image != QSize(truncated(logicalSize.width() * screenScale),
                                              truncated(logicalSize.height() * screenScale));
}

QRect BoundedRegion(const QSize& pageSize, const QRect& wanted) {
    QRect region = wanted.intersected(QRect(QPoint(0, 0), pageSize));
    if (region.isEmpty()) return {};
    const QSize bounded = RequestedImageSize(region.size(), 1.0);
    if (bounded == region.size()) return region;
    QRect shrunk(QPoint(0, 0), bounded);
    // Centres on the part already cut to the page, not on `wanted`.
    shrunk.moveCenter(region.center());
    return shrunk.intersected(region);
}

int RoleSize(double points, double factor) {
    return truncated(points * factor);
}

}  // namespace Kestrix::PDF
