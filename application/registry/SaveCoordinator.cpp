#include "SaveCoordinator.h"

#include <glog/logging.h>
#include <kestrix/StandardDialogs.h>

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include "DocumentTable.h"
#include "model/DocumentWriter.h"
#include "model/PageOperations.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

namespace {
QUrl UrlOfKey(const std::string& key) {
    return QUrl::fromLocalFile(QString::fromStdString(key));
}
}  // namespace

SaveCoordinator::SaveCoordinator(DocumentTable& documents, std::function<QWidget*()> dialogParent)
    : m_documents(documents), m_dialogParent(std::move(dialogParent)) {}

void SaveCoordinator::SetSaveFileChooser(SaveFileChooser chooser) {
    m_chooseSaveFile = std::move(chooser);
}

QUrl SaveCoordinator::CurrentDocumentPath() const {
    const std::string& current = m_documents.CurrentPath();
    return current.empty() ? QUrl() : UrlOfKey(current);
}

QUrl SaveCoordinator::FilePathFromSaveDialog(QUrl dir) {
    const QString caption = tr("Save File As...");
    const QString filter = tr("PDF documents (*.pdf)");
    const QString start = dir.toLocalFile();
    const QString chosen =
        m_chooseSaveFile ? m_chooseSaveFile(caption, start, filter)
                         : Gui::StandardDialogs::getSaveFileName(
                               m_dialogParent ? m_dialogParent() : nullptr, caption, start, filter);
    return chosen.isEmpty() ? QUrl() : QUrl::fromLocalFile(chosen);
}

QString SaveCoordinator::AskSavePath(const std::string& startKey) {
    return FilePathFromSaveDialog(UrlOfKey(startKey)).toLocalFile();
}

void SaveCoordinator::Save(QList<QUrl> docUrls) {
    RunSaveRequest([this, docUrls] {
        for (const QUrl& url : docUrls) SaveDocument(url, false, false);
    });
}

// Acts on the named document, current or not: the close-several-tabs prompt saves documents
// whose tabs are not shown.
void SaveCoordinator::SaveDocument(QUrl doc, bool closeTab, bool closeProgram) {
    RunSaveRequest([this, doc, closeTab, closeProgram] {
        const std::string key = doc.toLocalFile().toStdString();
        PagesModel* model = m_documents.FindModel(key);
        if (!model) return;
        if (model->containsTempDoc()) {
            const QString chosen = AskSavePath(key);
            SaveEntryAsAndFinish(key, QUrl::fromLocalFile(chosen), closeTab, closeProgram);
            return;
        }
        const bool ok = model->Writer().SaveDocument();
        emit TrackDocumentSaved(
            closeTab ? Statistics::SaveType::SaveOnTabClose : Statistics::SaveType::Save, ok);
        FinishSave(key, ok, closeTab, closeProgram);
    });
}

void SaveCoordinator::SaveAs(QUrl path, bool closeTab, bool closeProgram) {
    const std::string current = m_documents.CurrentPath();  // saving moves the current path
    RunSaveRequest([this, current, path, closeTab, closeProgram] {
        SaveEntryAsAndFinish(current, path, closeTab, closeProgram);
    });
}

// A request within another (save() saves each document) is repeated as part of the outer one.
void SaveCoordinator::RunSaveRequest(std::function<void()> request) {
    if (m_runningSave) {
        request();
        return;
    }
    // Saving writes what the engine holds: a page operation still under way (a deletion the
    // worker would serve after the save) goes in first, or a save-and-close would lose it.
    if (PagesModel* changing = m_documents.ModelChangingPages()) {
        changing->Operations().AfterPageOperations(
            [self = QPointer<SaveCoordinator>(this), request] {
                // Outside the operation queue's own call: the save may ask the user.
                QTimer::singleShot(0, self, [self, request] {
                    if (self) self->RunSaveRequest(request);
                });
            });
        return;
    }
    // An earlier refusal the user did not agree to is over by now.
    m_refusedSave = nullptr;
    m_signedDocuments.clear();
    m_runningSave = request;
    request();
    m_runningSave = nullptr;
    if (m_signedDocuments.empty()) return;
    m_refusedSave = std::move(request);
    emit signaturesWouldBreak(UrlOfKey(m_documents.KeyOf(m_signedDocuments.front())));
}

void SaveCoordinator::OnSignaturesWouldBreak(QObject* pageModel) {
    auto* model = qobject_cast<PagesModel*>(pageModel);
    if (!model) return;
    if (!m_runningSave) {
        LOG(WARNING) << "A save outside a request of the user was refused: it would invalidate "
                        "the signatures of "
                     << m_documents.KeyOf(model);
        return;
    }
    m_signedDocuments.emplace_back(model);
}

void SaveCoordinator::SaveBreakingSignatures() {
    const std::function<void()> refused = std::move(m_refusedSave);
    const std::vector<QPointer<PagesModel>> documents = std::move(m_signedDocuments);
    m_refusedSave = nullptr;
    m_signedDocuments.clear();
    if (!refused) return;
    for (const QPointer<PagesModel>& model : documents)
        if (model && !model->Writer().AllowBreakingSignatures()) return;
    RunSaveRequest(refused);
}

void SaveCoordinator::SaveEntryAsAndFinish(const std::string& key, QUrl path, bool closeTab,
                                           bool closeProgram) {
    const QString newLocal = path.toLocalFile();
    LOG(INFO) << "Saving current document as...";
    const SaveAsResult result = SaveEntryAs(key, newLocal);
    if (result == SaveAsResult::Cancelled) return;
    const bool ok = result == SaveAsResult::Saved;
    emit TrackDocumentSaved(Statistics::SaveType::SaveAs, ok);
    // The entry keeps its key when the new path is the same file under another spelling.
    const std::string newKey = newLocal.toStdString();
    FinishSave(m_documents.FindModel(newKey) ? newKey : key, ok, closeTab, closeProgram);
}

SaveCoordinator::SaveAsResult SaveCoordinator::SaveEntryAs(const std::string& key,
                                                           const QString& newLocal) {
    if (newLocal.isEmpty()) {
        LOG(ERROR) << "The filepath hasn't been set";
        return SaveAsResult::Cancelled;
    }
    if (!m_documents.HasQmlEngine()) {
        VLOG(10) << Q_FUNC_INFO << ": "
                 << "No valid engine registered.";
        return SaveAsResult::Cancelled;
    }
    PagesModel* model = m_documents.FindModel(key);
    if (!model) {
        LOG(ERROR) << "No open document to save under " << key;
        return SaveAsResult::Cancelled;
    }
    const std::string newKey = newLocal.toStdString();
    const std::string* holder = m_documents.FindOpenKey(newKey);
    if (holder && *holder != key) {
        // Writing there would overwrite a document open in another tab and leave two entries
        // for one file.
        LOG(WARNING) << "Refused to save " << key << " over the open document " << *holder;
        emit errorDialogRequested(
            tr("This file is open in another tab.\nClose that tab or choose another name."));
        return SaveAsResult::Failed;
    }
    // The entry moves only once the file is written, so a failure leaves the document, its tab
    // and its key as they were.
    if (!model->Writer().SaveDocumentAs(newLocal)) return SaveAsResult::Failed;
    if (!holder) m_documents.MoveEntry(key, newKey);
    return SaveAsResult::Saved;
}

void SaveCoordinator::FinishSave(const std::string& key, bool ok, bool closeTab,
                                 bool closeProgram) {
    if (!ok) return;
    if (closeTab) emit closeTabRequest(UrlOfKey(key));
    if (closeProgram) emit quitProgramRequest();
}

void SaveCoordinator::SaveAll(bool closeProgram) {
    RunSaveRequest([this, closeProgram] { SaveAllNow(closeProgram); });
}

void SaveCoordinator::SaveAllNow(bool closeProgram) {
    bool allSaved = true;
    bool cancelled = false;
    // Saving moves entries, so the walk goes over the keys as they were.
    for (const QString& path : m_documents.GetDocumentTabs()) {
        const std::string key = path.toStdString();
        PagesModel* model = m_documents.FindModel(key);
        // Unchanged documents are left alone: rewriting them gains nothing, and a read-only
        // one would keep the program from ending.
        if (!model || !model->HasChanges()) continue;
        if (!model->containsTempDoc()) {
            allSaved = model->Writer().SaveDocument() && allSaved;
            continue;
        }
        switch (SaveEntryAs(key, AskSavePath(key))) {
            case SaveAsResult::Saved:
                break;
            case SaveAsResult::Cancelled:
                cancelled = true;
                break;
            case SaveAsResult::Failed:
                allSaved = false;
                break;
        }
    }
    emit TrackDocumentSaved(Statistics::SaveType::SaveAll, allSaved);
    // A cancelled dialog leaves a document unsaved: the program stays open for it.
    if (closeProgram && allSaved && !cancelled) emit quitProgramRequest();
}

}  // namespace Kestrix::PDF
