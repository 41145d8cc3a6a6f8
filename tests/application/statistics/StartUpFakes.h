/*
 * In-memory services for starting the statistics controller in tests. Settings live in maps that a
 * test can fill and change directly, while the crash tracker and the customization give fixed
 * answers, so the expected tracker calls can be written out in full.
 */
#pragma once

#include <kestrix/ICustomizationManager.h>
#include <kestrix/ISettingsManager.h>

#include <map>

#include "statistics/ICrashTracker.h"

namespace Kestrix::PDF::Testing {

// A store of booleans and integers; a key never set answers the caller's default.
class MapSettings : public App::ISettingsManager {
public:
    void SetBool(const std::string& key, bool value) override { bools[key] = value; }
    void SetInt(const std::string& key, std::int32_t value) override { ints[key] = value; }
    // Texts and bytes are dropped, so reading one back after setting it still gives the caller's
    // default.
    void SetString(const std::string&, const std::string&) override {}
    void SetBytes(const std::string&, const App::Bytes&) override {}
    bool GetBool(const std::string& key, bool fallback) const override {
        // Uses find because operator[] cannot be called in a const method, and because a missing
        // key has to give the fallback, not false.
        const auto found = bools.find(key);
        return found == bools.end() ? fallback : found->second;
    }
    std::int32_t GetInt(const std::string& key, std::int32_t fallback) const override {
        const auto found = ints.find(key);
        return found == ints.end() ? fallback : found->second;
    }
    std::string GetString(const std::string&, const std::string& fallback) const override {
        return fallback;
    }
    App::Bytes GetBytes(const std::string&, const App::Bytes& fallback) const override {
        return fallback;
    }

    // Public so that a test can set a value before the controller is built, such as
    // "sendStatistics", or change it while the controller is running.
    std::map<std::string, bool> bools;
    std::map<std::string, std::int32_t> ints;
};

// Hands out the session data given at construction. Reading the crashed sessions does not clear
// them, so repeated calls give the same list.
class FixedCrashTracker : public ICrashTracker {
public:
    FixedCrashTracker(std::string session, std::deque<std::string> crashed)
        : m_session(std::move(session)), m_crashed(std::move(crashed)) {}
    std::string SessionId() const override { return m_session; }
    std::deque<std::string> GetCrashedSessions() const override { return m_crashed; }

private:
    std::string m_session;
    std::deque<std::string> m_crashed;
};

// Only the tracker configuration matters to statistics.
class TrackerCustomization : public App::ICustomizationManager {
public:
    std::string GetSettingsName() const override { return {}; }
    std::string GetProductSettingsName() const override { return {}; }
    std::string GetApplicationName() const override { return {}; }
    int GetVersionNumber() const override { return 0; }
    std::string GetProductName() const override { return {}; }
    std::string GetProductNameWithOrgVersioned() const override { return {}; }
    bool AreUpdatesDisabled() const override { return true; }
    std::string GetLink(const std::string&) const override { return {}; }
    // This text and the version below appear in the expected "Start:cfg,2.1,," entries, so
    // changing either one breaks those comparisons.
    std::string GetTrackerConfiguration() const override { return "cfg"; }
    std::string GetVersionValue() const override { return "2.1"; }
    void SetLocale(const std::string&) override {}
    std::string GetLocale() const override { return {}; }
    void ApplyCustomization(QObject*) const override {}
};

}  // namespace Kestrix::PDF::Testing
