/*
 * Finds the block that moved pages form: pages 1 and 4 moved to 3 give start 2, count 2.
 */
#include "MovedPages.h"

#include <set>

namespace Kestrix::PDF {

MovedPages MovedPagesAfterMove(const QVariantList& pageIndexes, int to) {
    // A page listed twice must count once.
    std::set<int> pages;
    for (const QVariant& page : pageIndexes) pages.insert(page.toInt());
    int before = 0;
    for (const int page : pages)
        if (page < to) ++before;
    return {to - before, static_cast<int>(pages.size())};
}

}  // namespace Kestrix::PDF
