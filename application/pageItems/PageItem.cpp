#include "PageItem.h"

#include <glog/logging.h>

#include <QQuickWindow>

#include "ImageTransformItem.h"
#include "ObjectState.h"
#include "PageNode.h"
#include "QmlTypeRegistrar.h"
#include "SharpRegion.h"
#include "TextHighlightItem.h"
#include "TextTransformItem.h"

namespace Kestrix::PDF::QML {

namespace {
const bool registered =
    (QmlTypeRegistrar::GetInstance().AddClass<PageItem>("PageItem").SetUri("kestrix.qmlitems"),
     true);

}  // namespace

PageItem::PageItem(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    LOG(INFO) << "PageItem::PageItem(QQuickItem*): Rendering into Texture";
}

PageItem::~PageItem() {
    m_page.Deactivate();
}

QVariant PageItem::page() const {
    return QVariant::fromValue(m_page);
}

void PageItem::setPage(const QVariant& value) {
    disconnect(m_imageConnection);
    disconnect(m_sizeConnection);
    disconnect(m_regionConnection);
    const Page page = value.value<Page>();
    if (page.GetPageIndex() == -1) return;

    // Object overlays point at the transformer of the handle's holder; a new holder needs new ones.
    const bool samePage = &page.GetTransformer() == &m_page.GetTransformer();
    if (!samePage) {
        tearDownOverlays();
        // The page this item let go is no longer shown here; keeping it active would keep its
        // image and re-render it on every zoom.
        m_page.Deactivate();
        dropRegion();
    }
    m_page = page;
    m_imageConnection =
        connect(&m_page, &Page::ImageChanged, this, &PageItem::takeImage, Qt::QueuedConnection);
    m_sizeConnection =
        connect(&m_page, &Page::SizeChanged, this, &PageItem::updateSize, Qt::QueuedConnection);
    m_regionConnection = connect(&m_page, &Page::RegionImageChanged, this,
                                 &PageItem::takeRegionImage, Qt::QueuedConnection);
    if (!samePage) m_page.Activate();
    // A page shown before may have its size already: no change will tell this item. Taken on
    // the next turn, as a change would be, not while the list is still making its delegates.
    if (!m_page.GetPageSize().isEmpty())
        QMetaObject::invokeMethod(this, &PageItem::updateSize, Qt::QueuedConnection);
    createOverlays();
    updateOverlayVisibility();
    emit createControls();
    takeImage();
}

void PageItem::tearDownOverlays() {
    for (auto& [id, overlay] : m_overlays) {
        if (!overlay) continue;
        // Out of the child list at once, so nothing pairs with a doomed item this turn.
        overlay->setParent(nullptr);
        overlay->setParentItem(nullptr);
        overlay->deleteLater();
    }
    m_overlays.clear();
}

void PageItem::createOverlays() {
    const QVariant pageVariant = QVariant::fromValue(m_page);
    for (const auto& object : m_page.GetPageObjects()) {
        if (!object) continue;
        const int id = object->GetId();
        const PageObject::Type type = object->GetObjectType();
        const bool isLayer = type == PageObject::SelectionLayer || type == PageObject::SearchLayer;
        if (m_overlays.count(id) == 0) {
            if (isLayer)
                createHighlightLayer(id, type, pageVariant);
            else if (type == PageObject::Image)
                createImageOverlay(id, object.get());
            else if (type == PageObject::Text)
                createTextOverlay(id, object.get());
        } else if (isLayer) {
            if (auto* layer = qobject_cast<TextHighlightItem*>(m_overlays[id].data()))
                layer->setPage(pageVariant);
        }
    }
}

void PageItem::createHighlightLayer(int id, PageObject::Type type, const QVariant& page) {
    auto* layer = new TextHighlightItem(page.value<Page>(), this);
    layer->setType(type);
    m_overlays[id] = layer;
}

void PageItem::createImageOverlay(int id, PageObject* object) {
    auto* image = dynamic_cast<ImagePageObject*>(object);
    if (!image) return;
    m_overlays[id] = new ImageTransformItem(image, &m_page.GetTransformer(), this);
}

void PageItem::createTextOverlay(int id, PageObject* object) {
    auto* text = dynamic_cast<TextPageObject*>(object);
    if (!text) return;
    // A throw would end the program from inside a QML property write: the text stays unshown.
    try {
        m_overlays[id] = new TextTransformItem(text, &m_page.GetTransformer(), this);
    } catch (const std::logic_error& e) {
        LOG(ERROR) << "No overlay for text object " << id << ": " << e.what();
    }
}

void PageItem::updateOverlayVisibility() {
    for (const auto& object : m_page.GetPageObjects()) {
        if (!object) continue;
        auto it = m_overlays.find(object->GetId());
        if (it == m_overlays.end() || !it->second) continue;
        const bool visible = IsShownObject(*object);
        it->second->setVisible(visible);
        if (visible) it->second->update();
    }
}

QQuickItem* PageItem::overlayForId(int id) const {
    auto it = m_overlays.find(id);
    return it == m_overlays.end() ? nullptr : it->second.data();
}

void PageItem::takeImage() {
    // Also asks for a render when the image is missing and the page is active.
    m_image = m_page.GetStaticsImage();
    m_imageChanged = true;
    // A new page image may show new content: the sharp region is asked for again.
    m_askedRegion = QRect();
    update();
    updateRegion();
}

void PageItem::takeRegionImage() {
    const PageRegionImage region = m_page.GetRegionImage();
    // An answer that comes after the item stopped wanting it is let go at once.
    if (!region.IsNull() && m_askedRegion.isEmpty()) {
        m_page.SetRegionImage({});
        return;
    }
    m_region = region;
    m_regionChanged = true;
    update();
}

void PageItem::updateSize() {
    const QSize size = m_page.GetPageSize();
    if (qFuzzyCompare(width(), static_cast<qreal>(size.width())) &&
        qFuzzyCompare(height(), static_cast<qreal>(size.height())))
        return;
    if (size.width() > 0) setWidth(size.width());
    if (size.height() > 0) setHeight(size.height());
    update();
    emit sizeChanged();
}

void PageItem::updateRegion() {
    const double scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pageSize(static_cast<int>(width() * scale), static_cast<int>(height() * scale));
    const QRect visible = visibleDevicePart(pageSize);
    if (m_image.isNull() || visible.isEmpty() || !NeedsSharpRegion(pageSize)) {
        dropRegion();
        return;
    }
    if (m_askedPageSize == pageSize && m_askedRegion.contains(visible)) return;
    m_askedPageSize = pageSize;
    m_askedRegion = SharpRegionFor(pageSize, visible);
    m_page.RequestRegion(m_askedPageSize, m_askedRegion);
}

void PageItem::dropRegion() {
    m_askedRegion = QRect();
    m_askedPageSize = QSize();
    if (m_region.IsNull() && m_page.GetRegionImage().IsNull()) return;
    m_region = PageRegionImage();
    m_regionChanged = true;
    m_page.SetRegionImage({});
    update();
}

QRect PageItem::visibleDevicePart(const QSize& pageSize) const {
    const QRectF part = VisiblePartOf(*this);
    if (part.isEmpty()) return {};
    const double sx = pageSize.width() / width();
    const double sy = pageSize.height() / height();
    const QRectF device(part.x() * sx, part.y() * sy, part.width() * sx, part.height() * sy);
    return device.toAlignedRect().intersected(QRect(QPoint(0, 0), pageSize));
}

// Where the sharp region lies on the item now; scaled along while a zoom waits for a new one.
QRectF PageItem::regionRect() const {
    if (m_region.IsNull() || m_region.pageSize.isEmpty()) return {};
    const double sx = width() / m_region.pageSize.width();
    const double sy = height() / m_region.pageSize.height();
    const QRect& r = m_region.region;
    return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
}

QSGNode* PageItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<PageNode*>(old);
    if (!node) {
        node = new PageNode(window());
        m_imageChanged = m_regionChanged = true;
    }
    node->SetPageRect(boundingRect());
    node->SetRegionRect(regionRect());
    if (m_imageChanged) node->SetPageImage(m_image);
    if (m_regionChanged) node->SetRegionImage(m_region.image);
    m_imageChanged = m_regionChanged = false;
    return node;
}

void PageItem::geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChanged(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
    updateRegion();
}

// Scrolling moves an ancestor, not the item: the part in view is checked once per frame.
void PageItem::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange) {
        disconnect(m_frameConnection);
        if (value.window)
            m_frameConnection =
                connect(value.window, &QQuickWindow::afterAnimating, this, &PageItem::updateRegion);
    }
    QQuickItem::itemChange(change, value);
}

}  // namespace Kestrix::PDF::QML
