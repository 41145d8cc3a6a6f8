#pragma once

#include <kestrix/ioPath.h>

#include <QStringList>
#include <map>

#include "kestrix/ICustomizationManager.h"

namespace Kestrix::App {

// Customization read from an INI file. A relative file name is looked up only in the installed
// resources folder, so a file in the working directory can never change the program. A missing
// or unreadable file leaves the built-in values. Sections and keys:
//   [Product] SettingsName, ProductSettingsName, ApplicationName, Version, ProductName,
//             Organization, UpdatesDisabled
//   [Links]   one key per link name (e.g. HOMEPAGE_URL)
//   [Tracking] Configuration, Version
//   [Controls] Hidden, Disabled (lists of object names)
class CustomizationManager : public ICustomizationManager {
public:
    explicit CustomizationManager(const ioPath& file);

    std::string GetSettingsName() const override { return m_settingsName; }
    std::string GetProductSettingsName() const override { return m_productSettingsName; }
    std::string GetApplicationName() const override { return m_applicationName; }
    int GetVersionNumber() const override { return m_version; }
    std::string GetProductName() const override { return m_productName; }
    std::string GetProductNameWithOrgVersioned() const override;
    bool AreUpdatesDisabled() const override { return m_updatesDisabled; }
    std::string GetLink(const std::string& linkName) const override;
    std::string GetTrackerConfiguration() const override { return m_trackerConfiguration; }
    std::string GetVersionValue() const override { return m_trackerVersion; }
    void SetLocale(const std::string& locale) override { m_locale = locale; }
    std::string GetLocale() const override { return m_locale; }
    void ApplyCustomization(QObject* target) const override;

    const ioPath& File() const { return m_file; }

private:
    void read();

    ioPath m_file;
    std::string m_settingsName = "Folvex";
    std::string m_productSettingsName = "FolvexProduct";
    std::string m_applicationName = "Folvex";
    int m_version = 1;
    std::string m_organization = "Kestrix";
    std::string m_productName = "Folvex";
    bool m_updatesDisabled = false;
    std::string m_trackerConfiguration;
    std::string m_trackerVersion;
    std::string m_locale;
    std::map<std::string, std::string> m_links;
    QStringList m_hidden;
    QStringList m_disabled;
};

}  // namespace Kestrix::App
