#pragma once

#include <string>

class QObject;

namespace Kestrix::App {

// What a distributor's customization of the build decides: store names, product naming,
// links, whether updates are offered, and which controls are hidden or disabled.
class ICustomizationManager {
public:
    virtual ~ICustomizationManager() = default;

    virtual std::string GetSettingsName() const = 0;
    virtual std::string GetProductSettingsName() const = 0;  // empty: no product store
    virtual std::string GetApplicationName() const = 0;
    virtual int GetVersionNumber() const = 0;
    virtual std::string GetProductName() const = 0;
    virtual std::string GetProductNameWithOrgVersioned() const = 0;
    virtual bool AreUpdatesDisabled() const = 0;

    // Address configured for a link name such as "HOMEPAGE_URL"; empty when none.
    virtual std::string GetLink(const std::string& linkName) const = 0;

    // Usage-statistics configuration handed to the tracker.
    virtual std::string GetTrackerConfiguration() const = 0;
    virtual std::string GetVersionValue() const = 0;

    virtual void SetLocale(const std::string& locale) = 0;
    virtual std::string GetLocale() const = 0;

    // Hides or disables `target` when the customization lists its object name.
    virtual void ApplyCustomization(QObject* target) const = 0;
};

}  // namespace Kestrix::App
