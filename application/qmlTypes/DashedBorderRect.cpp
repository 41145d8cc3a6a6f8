/*
 * Paints a dashed rounded outline and makes the item available to QML. The setters store a value
 * and call update(), which schedules a later paint() that reads all three values together.
 */
#include "DashedBorderRect.h"

#include <QPainter>
#include <QPainterPath>

#include "QmlTypeRegistrar.h"

namespace Kestrix::PDF::QML {

namespace {
// The comma expression yields true for the constant; the temporary Helper is destroyed at the end
// of this initialiser, and that queues the type.
const bool registered = (QmlTypeRegistrar::GetInstance()
                             .AddClass<DashedBorderRect>("DashedBorderRect")
                             .SetUri("kestrix.qmlitems"),
                         true);
}  // namespace

DashedBorderRect::DashedBorderRect(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void DashedBorderRect::setBorderWidth(double width) {
    m_borderWidth = width;
    update();
}

void DashedBorderRect::setRadius(double radius) {
    m_radius = radius;
    update();
}

void DashedBorderRect::setColor(const QColor& color) {
    m_color = color;
    update();
}

// In the item's own coordinates, so the outline stays on the item wherever it is placed.
QRectF DashedBorderRect::boundingRect() const {
    // A stroke is centred on its path, so the inset keeps it inside: with width 100 and border 2
    // the path runs from 2 to 98 and the ink from 1 to 99.
    return QRectF(m_borderWidth, m_borderWidth, width() - 2 * m_borderWidth,
                  height() - 2 * m_borderWidth);
}

void DashedBorderRect::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(boundingRect(), m_radius, m_radius, Qt::AbsoluteSize);
    const QPen pen(QBrush(m_color), m_borderWidth, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    painter->fillPath(path, Qt::transparent);
    painter->strokePath(path, pen);
}

}  // namespace Kestrix::PDF::QML
