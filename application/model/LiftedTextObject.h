#pragma once

#include <documenthub/IPDFProvider.h>

#include <memory>

#include "model/TextPageObject.h"

namespace Kestrix::PDF {

// The editable text the page model makes of a lifted run: in state Parsed, with the run's
// font, size, colour and placement, writing back under the id its source is hidden with.
std::shared_ptr<TextPageObject> LiftedTextObject(const IPDFProvider::LiftedObjectInfo& lifted);

}  // namespace Kestrix::PDF
