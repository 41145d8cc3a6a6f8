/*
 * Draws an SVG file onto a transparent image, in its own colours or recoloured.
 */
#include "ImageRenderer.h"

#include <QPainter>
#include <QSvgRenderer>

QImage RenderGlyph(const QString& svgPath, const QSize& pixelSize, const QColor& color) {
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer svg(svgPath);
    // An unreadable SVG gives a null image.
    if (!svg.isValid()) return {};
    svg.setAspectRatioMode(Qt::KeepAspectRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    svg.render(&painter);
    if (color.isValid()) {
        // SourceIn keeps the alpha already drawn and replaces the colour, so smooth edges survive.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    painter.end();
    return image;
}
