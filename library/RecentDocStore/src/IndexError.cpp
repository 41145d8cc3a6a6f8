/*
 * Logs a rejected recent-list index together with the caller's name and the current entry count.
 */
#include "IndexError.h"

#include <glog/logging.h>

namespace Kestrix::PDF {

void LogInvalidRecentIndex(const std::string& function, int index, size_t count) {
    LOG(ERROR) << function << ": Invalid recent document index requested: " << index
               << "; max index: " << count;
}

}  // namespace Kestrix::PDF
