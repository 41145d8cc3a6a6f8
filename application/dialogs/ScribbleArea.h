#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

namespace Kestrix::PDF::UI {

// A fixed-size surface on which the left mouse button draws lines onto a transparent image.
class ScribbleArea : public QWidget {
    Q_OBJECT
public:
    ScribbleArea(const QSize& size, QWidget* parent);

    // The drawing cropped to its strokes; the whole (empty) image when nothing is drawn.
    QImage GetSignatureImage() const;
    void SetPenColor(const QColor& color);
    void SetPenWidth(int width);
    void ClearImage();

signals:
    void modified(bool isModified);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void drawLineTo(const QPoint& endPoint);

    int m_penWidth = 1;
    QColor m_penColor = Qt::black;
    QPoint m_lastPoint;
    QImage m_image;
};

}  // namespace Kestrix::PDF::UI
