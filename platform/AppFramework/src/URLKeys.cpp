/*
 * Supplies the names under which LinksManager asks the customization for link addresses.
 */
#include "kestrix/URLKeys.h"

namespace Kestrix {

// A new enumerator needs an entry here, or GetLinkText() returns an empty string for it. The map
// is filled during static initialization, so globals in other source files can't rely on it in
// their own initializers.
const std::map<URLKeys, std::string> g_UrlKeysMap = {
    {HOMEPAGE_URL_menu, "HOMEPAGE_URL_menu"},
    {HOMEPAGE_URL_menuabout, "HOMEPAGE_URL_menuabout"},
    {HOMEPAGE_URL_socialtab, "HOMEPAGE_URL_socialtab"},
    {HOMEPAGE_URL, "HOMEPAGE_URL"},
    {DOWNLOAD_URL_checkupdatest, "DOWNLOAD_URL_checkupdatest"},
    {HELP_URL_menu, "HELP_URL_menu"},
    {LIVECHAT_URL_menu, "LIVECHAT_URL_menu"},
    {LIVECHAT_URL_other, "LIVECHAT_URL_other"},
    {CONTACT_SUPPORT_menu, "CONTACT_SUPPORT_menu"},
    {CUSTOM_ABOUT_URL, "CUSTOM_ABOUT_URL"},
    {THANK_FOR_INSTALL_URL, "THANK_FOR_INSTALL_URL"},
    {THANK_FOR_REINSTALL_URL, "THANK_FOR_REINSTALL_URL"},
    {PRIVACY_POLICY_URL, "PRIVACY_POLICY_URL"},
    {REVIEW_FOR_APPSTORE_URL, "REVIEW_FOR_APPSTORE_URL"},
    {CHECK_FOR_UPDATES_URL, "CHECK_FOR_UPDATES_URL"},
    {CHANGELOG_URL, "CHANGELOG_URL"},
};

}  // namespace Kestrix
