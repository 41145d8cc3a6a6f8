/*
 * Turns a text layer's highlight ranges into filled shapes in view coordinates, in two stages. The
 * first yields a transformed unit square per symbol; the second walks those squares in order and
 * compares each with the newest rectangle only.
 */
#include "HighlightGeometry.h"

#include <algorithm>
#include <cmath>

#include "model/HighlightTextPageObject.h"

namespace Kestrix::PDF::QML {

std::vector<HighlightQuad> BuildHighlightQuads(const HighlightTextPageObject& layer,
                                               const QMatrix& pdfToGui, const QColor& colour) {
    std::vector<HighlightQuad> quads;
    const int symbols = static_cast<int>(layer.GetSymbolsCount());
    // With no symbols the upper clamp bound below would be -1, under the lower bound 0, which
    // std::clamp does not allow.
    if (symbols == 0) return quads;
    const QTransform toView(pdfToGui);
    const int current = layer.GetCurrentSearchResult();
    for (int i = 0; i < layer.GetHighlightsCount(); ++i) {
        const auto range = layer.GetHighlightAtIndex(i);
        if (!range || range->first == -1 || range->second == -1) continue;
        const QColor fill = (current != -1 && current == i) ? kCurrentHitColour : colour;
        // With 5 symbols, the range (7, 3) becomes 3 to 4.
        const int first = std::clamp(std::min(range->first, range->second), 0, symbols - 1);
        const int last = std::clamp(std::max(range->first, range->second), 0, symbols - 1);
        for (int k = first; k <= last; ++k) {
            const SymbolDesc symbol = layer.GetSymbol(k);
            // Carries (0, 0) to the box's left bottom and (1, 1) to its right top; Qt applies a
            // product's left factor first.
            const QTransform unitToBox(symbol.right - symbol.left, 0, 0, symbol.top - symbol.bottom,
                                       symbol.left, symbol.bottom);
            quads.push_back({unitToBox * toView, fill});
        }
    }
    return quads;
}

std::vector<HighlightRect> JoinHighlightQuads(const std::vector<HighlightQuad>& quads) {
    constexpr double kTolerance = 0.5;  // view pixels
    std::vector<HighlightRect> rects;
    for (const HighlightQuad& quad : quads) {
        const QRectF rect = quad.transform.mapRect(QRectF(0, 0, 1, 1));
        if (!rects.empty()) {
            HighlightRect& last = rects.back();
            const bool sameLine = last.colour == quad.colour &&
                                  std::abs(last.rect.top() - rect.top()) <= kTolerance &&
                                  std::abs(last.rect.bottom() - rect.bottom()) <= kTolerance;
            // If the last rectangle spans 10 to 20, a box from 20.4 to 28 joins it, one from 20.6
            // does not.
            if (sameLine && rect.left() <= last.rect.right() + kTolerance &&
                rect.right() >= last.rect.left() - kTolerance) {
                last.rect = last.rect.united(rect);
                continue;
            }
        }
        rects.push_back({rect, quad.colour});
    }
    return rects;
}

}  // namespace Kestrix::PDF::QML
