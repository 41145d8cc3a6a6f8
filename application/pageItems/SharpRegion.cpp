/*
 * Finds which part of a page is in view and how large a region to render around it.
 * VisiblePartOf() answers in item coordinates, while the other two functions take device pixels.
 */
#include "SharpRegion.h"

#include <QQuickItem>
#include <QQuickWindow>

#include "model/PageSizeRules.h"

namespace Kestrix::PDF::QML {

bool NeedsSharpRegion(const QSize& pageSize) {
    return IsShrunkToTheBound(pageSize, 1.0);
}

QRect SharpRegionFor(const QSize& pageSize, const QRect& visible) {
    const QRect shown = BoundedRegion(pageSize, visible);
    if (shown.isEmpty()) return {};
    // Half the size on each side doubles both dimensions: 400 x 300 asks for 800 x 600.
    const QRect withMargin =
        BoundedRegion(pageSize, shown.adjusted(-shown.width() / 2, -shown.height() / 2,
                                               shown.width() / 2, shown.height() / 2));
    // If bounding the enlarged region cut into the shown part, the margin is dropped altogether.
    return withMargin.contains(shown) ? withMargin : shown;
}

QRectF VisiblePartOf(const QQuickItem& item) {
    if (!item.window() || !item.isVisible() || item.width() <= 0 || item.height() <= 0) return {};
    QRectF part = item.boundingRect();
    for (QQuickItem* ancestor = item.parentItem(); ancestor; ancestor = ancestor->parentItem())
        if (ancestor->clip()) part &= item.mapRectFromItem(ancestor, ancestor->boundingRect());
    return part & item.mapRectFromScene(QRectF(QPointF(0, 0), item.window()->size()));
}

}  // namespace Kestrix::PDF::QML
