#include "OpeningQueue.h"

#include <glog/logging.h>

#include <QFileInfo>
#include <QSignalBlocker>

#include "DocumentKeys.h"
#include "DocumentTable.h"
#include "FileOpenedStatController.h"
#include "GettingStartedPath.h"
#include "OpeningMap.h"
#include "documenthub/IPDFProvider.h"
#include "jobthreads/GuiRelay.h"
#include "model/DocumentView.h"
#include "model/FileToAdd.h"
#include "model/PageOperations.h"
#include "model/PagesModel.h"
#include "model/ThenOnGui.h"

namespace Kestrix::PDF {

using namespace OpeningMap;

OpeningQueue::OpeningQueue(std::shared_ptr<IPDFProvider> engine, std::shared_ptr<GuiRelay> relay,
                           DocumentTable& documents,
                           std::shared_ptr<Statistics::FileOpenedStatController> fileOpenedStats,
                           std::shared_ptr<IGSHelper> gettingStarted)
    : m_engine(std::move(engine)),
      m_relay(std::move(relay)),
      m_documents(documents),
      m_fileOpenedStats(std::move(fileOpenedStats)),
      m_gettingStarted(std::move(gettingStarted)) {}

void OpeningQueue::OpenDocument(QVariantMap infoOpening) {
    infoOpening.insert(kUrls, QVariantList{infoOpening.take(kUrl)});
    OpenDocuments(std::move(infoOpening));
}

void OpeningQueue::OpenDocuments(QVariantMap infoOpening) {
    const QList<QUrl> urls = UrlList(infoOpening.take(kUrls));
    for (const QUrl& url : urls) {
        infoOpening.insert(kUrl, url);
        QueueOpening({OpeningStep::FileOfBatch, infoOpening});
    }
    QueueOpening({OpeningStep::BatchEnd, {}});
}

void OpeningQueue::OpenDocumentWithPassword(QVariantMap infoOpening) {
    QueueOpening({OpeningStep::PasswordFile, std::move(infoOpening)});
}

void OpeningQueue::SetDocumentTabs(const std::vector<QString>& paths) {
    for (const QString& path : paths)
        QueueOpening({OpeningStep::RestoredFile, {{OpeningMap::kUrl, QUrl::fromLocalFile(path)}}});
}

// Once the tabs asked for before have opened.
void OpeningQueue::SetCurrentDoc(QString path) {
    QueueOpening({OpeningStep::CurrentTab, {{OpeningMap::kUrl, QUrl::fromLocalFile(path)}}});
}

void OpeningQueue::QueueOpening(OpeningStep step) {
    m_openings.push_back(std::move(step));
    ContinueOpenings();
}

void OpeningQueue::ContinueOpenings() {
    while (!m_openingAtEngine && !m_openings.empty()) {
        const OpeningStep step = std::move(m_openings.front());
        m_openings.pop_front();
        switch (step.kind) {
            case OpeningStep::BatchEnd:
                ReportLimitIfReached();
                emit allDocumentsOpened();
                break;
            case OpeningStep::CurrentTab:
                emit tabSwitchRequested(step.map.value(kUrl).toUrl());
                break;
            default:
                if (!StartOpening(step)) EndOpeningStep(step, step.map);
                break;
        }
    }
}

// Up to the engine: the file is there and is a file; the engine opens it on its worker.
bool OpeningQueue::StartOpening(const OpeningStep& step) {
    // A tab of the last run that cannot be reopened is skipped without a word.
    const QSignalBlocker silence(step.kind == OpeningStep::RestoredFile ? this : nullptr);
    const QUrl url = step.map.value(kUrl).toUrl();
    const QString local = url.toLocalFile();
    const std::string password = step.map.value(kPassword).toString().toStdString();
    // A URL that names no local file is reported as it came.
    const QUrl localUrl = local.isEmpty() ? url : QUrl::fromLocalFile(local);

    const QFileInfo file(local);
    if (local.isEmpty() || !file.exists()) {
        VLOG(30) << "File " << local.toStdString() << " doesn't exist";
        emit documentOpenFailed(localUrl, tr("This file may have been moved or deleted."));
        emit removeRecent(localUrl);
        emit TrackError(Statistics::ErrorType::FileNotExists);
        return false;
    }
    if (!file.isFile()) {  // a folder or a device is no document
        FinishStep(step, std::nullopt);
        return false;
    }
    if (!CanReadFile(local)) {
        LOG(WARNING) << "File " << local.toStdString() << " cannot be read";
        emit documentOpenFailed(
            localUrl, tr("This file cannot be read: you may not have permission to read it."));
        emit TrackError(Statistics::ErrorType::OpenFailed);
        return false;
    }

    LOG(INFO) << "Openning file path: " << local.toStdString() << " File size: " << file.size()
              << " bytes";
    m_openingAtEngine = true;
    ThenOnGui<IPDFProvider::OpenDocInfo>(
        m_engine->OpenDocument(ioPath(local.toStdString()), password), m_relay,
        [this, step](const IPDFProvider::OpenDocInfo& opened) {
            m_openingAtEngine = false;
            EndOpeningStep(
                step, FinishStep(step, EngineOpening{opened.documentId, opened.passwordRequired}));
            ContinueOpenings();
        },
        [this, step] {
            m_openingAtEngine = false;
            EndOpeningStep(step, FinishStep(step, std::nullopt));
            ContinueOpenings();
        });
    return true;
}

QVariantMap OpeningQueue::FinishStep(const OpeningStep& step,
                                     const std::optional<EngineOpening>& opened) {
    if (step.kind != OpeningStep::RestoredFile) return FinishOpening(step.map, opened);
    const QString path = step.map.value(kUrl).toUrl().toLocalFile();
    const bool openBefore = m_documents.FindModel(path.toStdString()) != nullptr;
    QVariantMap result;
    {
        const QSignalBlocker silence(this);
        result = FinishOpening(step.map, opened);
    }
    // Only a document this opening registered gets a tab; a second tab over an open document
    // would share (and on closing destroy) the first tab's model.
    if (!openBefore && m_documents.FindModel(path.toStdString()))
        emit documentOpened(QUrl::fromLocalFile(path));
    return result;
}

void OpeningQueue::EndOpeningStep(const OpeningStep& step, const QVariantMap& result) {
    switch (step.kind) {
        case OpeningStep::FileOfBatch:
            TrackOpening(result);
            if (IsGettingStartedPath(m_gettingStarted.get(),
                                     step.map.value(kUrl).toUrl().toLocalFile()))
                emit TrackOpenGettingStarted();
            break;
        case OpeningStep::PasswordFile:
            TrackOpening(result);
            // A refusal at the limit is told now, not at the next batch.
            ReportLimitIfReached();
            break;
        default:
            break;
    }
}

QVariantMap OpeningQueue::FinishOpening(QVariantMap infoOpening,
                                        const std::optional<EngineOpening>& opened) {
    const QUrl url = infoOpening.value(kUrl).toUrl();
    const QString local = url.toLocalFile();
    const QUrl localUrl = local.isEmpty() ? url : QUrl::fromLocalFile(local);
    const auto refuseAsBroken = [&] {
        emit documentOpenFailed(localUrl, tr("File is not in PDF format or corrupted."));
        emit TrackError(Statistics::ErrorType::OpenFailed);
        return infoOpening;
    };
    const std::int64_t id = opened ? opened->documentId : -1;
    if (id < 0) {
        if (!opened || !opened->passwordRequired) return refuseAsBroken();
        if (infoOpening.contains(kPassword)) emit passwordRejected(localUrl);
        emit passwordRequested(localUrl);
        return infoOpening;
    }
    if (m_engine->GetPageCount(id) < 1) {
        // A damaged page tree leaves nothing to show or edit.
        m_documents.CloseEngineDocument(id);
        return refuseAsBroken();
    }

    // An image opens as a document without a path of its own, under a key of its own: another
    // picture of the same name gets the next free one.
    const bool isImage = m_engine->GetDocumentPath(id).empty();
    const std::string key =
        isImage ? ImageDocumentKey(local,
                                   [&](const std::string& candidate) {
                                       return m_documents.IsKeyOfAnotherDocument(candidate, local);
                                   })
                : local.toStdString();
    // Tested before the limit, so a full tab bar still brings an open document forward.
    if (const std::string* openKey = m_documents.FindOpenKey(key)) {
        LOG(INFO) << "Document is already opened: " << *openKey;
        m_documents.SetCurrentPath(*openKey);
        m_documents.CloseEngineDocument(id);
        emit tabSwitchRequested(
            QUrl::fromLocalFile(QString::fromStdString(m_documents.CurrentPath())));
        return infoOpening;
    }
    if (m_documents.Count() >= DocumentTable::kMaxOpenDocuments) {
        m_limitReached = true;
        m_documents.CloseEngineDocument(id);
        return infoOpening;
    }

    PagesModel* model = m_documents.AddNewModel(id, key);
    if (!model) return infoOpening;
    if (isImage) m_documents.SetImageSource(key, local.toStdString());
    // QML may refuse the tab inside any of these signals and so remove the model again: look
    // it up after each one before going on.
    const auto stillOpen = [&] { return m_documents.FindModel(key) == model; };
    emit documentOpened(QUrl::fromLocalFile(QString::fromStdString(key)));
    if (!stillOpen()) return infoOpening;
    emit fitToWidth();
    if (!stillOpen()) return infoOpening;
    model->View().RestoreDocState();
    if (m_documents.CurrentModel()) emit addToRecent(localUrl);
    if (!stillOpen()) return infoOpening;

    infoOpening.insert(kDocumentId, QVariant::fromValue<qint64>(id));
    infoOpening.insert(kOpenedTabs, QVariant::fromValue<qulonglong>(m_documents.Count() - 1));
    return infoOpening;
}

void OpeningQueue::ReportLimitIfReached() {
    if (!m_limitReached) return;
    m_limitReached = false;
    emit errorDialogRequested(tr("Close one or more tabs to open another document."));
    emit TrackError(Statistics::ErrorType::OpenDocumentsLimit);
}

void OpeningQueue::TrackOpening(const QVariantMap& result) {
    m_fileOpenedStats->TrackFileOpened(WithoutPassword(result));
}

}  // namespace Kestrix::PDF
