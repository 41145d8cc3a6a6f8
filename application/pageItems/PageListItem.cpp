/*
 * Draws one thumbnail at the size its preview handle reports. Assigning a handle swaps the active
 * one, subscribes to its signals and copies its current size and image into members. Later signals
 * refresh those members and schedule a repaint, which works from the cached copies alone.
 */
#include "PageListItem.h"

#include <glog/logging.h>

#include <QPainter>

#include "QmlTypeRegistrar.h"
#include "RenderTargetName.h"

namespace Kestrix::PDF::QML {

namespace {
// The comma expression runs the registration during static initialisation and then yields true for
// the constant.
const bool registered = (QmlTypeRegistrar::GetInstance()
                             .AddClass<PageListItem>("PageListItem")
                             .SetUri("kestrix.qmlitems"),
                         true);
const QColor kPlaceholderColour(248, 248, 248);
}  // namespace

PageListItem::PageListItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setRenderTarget(QQuickPaintedItem::Image);
    LOG(INFO) << "PageListItem::PageListItem(QQuickItem*): Rendering into "
              << RenderTargetName(renderTarget());
}

PageListItem::~PageListItem() {
    // Balances the Activate() of the last handle assigned in setPreview().
    m_preview.Deactivate();
}

QVariant PageListItem::preview() const {
    return QVariant::fromValue(m_preview);
}

void PageListItem::setPreview(const QVariant& value) {
    const UI::Preview preview = value.value<UI::Preview>();
    // An equal handle is neither reactivated nor connected again, but its size and image are still
    // read afresh below.
    if (preview != m_preview) {
        disconnect(m_imageConnection);
        disconnect(m_sizeConnection);
        m_preview.Deactivate();
        m_preview = preview;
        m_preview.Activate();
        // The sender is the member itself, which outlives each assignment, so without the
        // disconnects above every new handle would add another pair of connections. Queued
        // delivery runs the slots from the event loop, not inside the emitter.
        m_imageConnection = connect(&m_preview, &UI::Preview::PreviewImageChanged, this,
                                    &PageListItem::takeImage, Qt::QueuedConnection);
        m_sizeConnection = connect(&m_preview, &UI::Preview::SizeChanged, this,
                                   &PageListItem::followBoxSize, Qt::QueuedConnection);
    }
    m_boxSize = m_preview.GetSize();
    if (m_boxSize.width() > 0) setWidth(m_boxSize.width());
    if (m_boxSize.height() > 0) setHeight(m_boxSize.height());
    takeImage();
}

int PageListItem::imageWidth() const {
    return m_boxSize.width();
}

int PageListItem::imageHeight() const {
    return m_boxSize.height();
}

bool PageListItem::haveValidImage() {
    m_image = m_preview.GetImage();
    return !m_image.isNull();
}

void PageListItem::takeImage() {
    // Also asks for a render when the image is missing and the handle is active.
    m_image = m_preview.GetImage();
    // The repaint is scheduled even for a null image, so that the placeholder comes back.
    if (!m_image.isNull()) emit imageChanged();
    update();
}

void PageListItem::followBoxSize() {
    m_boxSize = m_preview.GetSize();
    if (qFuzzyCompare(width(), static_cast<qreal>(m_boxSize.width())) &&
        qFuzzyCompare(height(), static_cast<qreal>(m_boxSize.height())))
        return;
    setWidth(m_boxSize.width());
    setHeight(m_boxSize.height());
    update();
}

void PageListItem::paint(QPainter* painter) {
    const QRectF bounds = boundingRect();
    if (m_image.isNull()) {
        painter->fillRect(bounds, kPlaceholderColour);
        return;
    }
    const QPoint origin(static_cast<int>(bounds.x()), static_cast<int>(bounds.y()));
    painter->drawImage(QRect(origin, m_boxSize), m_image);
}

}  // namespace Kestrix::PDF::QML
