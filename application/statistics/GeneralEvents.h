#pragma once

#include <map>
#include <memory>
#include <string>

namespace Kestrix::App {
class ISettingsManager;
class ILookAndFeelManager;
}  // namespace Kestrix::App

namespace Kestrix::PDF::Statistics {

// Fills the parameters of the start-up events: the machine's system information and what the
// user's last session looked like. Both operations overwrite their own keys and keep the rest.
class GeneralEvents {
public:
    using Parameters = std::map<std::string, std::string>;

    GeneralEvents(const std::shared_ptr<App::ISettingsManager>& generalStore,
                  const std::shared_ptr<App::ILookAndFeelManager>& lookAndFeel);

    void GetSystemInfo(Parameters& parameters) const;
    void GetEveryStart(Parameters& parameters) const;

private:
    std::string language() const;

    std::shared_ptr<App::ISettingsManager> m_generalStore;
    std::shared_ptr<App::ILookAndFeelManager> m_lookAndFeel;
};

}  // namespace Kestrix::PDF::Statistics
