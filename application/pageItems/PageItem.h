#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <map>

#include "model/Page.h"
#include "model/PageRegionImage.h"

namespace Kestrix::PDF::QML {

// Shows one page of the page view: the rendered page image and one overlay per page object (the
// selection and search layers; editable objects get theirs from the object overlays).
// The overlays are kept in an explicit id -> item map, so other children (hover frames, menus)
// never shift the pairing.
//
// Memory: the item draws through scene-graph textures of the page's own images, never through a
// picture of its own size. The whole-page image is bounded (kMaxImagePixels); beyond that zoom
// the item asks for a sharp region of the part in view, dropped again when the item leaves the
// view, so an item holds at most the bound of PageSizeRules.h whatever the page size and zoom.
class PageItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QVariant page READ page WRITE setPage NOTIFY pageChanged)
public:
    explicit PageItem(QQuickItem* parent = nullptr);
    ~PageItem() override;

    QVariant page() const;
    void setPage(const QVariant& page);

    // The overlay of the page object with this id, or null.
    Q_INVOKABLE QQuickItem* overlayForId(int id) const;

signals:
    void sizeChanged();
    void pageChanged();
    void createControls();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void tearDownOverlays();
    void createOverlays();
    void createHighlightLayer(int id, PageObject::Type type, const QVariant& page);
    void createImageOverlay(int id, PageObject* object);
    void createTextOverlay(int id, PageObject* object);
    void updateOverlayVisibility();
    void takeImage();
    void takeRegionImage();
    void updateSize();
    // Asks for the sharp region the part in view needs, or drops the one no longer needed.
    void updateRegion();
    void dropRegion();
    QRect visibleDevicePart(const QSize& pageSize) const;
    QRectF regionRect() const;

    Page m_page;
    std::map<int, QPointer<QQuickItem>> m_overlays;
    QMetaObject::Connection m_imageConnection;
    QMetaObject::Connection m_sizeConnection;
    QMetaObject::Connection m_regionConnection;
    QMetaObject::Connection m_frameConnection;
    QImage m_image;
    PageRegionImage m_region;
    bool m_imageChanged = true;
    bool m_regionChanged = true;
    // The newest sharp region asked for, in device pixels of the page drawn at m_askedPageSize.
    QSize m_askedPageSize;
    QRect m_askedRegion;
};

}  // namespace Kestrix::PDF::QML
