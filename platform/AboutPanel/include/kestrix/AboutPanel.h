#pragma once

#include <kestrix/IClock.h>
#include <kestrix/ICustomizationManager.h>
#include <kestrix/ILinksManager.h>
#include <kestrix/ILookAndFeelManager.h>

#include <QString>
#include <chrono>
#include <memory>

class QWidget;

namespace Kestrix::App {

class AboutPanel {
public:
    using BuildTime = std::chrono::time_point<Time::IClock, std::chrono::microseconds>;

    // A modal box with the product name, its version, the link and the program's other
    // configured links (each shown only when it is a web address) and its licence.
    static void ShowAbout(const QString& productName, const QString& text,
                          const std::string& linkText, BuildTime buildTime,
                          const std::shared_ptr<ICustomizationManager>& customization,
                          const std::shared_ptr<ILinksGenerator>& links,
                          const std::shared_ptr<ILookAndFeelManager>& lookAndFeel, QWidget* parent);
    // The box's rich text.
    static QString Body(const QString& productName, const QString& text,
                        const std::string& linkText,
                        const std::shared_ptr<ICustomizationManager>& customization,
                        const std::shared_ptr<ILinksGenerator>& links);
};

}  // namespace Kestrix::App
