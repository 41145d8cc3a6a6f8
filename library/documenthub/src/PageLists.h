#pragma once

#include <cstdint>
#include <vector>

#include "docengine/IDocument.h"

namespace Kestrix::PDF {

using PageIndexes = std::vector<std::uint32_t>;

bool PageExists(const Pdfium::IDocument& document, std::uint32_t page);
bool AllPagesExist(const Pdfium::IDocument& document, const PageIndexes& pages);
PageIndexes SortedUnique(PageIndexes pages);

// Where moved pages go in once they were taken out: the drop target less the moved pages
// that stood above it, so that a selection straddling the target lands where it was dropped.
std::uint32_t MoveInsertionIndex(const PageIndexes& sortedPages, std::uint32_t target);

// Deletions run in list order, each on the document as the previous ones left it.
bool DeletionsValid(int pageCount, const PageIndexes& pages);

}  // namespace Kestrix::PDF
