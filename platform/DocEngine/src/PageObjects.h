#pragma once

#include <memory>

#include "PageObjectIndex.h"
#include "docengine/IImageObject.h"
#include "docengine/IRedoableObject.h"
#include "docengine/IStyledTextObject.h"

namespace Kestrix::PDF::Pdfium {

// The object at `position` of the index, as the interface of its kind.
// Throws Kestrix::Exception (ErrorCode::Argument) for a position outside the index.
std::unique_ptr<IPageObject> MakePageObject(std::shared_ptr<DocumentState> document,
                                            std::shared_ptr<const PageObjectIndex> index,
                                            int position);

}  // namespace Kestrix::PDF::Pdfium
