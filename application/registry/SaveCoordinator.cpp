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
    RunSaveRequest([this, docUrls](const Finished& finished) {
        // Each document in list order, the next once the one before is answered.
        auto next = std::make_shared<std::function<void(int)>>();
        *next = [this, docUrls, finished,
                 weakNext = std::weak_ptr<std::function<void(int)>>(next)](int i) {
            const auto self = weakNext.lock();
            if (i >= docUrls.size() || !self) return finished();
            SaveDocumentNow(docUrls[i], false, false, [self, i] { (*self)(i + 1); });
        };
        (*next)(0);
    });
}

// Acts on the named document, current or not: the close-several-tabs prompt saves documents
// whose tabs are not shown.
void SaveCoordinator::SaveDocument(QUrl doc, bool closeTab, bool closeProgram) {
    RunSaveRequest([this, doc, closeTab, closeProgram](const Finished& finished) {
        SaveDocumentNow(doc, closeTab, closeProgram, finished);
    });
}

void SaveCoordinator::SaveDocumentNow(const QUrl& doc, bool closeTab, bool closeProgram,
                                      Finished finished) {
    const std::string key = doc.toLocalFile().toStdString();
    PagesModel* model = m_documents.FindModel(key);
    if (!model) return finished();
    if (model->containsTempDoc()) {
        const QString chosen = AskSavePath(key);
        SaveEntryAsAndFinish(key, QUrl::fromLocalFile(chosen), closeTab, closeProgram,
                             std::move(finished));
        return;
    }
    model->Writer().SaveDocument([this, key, closeTab, closeProgram, finished](bool ok) {
        emit TrackDocumentSaved(
            closeTab ? Statistics::SaveType::SaveOnTabClose : Statistics::SaveType::Save, ok);
        FinishSave(key, ok, closeTab, closeProgram);
        finished();
    });
}

void SaveCoordinator::SaveAs(QUrl path, bool closeTab, bool closeProgram) {
    const std::string current = m_documents.CurrentPath();  // saving moves the current path
    RunSaveRequest([this, current, path, closeTab, closeProgram](const Finished& finished) {
        SaveEntryAsAndFinish(current, path, closeTab, closeProgram, finished);
    });
}

// One request at a time: a second save of a document must not start before the first one is
// answered, and Save All must not overlap another save.
void SaveCoordinator::RunSaveRequest(Request request) {
    const bool wasSaving = IsSaving();
    m_waiting.push_back(std::move(request));
    if (!wasSaving) emit savingChanged();
    StartNextRequest();
}

void SaveCoordinator::StartNextRequest() {
    if (m_running || m_waiting.empty()) return;
    Request request = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_running = true;
    // Saving writes what the engine holds: a page operation still under way (a deletion the
    // worker would serve after the save) goes in first, or a save-and-close would lose it.
    if (PagesModel* changing = m_documents.ModelChangingPages()) {
        changing->Operations().AfterPageOperations(
            [self = QPointer<SaveCoordinator>(this), request] {
                // Outside the operation queue's own call: the save may ask the user.
                QTimer::singleShot(0, self, [self, request] {
                    if (self) self->RunRequestNow(request);
                });
            });
        return;
    }
    RunRequestNow(std::move(request));
}

void SaveCoordinator::RunRequestNow(Request request) {
    // Another page operation may have started while this one waited.
    if (PagesModel* changing = m_documents.ModelChangingPages()) {
        m_running = false;
        m_waiting.push_front(std::move(request));
        return StartNextRequest();
    }
    // An earlier refusal the user did not agree to is over by now.
    m_refusedSave = nullptr;
    m_signedDocuments.clear();
    request([self = QPointer<SaveCoordinator>(this), request] {
        if (self) self->RequestFinished(request);
    });
}

void SaveCoordinator::RequestFinished(Request request) {
    m_running = false;
    if (!m_signedDocuments.empty()) {
        m_refusedSave = std::move(request);
        emit signaturesWouldBreak(UrlOfKey(m_documents.KeyOf(m_signedDocuments.front())));
    }
    StartNextRequest();
    if (!IsSaving()) emit savingChanged();
}

void SaveCoordinator::OnSignaturesWouldBreak(QObject* pageModel) {
    auto* model = qobject_cast<PagesModel*>(pageModel);
    if (!model) return;
    if (!m_running) {
        LOG(WARNING) << "A save outside a request of the user was refused: it would invalidate "
                        "the signatures of "
                     << m_documents.KeyOf(model);
        return;
    }
    m_signedDocuments.emplace_back(model);
}

void SaveCoordinator::SaveBreakingSignatures() {
    const Request refused = std::move(m_refusedSave);
    const std::vector<QPointer<PagesModel>> documents = std::move(m_signedDocuments);
    m_refusedSave = nullptr;
    m_signedDocuments.clear();
    if (!refused) return;
    // One request: the consents first, then the refused save, which the worker serves after
    // them.
    RunSaveRequest([refused, documents](const Finished& finished) {
        auto missing = std::make_shared<std::size_t>(documents.size() + 1);
        auto allowed = std::make_shared<bool>(true);
        const auto consented = [refused, finished, missing, allowed](bool ok) {
            *allowed = *allowed && ok;
            if (--*missing > 0) return;
            if (*allowed)
                refused(finished);
            else
                finished();
        };
        for (const QPointer<PagesModel>& model : documents)
            if (model)
                model->Writer().AllowBreakingSignatures(consented);
            else
                consented(true);
        consented(true);
    });
}

void SaveCoordinator::SaveEntryAsAndFinish(const std::string& key, QUrl path, bool closeTab,
                                           bool closeProgram, Finished finished) {
    const QString newLocal = path.toLocalFile();
    LOG(INFO) << "Saving current document as...";
    SaveEntryAs(key, newLocal,
                [this, key, newLocal, closeTab, closeProgram, finished](SaveAsResult result) {
                    if (result != SaveAsResult::Cancelled) {
                        const bool ok = result == SaveAsResult::Saved;
                        emit TrackDocumentSaved(Statistics::SaveType::SaveAs, ok);
                        // The entry keeps its key when the new path is the same file under
                        // another spelling.
                        const std::string newKey = newLocal.toStdString();
                        FinishSave(m_documents.FindModel(newKey) ? newKey : key, ok, closeTab,
                                   closeProgram);
                    }
                    finished();
                });
}

void SaveCoordinator::SaveEntryAs(const std::string& key, const QString& newLocal,
                                  SaveAsAnswer answer) {
    if (newLocal.isEmpty()) {
        LOG(ERROR) << "The filepath hasn't been set";
        return answer(SaveAsResult::Cancelled);
    }
    if (!m_documents.HasQmlEngine()) {
        VLOG(10) << Q_FUNC_INFO << ": "
                 << "No valid engine registered.";
        return answer(SaveAsResult::Cancelled);
    }
    PagesModel* model = m_documents.FindModel(key);
    if (!model) {
        LOG(ERROR) << "No open document to save under " << key;
        return answer(SaveAsResult::Cancelled);
    }
    const std::string newKey = newLocal.toStdString();
    const std::string* holder = m_documents.FindOpenKey(newKey);
    if (holder && *holder != key) {
        // Writing there would overwrite a document open in another tab and leave two entries
        // for one file.
        LOG(WARNING) << "Refused to save " << key << " over the open document " << *holder;
        emit errorDialogRequested(
            tr("This file is open in another tab.\nClose that tab or choose another name."));
        return answer(SaveAsResult::Failed);
    }
    // The entry moves only once the file is written, so a failure leaves the document, its tab
    // and its key as they were.
    model->Writer().SaveDocumentAs(
        newLocal, [this, key, newKey, model = QPointer<PagesModel>(model), answer](bool saved) {
            if (!saved) return answer(SaveAsResult::Failed);
            // The entry may have moved or gone meanwhile: only the one still holding the model
            // moves.
            const std::string* holder = m_documents.FindOpenKey(newKey);
            if (model && !holder && m_documents.FindModel(key) == model)
                m_documents.MoveEntry(key, newKey);
            answer(SaveAsResult::Saved);
        });
}

void SaveCoordinator::FinishSave(const std::string& key, bool ok, bool closeTab,
                                 bool closeProgram) {
    if (!ok) return;
    if (closeTab) emit closeTabRequest(UrlOfKey(key));
    if (closeProgram) emit quitProgramRequest();
}

// A Save All under way: the documents are saved one after the other.
struct SaveCoordinator::SaveAllRun {
    std::vector<QString> keys;
    std::size_t next = 0;
    bool closeProgram = false;
    bool allSaved = true;
    bool cancelled = false;
    Finished finished;
};

void SaveCoordinator::SaveAll(bool closeProgram) {
    RunSaveRequest([this, closeProgram](const Finished& finished) {
        auto run = std::make_shared<SaveAllRun>();
        // Saving moves entries, so the walk goes over the keys as they were.
        run->keys = m_documents.GetDocumentTabs();
        run->closeProgram = closeProgram;
        run->finished = finished;
        SaveNextOfAll(run);
    });
}

void SaveCoordinator::SaveNextOfAll(const std::shared_ptr<SaveAllRun>& run) {
    while (run->next < run->keys.size()) {
        const std::string key = run->keys[run->next++].toStdString();
        PagesModel* model = m_documents.FindModel(key);
        // Unchanged documents are left alone: rewriting them gains nothing, and a read-only
        // one would keep the program from ending.
        if (!model || !model->HasChanges()) continue;
        if (!model->containsTempDoc()) {
            model->Writer().SaveDocument([this, run](bool saved) {
                run->allSaved = saved && run->allSaved;
                SaveNextOfAll(run);
            });
            return;
        }
        SaveEntryAs(key, AskSavePath(key), [this, run](SaveAsResult result) {
            if (result == SaveAsResult::Cancelled) run->cancelled = true;
            if (result == SaveAsResult::Failed) run->allSaved = false;
            SaveNextOfAll(run);
        });
        return;
    }
    emit TrackDocumentSaved(Statistics::SaveType::SaveAll, run->allSaved);
    // A cancelled dialog leaves a document unsaved: the program stays open for it.
    if (run->closeProgram && run->allSaved && !run->cancelled) emit quitProgramRequest();
    run->finished();
}

}  // namespace Kestrix::PDF
