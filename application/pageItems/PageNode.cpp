/*
 * Stacks a page's layers as child nodes, the later ones painted over the earlier: white, page
 * image, region image. A rectangle and its image may arrive in either order, because the image
 * setters reapply the stored rectangle to the new node.
 */
#include "PageNode.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>

namespace Kestrix::PDF::QML {

PageNode::PageNode(QQuickWindow* window)
    : m_window(window), m_white(window->createRectangleNode()) {
    m_white->setColor(Qt::white);
    appendChildNode(m_white);
}

void PageNode::SetPageRect(const QRectF& rect) {
    m_pageRect = rect;
    m_white->setRect(rect);
    if (m_page) m_page->setRect(rect);
}

void PageNode::SetRegionRect(const QRectF& rect) {
    m_regionRect = rect;
    if (m_region) m_region->setRect(rect);
}

void PageNode::SetPageImage(const QImage& image) {
    // With the region node as the anchor, a page image that arrives late still goes beneath it.
    setImage(m_page, image, m_region);
    if (m_page) m_page->setRect(m_pageRect);
}

void PageNode::SetRegionImage(const QImage& image) {
    setImage(m_region, image, nullptr);
    if (m_region) m_region->setRect(m_regionRect);
}

// A new node per image. The texture is deleted here with its node rather than left to the
// node's ownership flag, which not every scene-graph backend honours.
void PageNode::setImage(QSGImageNode*& node, const QImage& image, QSGNode* before) {
    if (node) {
        removeChildNode(node);
        // Fetched while the node still exists, since deleting the node would lose the pointer.
        QSGTexture* texture = node->texture();
        delete node;
        delete texture;
        node = nullptr;
    }
    if (image.isNull()) return;
    node = m_window->createImageNode();
    node->setFiltering(QSGTexture::Linear);
    node->setTexture(m_window->createTextureFromImage(image));
    if (before)
        insertChildNodeBefore(node, before);
    else
        appendChildNode(node);
}

PageNode::~PageNode() {
    // The child nodes are still alive here: the base destructor deletes them after this body, so
    // just the textures are freed.
    for (QSGImageNode* node : {m_page, m_region})
        if (node) delete node->texture();
}

}  // namespace Kestrix::PDF::QML
