#include "kestrix/remote/CloudController.h"

#include "CloudControllerImpl.h"
#include "kestrix/remote/CloudFormats.h"

namespace Kestrix::PDF::Converter {

CloudController::CloudController(std::shared_ptr<ICloudSettingsReader const> settings)
    : CloudController(
          ReadCloudServiceConfig(settings.get(), QProcessEnvironment::systemEnvironment())) {}

CloudController::CloudController(CloudServiceConfig config)
    : m_impl(std::make_unique<Impl>(this, std::move(config))) {}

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
