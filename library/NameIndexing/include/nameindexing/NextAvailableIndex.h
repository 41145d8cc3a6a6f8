#pragma once

#include <regex>
#include <string>

#include "kestrix/ioPath.h"

namespace Kestrix {
namespace PDF {
namespace Util {

// One more than the largest number that capture group 1 of `pattern` finds in the names of the
// folder's direct entries (full matches only), in decimal digits of any length; "1" when none
// counts or the folder cannot be listed.
std::string GetNextAvaliableIndex(const ioPath& directory, const std::regex& pattern);

}  // namespace Util
}  // namespace PDF
}  // namespace Kestrix
