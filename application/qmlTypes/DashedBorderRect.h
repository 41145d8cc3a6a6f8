/*
 * Declares a painted item whose border width, radius and colour can be set from QML, each through
 * a setter that also asks for a repaint.
 */
#pragma once

#include <QColor>
#include <QQuickPaintedItem>

namespace Kestrix::PDF::QML {

// A rounded rectangle outlined with a dashed line drawn inside the item's edges.
class DashedBorderRect : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(double radius READ radius WRITE setRadius)
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    explicit DashedBorderRect(QQuickItem* parent = nullptr);

    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // Also the path that paint() strokes, so a change here moves the outline.
    QRectF boundingRect() const override;
    void paint(QPainter* painter) override;

private:
    // At 0 QPen draws a cosmetic line one pixel wide, not nothing.
    double m_borderWidth = 0;
    double m_radius = 0;
    QColor m_color;
};

}  // namespace Kestrix::PDF::QML
