#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Page.h"

namespace Kestrix::PDF::Pdfium {

// The page's annotations in file order as plain records, all of them or those of one subtype.
// Links carry their action already resolved into page space; no action is ever run.
std::vector<std::shared_ptr<IAnnotation>> ReadAnnotations(const Page& page,
                                                          std::optional<int> subtype);

}  // namespace Kestrix::PDF::Pdfium
