#include "PageItem.h"

#include <glog/logging.h>

#include <QPainter>

#include "ImageTransformItem.h"
#include "ObjectState.h"
#include "QmlTypeRegistrar.h"
#include "RenderTargetName.h"
#include "TextHighlightItem.h"
#include "TextTransformItem.h"

namespace Kestrix::PDF::QML {

namespace {
const bool registered =
    (QmlTypeRegistrar::GetInstance().AddClass<PageItem>("PageItem").SetUri("kestrix.qmlitems"),
     true);

}  // namespace

PageItem::PageItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setRenderTarget(QQuickPaintedItem::Image);
    LOG(INFO) << "PageItem::PageItem(QQuickItem*): Rendering into "
              << RenderTargetName(renderTarget());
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
    const Page page = value.value<Page>();
    if (page.GetPageIndex() == -1) return;

    // Object overlays point at the transformer of the handle's holder; a new holder needs new ones.
    const bool sameHolder = &page.GetTransformer() == &m_page.GetTransformer();
    if (page.GetPageIndex() != m_page.GetPageIndex() || !sameHolder) {
        tearDownOverlays();
        // Activation is not counted per item: the page this item let go is no longer shown here,
        // and keeping it active would keep its image and re-render it on every zoom.
        m_page.Deactivate();
    }
    m_page = page;
    m_imageConnection =
        connect(&m_page, &Page::ImageChanged, this, &PageItem::takeImage, Qt::QueuedConnection);
    m_sizeConnection =
        connect(&m_page, &Page::SizeChanged, this, &PageItem::updateSize, Qt::QueuedConnection);
    m_page.Activate();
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

void PageItem::paint(QPainter* painter) {
    const QRectF bounds = boundingRect();
    if (m_image.isNull())
        painter->fillRect(bounds, Qt::white);
    else
        painter->drawImage(bounds, m_image);
}

}  // namespace Kestrix::PDF::QML
