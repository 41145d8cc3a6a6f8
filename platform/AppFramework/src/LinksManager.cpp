/*
 * Turns a link key into its configured name, looks that name up in the customization, and passes
 * the text to the desktop's browser once ToWebUrl() has accepted it.
 */
#include "LinksManager.h"

#include <glog/logging.h>

#include <QDesktopServices>
#include <QUrl>

#include "kestrix/WebUrl.h"

namespace Kestrix::App {

LinksManager::LinksManager(std::shared_ptr<ICustomizationManager> customization)
    : m_customization(std::move(customization)) {}

std::string LinksManager::GetLinkText(URLKeys key) const {
    const auto name = g_UrlKeysMap.find(key);
    // The empty text returned here makes OpenLink() log a warning and return false.
    if (!m_customization || name == g_UrlKeysMap.end()) return {};
    return m_customization->GetLink(name->second);
}

bool LinksManager::OpenLink(URLKeys key) const {
    const QUrl url = ToWebUrl(QString::fromStdString(GetLinkText(key)));
    if (url.isEmpty()) {
        LOG(WARNING) << "No web address is configured for link " << static_cast<int>(key);
        return false;
    }
    return QDesktopServices::openUrl(url);
}

}  // namespace Kestrix::App
