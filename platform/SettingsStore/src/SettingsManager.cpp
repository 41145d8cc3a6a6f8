#include "kestrix/SettingsManager.h"

#include <glog/logging.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace Kestrix::App {

namespace {
QString toKey(const std::string& key) {
    return QString::fromStdString(key);
}

void logWrongType(const QSettings& settings, const std::string& key, const char* type) {
    LOG(WARNING) << "Settings " << settings.fileName().toStdString() << ": value of \"" << key
                 << "\" is not a " << type << "; the default is used";
}
}  // namespace

SettingsManager::SettingsManager(const QString& name, const QString& organisation)
    : m_settings(QSettings::IniFormat, QSettings::UserScope, organisation, name) {
    m_settings.setIniCodec("UTF-8");
    if (m_settings.status() != QSettings::NoError)
        LOG(WARNING) << "Settings " << m_settings.fileName().toStdString()
                     << " could not be read; defaults are used";
}

SettingsManager::~SettingsManager() {
    m_settings.sync();
    if (m_settings.status() == QSettings::AccessError)
        LOG(ERROR) << "Settings " << m_settings.fileName().toStdString() << " could not be written";
}

void SettingsManager::SetBool(const std::string& key, bool value) {
    m_settings.setValue(toKey(key), value);
}

void SettingsManager::SetInt(const std::string& key, std::int32_t value) {
    m_settings.setValue(toKey(key), value);
}

void SettingsManager::SetString(const std::string& key, const std::string& utf8) {
    m_settings.setValue(toKey(key), QString::fromStdString(utf8));
}

void SettingsManager::SetBytes(const std::string& key, const Bytes& value) {
    m_settings.setValue(toKey(key), QByteArray(reinterpret_cast<const char*>(value.data()),
                                               static_cast<int>(value.size())));
}

QVariant SettingsManager::value(const std::string& key) const {
    return m_settings.value(toKey(key));
}

bool SettingsManager::GetBool(const std::string& key, bool defaultValue) const {
    const QVariant stored = value(key);
    if (!stored.isValid()) return defaultValue;
    // INI files keep every value as text: accept only what a bool was written as.
    const QString text = stored.toString().toLower();
    if (stored.type() == QVariant::Bool || text == "true" || text == "false")
        return stored.toBool();
    logWrongType(m_settings, key, "bool");
    return defaultValue;
}

std::int32_t SettingsManager::GetInt(const std::string& key, std::int32_t defaultValue) const {
    const QVariant stored = value(key);
    if (!stored.isValid()) return defaultValue;
    bool ok = false;
    const int number = stored.toInt(&ok);
    if (ok) return number;
    logWrongType(m_settings, key, "number");
    return defaultValue;
}

std::string SettingsManager::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
    const QVariant stored = value(key);
    if (!stored.isValid()) return defaultValue;
    if (!stored.canConvert<QString>()) {
        logWrongType(m_settings, key, "string");
        return defaultValue;
    }
    return stored.toString().toStdString();
}

Bytes SettingsManager::GetBytes(const std::string& key, const Bytes& defaultValue) const {
    const QVariant stored = value(key);
    if (!stored.isValid()) return defaultValue;
    if (stored.type() != QVariant::ByteArray) {
        logWrongType(m_settings, key, "byte array");
        return defaultValue;
    }
    const QByteArray bytes = stored.toByteArray();
    return Bytes(bytes.begin(), bytes.end());
}

void SettingsManager::UpdateBytes(const std::string& key, const BytesUpdate& update) {
    // Not QSettings' own lock name: sync() takes that one itself.
    const QString fileName = m_settings.fileName();
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QLockFile lock(fileName + QStringLiteral(".update.lock"));
    if (!lock.lock())
        LOG(WARNING) << "Settings " << fileName.toStdString() << ": no lock for updating \"" << key
                     << "\"; changes made meanwhile by another instance may be lost";
    m_settings.sync();
    SetBytes(key, update(GetBytes(key, {})));
    m_settings.sync();
}

}  // namespace Kestrix::App
