/*
 * Forwards conversion, cancelling and the availability check to Impl, while the supported formats
 * come from a fixed table without asking the service. The settings constructor picks its store and
 * then delegates to the constructor that takes a finished configuration.
 */
#include "kestrix/remote/CloudController.h"

#include <kestrix/Application.h>

#include "CloudControllerImpl.h"
#include "kestrix/remote/CloudFormats.h"

namespace Kestrix::PDF::Converter {

namespace {

std::shared_ptr<App::ISettingsManager const> ProductStore() {
    App::Application const* application = App::Application::Instance();
    return application ? application->GetProductSettingsManager() : nullptr;
}

}  // namespace

// The pointer from ProductStore() is a temporary that lives until the delegated constructor
// returns, so the raw pointer stays valid while the settings are read.
CloudController::CloudController(std::shared_ptr<App::ISettingsManager const> settings)
    : CloudController(ReadCloudServiceConfig(settings ? settings.get() : ProductStore().get(),
                                             QProcessEnvironment::systemEnvironment())) {}

CloudController::CloudController(CloudServiceConfig config)
    : m_impl(std::make_unique<Impl>(this, std::move(config))) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
CloudController::~CloudController() = default;

bool CloudController::ConvertFile(Task const& task) {
    return m_impl->ConvertFile(task);
}

bool CloudController::CancelConvertation() {
    return m_impl->CancelConvertation();
}

std::map<QString, QStringList> CloudController::GetSupportedFormats() const {
    return CloudSupportedFormats();
}

bool CloudController::DoesServiceAvailable() {
    return m_impl->DoesServiceAvailable();
}

}  // namespace Kestrix::PDF::Converter
