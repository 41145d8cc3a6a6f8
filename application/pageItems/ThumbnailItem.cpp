/*
 * Shows one image stretched over the item's bounds, or plain white while the image is null.
 */
#include "ThumbnailItem.h"

#include <glog/logging.h>

#include <QPainter>

#include "QmlTypeRegistrar.h"
#include "RenderTargetName.h"

namespace Kestrix::PDF::QML {

namespace {
const bool registered = (QmlTypeRegistrar::GetInstance()
                             .AddClass<ThumbnailItem>("ThumbnailItem")
                             .SetUri("kestrix.qmlitems"),
                         true);
}  // namespace

ThumbnailItem::ThumbnailItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setRenderTarget(QQuickPaintedItem::Image);
    LOG(INFO) << "ThumbnailItem::ThumbnailItem(QQuickItem*): Rendering into "
              << RenderTargetName(renderTarget());
}

void ThumbnailItem::setImage(const QImage& image) {
    // The old size is taken before the assignment so that only a real change is announced: going
    // from 100 x 140 to 100 x 150 emits imageHeightChanged but not imageWidthChanged. The signals
    // follow the assignment, so handlers already read the new image.
    const QSize old = m_image.size();
    m_image = image;
    emit imageChanged();
    if (old.width() != m_image.width()) emit imageWidthChanged();
    if (old.height() != m_image.height()) emit imageHeightChanged();
    update();
}

void ThumbnailItem::paint(QPainter* painter) {
    if (m_image.isNull())
        painter->fillRect(boundingRect(), Qt::white);
    else
        painter->drawImage(boundingRect(), m_image);
}

}  // namespace Kestrix::PDF::QML
