#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "EngineContext.h"
#include "ObjectList.h"

namespace Kestrix::PDF::Pdfium {

// What a page's own content draws, in drawing order and page space: one text object per show
// operator (also those that show nothing, so that positions stay put while text is hidden),
// one object per image, path painting and shading. Form XObjects are entered; what they draw
// is listed but cannot be edited. Nothing for a page that draws more objects than are kept.
// Throws Kestrix::Exception when the content cannot be read.
std::optional<ObjectList> WalkPageContent(const std::shared_ptr<EngineContext>& context,
                                          pdf_document* doc, pdf_obj* page);

// The page's objects once the content stream `appended` is drawn after all that `before` lists,
// starting from the page's initial graphics state: `before` followed by what the stream draws.
// Reads only that stream. Nothing when the page then draws more objects than are kept.
std::optional<ObjectList> WalkAppendedContent(const std::shared_ptr<EngineContext>& context,
                                              pdf_document* doc, pdf_obj* page, pdf_obj* appended,
                                              const ObjectList& before);

// The object the walker records for the operators that stand in for the hidden show operator
// `shown` (its replacement, whose show operator has `signature`): a show of nothing that moves
// the text position as `shown` did and that nothing links to.
PageObjectRecord HiddenShow(const PageObjectRecord& shown, std::uint64_t signature);

}  // namespace Kestrix::PDF::Pdfium
