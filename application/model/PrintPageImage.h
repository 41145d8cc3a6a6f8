#pragma once

#include <documenthub/IPDFProvider.h>

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <cstdint>

namespace Kestrix::PDF::Printing {

// Renders a page for printing through the bridge (print view), waiting for it: fitted into the
// target rectangle and turned by a quarter when the page's orientation differs from the
// target's. A page that the engine cannot render gives a null image.
QImage RenderPageForPrint(IPDFProvider& provider, std::int64_t documentId, int index,
                          const QSizeF& pagePoints, const QRect& target);

}  // namespace Kestrix::PDF::Printing
