#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QVariant>
#include <map>

#include "model/Page.h"

namespace Kestrix::PDF::QML {

// Shows one page of the page view: the rendered page image and one overlay per page object (the
// selection and search layers; editable objects get theirs from the object overlays).
// The overlays are kept in an explicit id -> item map, so other children (hover frames, menus)
// never shift the pairing. The image is fetched on the GUI thread; paint() only draws it.
class PageItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QVariant page READ page WRITE setPage NOTIFY pageChanged)
public:
    explicit PageItem(QQuickItem* parent = nullptr);
    ~PageItem() override;

    QVariant page() const;
    void setPage(const QVariant& page);

    // The overlay of the page object with this id, or null.
    Q_INVOKABLE QQuickItem* overlayForId(int id) const;

    void paint(QPainter* painter) override;

signals:
    void sizeChanged();
    void pageChanged();
    void createControls();

private:
    void tearDownOverlays();
    void createOverlays();
    void createHighlightLayer(int id, PageObject::Type type, const QVariant& page);
    void createImageOverlay(int id, PageObject* object);
    void createTextOverlay(int id, PageObject* object);
    void updateOverlayVisibility();
    void takeImage();
    void updateSize();

    Page m_page;
    std::map<int, QPointer<QQuickItem>> m_overlays;
    QMetaObject::Connection m_imageConnection;
    QMetaObject::Connection m_sizeConnection;
    QImage m_image;
};

}  // namespace Kestrix::PDF::QML
