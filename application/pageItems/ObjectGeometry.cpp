/*
 * Does the matrix arithmetic for objects drawn as a transformed unit square: their bounding
 * rectangle in the view, and the uniform scale and page shift that answer a corner drag.
 */
#include "ObjectGeometry.h"

#include <QPointF>
#include <algorithm>
#include <cmath>

namespace Kestrix::PDF::QML {

QRectF UnitSquareBounds(const QMatrix& transform, const QMatrix& pdfToGui) {
    const QPointF corners[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Seeded from a real corner, so the bounds don't stretch to the view origin.
    QPointF first = pdfToGui.map(transform.map(corners[0]));
    QPointF topLeft = first;
    QPointF bottomRight = first;
    for (const QPointF& corner : corners) {
        const QPointF p = pdfToGui.map(transform.map(corner));
        topLeft = QPointF(std::min(topLeft.x(), p.x()), std::min(topLeft.y(), p.y()));
        bottomRight = QPointF(std::max(bottomRight.x(), p.x()), std::max(bottomRight.y(), p.y()));
    }
    return QRectF(topLeft, bottomRight);
}

std::optional<CornerResize> ComputeCornerResize(const QMatrix& transform, double overlayWidth,
                                                double diffX, const QString& corner) {
    if (!(overlayWidth > 0)) return std::nullopt;
    const double extentX = std::abs(transform.m11() + transform.m21());
    const double extentY = std::abs(transform.m12() + transform.m22());
    const double k = (overlayWidth + diffX) / overlayWidth;
    // An overlay 200 wide dragged by -50 gives k = 0.75; a drag of -200 gives 0 and is refused.
    if (!std::isfinite(k) || k <= 0) return std::nullopt;
    CornerResize result{k, 0.0, 0.0};
    if (corner == QLatin1String("leftTop")) {
        // With k = 0.75 an extent of 100 shifts by 25, the width lost.
        result.shiftX = extentX * (1 - k);
    } else if (corner == QLatin1String("rightBottom")) {
        result.shiftY = extentY * (1 - k);
    } else if (corner == QLatin1String("leftBottom")) {
        result.shiftX = extentX * (1 - k);
        result.shiftY = extentY * (1 - k);
    }
    return result;
}

}  // namespace Kestrix::PDF::QML
