#pragma once

#include <memory>

#include "kestrix/AbstractConverter.h"
#include "kestrix/remote/CloudServiceConfig.h"

namespace Kestrix::PDF::Converter {

// Converts office, web, text, e-book and DjVu files to PDF and back through the
// cloud conversion service. Any number of tasks run at once; each is a chain of
// requests driven by the service's replies.
class CloudController : public AbstractConverter {
    Q_OBJECT

public:
    // Reads the service settings at run time (see ReadCloudServiceConfig) from
    // `settings`, or else from the running application's product store.
    explicit CloudController(std::shared_ptr<App::ISettingsManager const> settings = nullptr);
    explicit CloudController(CloudServiceConfig config);
    ~CloudController() override;

    bool ConvertFile(Task const& task) override;
    bool CancelConvertation() override;
    std::map<QString, QStringList> GetSupportedFormats() const override;
    // Blocks in a nested event loop until the service answers or times out.
    bool DoesServiceAvailable() override;

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Kestrix::PDF::Converter
