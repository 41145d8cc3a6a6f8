/*
 * Turns left-button mouse drags into strokes on an in-memory image and hands that image back
 * cropped. A press only records where the stroke starts; each move then draws one segment into the
 * image, reports modified(true) and requests a repaint, which paintEvent serves by copying from
 * the image. The image alone holds the drawing, so clearing or reading it does not depend on
 * painting.
 */
#include "ScribbleArea.h"

#include <QMouseEvent>
#include <QPainter>

namespace Kestrix::PDF::UI {

namespace {
// The smallest rectangle holding every pixel that is not fully transparent; null when none is.
QRect OpaqueBounds(const QImage& image) {
    // The bounds start inside out, so the first hit sets all four, and right stays -1 when there
    // is none. The corners are inclusive: hits at (10, 20) and (30, 25) give a 21 by 6 rectangle.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}
}  // namespace

ScribbleArea::ScribbleArea(const QSize& size, QWidget* parent)
    : QWidget(parent), m_image(size, QImage::Format_ARGB32) {
    // A new QImage has undefined pixels; without this, OpaqueBounds could find strokes nobody
    // drew.
    m_image.fill(Qt::transparent);
    setFixedSize(size);
}

QImage ScribbleArea::GetSignatureImage() const {
    const QRect bounds = OpaqueBounds(m_image);
    return bounds.isNull() ? m_image : m_image.copy(bounds);
}

void ScribbleArea::SetPenColor(const QColor& color) {
    m_penColor = color;
}

void ScribbleArea::SetPenWidth(int width) {
    m_penWidth = width;
}

void ScribbleArea::ClearImage() {
    m_image.fill(Qt::transparent);
    emit modified(false);
    update();
}

void ScribbleArea::mousePressEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) m_lastPoint = event->localPos().toPoint();
}

void ScribbleArea::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) drawLineTo(event->localPos().toPoint());
}

void ScribbleArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.drawImage(dirty, m_image, dirty);
}

void ScribbleArea::drawLineTo(const QPoint& endPoint) {
    QPainter painter(&m_image);
    painter.setPen(QPen(m_penColor, m_penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(m_lastPoint, endPoint);
    emit modified(true);
    // Half the pen plus a margin for the round caps: width 8 repaints 6 pixels beyond the segment.
    // m_lastPoint moves on only afterwards, because the rectangle needs both ends.
    const int reach = m_penWidth / 2 + 2;
    update(QRect(m_lastPoint, endPoint).normalized().adjusted(-reach, -reach, reach, reach));
    m_lastPoint = endPoint;
}

}  // namespace Kestrix::PDF::UI
