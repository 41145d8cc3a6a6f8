/*
 * Ignores its argument; the note appears only at glog verbosity 30 or higher.
 */
#include "kestrix/CrashSender.h"

#include <glog/logging.h>

namespace Kestrix::Tracking {

void InitializeCrashSender(const std::shared_ptr<App::ICustomizationManager>& /*customization*/) {
    VLOG(30) << "Crash reports are kept in the local log only";
}

}  // namespace Kestrix::Tracking
