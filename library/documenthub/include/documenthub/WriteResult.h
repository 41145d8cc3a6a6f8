#pragma once

#include "documenthub/BridgeFuture.h"

namespace Kestrix::PDF {

// Waits for a save or an export of the bridge: true when the file was written. The failures
// the bridge passes on for the user (another program changed the file, signatures would
// break, the disk is full) count, logged, as not written, for callers that explain none.
bool Written(BridgeFuture<bool> result, const char* operation);

}  // namespace Kestrix::PDF
