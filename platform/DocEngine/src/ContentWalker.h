#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "EngineContext.h"
#include "PageObjectRecord.h"

namespace Kestrix::PDF::Pdfium {

// What a page's own content draws, in drawing order and page space: one text object per show
// operator (also those that show nothing, so that positions stay put while text is hidden),
// one object per image, path painting and shading. Form XObjects are entered; what they draw
// is listed but cannot be edited. Nothing for a page that draws more objects than are kept.
// Throws Kestrix::Exception when the content cannot be read.
std::optional<std::vector<PageObjectRecord>> WalkPageContent(
    const std::shared_ptr<EngineContext>& context, pdf_document* doc, pdf_obj* page);

}  // namespace Kestrix::PDF::Pdfium
