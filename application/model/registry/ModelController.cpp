#include "ModelController.h"

#include <glog/logging.h>

#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQmlContext>

#include "ConverterController.h"
#include "ConverterServices.h"
#include "DocumentKeys.h"
#include "FileExistsText.h"
#include "FileOpenedStatController.h"
#include "documenthub/DocumentHub.h"
#include "documenthub/FreedMemory.h"
#include "jobthreads/GuiRelay.h"
#include "model/DocumentView.h"
#include "model/PagesModel.h"
#include "slideshow/PresentationController.h"
#include "statistics/StatisticsController.h"

namespace Kestrix::PDF {

ModelController::ModelController(
    WindowServices windows, std::shared_ptr<Settings::SettingsController> settings,
    std::shared_ptr<Convertation::ConvertationStatisticsController> convertStats,
    std::shared_ptr<ResourceHelper> /*resources*/, std::shared_ptr<IGSHelper> gettingStarted,
    std::shared_ptr<Statistics::StatisticsController> statistics, QObject* parent)
    : QObject(parent),
      m_settings(std::move(settings)),
      m_engine(std::make_shared<DocumentHub>()),
      m_converter(new Convertation::ConverterController(m_engine, std::move(convertStats), this)),
      m_presentation(std::make_unique<Presentation::PresentationController>(m_engine)),
      m_gettingStarted(std::move(gettingStarted)),
      m_dialogParent(std::move(windows.dialogParent)),
      m_fileOpenedStats(std::make_shared<Statistics::FileOpenedStatController>(m_engine)),
      m_signatureDialogFactory(std::move(windows.signatureDialog)),
      m_relay(std::make_shared<GuiRelay>(this)),
      m_askPassword([](const QString& local) {
          return Convertation::AskPasswordInDialog(QFileInfo(local).fileName());
      }) {
    if (statistics) {
        statistics->AttachStatisticProvider(m_presentation->GetStatisticProvider());
        statistics->AttachStatisticProvider(m_fileOpenedStats);
    }
    ConnectHandOffs();
    // After the deferred deletions of a closed or hidden tab's model and view items; closing or
    // switching several tabs in a row releases once.
    m_freedMemoryRelease.setSingleShot(true);
    m_freedMemoryRelease.setInterval(1000);
    connect(&m_freedMemoryRelease, &QTimer::timeout, this, &ModelController::ReleaseFreedMemory);
}

ModelController::~ModelController() {
    m_relay->Detach();
    // A QML engine that outlives the registry must not keep the page models about to go.
    for (const auto& entry : m_documents) PublishModel(entry.first, nullptr);
}

void ModelController::AttachToQmlEngine(QQmlApplicationEngine* engine) {
    m_qmlEngine = engine;
    m_converter->AttachToQmlEngine(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("modelController"), this);
    qRegisterMetaType<QVector<int>>("QVector<int>");
}

QVariant ModelController::getModel(QUrl doc) {
    if (!m_qmlEngine) {
        VLOG(10) << Q_FUNC_INFO << ": "
                 << "No valid engine registered.";
        return {};
    }
    const std::string key = doc.toLocalFile().toStdString();
    if (!FindModel(key)) return {};
    return m_qmlEngine->rootContext()->contextProperty(PublishedModelName(key));
}

void ModelController::switchTab(QUrl filePath) {
    const std::string local = filePath.toLocalFile().toStdString();
    if (local.empty() || FindModel(local)) SetCurrentPath(local);
}

void ModelController::SetCurrentPath(const std::string& key) {
    if (key == m_currentPath) return;
    if (PagesModel* previous = FindModel(m_currentPath)) previous->View().SetShown(false);
    m_currentPath = key;
    if (PagesModel* current = FindModel(key)) current->View().SetShown(true);
    m_freedMemoryRelease.start();
}

void ModelController::closeModel(QUrl filePath) {
    const std::string key = filePath.toLocalFile().toStdString();
    PagesModel* model = FindModel(key);
    if (!model) return;
    if (!model->containsTempDoc()) emit addToRecent(filePath);
    RemoveModel(key);
}

void ModelController::tabOpenFailed(QUrl filePath) {
    LOG(INFO) << "Tab open rejected\n";
    RemoveModel(filePath.toLocalFile().toStdString());
}

void ModelController::unsupportedFileOpenRequested() {
    emit TrackError(Statistics::ErrorType::UnsupportedFileType);
}

QUrl ModelController::getDefaultDocumentsFolder() const {
    return QUrl::fromLocalFile(DefaultDocumentsFolderPath());
}

bool ModelController::isGettingStarted() const {
    return IsGettingStarted(QString::fromStdString(m_currentPath));
}

void ModelController::setPreviewRenderSides(int biggerSide, int smallerSide) {
    m_biggerSide = biggerSide;
    m_smallerSide = smallerSide;
}

void ModelController::ConnectRelays(PagesModel* model) {
    // By name: a page model that does not (yet) send one of these has nothing to relay.
    static const std::pair<const char*, const char*> relays[] = {
        {SIGNAL(unknownError()), SLOT(onUnknownError())},
        {SIGNAL(editRefused(QString)), SLOT(onEditRefused(QString))},
        {SIGNAL(fileExistsError(QString, QUrl, int)), SLOT(onFileExistsError(QString, QUrl, int))},
        {SIGNAL(pagesInserted(int, int)), SIGNAL(selectChanged(int, int))},
        {SIGNAL(appendError(QString)), SLOT(onAppendError(QString))},
        {SIGNAL(printError()), SIGNAL(printError())},
        {SIGNAL(unsupportedFormatError(QString, QString)),
         SLOT(onUnsupportedFormatError(QString, QString))},
        {SIGNAL(fileSaveError()), SLOT(onFileSaveError())},
        {SIGNAL(fileChangedOnDiskError(bool)), SLOT(onFileChangedOnDiskError(bool))},
        {SIGNAL(signaturesWouldBreak()), SLOT(onSignaturesWouldBreak())},
        {SIGNAL(diskFullError()), SLOT(onDiskFullError())},
    };
    for (const auto& relay : relays) {
        // SIGNAL() prefixes the signature with a code digit.
        const QByteArray signature = QMetaObject::normalizedSignature(relay.first + 1);
        if (model->metaObject()->indexOfSignal(signature) < 0) {
            VLOG(10) << "Page model sends no " << relay.first + 1;
            continue;
        }
        connect(model, relay.first, this, relay.second);
    }
}

void ModelController::onUnknownError() {
    emit errorDialogRequested(tr("An error has occurred while processing the file."));
    emit TrackError(Statistics::ErrorType::PageModelError);
}

void ModelController::onEditRefused(const QString& reason) {
    emit errorDialogRequested(reason + QLatin1Char('.'));
    emit TrackError(Statistics::ErrorType::PageModelError);
}

void ModelController::onFileExistsError(QString filePath, QUrl url, int idx) {
    emit fileExistsError(ShortFileNameForPrompt(filePath) + tr(" already exists"), url, idx);
}

void ModelController::onAppendError(QString filePath) {
    // A local name may hold '#', '?' or '%', which a URL parser would take apart.
    emit appendError(QUrl::fromLocalFile(filePath));
}

void ModelController::onUnsupportedFormatError(QString filePath, QString description) {
    emit documentOpenFailed(QUrl::fromLocalFile(filePath), description);
}

void ModelController::onFileSaveError() {
    emit errorDialogRequested(
        tr("Can't save changes to this file.\nTry to save to another\nfile or folder."));
}

// Nothing was replaced and the changes stay in the window, so another disk can take them.
void ModelController::onDiskFullError() {
    emit errorDialogRequested(
        tr("The disk is full, so the file was not saved.\nYour changes are kept: free some space\n"
           "or use Save As to save to another disk."));
}

// Saved over: a copy elsewhere still holds the user's changes. Saved as a copy: the file the
// document reads from was rewritten, so no copy can be made of it any more.
void ModelController::onFileChangedOnDiskError(bool savingOver) {
    emit errorDialogRequested(savingOver ? tr("Another program changed this file.\nYour changes "
                                              "were not saved over it.\nUse Save As to keep them.")
                                         : tr("Another program rewrote this file\nwhile it was "
                                              "open, so no copy was saved.\nOpen it again."));
}

void ModelController::RemoveModel(const std::string& key) {
    const auto entry = m_documents.find(key);
    if (entry == m_documents.end()) return;
    // Unpublished first, so QML never reaches the model while it goes. The views of a closing
    // tab may still hold it until the event loop comes back, so it is deleted from there; as a
    // child of the registry it goes with it at the latest.
    PublishModel(key, nullptr);
    PagesModel* leaving = entry->second.release();
    m_documents.erase(entry);
    leaving->deleteLater();
    m_freedMemoryRelease.start();
}

void ModelController::ReleaseFreedMemory() {
    // The script objects of the closed views are freed by a collection, not by their deletion.
    if (m_qmlEngine) m_qmlEngine->collectGarbage();
    ReturnFreedMemory();
}

PagesModel* ModelController::FindModel(const std::string& key) const {
    const auto entry = m_documents.find(key);
    return entry == m_documents.end() ? nullptr : entry->second.get();
}

const std::string* ModelController::FindOpenKey(const std::string& path) const {
    for (const auto& entry : m_documents)
        if (SameDocumentKey(entry.first, path)) return &entry.first;
    return nullptr;
}

bool ModelController::IsKeyOfAnotherDocument(const std::string& key,
                                             const QString& imageLocalPath) const {
    const std::string* open = FindOpenKey(key);
    if (!open) return false;
    const auto source = m_imageSources.find(*open);
    return source == m_imageSources.end() ||
           !SameDocumentKey(source->second, imageLocalPath.toStdString());
}

void ModelController::PublishModel(const std::string& key, PagesModel* model) {
    if (!m_qmlEngine) return;
    const QVariant value = model ? QVariant::fromValue<QObject*>(model) : QVariant();
    m_qmlEngine->rootContext()->setContextProperty(PublishedModelName(key), value);
}

void ModelController::CloseEngineDocument(std::int64_t id) {
    // Queued on the bridge's worker; nothing here waits for it.
    m_engine->CloseDoument(id);
}

}  // namespace Kestrix::PDF
