#include "SharpRegion.h"

#include "model/PageSizeRules.h"

namespace Kestrix::PDF::QML {

bool NeedsSharpRegion(const QSize& pageSize) {
    return !pageSize.isEmpty() && RequestedImageSize(pageSize, 1.0) != pageSize;
}

QRect SharpRegionFor(const QSize& pageSize, const QRect& visible) {
    const QRect shown = BoundedRegion(pageSize, visible);
    if (shown.isEmpty()) return {};
    const QRect withMargin =
        BoundedRegion(pageSize, shown.adjusted(-shown.width() / 2, -shown.height() / 2,
                                               shown.width() / 2, shown.height() / 2));
    return withMargin.contains(shown) ? withMargin : shown;
}

}  // namespace Kestrix::PDF::QML
