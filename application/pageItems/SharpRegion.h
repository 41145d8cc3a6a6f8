#pragma once

#include <QRect>
#include <QSize>

class QQuickItem;

namespace Kestrix::PDF::QML {

// Whether a page drawn at `pageSize` device pixels is shown from a whole-page image shrunk to the
// memory bound, and so needs a sharp region over the part in view.
bool NeedsSharpRegion(const QSize& pageSize);

// The region to ask for when `visible` (device pixels of the page) is shown: the visible part
// with a margin of half its size on each side, so that short scrolls stay sharp without a new
// render, within the memory bound (the visible part keeps priority over the margin).
QRect SharpRegionFor(const QSize& pageSize, const QRect& visible);

// The part of the item, in its own coordinates, inside its window and inside every clipping
// ancestor (the page view's viewport); empty when it is hidden or outside them.
QRectF VisiblePartOf(const QQuickItem& item);

}  // namespace Kestrix::PDF::QML
