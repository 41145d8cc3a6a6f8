/*
 * Finds a page's layer by object type; a matching object that is no highlight layer gives null.
 */
#include "model/PageLayers.h"

namespace Kestrix::PDF {

HighlightTextPageObject* LayerOf(Page& page, PageObject::Type type) {
    for (const auto& object : page.GetPageObjects()) {
        if (object && object->GetObjectType() == type)
            return dynamic_cast<HighlightTextPageObject*>(object.get());
    }
    return nullptr;
}

}  // namespace Kestrix::PDF
