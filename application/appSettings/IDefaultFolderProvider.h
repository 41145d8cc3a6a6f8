#pragma once

#include <kestrix/ISettingsManager.h>

#include <QUrl>
#include <memory>

namespace Kestrix::PDF::Settings {

// The folders the file dialogs start in.
class IDefaultFolderProvider {
public:
    virtual ~IDefaultFolderProvider() = default;
    virtual QUrl GetDocumentsFolder() const = 0;
    virtual QUrl GetImagesFolder() const = 0;
    // Each keeps the folder of the given file.
    virtual void SetDocumentsFolder(const QUrl& fileUrl) = 0;
    virtual void SetImagesFolder(const QUrl& fileUrl) = 0;
};

std::shared_ptr<IDefaultFolderProvider> CreateDefaultFolderProvider(
    const std::shared_ptr<App::ISettingsManager>& store);

}  // namespace Kestrix::PDF::Settings
