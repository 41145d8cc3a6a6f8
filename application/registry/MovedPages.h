#pragma once

#include <QVariantList>

namespace Kestrix::PDF {

// Where a block of moved pages lands, so that it can be selected afterwards.
struct MovedPages {
    int start = 0;
    int count = 0;
};

// The place of the listed pages after they were moved before the position `to` (counted
// before the move): the bridge removes the pages and puts them back together, in ascending
// order, at `to` less the listed pages that lay before it.
MovedPages MovedPagesAfterMove(const QVariantList& pageIndexes, int to);

}  // namespace Kestrix::PDF
