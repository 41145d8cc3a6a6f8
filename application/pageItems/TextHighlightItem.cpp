/*
 * Turns a page's highlight layer into coloured rectangles and mirrors them as scene-graph nodes.
 * Page and type may be set in either order: findLayer() waits for both, then subscribes to the
 * layer. refresh() rebuilds m_rects from the layer's quads and schedules an update, in which
 * updatePaintNode() matches the nodes to them.
 */
#include "TextHighlightItem.h"

#include <glog/logging.h>

#include <QQuickWindow>
#include <QSGRectangleNode>
#include <cfloat>
#include <cmath>

#include "QmlTypeRegistrar.h"

namespace Kestrix::PDF::QML {

namespace {
const bool registered = (QmlTypeRegistrar::GetInstance()
                             .AddClass<TextHighlightItem>("TextHighlightItem")
                             .SetUri("kestrix.qmlitems"),
                         true);
}  // namespace

TextHighlightItem::TextHighlightItem(QQuickItem* parent) : QQuickItem(parent) {
    // Qt Quick calls updatePaintNode() only for items that carry this flag.
    setFlag(ItemHasContents);
    LOG(INFO) << "TextHighlightItem::TextHighlightItem(QQuickItem*): Rendering into Rectangles";
    connectParent();
}

TextHighlightItem::TextHighlightItem(const Page& page, QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    LOG(INFO) << "TextHighlightItem::TextHighlightItem(Page, QQuickItem*): Rendering into "
                 "Rectangles";
    setPage(page);
    connectParent();
}

// Runs from the constructors, so the size signals come from the parent given there. A parent set
// later is measured at the next refresh().
void TextHighlightItem::connectParent() {
    if (!parentItem()) return;
    connect(parentItem(), &QQuickItem::widthChanged, this, &TextHighlightItem::refresh);
    connect(parentItem(), &QQuickItem::heightChanged, this, &TextHighlightItem::refresh);
    followParentSize();
}

QVariant TextHighlightItem::page() const {
    return QVariant::fromValue(m_page);
}

void TextHighlightItem::setPage(const QVariant& page) {
    setPage(page.value<Page>());
}

void TextHighlightItem::setPage(const Page& page) {
    // A page with index -1 is ignored, and the page set before stays.
    if (page.GetPageIndex() == -1) return;
    m_page = page;
    findLayer();
    refresh();
}

void TextHighlightItem::setType(PageObject::Type type) {
    m_type = type;
    m_typeSet = true;
    findLayer();
    // The colour must be in place before refresh(), which writes it into each rectangle. Other
    // types keep the previous colour and object name.
    if (type == PageObject::SelectionLayer) {
        m_colour = kSelectionColour;
        setObjectName("SelectItem");
    } else if (type == PageObject::SearchLayer) {
        m_colour = kSearchHitColour;
        setObjectName("HighlightItem");
    }
    refresh();
}

void TextHighlightItem::findLayer() {
    if (!m_typeSet || m_page.GetPageIndex() == -1) return;
    for (const auto& object : m_page.GetPageObjects()) {
        if (!object || object->GetObjectType() != m_type) continue;
        // Null if the matching object is of another class; refresh() then clears the rectangles.
        auto* layer = qobject_cast<HighlightTextPageObject*>(object.get());
        // Returning here keeps the existing connection instead of adding a second one.
        if (layer == m_layer) return;
        disconnect(m_layerConnection);
        m_layer = layer;
        if (layer)
            m_layerConnection = connect(layer, &HighlightTextPageObject::highlightChanged, this,
                                        &TextHighlightItem::refresh);
        return;
    }
}

void TextHighlightItem::followParentSize() {
    QQuickItem* parent = parentItem();
    if (!parent) return;
    if (std::abs(width() - parent->width()) > DBL_EPSILON) setWidth(parent->width());
    if (std::abs(height() - parent->height()) > DBL_EPSILON) setHeight(parent->height());
}

void TextHighlightItem::refresh() {
    followParentSize();
    if (m_page.GetPageIndex() == -1 || !m_layer || !m_typeSet)
        m_rects.clear();
    else
        m_rects = JoinHighlightQuads(
            BuildHighlightQuads(*m_layer, m_page.GetTransformer().getPdfToGuiMatrix(), m_colour));
    update();
}

// One rectangle node per rectangle, reused as long as their number allows. The parent is a
// transform node so that the software renderer places rectangles added later (see PageNode).
QSGNode* TextHighlightItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    QSGNode* node = old ? old : new QSGTransformNode;
    // Surplus nodes go from the end: with five nodes and three rectangles, the last two are
    // deleted and the first three reused.
    while (node->childCount() > static_cast<int>(m_rects.size())) {
        QSGNode* last = node->lastChild();
        node->removeChildNode(last);
        delete last;
    }
    while (node->childCount() < static_cast<int>(m_rects.size()))
        node->appendChildNode(window()->createRectangleNode());
    QSGNode* child = node->firstChild();
    for (const HighlightRect& rect : m_rects) {
        // The cast holds because the children are all made by createRectangleNode() above.
        auto* rectangle = static_cast<QSGRectangleNode*>(child);
        rectangle->setRect(rect.rect);
        rectangle->setColor(rect.colour);
        child = child->nextSibling();
    }
    return node;
}

}  // namespace Kestrix::PDF::QML
