#pragma once

#include <QColor>
#include <QMatrix>
#include <QRectF>
#include <QTransform>
#include <vector>

namespace Kestrix::PDF {
class HighlightTextPageObject;
}

namespace Kestrix::PDF::QML {

// One filled symbol box of a highlight layer: the unit square under `transform`.
struct HighlightQuad {
    QTransform transform;
    QColor colour;
};

inline const QColor kSelectionColour(66, 150, 246, 144);
inline const QColor kSearchHitColour(255, 232, 128, 127);
inline const QColor kCurrentHitColour(255, 150, 50, 153);

// The quads a layer paints in view coordinates. Symbol indexes outside the layer's symbol list
// are clamped into it (ranges may come from another numbering); reversed ranges paint like
// ordered ones.
std::vector<HighlightQuad> BuildHighlightQuads(const HighlightTextPageObject& layer,
                                               const QMatrix& pdfToGui, const QColor& colour);

// One filled view rectangle of a highlight layer.
struct HighlightRect {
    QRectF rect;
    QColor colour;
};

// The quads as view rectangles, neighbours on one line joined into one, so that a selected line
// is one rectangle and touching glyph boxes do not darken where translucent fills overlap.
std::vector<HighlightRect> JoinHighlightQuads(const std::vector<HighlightQuad>& quads);

}  // namespace Kestrix::PDF::QML
