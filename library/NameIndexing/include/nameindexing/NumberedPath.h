#pragma once

#include <cstddef>
#include <vector>

#include "kestrix/ioPath.h"

namespace Kestrix {
namespace PDF {
namespace Util {

// For a taken path "<folder>/<base>.<ext>": "<folder>/<base>(n).<ext>", with n one more than the
// largest number the folder already uses in that form (letters compared ignoring ASCII case).
// A name without a dot gets "<base>(n)". The new path is not checked again.
ioPath GetNumberedPath(const ioPath& taken);
// The `count` paths GetNumberedPath gives one after the other when each is taken before the
// next is asked for, from one reading of the folder.
std::vector<ioPath> GetNumberedPaths(const ioPath& taken, std::size_t count);

}  // namespace Util
}  // namespace PDF
}  // namespace Kestrix
