#pragma once

#include <map>

#include "kestrix/ISettingsManager.h"

namespace Kestrix::PDF::Testing {

// A settings store that keeps byte values in memory; the other kinds are not used here.
class MemorySettings : public App::ISettingsManager {
public:
    void SetBool(const std::string&, bool) override {}
    void SetInt(const std::string&, std::int32_t) override {}
    void SetString(const std::string&, const std::string&) override {}
    void SetBytes(const std::string& key, const App::Bytes& value) override { bytes[key] = value; }
    bool GetBool(const std::string&, bool value) const override { return value; }
    std::int32_t GetInt(const std::string&, std::int32_t value) const override { return value; }
    std::string GetString(const std::string&, const std::string& value) const override {
        return value;
    }
    App::Bytes GetBytes(const std::string& key, const App::Bytes& fallback) const override {
        const auto found = bytes.find(key);
        return found == bytes.end() ? fallback : found->second;
    }

    std::map<std::string, App::Bytes> bytes;
};

}  // namespace Kestrix::PDF::Testing
