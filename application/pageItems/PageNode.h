#pragma once

#include <QImage>
#include <QRectF>
#include <QSGNode>

class QQuickWindow;
class QSGImageNode;
class QSGRectangleNode;

namespace Kestrix::PDF::QML {

// The scene-graph picture of a page: white, the page image scaled onto the whole page, and a
// sharp region image over the part it covers. Each image becomes one texture, made only when
// the image itself changes; moving or scaling the page only moves the nodes. Render thread.
// A transform node, not a plain one: Qt Quick's software renderer places children added after
// the first frame by their parent's recorded transform, which it keeps for transform nodes only.
class PageNode : public QSGTransformNode {
public:
    explicit PageNode(QQuickWindow* window);
    ~PageNode() override;

    void SetPageRect(const QRectF& rect);
    void SetPageImage(const QImage& image);
    void SetRegionImage(const QImage& image);
    void SetRegionRect(const QRectF& rect);

private:
    void setImage(QSGImageNode*& node, const QImage& image, QSGNode* before);

    QQuickWindow* m_window;
    QSGRectangleNode* m_white;
    QSGImageNode* m_page = nullptr;
    QSGImageNode* m_region = nullptr;
    QRectF m_pageRect;
    QRectF m_regionRect;
};

}  // namespace Kestrix::PDF::QML
