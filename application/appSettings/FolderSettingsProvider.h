#pragma once

#include <QString>

#include "IDefaultFolderProvider.h"

namespace Kestrix::PDF::Settings::Default {

// Folders remembered in "lastDocumentsFolder" and "lastImagesFolder", defaulting to
// "Kestrix Folvex" inside the user's Documents and Pictures; the default folders (and the
// getting-started folder) are created when missing, a remembered custom folder is used as is.
class FolderSettingsProvider : public IDefaultFolderProvider {
public:
    explicit FolderSettingsProvider(const std::shared_ptr<App::ISettingsManager>& store);

    static QString DefaultDocumentsFolder();
    static QString DefaultImagesFolder();

    QUrl GetDocumentsFolder() const override;
    QUrl GetImagesFolder() const override;
    void SetDocumentsFolder(const QUrl& fileUrl) override;
    void SetImagesFolder(const QUrl& fileUrl) override;

private:
    QString m_documentsFolder;
    QString m_imagesFolder;
};

}  // namespace Kestrix::PDF::Settings::Default
