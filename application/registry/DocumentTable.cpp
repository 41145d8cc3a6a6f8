/*
 * Owns the page models of the open documents, publishes them to QML as context properties and
 * tracks which one is current. AddNewModel, MoveEntry and RemoveModel change the map and the
 * published names together, and a QML engine must be attached before a model can be added.
 * SetCurrentPath passes the shown state from one model to the next. Closing or switching starts a
 * timer whose end frees memory. FindModel matches a key as exact text, while FindOpenKey also
 * finds other spellings of the same file.
 */
#include "DocumentTable.h"

#include <glog/logging.h>

#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>

#include "DocumentKeys.h"
#include "FileOpenedStatController.h"
#include "PageModelRelays.h"
#include "ScreenMetrics.h"
#include "SettingsController.h"
#include "documenthub/FreedMemory.h"
#include "documenthub/IPDFProvider.h"
#include "model/DocumentView.h"
#include "model/PageOperations.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

DocumentTable::DocumentTable(std::shared_ptr<IPDFProvider> engine,
                             std::shared_ptr<Settings::SettingsController> settings,
                             std::shared_ptr<Statistics::FileOpenedStatController> fileOpenedStats,
                             std::function<QWidget*()> dialogParent, AskPassword askPassword,
                             PageModelRelays& relays)
    : m_engine(std::move(engine)),
      m_settings(std::move(settings)),
      m_fileOpenedStats(std::move(fileOpenedStats)),
      m_dialogParent(std::move(dialogParent)),
      m_relays(relays),
      m_askPassword(std::move(askPassword)) {
    // After the deferred deletions of a closed or hidden tab's model and view items; closing or
    // switching several tabs in a row releases once.
    m_freedMemoryRelease.setSingleShot(true);
    // Each start begins the wait anew: closing tabs at 0 and 400 ms gives one release at 1400 ms.
    m_freedMemoryRelease.setInterval(1000);
    connect(&m_freedMemoryRelease, &QTimer::timeout, this, &DocumentTable::ReleaseFreedMemory);
}

DocumentTable::~DocumentTable() {
    // Done while the models still exist; the map deletes them after this body.
    for (const auto& entry : m_documents) PublishModel(entry.first, nullptr);
}

void DocumentTable::AttachToQmlEngine(QQmlApplicationEngine* engine) {
    // Held as a QPointer, which turns null when the engine is destroyed, so the null tests
    // elsewhere cover that case too.
    m_qmlEngine = engine;
}

QVariant DocumentTable::PublishedModel(const std::string& key) const {
    if (!m_qmlEngine) {
        VLOG(10) << Q_FUNC_INFO << ": "
                 << "No valid engine registered.";
        return {};
    }
    if (!FindModel(key)) return {};
    return m_qmlEngine->rootContext()->contextProperty(PublishedModelName(key));
}

// Read when a model is created; models already in the table are not updated.
void DocumentTable::SetPreviewRenderSides(int biggerSide, int smallerSide) {
    m_biggerSide = biggerSide;
    m_smallerSide = smallerSide;
}

void DocumentTable::SetAskPassword(AskPassword ask) {
    m_askPassword = std::move(ask);
}

// With no way to ask, the answer is the same as for no password given.
std::optional<std::string> DocumentTable::AskPasswordFor(const QString& local) const {
    return m_askPassword ? m_askPassword(local) : std::nullopt;
}

PagesModel* DocumentTable::AddNewModel(std::int64_t id, const std::string& path) {
    if (!m_qmlEngine) {
        VLOG(10) << Q_FUNC_INFO << ": "
                 << "No valid engine registered.";
        CloseEngineDocument(id);
        return nullptr;
    }
    if (FindModel(path)) {
        // Never hand a new document's pages to the model of another open document.
        LOG(WARNING) << "A document is open under " << path << " already";
        CloseEngineDocument(id);
        return nullptr;
    }
    // Comes before the new entry exists, so the document left is hidden before the new model is
    // built.
    SetCurrentPath(path);
    // Documents restored before the window has told its thumbnail sides still get thumbnails.
    const bool sidesKnown = m_biggerSide > 0 && m_smallerSide > 0;
    // Both sides must be set: if either is still -1, the pair 162 and 116 is used. The table is
    // also the QObject parent, which matters once RemoveModel has let go of the unique_ptr.
    auto owned = std::make_unique<PagesModel>(sidesKnown ? m_biggerSide : kDefaultBiggerSide,
                                              sidesKnown ? m_smallerSide : kDefaultSmallerSide, id,
                                              m_engine, m_settings->GetDocumentStateSettings(),
                                              m_fileOpenedStats, this);
    PagesModel* model = owned.get();
    model->View().HoldImagesUntilZoomChosen();  // its tab's view tells the zoom
    // The map owns the model, so the QML engine must never delete it.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    m_documents.emplace(path, std::move(owned));
    // RemoveModel leaves the picture's entry behind, so an old one under this key is dropped here.
    // SetImageSource must therefore be called after AddNewModel, not before.
    m_imageSources.erase(path);
    PublishModel(path, model);

    const double scale = CurrentScreenScale();
    model->View().SetDotsPerInchMultiplier(
        CurrentDotsPerInchMultiplier(m_dialogParent ? m_dialogParent() : nullptr));
    model->View().SetScreenScale(scale);
    LOG(INFO) << "Physical screen scale set: " << scale;
    m_relays.Connect(model);
    // Goes through the table and not a copy of the callback, so a later SetAskPassword also
    // reaches models already open.
    model->Operations().SetAskPassword(
        [this](const QString& local) { return AskPasswordFor(local); });
    return model;
}

void DocumentTable::SetImageSource(const std::string& key, const std::string& imageLocalPath) {
    m_imageSources[key] = imageLocalPath;
}

// The current path is left as it is: when the current document is removed, CurrentModel gives null
// until another path is set.
void DocumentTable::RemoveModel(const std::string& key) {
    const auto entry = m_documents.find(key);
    if (entry == m_documents.end()) return;
    // Unpublished first, so QML never reaches the model while it goes. The views of a closing
    // tab may still hold it until the event loop comes back, so it is deleted from there; as a
    // child of the table it goes with it at the latest.
    PublishModel(key, nullptr);
    // Released from the unique_ptr, as erasing the entry would otherwise delete the model at once.
    PagesModel* leaving = entry->second.release();
    m_documents.erase(entry);
    leaving->deleteLater();
    m_freedMemoryRelease.start();
}

// The keys are taken by value, because a reference could point to the entry's own key or to the
// current path, both of which change on the way. The new key must not belong to another open
// document, as emplace replaces nothing.
void DocumentTable::MoveEntry(std::string from, std::string to) {
    const auto entry = m_documents.find(from);
    if (entry == m_documents.end()) return;
    std::unique_ptr<PagesModel> model = std::move(entry->second);
    m_documents.erase(entry);
    // The old name must not keep reaching a model that may later go under the new one.
    PublishModel(from, nullptr);
    PagesModel* moved = model.get();
    m_documents.emplace(to, std::move(model));
    // After the move the document no longer counts as made from its picture, so
    // IsKeyOfAnotherDocument answers true for any image that would get this key.
    m_imageSources.erase(from);
    m_imageSources.erase(to);
    PublishModel(to, moved);
    // Compared before SetCurrentPath overwrites the current path, and used again for the second
    // signal.
    const bool wasCurrent = m_currentPath == from;
    if (wasCurrent) SetCurrentPath(to);
    const auto urlOf = [](const std::string& key) {
        return QUrl::fromLocalFile(QString::fromStdString(key));
    };
    emit documentRenamed(urlOf(from), urlOf(to));
    if (wasCurrent) emit refreshTabRequest(urlOf(to));
}

void DocumentTable::ReleaseFreedMemory() {
    // The script objects of the closed views are freed by a collection, not by their deletion.
    if (m_qmlEngine) m_qmlEngine->collectGarbage();
    // Follows the collection, so that what it freed can be returned as well.
    ReturnFreedMemory();
}

PagesModel* DocumentTable::FindModel(const std::string& key) const {
    const auto entry = m_documents.find(key);
    return entry == m_documents.end() ? nullptr : entry->second.get();
}

// Each entry may cost a file system lookup when the texts differ. The result points into the map
// and holds only until that entry is moved or removed.
const std::string* DocumentTable::FindOpenKey(const std::string& path) const {
    for (const auto& entry : m_documents)
        if (SameDocumentKey(entry.first, path)) return &entry.first;
    return nullptr;
}

bool DocumentTable::IsKeyOfAnotherDocument(const std::string& key,
                                           const QString& imageLocalPath) const {
    const std::string* open = FindOpenKey(key);
    if (!open) return false;
    // If "scan.pdf" was made from "a/scan.jpg", opening that picture again gives false, while
    // "b/scan.jpg" gives true. An open document with no recorded picture also gives true.
    const auto source = m_imageSources.find(*open);
    return source == m_imageSources.end() ||
           !SameDocumentKey(source->second, imageLocalPath.toStdString());
}

// Files on disk count too, so a new document does not get the path of an existing file.
bool DocumentTable::IsKeyTaken(const QString& key) const {
    return FindOpenKey(key.toStdString()) != nullptr || QFileInfo::exists(key);
}

// Compares addresses only, so a model already removed may be passed; it gives an empty key.
std::string DocumentTable::KeyOf(const PagesModel* model) const {
    for (const auto& [key, entry] : m_documents)
        if (entry.get() == model) return key;
    return {};
}

PagesModel* DocumentTable::ModelChangingPages() const {
    for (const auto& entry : m_documents)
        if (entry.second && entry.second->Operations().IsChangingPages()) return entry.second.get();
    return nullptr;
}

// The order is that of the hash map, not the order in which the documents were opened.
std::vector<QString> DocumentTable::GetDocumentTabs() const {
    std::vector<QString> paths;
    paths.reserve(m_documents.size());
    for (const auto& entry : m_documents) paths.push_back(QString::fromStdString(entry.first));
    return paths;
}

void DocumentTable::SetCurrentPath(const std::string& key) {
    // Setting the same key again neither touches the shown state nor restarts the timer.
    if (key == m_currentPath) return;
    // Nothing is found here when the document left was already closed or has just been moved to
    // another key.
    if (PagesModel* previous = FindModel(m_currentPath)) previous->View().SetShown(false);
    m_currentPath = key;
    if (PagesModel* current = FindModel(key)) current->View().SetShown(true);
    m_freedMemoryRelease.start();
}

PagesModel* DocumentTable::CurrentModel(const char* caller) const {
    PagesModel* model = FindModel(m_currentPath);
    if (!model) LOG(WARNING) << caller << ": no current document";
    return model;
}

void DocumentTable::PublishModel(const std::string& key, PagesModel* model) {
    if (!m_qmlEngine) return;
    // An empty variant takes the model's place, since a context property can be overwritten but
    // not removed.
    const QVariant value = model ? QVariant::fromValue<QObject*>(model) : QVariant();
    m_qmlEngine->rootContext()->setContextProperty(PublishedModelName(key), value);
}

void DocumentTable::CloseEngineDocument(std::int64_t id) {
    // Queued on the bridge's worker; nothing here waits for it.
    m_engine->CloseDoument(id);
}

}  // namespace Kestrix::PDF
