/*
 * Gathers the conversion service's URL template, API key and optional certificate file into one
 * config. A non-empty environment value wins over the stored setting, and the certificate file is
 * named by the environment alone. Problems are logged but the config is returned all the same, so
 * IsComplete is the test of whether key and template can be used.
 */
#include "kestrix/remote/CloudServiceConfig.h"

#include <glog/logging.h>

#include "kestrix/remote/CloudProtocol.h"

namespace Kestrix::PDF::Converter {

namespace {

QString ReadValue(App::ISettingsManager const* settings, QProcessEnvironment const& environment,
                  const char* settingsKey, const char* environmentName) {
    // An unset variable and one set to nothing both read as empty, so neither hides the stored
    // setting.
    QString const overridden = environment.value(QString::fromLatin1(environmentName));
    if (!overridden.isEmpty()) {
        return overridden;
    }
    return settings ? QString::fromStdString(settings->GetString(settingsKey, {})) : QString();
}

}  // namespace

bool CloudServiceConfig::IsComplete() const {
    return !apiKey.isEmpty() && CloudProtocol::IsUsableTemplate(urlTemplate);
}

CloudServiceConfig ReadCloudServiceConfig(App::ISettingsManager const* settings,
                                          QProcessEnvironment const& environment) {
    CloudServiceConfig config;
    config.urlTemplate =
        ReadValue(settings, environment, kServiceUrlTemplateKey, kServiceUrlTemplateEnv);
    config.apiKey = ReadValue(settings, environment, kServiceApiKeyKey, kServiceApiKeyEnv);

    QString const caFile = environment.value(QString::fromLatin1(kServiceCaFileEnv));
    if (!caFile.isEmpty()) {
        // The assignment engages the optional even when the list is empty, and ServiceRequests
        // then replaces the default authorities with it. With no variable set it stays disengaged
        // and the defaults apply.
        config.caCertificates = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (config.caCertificates->isEmpty()) {
            // An empty list trusts nobody, so a broken file cannot widen trust.
            LOG(ERROR) << "No certificate could be read from " << caFile.toStdString();
        }
    }
    if (!config.urlTemplate.isEmpty() && !CloudProtocol::IsUsableTemplate(config.urlTemplate)) {
        LOG(ERROR) << "Conversion service URL template is not an https URL with \"%1\": "
                   << config.urlTemplate.toStdString();
    }
    return config;
}

}  // namespace Kestrix::PDF::Converter
