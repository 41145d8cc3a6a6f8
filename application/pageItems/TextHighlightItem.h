#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <vector>

#include "HighlightGeometry.h"
#include "model/HighlightTextPageObject.h"
#include "model/Page.h"

namespace Kestrix::PDF::QML {

// Paints one highlight layer of a page (the selection or the search hits) over its parent page
// item. The rectangles are built on the GUI thread whenever the layer, the page or the size
// changes, and drawn as scene-graph rectangles: no picture of the page's size is ever made.
class TextHighlightItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QVariant page READ page WRITE setPage)
public:
    explicit TextHighlightItem(QQuickItem* parent = nullptr);
    TextHighlightItem(const Page& page, QQuickItem* parent);

    QVariant page() const;
    void setPage(const QVariant& page);
    void setPage(const Page& page);
    void setType(PageObject::Type type);
    PageObject::Type type() const { return m_type; }
    bool isTypeSet() const { return m_typeSet; }

    // The rectangles drawn now, in item coordinates.
    const std::vector<HighlightRect>& rects() const { return m_rects; }

public slots:
    void refresh();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    void connectParent();
    void findLayer();
    void followParentSize();

    Page m_page;
    bool m_typeSet = false;
    PageObject::Type m_type = PageObject::None;
    QPointer<HighlightTextPageObject> m_layer;
    QMetaObject::Connection m_layerConnection;
    QColor m_colour;
    std::vector<HighlightRect> m_rects;
};

}  // namespace Kestrix::PDF::QML
