#pragma once

#include <kestrix/ICustomizationManager.h>

#include <memory>

namespace Kestrix::Tracking {

// Crash reports stay in the local log: nothing is uploaded.
void InitializeCrashSender(const std::shared_ptr<App::ICustomizationManager>& customization);

}  // namespace Kestrix::Tracking
