#pragma once

#include <QImage>
#include <QQuickPaintedItem>

namespace Kestrix::PDF::QML {

// A plain picture set from QML: the thumbnail that follows the pointer while pages are dragged.
class ThumbnailItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(int imageWidth READ imageWidth NOTIFY imageWidthChanged)
    Q_PROPERTY(int imageHeight READ imageHeight NOTIFY imageHeightChanged)
public:
    explicit ThumbnailItem(QQuickItem* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    int imageWidth() const { return m_image.width(); }
    int imageHeight() const { return m_image.height(); }

    void paint(QPainter* painter) override;

signals:
    void imageChanged();
    void imageWidthChanged();
    void imageHeightChanged();

private:
    QImage m_image;
};

}  // namespace Kestrix::PDF::QML
