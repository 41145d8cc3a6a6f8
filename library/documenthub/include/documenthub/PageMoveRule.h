#pragma once

#include <cstdint>
#include <vector>

namespace Kestrix::PDF {

// Where moved pages go in once they were taken out: the drop target less the moved pages
// that stood above it, so that a selection straddling the target lands where it was dropped.
// The page model follows the same rule to know where the moved block now starts.
std::uint32_t MoveInsertionIndex(const std::vector<std::uint32_t>& sortedPages,
                                 std::uint32_t target);

}  // namespace Kestrix::PDF
