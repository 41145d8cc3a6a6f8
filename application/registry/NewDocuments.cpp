/*
 * Creates blank documents one at a time as steps of the shared queue. A step checks the limit,
 * picks a free key and asks the engine for a document; the answer then registers it, adds its page
 * and announces it. Each step calls `done` on the refused path as well as after the answer, since
 * the queue's next action waits for it.
 */
#include "NewDocuments.h"

#include <glog/logging.h>

#include "DocumentKeys.h"
#include "DocumentTable.h"
#include "EngineAnswer.h"
#include "NewDocumentNames.h"
#include "documenthub/IPDFProvider.h"
#include "model/PageOperations.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

NewDocuments::NewDocuments(std::shared_ptr<IPDFProvider> engine, std::shared_ptr<GuiRelay> relay,
                           DocumentTable& documents, SerialSteps& steps)
    : m_engine(std::move(engine)),
      m_relay(std::move(relay)),
      m_documents(documents),
      m_steps(steps) {}

void NewDocuments::CreateNewDocument() {
    m_steps.Add([this](SerialSteps::Done done) { StartNewDocument(std::move(done)); });
}

bool NewDocuments::RefuseNewDocumentAtLimit() {
    if (m_documents.Count() < DocumentTable::kMaxOpenDocuments) return false;
    emit errorDialogRequested(tr("Close one or more tabs to open another document."));
    return true;
}

void NewDocuments::StartNewDocument(SerialSteps::Done done) {
    if (RefuseNewDocumentAtLimit()) {
        done();
        return;
    }
    std::uint64_t number = 0;
    // A number whose file was saved or is open already is skipped, so a new document never
    // takes over another document's key.
    const QString key = FreeNewFileKey(
        DefaultDocumentsFolderPath(), tr("New file"), m_newFileCounter,
        [this](const QString& candidate) { return m_documents.IsKeyTaken(candidate); }, number);
    // The key and number travel with the request, so the answer uses the ones chosen here.
    WhenAnswered<IPDFProvider::OpenDocInfo>(
        m_engine->CreateDocument(), m_relay,
        [this, key, number, done](const std::optional<IPDFProvider::OpenDocInfo>& created) {
            // A missing answer becomes -1, which is handled like a negative id from the engine.
            FinishNewDocument(created ? created->documentId : -1, key, number);
            done();
        });
}

void NewDocuments::FinishNewDocument(std::int64_t id, const QString& key, std::uint64_t number) {
    if (id < 0) {
        LOG(ERROR) << "Can't create new file";
        emit createNewFileError();
        return;
    }
    // An opening may have filled the last place meanwhile.
    if (RefuseNewDocumentAtLimit()) {
        // No model has taken this engine document, so it is closed here.
        m_documents.CloseEngineDocument(id);
        return;
    }
    PagesModel* model = m_documents.AddNewModel(id, key.toStdString());
    if (!model) {
        emit createNewFileError();
        return;
    }
    // The page is requested before listeners hear of the document.
    model->Operations().AddBlankPage(0);
    // Advances only after success: if 0 is taken and 1 is used, the next search starts at 2, while
    // a failed attempt leaves the counter alone.
    m_newFileCounter = number + 1;
    emit documentOpened(QUrl::fromLocalFile(key));
}

}  // namespace Kestrix::PDF
