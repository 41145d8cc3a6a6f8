#pragma once

#include <kestrix/ILookAndFeelManager.h>
#include <kestrix/ioPath.h>

#include <QString>
#include <memory>

namespace Kestrix::PDF {

// Finds the program's resource files: first in the folder of the current interface language
// inside the resources folder, then in the resources folder itself.
class ResourceHelper {
public:
    explicit ResourceHelper(std::shared_ptr<App::ILookAndFeelManager> lookAndFeel);
    ResourceHelper(std::shared_ptr<App::ILookAndFeelManager> lookAndFeel, ioPath resources);

    // The full path of the file; empty when it exists in neither place.
    QString GetResourcePath(const QString& fileName) const;

private:
    std::shared_ptr<App::ILookAndFeelManager> m_lookAndFeel;
    ioPath m_resources;
};

}  // namespace Kestrix::PDF
