#pragma once

#include "kestrix/ioPath.h"

namespace Kestrix {
namespace PDF {
namespace Util {

// For a taken path "<folder>/<base>.<ext>": "<folder>/<base>(n).<ext>", with n one more than the
// largest number the folder already uses in that form (letters compared ignoring ASCII case).
// A name without a dot gets "<base>(n)". The new path is not checked again.
ioPath GetNumberedPath(const ioPath& taken);

}  // namespace Util
}  // namespace PDF
}  // namespace Kestrix
