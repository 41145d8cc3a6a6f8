/*
 * Holds settings in two public maps, so a test can seed a stored value or inspect a written one
 * without touching the disk. A getter hands back the caller's fallback when the key is absent.
 * Sharing one object between several stores lets it play the part of settings that outlive each
 * store.
 */
#pragma once

#include <map>

#include "kestrix/ISettingsManager.h"

namespace Kestrix::PDF::Testing {

// A settings store in memory for tests; strings are not kept.
class MemorySettings : public App::ISettingsManager {
public:
    // A bool is kept as 1 or 0 in the integer map, so SetBool and SetInt under the same key
    // overwrite each other.
    void SetBool(const std::string& key, bool value) override { numbers[key] = value; }
    void SetInt(const std::string& key, std::int32_t value) override { numbers[key] = value; }
    void SetString(const std::string&, const std::string&) override {}
    void SetBytes(const std::string& key, const App::Bytes& value) override { bytes[key] = value; }
    bool GetBool(const std::string& key, bool fallback) const override {
        const auto found = numbers.find(key);
        return found == numbers.end() ? fallback : found->second != 0;
    }
    std::int32_t GetInt(const std::string& key, std::int32_t fallback) const override {
        const auto found = numbers.find(key);
        return found == numbers.end() ? fallback : found->second;
    }
    std::string GetString(const std::string&, const std::string& value) const override {
        return value;
    }
    App::Bytes GetBytes(const std::string& key, const App::Bytes& fallback) const override {
        const auto found = bytes.find(key);
        return found == bytes.end() ? fallback : found->second;
    }

    std::map<std::string, std::int32_t> numbers;
    std::map<std::string, App::Bytes> bytes;
};

}  // namespace Kestrix::PDF::Testing
