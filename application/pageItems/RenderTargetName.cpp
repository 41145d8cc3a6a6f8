/*
 * Maps a render target to its enumerator's name as a string literal; Image and any unlisted value
 * share the final return.
 */
#include "RenderTargetName.h"

namespace Kestrix::PDF::QML {

const char* RenderTargetName(QQuickPaintedItem::RenderTarget target) {
    switch (target) {
        case QQuickPaintedItem::FramebufferObject:
            return "FramebufferObject";
        case QQuickPaintedItem::InvertedYFramebufferObject:
            return "InvertedYFramebufferObject";
        case QQuickPaintedItem::Image:
            break;
    }
    return "Image";
}

}  // namespace Kestrix::PDF::QML
