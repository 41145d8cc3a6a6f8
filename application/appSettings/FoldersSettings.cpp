/*
 * Gives QML the start folders of its file dialogs and carries them from one run to the next. The
 * constructor builds a provider on the general store, the invokable methods forward to it, and the
 * destructor writes both folders back, changed or not.
 */
#include "FoldersSettings.h"

#include <glog/logging.h>

#include "IDefaultFolderProvider.h"
#include "QmlTypeRegistrar.h"
#include "RunningStores.h"

namespace Kestrix::PDF::Settings {

namespace {
// The comma expression is there for its side effect: initializing this constant registers the type
// with the registrar during static initialization.
const bool registered = (QML::QmlTypeRegistrar::GetInstance()
                             .AddClass<FoldersSettings>("FoldersSettings")
                             .SetUri("kestrix.qmlsettings"),
                         true);
}  // namespace

struct FoldersSettings::Impl {
    std::shared_ptr<App::ISettingsManager> store;
    std::shared_ptr<IDefaultFolderProvider> provider;
};

FoldersSettings::FoldersSettings(QObject* parent)
    : QObject(parent), m_impl(std::make_unique<Impl>()) {
    m_impl->store = GeneralStore();
    // A null store is passed on as it is; the provider then uses its default folders.
    m_impl->provider = CreateDefaultFolderProvider(m_impl->store);
}

FoldersSettings::~FoldersSettings() {
    if (!m_impl->store) {
        LOG(ERROR) << "No settings store: the last folders are not saved";
        return;
    }
    // Stored as a plain path, not a URL, since the provider reads the string back as a path. The
    // provider's source spells both keys separately, so they must be changed together.
    m_impl->store->SetString("lastDocumentsFolder",
                             m_impl->provider->GetDocumentsFolder().toLocalFile().toStdString());
    m_impl->store->SetString("lastImagesFolder",
                             m_impl->provider->GetImagesFolder().toLocalFile().toStdString());
}

QUrl FoldersSettings::getDocumentsFolder() const {
    return m_impl->provider->GetDocumentsFolder();
}
QUrl FoldersSettings::getImagesFolder() const {
    return m_impl->provider->GetImagesFolder();
}

void FoldersSettings::setDocumentsFolder(QUrl filePath) {
    m_impl->provider->SetDocumentsFolder(filePath);
}

void FoldersSettings::setImagesFolder(QUrl filePath) {
    m_impl->provider->SetImagesFolder(filePath);
}

}  // namespace Kestrix::PDF::Settings
