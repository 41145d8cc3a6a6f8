#pragma once

#include <QString>

#include "kestrix/ISettingsManager.h"
#include "kestrix/WholeFileSettings.h"

namespace Kestrix::App {

// A store kept as an INI file "<org>/<name>.ini" in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config). A stored value of the wrong type reads as the default.
// GUI thread only.
class SettingsManager : public ISettingsManager {
public:
    // Who may read the file: its owner only (a store that may hold a secret), or whoever the
    // user's defaults allow.
    enum class FileAccess { UserDefault, OwnerOnly };

    SettingsManager(const QString& name, const QString& organisation,
                    FileAccess access = FileAccess::UserDefault);
    ~SettingsManager() override;

    void SetBool(const std::string& key, bool value) override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetString(const std::string& key, const std::string& utf8) override;
    void SetBytes(const std::string& key, const Bytes& value) override;

    bool GetBool(const std::string& key, bool defaultValue) const override;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    Bytes GetBytes(const std::string& key, const Bytes& defaultValue) const override;
    // Other instances of the program write the same file: under a lock file, the file is read
    // again, updated and written before the lock is released.
    void UpdateBytes(const std::string& key, const BytesUpdate& update) override;

    QString FileName() const { return m_settings.fileName(); }

private:
    QVariant value(const std::string& key) const;

    mutable WholeFileSettings m_settings;
};

}  // namespace Kestrix::App
