#pragma once

#include <kestrix/EventHandlerList.h>

#include <string>
#include <vector>

namespace Kestrix::App {

class ILookAndFeelObserver {
public:
    virtual ~ILookAndFeelObserver() = default;
    virtual void OnLocaleChanged(const std::string& locale) = 0;
    virtual void OnThemeChanged(const std::string& theme) = 0;
};

// Interface language and visual theme of the program. Observers are called on the GUI thread.
class ILookAndFeelManager : public virtual Core::EventPublisher<ILookAndFeelObserver> {
public:
    inline static const std::string locale = "locale";  // product store key
    inline static const std::string localeUnknown = "unknown";

    ~ILookAndFeelManager() override = default;

    // Applies a locale ("unknown" or unavailable: a fallback) and a theme.
    virtual void Apply(const std::string& locale, const std::string& theme) = 0;
    virtual void SetLocale(const std::string& locale) = 0;
    virtual std::string GetCurrentLocale() const = 0;
    virtual std::vector<std::string> GetAvailableLocales() const = 0;
    virtual std::string GetStyleSheet() const = 0;  // UTF-8
};

}  // namespace Kestrix::App
