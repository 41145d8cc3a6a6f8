#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QSslCertificate>
#include <QString>
#include <chrono>
#include <optional>
#include <string>

#include "kestrix/ISettingsManager.h"

namespace Kestrix::PDF::Converter {

// Everything the cloud client needs to reach its service. Nothing here is
// compiled in: without a key and a usable template the service is unavailable.
struct CloudServiceConfig {
    QString urlTemplate;  // "https://<host>/v1/%1"
    QString apiKey;       // never logged
    // When set, exactly these authorities are trusted instead of the system's.
    std::optional<QList<QSslCertificate>> caCertificates;
    std::chrono::milliseconds pollInterval{1000};
    // Inactivity limit of every request of a task.
    std::chrono::milliseconds transferTimeout{60000};
    std::chrono::milliseconds availabilityTimeout{15000};
    // A conversion still reported as running after this long is given up.
    std::chrono::milliseconds conversionTimeout{std::chrono::minutes(30)};

    bool IsComplete() const;
};

inline constexpr const char* kServiceUrlTemplateKey = "conversionServiceUrlTemplate";
inline constexpr const char* kServiceApiKeyKey = "conversionServiceApiKey";

// Environment variables override the settings (test runs against a local service).
inline constexpr const char* kServiceUrlTemplateEnv = "FOLVEX_CONVERSION_URL_TEMPLATE";
inline constexpr const char* kServiceApiKeyEnv = "FOLVEX_CONVERSION_API_KEY";
inline constexpr const char* kServiceCaFileEnv = "FOLVEX_CONVERSION_CA_FILE";

// Keys of the product settings store. `settings` may be null: then only the
// environment is read.
CloudServiceConfig ReadCloudServiceConfig(App::ISettingsManager const* settings,
                                          QProcessEnvironment const& environment);

}  // namespace Kestrix::PDF::Converter
