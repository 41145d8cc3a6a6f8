#pragma once

#include <string>

namespace Kestrix {
namespace PDF {

// Returns a folder under `base` owned by the current user with mode 0700, creating it when
// needed; a folder of that name that is someone else's or a symlink is never used.
// Empty when no such folder can be made.
std::string PrivateTempFolder(const std::string& base);

}  // namespace PDF
}  // namespace Kestrix
