/*
 * Creates the settings objects once and hands them out, and reads or writes a few single values
 * directly in the stores. The constructor obtains both stores first and refuses to continue
 * without them, so the accessors can use them without a null check. Update and statistics choices
 * go to the product store, while the hints counter goes to the general store, which is also shared
 * with the per-document state.
 */
#include "SettingsController.h"

#include <glog/logging.h>

#include "DocumentStateSettings.h"
#include "DocumentsHistory.h"
#include "FoldersSettings.h"
#include "GeneralApplicationSettings.h"
#include "MainWindowSettings.h"
#include "RunningStores.h"

namespace Kestrix::PDF::Settings {

namespace {
const std::string HINTS_COUNT_KEY = "showHintsCountLeft";
// Returned as long as the general store holds no counter under the key.
constexpr int DEFAULT_HINTS_COUNT = 3;
}  // namespace

struct SettingsController::Impl {
    // Held here so that both stores stay alive as long as the accessors may use them.
    std::shared_ptr<App::ISettingsManager> generalStore;
    std::shared_ptr<App::ISettingsManager> productStore;
    // Plain pointers to objects created with the controller as parent; Impl does not delete them.
    MainWindowSettings* mainWindow = nullptr;
    FoldersSettings* folders = nullptr;
    DocumentsHistory* history = nullptr;
    GeneralApplicationSettings* general = nullptr;
    std::shared_ptr<DocumentStateSettings> documentState;
};

SettingsController::SettingsController(QObject* parent)
    : QObject(parent), m_impl(std::make_unique<Impl>()) {
    m_impl->generalStore = GeneralStore();
    m_impl->productStore = ProductStore();
    // Checked before any settings object is created. Without it the first getter would dereference
    // a null store.
    if (!m_impl->generalStore || !m_impl->productStore)
        throw std::logic_error("SettingsController needs the application's settings stores");
    m_impl->mainWindow = new MainWindowSettings(this);
    m_impl->folders = new FoldersSettings(this);
    m_impl->history = new DocumentsHistory(this);
    m_impl->general = new GeneralApplicationSettings(this);
    m_impl->documentState = std::make_shared<DocumentStateSettings>(m_impl->generalStore);
}

// Releases the shared per-document state and the stores before the children are deleted.
SettingsController::~SettingsController() {
    // From here on the accessors must not be called, since they all go through m_impl.
    m_impl.reset();
}

bool SettingsController::autoUpdate() const {
    return m_impl->productStore->GetBool(App::ISettingsManager::KEY_AUTOUPDATE,
                                         App::ISettingsManager::DEFAULT_AUTOUPDATE);
}

void SettingsController::setAutoUpdate(bool set) {
    // Stored before the signal, because a property binding reads autoUpdate() again as soon as it
    // is notified. The signal is sent even when the value is unchanged.
    m_impl->productStore->SetBool(App::ISettingsManager::KEY_AUTOUPDATE, set);
    emit autoUpdateChanged(set);
}

bool SettingsController::sendStatistics() const {
    return m_impl->productStore->GetBool(App::ISettingsManager::KEY_STATISTICS,
                                         App::ISettingsManager::DEFAULT_STATISTICS);
}

void SettingsController::setSendStatistics(bool set) {
    m_impl->productStore->SetBool(App::ISettingsManager::KEY_STATISTICS, set);
    emit sendStatisticsChanged(set);
}

MainWindowSettings* SettingsController::getMainWindowSettings() const {
    return m_impl->mainWindow;
}

FoldersSettings* SettingsController::getFoldersSettings() const {
    return m_impl->folders;
}

int SettingsController::getHintsCountLeft() const {
    return m_impl->generalStore->GetInt(HINTS_COUNT_KEY, DEFAULT_HINTS_COUNT);
}

void SettingsController::setHintsCountLeft(int hintsCountLeft) {
    // Stored as given: counting down is up to the caller, and no signal follows.
    m_impl->generalStore->SetInt(HINTS_COUNT_KEY, hintsCountLeft);
}

DocumentsHistory* SettingsController::getDocumentsHistory() const {
    return m_impl->history;
}

GeneralApplicationSettings* SettingsController::getGeneralApplicationSettings() const {
    return m_impl->general;
}

std::shared_ptr<DocumentStateSettings> SettingsController::GetDocumentStateSettings() const {
    return m_impl->documentState;
}

}  // namespace Kestrix::PDF::Settings
