#pragma once

#include <QImage>
#include <QString>

#include "ImageManifest.h"

// Draws a glyph SVG into an image of the given pixel size; with a valid colour the glyph is
// used as a mask and filled with that colour, otherwise it keeps its own colours.
QImage RenderGlyph(const QString& svgPath, const QSize& pixelSize, const QColor& color);
