#pragma once

#include <memory>

#include "kestrix/ICustomizationManager.h"
#include "kestrix/ILinksManager.h"

namespace Kestrix::App {

// Links from the customization's link table, opened in the browser only when they are web
// addresses, so a customization can never make the program open a local file or another scheme.
class LinksManager : public ILinksManager {
public:
    explicit LinksManager(std::shared_ptr<ICustomizationManager> customization);

    std::string GetLinkText(URLKeys key) const override;
    bool OpenLink(URLKeys key) const override;

private:
    std::shared_ptr<ICustomizationManager> m_customization;
};

}  // namespace Kestrix::App
