#pragma once

#include <map>
#include <string>

namespace Kestrix {

// Keys of the links the customization configures; the numbering has gaps on purpose.
enum URLKeys {
    HOMEPAGE_URL_menu = 9,
    HOMEPAGE_URL_menuabout = 10,
    HOMEPAGE_URL_socialtab = 11,
    HOMEPAGE_URL = 12,
    DOWNLOAD_URL_checkupdatest = 13,
    HELP_URL_menu = 15,
    LIVECHAT_URL_menu = 16,
    LIVECHAT_URL_other = 17,
    CONTACT_SUPPORT_menu = 24,
    CUSTOM_ABOUT_URL = 26,
    THANK_FOR_INSTALL_URL = 27,
    THANK_FOR_REINSTALL_URL = 28,
    PRIVACY_POLICY_URL = 29,
    REVIEW_FOR_APPSTORE_URL = 30,
    CHECK_FOR_UPDATES_URL = 31,
    CHANGELOG_URL = 32,
};

// Each key's name, as the customization file names it.
extern const std::map<URLKeys, std::string> g_UrlKeysMap;

}  // namespace Kestrix
