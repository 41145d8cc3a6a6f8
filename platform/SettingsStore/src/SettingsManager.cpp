/*
 * Stores typed values in one INI file. A setter changes only the settings in memory, and the file
 * follows at Qt's next sync, in UpdateBytes or in the destructor. The getters share one path:
 * value() fetches a QVariant, an invalid one gives the caller's default, and one of the wrong type
 * is logged and gives the default too. UpdateBytes alone takes a lock against other instances,
 * since it builds the new value from the one in the file.
 */
#include "kestrix/SettingsManager.h"

#include <fcntl.h>
#include <glog/logging.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>
#include <cstring>

namespace Kestrix::App {

namespace {
QString toKey(const std::string& key) {
    return QString::fromStdString(key);
}

void logWrongType(const QSettings& settings, const std::string& key, const char* type) {
    LOG(WARNING) << "Settings " << settings.fileName().toStdString() << ": value of \"" << key
                 << "\" is not a " << type << "; the default is used";
}

// The file is made (empty) if need be and readable by its owner only; QSettings writes through
// a new file that takes over the mode of the one it replaces, so the mode stays.
void keepOwnerOnly(const QString& fileName) {
    // The open below makes the file but not its folders.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    const QByteArray path = QFile::encodeName(fileName);
    // The mode given here counts only for a file made by this call; fchmod narrows one that was
    // there before. Without O_TRUNC the settings already stored survive.
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0 || ::fchmod(file, 0600) != 0)
        LOG(ERROR) << "Settings " << fileName.toStdString()
                   << " could not be made private: " << std::strerror(errno);
    if (file >= 0) ::close(file);
}
}  // namespace

SettingsManager::SettingsManager(const QString& name, const QString& organisation,
                                 FileAccess access)
    : m_settings(QSettings::IniFormat, QSettings::UserScope, organisation, name) {
    // Done before any value is set, so no value is written to a file that others may read.
    if (access == FileAccess::OwnerOnly) keepOwnerOnly(m_settings.fileName());
    // Without a codec Qt 5 writes non-ASCII characters as escapes, so it is set before the first
    // value is read or written.
    m_settings.setIniCodec("UTF-8");
    if (m_settings.status() != QSettings::NoError)
        LOG(WARNING) << "Settings " << m_settings.fileName().toStdString()
                     << " could not be read; defaults are used";
}

// Pending changes are written here, where SyncWhole can still put back a cut file; the flush in
// the destructor of QSettings does no such check.
SettingsManager::~SettingsManager() {
    m_settings.SyncWhole();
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
    // The bytes are copied. Qt marks a byte array in the INI text, so GetBytes finds the same type
    // after a reload.
    m_settings.setValue(toKey(key), QByteArray(reinterpret_cast<const char*>(value.data()),
                                               static_cast<int>(value.size())));
}

// A key that is not stored gives an invalid QVariant, which the getters tell apart from a stored
// but empty value.
QVariant SettingsManager::value(const std::string& key) const {
    return m_settings.value(toKey(key));
}

bool SettingsManager::GetBool(const std::string& key, bool defaultValue) const {
    const QVariant stored = value(key);
    if (!stored.isValid()) return defaultValue;
    // INI files keep every value as text: accept only what a bool was written as.
    const QString text = stored.toString().toLower();
    // A value set in this run may still be a bool, one read from the file is text. QVariant takes
    // any text but "", "0" and "false" as true, so without this test "no" would read as true.
    if (stored.type() == QVariant::Bool || text == "true" || text == "false")
        return stored.toBool();
    logWrongType(m_settings, key, "bool");
    return defaultValue;
}

std::int32_t SettingsManager::GetInt(const std::string& key, std::int32_t defaultValue) const {
    const QVariant stored = value(key);
    if (!stored.isValid()) return defaultValue;
    bool ok = false;
    // Text such as "12x" gives 0 with ok false, so ok, not the number, tells a failure from a
    // stored 0.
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
    // QVariant would also convert plain text to bytes, so the type itself is compared.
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
    // The lock file lies beside the settings file and cannot be made while the folder is missing.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QLockFile lock(fileName + QStringLiteral(".update.lock"));
    if (!lock.lock())
        LOG(WARNING) << "Settings " << fileName.toStdString() << ": no lock for updating \"" << key
                     << "\"; changes made meanwhile by another instance may be lost";
    // Takes in what other instances have written, so that the update starts from their bytes.
    m_settings.SyncWhole();
    // A missing or wrongly typed value reaches update as empty bytes. The lock is held while
    // update runs, so it must not call UpdateBytes on the same file.
    SetBytes(key, update(GetBytes(key, {})));
    // Must come before the lock goes out of scope, or the next instance would start from the old
    // bytes.
    m_settings.SyncWhole();
}

}  // namespace Kestrix::App
