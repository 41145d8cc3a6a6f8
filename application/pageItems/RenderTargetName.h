#pragma once

#include <QQuickPaintedItem>

namespace Kestrix::PDF::QML {

// "Image", "FramebufferObject" or "InvertedYFramebufferObject", for the items' start-up log line.
const char* RenderTargetName(QQuickPaintedItem::RenderTarget target);

}  // namespace Kestrix::PDF::QML
