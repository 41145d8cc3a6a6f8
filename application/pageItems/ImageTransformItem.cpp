#include "ImageTransformItem.h"

#include <QPainter>
#include <cmath>
#include <stdexcept>

#include "ObjectGeometry.h"
#include "ObjectState.h"
#include "model/PageSizeRules.h"

namespace Kestrix::PDF::QML {

ImageTransformItem::ImageTransformItem(QQuickItem* parent) : ImageItem(parent) {
    throw std::logic_error("Wrong class usage, do not use this ImageTransformItem ctor!");
}

ImageTransformItem::ImageTransformItem(ImagePageObject* object,
                                       const CoordinatesTransformer* transformer,
                                       QQuickItem* parent)
    : ImageItem(parent), m_object(object), m_transformer(transformer) {
    if (!m_transformer) throw std::logic_error("Empty transform ptr!");
    setObjectName(QStringLiteral("ImageTransformItem"));
    if (m_object) {
        setImage(m_object->GetImage());
        placeByObject();
        connect(m_object, &PageObject::objectChanged, this, &ImageTransformItem::refresh);
        setVisible(IsShownObject(*m_object));
    }
}

void ImageTransformItem::refresh() {
    if (!m_object) return;
    setVisible(IsShownObject(*m_object));
    placeByObject();
    update();
}

void ImageTransformItem::placeByObject() {
    if (!m_object) throw std::logic_error("Empty image object!");
    if (image().isNull()) return;
    const QRectF bounds =
        UnitSquareBounds(m_object->GetTransform(), m_transformer->getPdfToGuiMatrix());
    setX(bounds.x());
    setY(bounds.y());
    setWidth(bounds.width());
    setHeight(bounds.height());
    // The painted texture follows the overlay's size only up to the page images' bound: a
    // picture placed over a whole page at a large zoom would otherwise need gigabytes.
    const QSize texture = RequestedImageSize(
        QSize(static_cast<int>(std::ceil(width())), static_cast<int>(std::ceil(height()))), 1.0);
    if (!texture.isEmpty()) setTextureSize(texture);
}

void ImageTransformItem::remove() {
    if (!m_object) return;
    m_object->Remove();
    refresh();
}

void ImageTransformItem::translateObj(double dX, double dY) {
    if (!m_object || !std::isfinite(dX) || !std::isfinite(dY)) return;
    const QPointF shift = m_transformer->getGuiToPdfOffsetMatrix().map(QPointF(dX, dY));
    m_object->Translate(shift.x(), shift.y());
    refresh();
}

void ImageTransformItem::rotateObj(double alpha) {
    // A non-finite angle would be written into the page.
    if (!m_object || !std::isfinite(alpha)) return;
    m_object->Rotate(alpha);
    refresh();
}

void ImageTransformItem::resizeObj(double diffX, double /*diffY*/, const QString& resizeType) {
    if (!m_object) return;
    const auto resize = ComputeCornerResize(m_object->GetTransform(), width(), diffX, resizeType);
    if (!resize) return;
    m_object->Scale(resize->factor, resize->factor);
    m_object->Translate(resize->shiftX, resize->shiftY);
    refresh();
}

int ImageTransformItem::getObjectId() const {
    return m_object ? m_object->GetId() : -1;
}

// Geometry was settled on the GUI thread by refresh(); here the image is only drawn, in item
// coordinates, which the painter maps onto the texture whatever its size and pixel ratio.
void ImageTransformItem::paint(QPainter* painter) {
    const QImage source = image();
    if (source.isNull() || !m_object) {
        painter->fillRect(boundingRect(), Qt::white);
        return;
    }
    const QMatrix world = m_object->GetTransform() * m_transformer->getPdfToGuiMatrix() *
                          QMatrix(1, 0, 0, 1, -x(), -y());
    painter->setWorldTransform(QTransform(world), true);
    // The image is scaled once to the pixels it covers on the texture, within the bound.
    const QTransform device = painter->combinedTransform();
    const QPointF p0 = device.map(QPointF(0, 0));
    const QPointF p1 = device.map(QPointF(1, 0));
    const QPointF p2 = device.map(QPointF(0, 1));
    const QSize covered(static_cast<int>(std::hypot(p1.x() - p0.x(), p1.y() - p0.y())),
                        static_cast<int>(std::hypot(p2.x() - p0.x(), p2.y() - p0.y())));
    const QImage scaled = source.mirrored(false, true)
                              .scaled(RequestedImageSize(covered, 1.0).expandedTo(QSize(1, 1)),
                                      Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter->drawImage(QRectF(0, 0, 1, 1), scaled);
}

}  // namespace Kestrix::PDF::QML
