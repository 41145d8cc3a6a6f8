#pragma once

#include <memory>
#include <optional>

#include "DocumentState.h"
#include "PageObjectIndex.h"
#include "docengine/LiftedObject.h"

namespace Kestrix::PDF::Pdfium {

// IPage::LiftObjectAt over the page's current objects.
std::optional<LiftedObject> LiftObject(const std::shared_ptr<DocumentState>& document,
                                       const std::shared_ptr<const PageObjectIndex>& objects,
                                       double x, double y, int type, int metadataId);

}  // namespace Kestrix::PDF::Pdfium
