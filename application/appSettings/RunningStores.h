#pragma once

#include <kestrix/ISettingsManager.h>

#include <memory>

namespace Kestrix::PDF::Settings {

// The stores of the running application object; null when there is none.
std::shared_ptr<App::ISettingsManager> GeneralStore();
std::shared_ptr<App::ISettingsManager> ProductStore();

}  // namespace Kestrix::PDF::Settings
