/*
 * Fetches the two settings stores from the process-wide application object on each call, so
 * nothing is kept and a caller must test for null.
 */
#include "RunningStores.h"

#include <kestrix/Application.h>

namespace Kestrix::PDF::Settings {

std::shared_ptr<App::ISettingsManager> GeneralStore() {
    App::Application* app = App::Application::Instance();
    return app ? app->GetSettingsManager() : nullptr;
}

std::shared_ptr<App::ISettingsManager> ProductStore() {
    App::Application* app = App::Application::Instance();
    return app ? app->GetProductSettingsManager() : nullptr;
}

}  // namespace Kestrix::PDF::Settings
