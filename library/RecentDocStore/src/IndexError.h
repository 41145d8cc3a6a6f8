#pragma once

#include <string>

namespace Kestrix::PDF {

// The error line for a recent-list index that is not below the number of entries.
void LogInvalidRecentIndex(const std::string& function, int index, size_t count);

}  // namespace Kestrix::PDF
