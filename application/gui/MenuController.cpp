#include "MenuController.h"

#include <glog/logging.h>
#include <kestrix/AboutPanel.h>
#include <kestrix/ICustomizationManager.h>
#include <kestrix/ILinksManager.h>
#include <kestrix/ILookAndFeelManager.h>

#include <stdexcept>

namespace Kestrix::PDF {

namespace {
template <class T>
const std::shared_ptr<T>& NotNull(const std::shared_ptr<T>& pointer) {
    if (!pointer) throw std::logic_error("NotNull can not initialized by null");
    return pointer;
}
}  // namespace

class MenuController::Impl {
public:
    Impl(const std::shared_ptr<App::ILinksManager>& links,
         const std::shared_ptr<App::ILookAndFeelManager>& lookAndFeel,
         const std::shared_ptr<App::ICustomizationManager>& customization)
        : links(NotNull(links)),
          lookAndFeel(NotNull(lookAndFeel)),
          customization(NotNull(customization)) {}

    const std::shared_ptr<App::ILinksManager> links;
    const std::shared_ptr<App::ILookAndFeelManager> lookAndFeel;
    const std::shared_ptr<App::ICustomizationManager> customization;
};

MenuController::MenuController(const std::shared_ptr<App::ILinksManager>& links,
                               const std::shared_ptr<App::ILookAndFeelManager>& lookAndFeel,
                               const std::shared_ptr<App::ICustomizationManager>& customization,
                               QObject* parent)
    : QObject(parent), m_impl(std::make_unique<Impl>(links, lookAndFeel, customization)) {}

MenuController::~MenuController() = default;

void MenuController::showAboutDialog() {
    LOG(INFO) << "void Kestrix::PDF::MenuController::showAboutDialog(): enter";
    const QString productName = QString::fromStdString(m_impl->customization->GetProductName());
    App::AboutPanel::ShowAbout(productName, QString(),
                               m_impl->links->GetLinkText(HOMEPAGE_URL_menuabout),
                               App::AboutPanel::BuildTime(), m_impl->customization, m_impl->links,
                               m_impl->lookAndFeel, nullptr);
    LOG(INFO) << "void Kestrix::PDF::MenuController::showAboutDialog(): leave";
}

void MenuController::onHelpUrlClicked() {
    m_impl->links->OpenLink(HELP_URL_menu);
}

void MenuController::onPrivacyUrlClicked() {
    m_impl->links->OpenLink(PRIVACY_POLICY_URL);
}

void MenuController::onContactSupportClicked() {
    m_impl->links->OpenLink(CONTACT_SUPPORT_menu);
}

void MenuController::onOpenGettingStarted() {
    emit HandleOpenGettingStarted();
}

void MenuController::onShortcutWindowRequest() {
    emit HandleShortcuWindowRequest();
}

void MenuController::onQuitClicked() {
    emit handleQuitClicked();
}

void MenuController::OnCheckForUpdatesClicked() {
    emit HandleCheckForUpdatesClickeed();
}

void MenuController::SetLocale(int index) {
    emit HandleLocaleChanged(index);
}

}  // namespace Kestrix::PDF
