#include "kestrix/AboutPanel.h"

#include <kestrix/WebUrl.h>

#include <QCoreApplication>
#include <QMessageBox>

namespace Kestrix::App {

void AboutPanel::ShowAbout(const QString& productName, const QString& text,
                           const std::string& linkText, BuildTime /*buildTime*/,
                           const std::shared_ptr<ICustomizationManager>& customization,
                           const std::shared_ptr<ILinksGenerator>& /*links*/,
                           const std::shared_ptr<ILookAndFeelManager>& /*lookAndFeel*/,
                           QWidget* parent) {
    QString body = "<b>" + productName.toHtmlEscaped() + "</b>";
    if (customization)
        body += "<br>" + QCoreApplication::translate("AboutPanel", "Version %1")
                             .arg(customization->GetVersionNumber());
    if (!text.isEmpty()) body += "<br>" + text.toHtmlEscaped();
    const QUrl link = ToWebUrl(QString::fromStdString(linkText));
    if (!link.isEmpty()) {
        const QString address = link.toString().toHtmlEscaped();
        body += "<br><a href=\"" + address + "\">" + address + "</a>";
    }
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::translate("AboutPanel", "About"), body,
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::RichText);
    box.setTextInteractionFlags(Qt::TextBrowserInteraction);
    box.exec();
}

}  // namespace Kestrix::App
