#pragma once

#include <cstdint>

#include "documenthub/IPDFProvider.h"

namespace Kestrix::PDF {

// Lets later saves of the open document `id` write it whole even where that invalidates its
// digital signatures (the engine refuses until then). Waits until the worker has taken it, so
// that a save submitted afterwards is bound by it; false when that failed (logged).
bool AllowBreakingSignatures(IPDFProvider& provider, std::int64_t id);

// A copy of an open document made only to read its pages elsewhere (converting, merging) is
// written without its protection, which no signature survives; so it may break them.
bool SaveReadableCopy(IPDFProvider& provider, std::int64_t id, const ioPath& path);

}  // namespace Kestrix::PDF
