#pragma once

#include <kestrix/ioPath.h>

#include <QTranslator>
#include <memory>
#include <vector>

#include "kestrix/ILookAndFeelManager.h"

namespace Kestrix::App {

// Interface language from translation files "<module>_<locale>.qm" in the resources' language
// folder, and the theme's style sheet "themes/<theme>/style.qss". "en_US" is always available
// (the texts in the code); another locale is available when "Folvex_<locale>.qm" exists.
class LookAndFeelManager : public ILookAndFeelManager,
                           public Core::EventHandlerList<ILookAndFeelObserver> {
public:
    LookAndFeelManager(const ioPath& resources, const std::string& themeKey,
                       std::vector<std::string> modules, std::vector<std::string> languageFolders);
    ~LookAndFeelManager() override;

    void Apply(const std::string& locale, const std::string& theme) override;
    void SetLocale(const std::string& locale) override;
    std::string GetCurrentLocale() const override { return m_locale; }
    std::vector<std::string> GetAvailableLocales() const override { return m_available; }
    std::string GetStyleSheet() const override { return m_styleSheet; }

private:
    void findAvailableLocales();
    void installTranslators();
    void removeTranslators();
    std::string fallbackLocale() const;

    ioPath m_resources;
    std::vector<std::string> m_modules;
    std::vector<ioPath> m_languageFolders;
    std::vector<std::string> m_available;
    std::string m_locale;
    std::string m_theme;
    std::string m_styleSheet;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

}  // namespace Kestrix::App
