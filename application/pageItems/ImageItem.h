#pragma once

#include <QImage>
#include <QQuickPaintedItem>

namespace Kestrix::PDF::QML {

// A painted item that holds one image and takes its size from it.
class ImageItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
public:
    explicit ImageItem(QQuickItem* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);

signals:
    void imageChanged();

private:
    QImage m_image;
};

}  // namespace Kestrix::PDF::QML
