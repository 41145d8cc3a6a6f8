/*
 * Decides which folders the file dialogs start in. The constructor takes each folder from the
 * store or falls back to a default, and creates missing default folders on disk. Later the setters
 * derive a folder from a chosen file and keep it in memory only; FoldersSettings, which owns a
 * provider, writes the folders to the store when it is destroyed.
 */
#include "FolderSettingsProvider.h"

#include <glog/logging.h>
#include <kestrix/ioPath.h>

#include <QDir>
#include <QStandardPaths>

#include "LogStream.h"

namespace Kestrix::PDF::Settings::Default {

namespace {
const std::string DOCUMENTS_KEY = "lastDocumentsFolder";
const std::string IMAGES_KEY = "lastImagesFolder";
const QString PRODUCT_FOLDER = QStringLiteral("Kestrix Folvex");
const QString GETTING_STARTED_FOLDER = QStringLiteral("GettingStarted3");

QString inLocation(QStandardPaths::StandardLocation location) {
    return QStandardPaths::writableLocation(location) + QDir::separator() + PRODUCT_FOLDER;
}

QString rememberedFolder(const App::ISettingsManager* store, const std::string& key,
                         const QString& defaultFolder) {
    // Having no store is a supported case: the provider then works with the defaults alone.
    if (!store) return defaultFolder;
    return QString::fromStdString(store->GetString(key, defaultFolder.toStdString()));
}

void ensureDefaultExists(const QString& folder) {
    if (QDir(folder).exists()) return;
    LOG(INFO) << "Creating documents path: " << QStringView(folder);
    // mkpath also creates missing parent folders, so the product folder need not exist before its
    // subfolder is requested.
    QDir().mkpath(folder);
}

// The folder of a local file URL; empty for anything that is not a local file.
QString folderOf(const QUrl& fileUrl) {
    // The empty result tells the setters to leave the current folder alone, so a web address or an
    // empty URL never replaces a usable folder.
    if (!fileUrl.isLocalFile() || fileUrl.toLocalFile().isEmpty()) {
        LOG(WARNING) << "Not a local file, the folder is kept: "
                     << fileUrl.toDisplayString().toStdString();
        return {};
    }
    const ioPath file(fileUrl.toLocalFile().toStdString());
    return QString::fromStdString(file.parent().string());
}
}  // namespace

QString FolderSettingsProvider::DefaultDocumentsFolder() {
    return inLocation(QStandardPaths::DocumentsLocation);
}

QString FolderSettingsProvider::DefaultImagesFolder() {
    return inLocation(QStandardPaths::PicturesLocation);
}

FolderSettingsProvider::FolderSettingsProvider(
    const std::shared_ptr<App::ISettingsManager>& store) {
    const QString defaultDocuments = DefaultDocumentsFolder();
    const QString defaultImages = DefaultImagesFolder();
    m_documentsFolder = rememberedFolder(store.get(), DOCUMENTS_KEY, defaultDocuments);
    m_imagesFolder = rememberedFolder(store.get(), IMAGES_KEY, defaultImages);
    // The comparison limits creation to the defaults. A remembered custom folder that has
    // disappeared, for example on a removed drive, is not recreated here.
    if (m_documentsFolder == defaultDocuments) ensureDefaultExists(defaultDocuments);
    if (m_imagesFolder == defaultImages) ensureDefaultExists(defaultImages);

    // Built on the default documents folder even when the user's remembered folder is elsewhere,
    // so mkpath below may create the default folder as well.
    const QString gettingStarted = defaultDocuments + QDir::separator() + GETTING_STARTED_FOLDER;
    if (!QDir(gettingStarted).exists()) {
        LOG(INFO) << "Creating folder for Getting Started document: "
                  << QStringView(defaultDocuments);
        QDir().mkpath(gettingStarted);
    }
}

QUrl FolderSettingsProvider::GetDocumentsFolder() const {
    return QUrl::fromLocalFile(m_documentsFolder);
}

QUrl FolderSettingsProvider::GetImagesFolder() const {
    return QUrl::fromLocalFile(m_imagesFolder);
}

void FolderSettingsProvider::SetDocumentsFolder(const QUrl& fileUrl) {
    const QString folder = folderOf(fileUrl);
    // Each setter changes one folder, so picking an image does not move the place where documents
    // are opened.
    if (!folder.isEmpty()) m_documentsFolder = folder;
}

void FolderSettingsProvider::SetImagesFolder(const QUrl& fileUrl) {
    const QString folder = folderOf(fileUrl);
    if (!folder.isEmpty()) m_imagesFolder = folder;
}

}  // namespace Kestrix::PDF::Settings::Default

namespace Kestrix::PDF::Settings {

std::shared_ptr<IDefaultFolderProvider> CreateDefaultFolderProvider(
    const std::shared_ptr<App::ISettingsManager>& store) {
    return std::make_shared<Default::FolderSettingsProvider>(store);
}

}  // namespace Kestrix::PDF::Settings
