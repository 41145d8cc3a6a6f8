// Documents that come from no single file: a new one with a blank page; and files appended to
// the current document.
#include <glog/logging.h>

#include <QFileInfo>

#include "DocumentKeys.h"
#include "EngineAnswer.h"
#include "ModelController.h"
#include "NewDocumentNames.h"
#include "OpeningMap.h"
#include "documenthub/IPDFProvider.h"
#include "model/PageOperations.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

void ModelController::createNewDocument() {
    m_steps.Add([this](SerialSteps::Done done) { StartNewDocument(std::move(done)); });
}

bool ModelController::RefuseNewDocumentAtLimit() {
    if (m_documents.size() < kMaxOpenDocuments) return false;
    emit errorDialogRequested(tr("Close one or more tabs to open another document."));
    return true;
}

void ModelController::StartNewDocument(SerialSteps::Done done) {
    if (RefuseNewDocumentAtLimit()) {
        done();
        return;
    }
    std::uint64_t number = 0;
    // A number whose file was saved or is open already is skipped, so a new document never
    // takes over another document's key.
    const QString key = FreeNewFileKey(
        DefaultDocumentsFolderPath(), tr("New file"), m_newFileCounter,
        [this](const QString& candidate) { return IsKeyTaken(candidate); }, number);
    WhenAnswered<IPDFProvider::OpenDocInfo>(
        m_engine->CreateDocument(), m_relay,
        [this, key, number, done](const std::optional<IPDFProvider::OpenDocInfo>& created) {
            FinishNewDocument(created ? created->documentId : -1, key, number);
            done();
        });
}

void ModelController::FinishNewDocument(std::int64_t id, const QString& key, std::uint64_t number) {
    if (id < 0) {
        LOG(ERROR) << "Can't create new file";
        emit createNewFileError();
        return;
    }
    // An opening may have filled the last place meanwhile.
    if (RefuseNewDocumentAtLimit()) {
        CloseEngineDocument(id);
        return;
    }
    PagesModel* model = AddNewModel(id, key.toStdString());
    if (!model) {
        emit createNewFileError();
        return;
    }
    model->Operations().AddBlankPage(0);
    m_newFileCounter = number + 1;
    emit documentOpened(QUrl::fromLocalFile(key));
}

void ModelController::SetAskPassword(AskPassword ask) {
    m_askPassword = std::move(ask);
}

void ModelController::appendFiles(QVariantMap infoOpening) {
    PagesModel* model = FindModel(m_currentPath);
    if (!model) {
        LOG(ERROR) << Q_FUNC_INFO << ": "
                   << "No current document to append files to";
        return;
    }
    VLOG(30) << "Append file(s)";
    model->appendFiles(std::move(infoOpening));
}

bool ModelController::IsKeyTaken(const QString& key) const {
    return FindOpenKey(key.toStdString()) != nullptr || QFileInfo::exists(key);
}

}  // namespace Kestrix::PDF
