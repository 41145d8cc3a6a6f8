#pragma once

#include <cstdint>
#include <vector>

#include "docengine/IDocument.h"
#include "documenthub/PageMoveRule.h"

namespace Kestrix::PDF {

using PageIndexes = std::vector<std::uint32_t>;

bool PageExists(const Pdfium::IDocument& document, std::uint32_t page);
bool AllPagesExist(const Pdfium::IDocument& document, const PageIndexes& pages);
PageIndexes SortedUnique(PageIndexes pages);

// Deletions run in list order, each on the document as the previous ones left it.
bool DeletionsValid(int pageCount, const PageIndexes& pages);

}  // namespace Kestrix::PDF
