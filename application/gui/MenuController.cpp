/*
 * Receives the menu's actions and either carries them out or announces them. Help, privacy and
 * support open a link through OpenOrTell, which explains a failure to the user, and the about
 * panel is shown directly. The remaining slots keep no state and only emit a signal, leaving the
 * work to whoever is connected; GuiController relays most of these to its own listeners.
 */
#include "MenuController.h"

#include <glog/logging.h>
#include <kestrix/AboutPanel.h>
#include <kestrix/ICustomizationManager.h>
#include <kestrix/ILinksManager.h>
#include <kestrix/ILookAndFeelManager.h>
#include <kestrix/PlatformUtil.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <stdexcept>

namespace Kestrix::PDF {

namespace {
template <class T>
const std::shared_ptr<T>& NotNull(const std::shared_ptr<T>& pointer) {
    // Runs while Impl's members are initialised, so a null manager makes the MenuController
    // constructor fail instead of a later click. The members are const, so they stay non-null from
    // then on.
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

    // A link without an address, or that no browser took, is told in a box, not only logged.
    // The box comes after the QML call that asked has returned: a modal loop inside it would run
    // within the menu's or the key's handler.
    void OpenOrTell(QObject* context, URLKeys key, const char* what) const {
        // Opening is tried first, and the reason is worked out only after it fails. An empty link
        // text means there is no address, so the box names the thing: "the user manual" gives
        // "This build has no address for the user manual." Otherwise the box shows the address
        // itself.
        if (links->OpenLink(key)) return;
        const QString title =
            QString::fromStdString(customization->GetProductNameWithOrgVersioned());
        const QString text =
            links->GetLinkText(key).empty()
                ? QCoreApplication::translate("MenuController", "This build has no address for %1.")
                      .arg(QCoreApplication::translate("MenuController", what))
                : QCoreApplication::translate("MenuController", "No program could open %1.")
                      .arg(QString::fromStdString(links->GetLinkText(key)));
        // The texts are captured by value because this function has returned by the time the box
        // opens. The main window is looked up only then, and if the context object is destroyed
        // first, Qt drops the call.
        QMetaObject::invokeMethod(
            context,
            [title, text] {
                QMessageBox::information(Util::SpontaneousDialog::GetMainWindow(), title, text);
            },
            Qt::QueuedConnection);
    }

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
    // QT_TRANSLATE_NOOP only marks the text for the translation tools and passes it on unchanged;
    // OpenOrTell translates it. The context name must match the one used there, or the lookup
    // finds nothing.
    m_impl->OpenOrTell(this, HELP_URL_menu, QT_TRANSLATE_NOOP("MenuController", "the user manual"));
}

void MenuController::onPrivacyUrlClicked() {
    m_impl->OpenOrTell(this, PRIVACY_POLICY_URL,
                       QT_TRANSLATE_NOOP("MenuController", "the privacy policy"));
}

void MenuController::onContactSupportClicked() {
    m_impl->OpenOrTell(this, CONTACT_SUPPORT_menu,
                       QT_TRANSLATE_NOOP("MenuController", "contacting support"));
}

void MenuController::onOpenGettingStarted() {
    emit HandleOpenGettingStarted();
}

void MenuController::onShortcutWindowRequest() {
    // GuiController's connection to this signal is queued, so the emit returns before the
    // shortcuts window opens.
    emit HandleShortcuWindowRequest();
}

void MenuController::onQuitClicked() {
    // GuiController::HandleQuitClicked emits this same signal, so a platform quit and a menu quit
    // reach the same listeners.
    emit handleQuitClicked();
}

void MenuController::OnCheckForUpdatesClicked() {
    emit HandleCheckForUpdatesClickeed();
}

void MenuController::SetLocale(int index) {
    // The index is passed on as given, with no range check, and GuiController repeats it as
    // LocaleChanged.
    emit HandleLocaleChanged(index);
}

}  // namespace Kestrix::PDF
