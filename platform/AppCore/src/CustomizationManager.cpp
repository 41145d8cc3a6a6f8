/*
 * Loads the customization once, in the constructor, over the defaults set in the class. Values are
 * taken key by key, so a file may override just a few of them, and the early returns come before
 * any member is assigned. The getters and ApplyCustomization then work from the stored members
 * without reading the file again.
 */
#include "kestrix/CustomizationManager.h"

#include <glog/logging.h>

#include <QObject>
#include <QSettings>

#include "kestrix/ResourcesFolder.h"

namespace Kestrix::App {

namespace {
ioPath resolve(const ioPath& file) {
    // An absolute path is used as given; "brand.ini" becomes that name inside the resources
    // folder.
    if (!file.empty() && file.string().front() == '/') return file;
    return GetPathToResources() / file.string();
}

std::string readString(const QSettings& ini, const char* key, const std::string& fallback) {
    // The fallback covers a missing key only; a key present with an empty value yields an empty
    // string, which is why read() checks the settings name at its end.
    return ini.value(key, QString::fromStdString(fallback)).toString().toStdString();
}
}  // namespace

CustomizationManager::CustomizationManager(const ioPath& file) : m_file(resolve(file)) {
    read();
}

void CustomizationManager::read() {
    if (!m_file.isRegularFile()) {
        LOG(INFO) << "No customization file " << m_file.string() << "; built-in values are used";
        return;
    }
    QSettings ini(QString::fromStdString(m_file.string()), QSettings::IniFormat);
    // Must come before the first value is read, so that non-ASCII names are decoded as UTF-8.
    ini.setIniCodec("UTF-8");
    if (ini.status() != QSettings::NoError) {
        LOG(WARNING) << "Customization file " << m_file.string()
                     << " is malformed; built-in values are used";
        return;
    }
    ini.beginGroup("Product");
    m_settingsName = readString(ini, "SettingsName", m_settingsName);
    m_productSettingsName = readString(ini, "ProductSettingsName", m_productSettingsName);
    m_applicationName = readString(ini, "ApplicationName", m_applicationName);
    bool versionOk = false;
    // Text that is not a whole number, such as "2b", clears versionOk and the built-in number
    // stays.
    const int version = ini.value("Version", m_version).toInt(&versionOk);
    if (versionOk) m_version = version;
    m_productName = readString(ini, "ProductName", m_productName);
    m_organization = readString(ini, "Organization", m_organization);
    m_updatesDisabled = ini.value("UpdatesDisabled", m_updatesDisabled).toBool();
    ini.endGroup();

    ini.beginGroup("Links");
    for (const QString& key : ini.childKeys())
        m_links[key.toStdString()] = ini.value(key).toString().toStdString();
    ini.endGroup();

    m_trackerConfiguration = readString(ini, "Tracking/Configuration", {});
    m_trackerVersion = readString(ini, "Tracking/Version", {});
    // QSettings splits an unquoted value at its commas, so "a, b" gives two names and "a" gives a
    // list of one.
    m_hidden = ini.value("Controls/Hidden").toStringList();
    m_disabled = ini.value("Controls/Disabled").toStringList();
    if (m_settingsName.empty()) {
        LOG(WARNING) << "Customization names no settings store; the built-in name is used";
        m_settingsName = "Folvex";
    }
}

std::string CustomizationManager::GetProductNameWithOrgVersioned() const {
    return m_organization + " " + m_productName + " " + std::to_string(m_version);
}

std::string CustomizationManager::GetLink(const std::string& linkName) const {
    const auto link = m_links.find(linkName);
    return link == m_links.end() ? std::string() : link->second;
}

void CustomizationManager::ApplyCustomization(QObject* target) const {
    if (!target) return;
    const QString name = target->objectName();
    if (name.isEmpty()) return;
    // Properties are set by name, so no widget type is needed here; names match case-sensitively,
    // and a name in both lists gets both changes.
    if (m_hidden.contains(name)) target->setProperty("visible", false);
    if (m_disabled.contains(name)) target->setProperty("enabled", false);
}

}  // namespace Kestrix::App
