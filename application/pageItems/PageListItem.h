#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>

#include "model/Preview.h"

namespace Kestrix::PDF::QML {

// One cell picture of the thumbnail panel. Holds its thumbnail active while it exists, so only
// the thumbnails of existing cells are rendered and kept. paint() only draws the image fetched
// on the GUI thread.
class PageListItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QVariant preview READ preview WRITE setPreview NOTIFY imageChanged)
    Q_PROPERTY(int imageWidth READ imageWidth NOTIFY imageWidthChanged)
    Q_PROPERTY(int imageHeight READ imageHeight NOTIFY imageHeightChanged)
public:
    explicit PageListItem(QQuickItem* parent = nullptr);
    ~PageListItem() override;

    QVariant preview() const;
    void setPreview(const QVariant& preview);

    Q_INVOKABLE int imageWidth() const;
    Q_INVOKABLE int imageHeight() const;
    Q_INVOKABLE bool haveValidImage();

    void paint(QPainter* painter) override;

signals:
    void imageChanged();
    void sizeChanged();
    void imageWidthChanged();
    void imageHeightChanged();

private:
    void takeImage();
    void followBoxSize();

    UI::Preview m_preview;
    QMetaObject::Connection m_imageConnection;
    QMetaObject::Connection m_sizeConnection;
    QImage m_image;
    QSize m_boxSize;
};

}  // namespace Kestrix::PDF::QML
