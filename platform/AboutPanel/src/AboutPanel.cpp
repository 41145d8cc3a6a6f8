/*
 * Builds the about box as one rich-text string and shows it modally. The text starts with the bold
 * product name, and each optional line brings its own leading break, so an absent version, text or
 * link leaves no gap. Strings passed in by the caller are HTML-escaped as they join the markup.
 */
#include "kestrix/AboutPanel.h"

#include <kestrix/WebUrl.h>

#include <QCoreApplication>
#include <QMessageBox>

namespace Kestrix::App {

namespace {
const char* const LICENCE_NAME = "GNU Affero General Public License, version 3 or later";
const char* const LICENCE_URL = "https://www.gnu.org/licenses/agpl-3.0.html";

QString tr(const char* text) {
    return QCoreApplication::translate("AboutPanel", text);
}

// A line "label: link", or nothing when the text is not a web address.
QString linkLine(const QString& label, const QString& linkText) {
    const QUrl link = ToWebUrl(linkText);
    if (link.isEmpty()) return {};
    // Escaping keeps a quote in the address from ending the attribute and an ampersand from being
    // read as an entity; the same text serves as target and as visible link.
    const QString address = link.toString().toHtmlEscaped();
    const QString anchor = "<a href=\"" + address + "\">" + address + "</a>";
    // An empty label gives the bare link; the label "Support" gives "Support: " and then the link,
    // on a new line.
    return "<br>" + (label.isEmpty() ? anchor : label.toHtmlEscaped() + ": " + anchor);
}

// The program's own version when the executable set one; else the customization's number.
QString versionText(const std::shared_ptr<ICustomizationManager>& customization) {
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty()) return version;
    // Customization number 3 gives "3"; without a customization the result is empty and Body
    // leaves the version line out.
    return customization ? QString::number(customization->GetVersionNumber()) : QString();
}
}  // namespace

QString AboutPanel::Body(const QString& productName, const QString& text,
                         const std::string& linkText,
                         const std::shared_ptr<ICustomizationManager>& customization,
                         const std::shared_ptr<ILinksGenerator>& links) {
    QString body = "<b>" + productName.toHtmlEscaped() + "</b>";
    const QString version = versionText(customization);
    if (!version.isEmpty()) body += "<br>" + tr("Version %1").arg(version.toHtmlEscaped());
    if (!text.isEmpty()) body += "<br>" + text.toHtmlEscaped();
    body += linkLine({}, QString::fromStdString(linkText));
    // A null generator leaves out just these three lines; the caller's own link and the licence do
    // not depend on it.
    if (links) {
        body +=
            linkLine(tr("User Manual"), QString::fromStdString(links->GetLinkText(HELP_URL_menu)));
        body += linkLine(tr("Support"),
                         QString::fromStdString(links->GetLinkText(CONTACT_SUPPORT_menu)));
        body += linkLine(tr("Privacy policy"),
                         QString::fromStdString(links->GetLinkText(PRIVACY_POLICY_URL)));
    }
    body += "<br><br>" + tr("This program is free software under the %1.").arg(tr(LICENCE_NAME)) +
            linkLine({}, QString::fromLatin1(LICENCE_URL));
    return body;
}

void AboutPanel::ShowAbout(const QString& productName, const QString& text,
                           const std::string& linkText, BuildTime /*buildTime*/,
                           const std::shared_ptr<ICustomizationManager>& customization,
                           const std::shared_ptr<ILinksGenerator>& links,
                           const std::shared_ptr<ILookAndFeelManager>& /*lookAndFeel*/,
                           QWidget* parent) {
    QMessageBox box(QMessageBox::NoIcon, tr("About"),
                    Body(productName, text, linkText, customization, links), QMessageBox::Ok,
                    parent);
    // The format is set explicitly so that Qt does not have to guess it from the content; the
    // interaction flags below make the links clickable.
    box.setTextFormat(Qt::RichText);
    box.setTextInteractionFlags(Qt::TextBrowserInteraction);
    box.exec();
}

}  // namespace Kestrix::App
