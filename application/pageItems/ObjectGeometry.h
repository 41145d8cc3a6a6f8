#pragma once

#include <QMatrix>
#include <QRectF>
#include <QString>
#include <optional>

namespace Kestrix::PDF::QML {

// The view rectangle that holds the unit square carried by `transform` and then `pdfToGui`.
QRectF UnitSquareBounds(const QMatrix& transform, const QMatrix& pdfToGui);

// The page-space scale and shift of a corner resize: the scale follows the horizontal drag, and
// the shift keeps the corner opposite the dragged one (`corner`) in place. Nothing when the
// overlay has no width or the drag would flip or vanish the image.
struct CornerResize {
    double factor;
    double shiftX;
    double shiftY;
};
std::optional<CornerResize> ComputeCornerResize(const QMatrix& transform, double overlayWidth,
                                                double diffX, const QString& corner);

}  // namespace Kestrix::PDF::QML
