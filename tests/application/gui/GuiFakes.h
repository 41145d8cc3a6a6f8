#pragma once

#include <kestrix/CustomizationManager.h>
#include <kestrix/ILinksManager.h>
#include <kestrix/ILookAndFeelManager.h>

#include <QObject>
#include <map>
#include <vector>

// Records which links were asked to open; link texts come from a table.
class FakeLinks : public Kestrix::App::ILinksManager {
public:
    std::map<Kestrix::URLKeys, std::string> texts;
    mutable std::vector<Kestrix::URLKeys> opened;
    std::string GetLinkText(Kestrix::URLKeys key) const override {
        const auto text = texts.find(key);
        return text == texts.end() ? std::string() : text->second;
    }
    // As the real one, false when the link has no address.
    bool OpenLink(Kestrix::URLKeys key) const override {
        opened.push_back(key);
        return !GetLinkText(key).empty();
    }
};

class FakeLookAndFeel : public Kestrix::App::ILookAndFeelManager {
public:
    void RegisterEventHandler(Kestrix::App::ILookAndFeelObserver*) override {}
    void UnregisterEventHandler(Kestrix::App::ILookAndFeelObserver*) override {}
    void Apply(const std::string&, const std::string&) override {}
    void SetLocale(const std::string&) override {}
    std::string GetCurrentLocale() const override { return "en_US"; }
    std::vector<std::string> GetAvailableLocales() const override { return {"en_US"}; }
    std::string GetStyleSheet() const override { return {}; }
};

// The built-in customization (no file), recording what it was applied to.
class RecordingCustomization : public Kestrix::App::CustomizationManager {
public:
    RecordingCustomization() : CustomizationManager("/nonexistent/FolvexCustom.ini") {}
    mutable std::vector<const QObject*> appliedTo;
    void ApplyCustomization(QObject* target) const override { appliedTo.push_back(target); }
};
