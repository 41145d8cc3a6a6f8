/*
 * Relies on glog's signal handler, so crashes before the call leave no trace.
 */
#include "kestrix/CrashReportTracker.h"

#include <glog/logging.h>

namespace Kestrix {

void CrashReportTracker::Initialize() {
    google::InstallFailureSignalHandler();
}

}  // namespace Kestrix
