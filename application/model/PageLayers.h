#pragma once

#include "model/HighlightTextPageObject.h"
#include "model/Page.h"

namespace Kestrix::PDF {

// The page's first highlight layer of the type, or null when it has none.
HighlightTextPageObject* LayerOf(Page& page, PageObject::Type type);
inline HighlightTextPageObject* SelectionLayerOf(Page& page) {
    return LayerOf(page, PageObject::SelectionLayer);
}
inline HighlightTextPageObject* SearchLayerOf(Page& page) {
    return LayerOf(page, PageObject::SearchLayer);
}

}  // namespace Kestrix::PDF
