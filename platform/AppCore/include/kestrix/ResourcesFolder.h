#pragma once

#include <kestrix/ioPath.h>

namespace Kestrix::App {

// The installed resources folder: $FOLVEX_RESOURCES_DIR when set, else "../share/folvex"
// beside the executable. Always absolute, never the working directory.
ioPath GetPathToResources();

}  // namespace Kestrix::App
