/*
 * Validates lists of zero-based page numbers against a page count and prepares them for edits;
 * nothing here changes a document.
 */
#include "PageLists.h"

#include <algorithm>

namespace Kestrix::PDF {

bool PageExists(const Pdfium::IDocument& document, std::uint32_t page) {
    const int count = document.GetPageCount();
    return count > 0 && page < static_cast<std::uint32_t>(count);
}

bool AllPagesExist(const Pdfium::IDocument& document, const PageIndexes& pages) {
    return std::all_of(pages.begin(), pages.end(),
                       [&](std::uint32_t page) { return PageExists(document, page); });
}

PageIndexes SortedUnique(PageIndexes pages) {
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

// Subtracts the listed pages that lie below the target: moving pages 1 and 3 to target 4 gives 4 -
// 2 = 2. The list must be sorted for the binary search and free of duplicates, or the count comes
// out wrong.
std::uint32_t MoveInsertionIndex(const PageIndexes& sortedPages, std::uint32_t target) {
    const auto below = std::lower_bound(sortedPages.begin(), sortedPages.end(), target);
    return target - static_cast<std::uint32_t>(below - sortedPages.begin());
}

bool DeletionsValid(int pageCount, const PageIndexes& pages) {
    // With 3 pages, {0, 0, 0} passes, but {2, 2} fails because only pages 0 and 1 are left.
    for (const std::uint32_t page : pages) {
        if (pageCount <= 0 || page >= static_cast<std::uint32_t>(pageCount)) return false;
        --pageCount;
    }
    return true;
}

}  // namespace Kestrix::PDF
