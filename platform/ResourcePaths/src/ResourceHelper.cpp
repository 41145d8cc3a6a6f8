/*
 * Looks a plain file name up on disk at each call, so a language change takes effect with the next
 * lookup.
 */
#include "kestrix/ResourceHelper.h"

#include <kestrix/ResourcesFolder.h>

namespace Kestrix::PDF {

ResourceHelper::ResourceHelper(std::shared_ptr<App::ILookAndFeelManager> lookAndFeel)
    : ResourceHelper(std::move(lookAndFeel), App::GetPathToResources()) {}

ResourceHelper::ResourceHelper(std::shared_ptr<App::ILookAndFeelManager> lookAndFeel,
                               ioPath resources)
    : m_lookAndFeel(std::move(lookAndFeel)), m_resources(std::move(resources)) {}

QString ResourceHelper::GetResourcePath(const QString& fileName) const {
    const std::string name = fileName.toStdString();
    // Only bare names are looked up: "fr/help.html" gives an empty result, even if that file
    // exists.
    if (name.empty() || name.find('/') != std::string::npos) return {};
    // Without a manager only the common folder is searched.
    if (m_lookAndFeel) {
        // With the locale "fr", "help.html" is tried as "fr/help.html" under the resources folder.
        const ioPath localized = m_resources / m_lookAndFeel->GetCurrentLocale() / name;
        if (localized.isRegularFile()) return QString::fromStdString(localized.string());
    }
    const ioPath common = m_resources / name;
    return common.isRegularFile() ? QString::fromStdString(common.string()) : QString();
}

}  // namespace Kestrix::PDF
