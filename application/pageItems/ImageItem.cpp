/*
 * Holds one image, offers its pixel size as the item's implicit size and schedules a repaint on
 * each replacement.
 */
#include "ImageItem.h"

namespace Kestrix::PDF::QML {

ImageItem::ImageItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setRenderTarget(QQuickPaintedItem::FramebufferObject);
}

void ImageItem::setImage(const QImage& image) {
    m_image = image;
    setImplicitWidth(image.width());
    setImplicitHeight(image.height());
    emit imageChanged();
    update();
}

}  // namespace Kestrix::PDF::QML
