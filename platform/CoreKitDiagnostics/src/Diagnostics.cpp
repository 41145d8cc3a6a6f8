/*
 * Sets glog's process-wide flag, so the latest call wins.
 */
#include "kestrix/Diagnostics.h"

#include <glog/logging.h>

namespace Kestrix::Logging {

void SetLogBufLevel(int level) {
    FLAGS_logbuflevel = level;
}

}  // namespace Kestrix::Logging
