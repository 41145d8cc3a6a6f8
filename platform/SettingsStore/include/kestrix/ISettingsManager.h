#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Kestrix::App {

using Bytes = std::vector<std::uint8_t>;

// A persistent key-value store. A value set is returned by every later get, in this run and in
// later ones; a get for a key never set returns the caller's default.
class ISettingsManager {
public:
    inline static const std::string KEY_AUTOUPDATE = "autoUpdate";
    static constexpr bool DEFAULT_AUTOUPDATE = true;
    inline static const std::string KEY_STATISTICS = "sendStatistics";
    static constexpr bool DEFAULT_STATISTICS = true;
    inline static const std::string NAME_EMAIL_SETTINGS = "Mail";

    virtual ~ISettingsManager() = default;

    virtual void SetBool(const std::string& key, bool value) = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual void SetString(const std::string& key, const std::string& utf8) = 0;
    virtual void SetBytes(const std::string& key, const Bytes& value) = 0;

    virtual bool GetBool(const std::string& key, bool defaultValue) const = 0;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const = 0;
    virtual std::string GetString(const std::string& key,
                                  const std::string& defaultValue) const = 0;
    virtual Bytes GetBytes(const std::string& key, const Bytes& defaultValue) const = 0;

    // Replaces the value with update(value), where value is the one stored now, also when
    // another process changed it since this store read it. Stores shared between processes
    // make the read and the write one step; a store of one process just reads and writes.
    using BytesUpdate = std::function<Bytes(const Bytes& stored)>;
    virtual void UpdateBytes(const std::string& key, const BytesUpdate& update) {
        SetBytes(key, update(GetBytes(key, {})));
    }
};

}  // namespace Kestrix::App
