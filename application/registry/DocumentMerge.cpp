/*
 * Checks files one at a time for a merge, then copies the pages of those that open into a new
 * engine document and shows it as a tab. Each check or merge is one step of the shared
 * SerialSteps, ended by its done callback. Within a merge, StartMerge creates the target,
 * AddNextMergedFile goes on from each engine answer to the next file, and FinishMerge registers
 * the model and reports. A shared MergeRun carries the state between these callbacks, and the
 * password map links the checks to the merge.
 */
#include "DocumentMerge.h"

#include <glog/logging.h>

#include <set>

#include "DocumentTable.h"
#include "EngineAnswer.h"
#include "NewDocumentNames.h"
#include "TempDocuments.h"
#include "documenthub/IPDFProvider.h"
#include "model/FileToAdd.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

namespace {
// Keeps the order, since the first local file is what the merged document's name is made from.
QList<QUrl> LocalFiles(const QList<QUrl>& files) {
    QList<QUrl> local;
    for (const QUrl& file : files)
        if (file.isLocalFile()) local << file;
    return local;
}

// The flag for a declined password is not passed on; receivers see only the file and the reason.
QVariantList AsFailureList(const std::vector<AddFailure>& failures) {
    QVariantList list;
    for (const AddFailure& failure : failures)
        list << QVariantMap{{"url", failure.file}, {"reason", failure.problem}};
    return list;
}
}  // namespace

// One merge while its files are added.
struct DocumentMerge::MergeRun {
    // The full list, with files that are not local too, so that FinishMerge can report on each.
    QList<QUrl> files;
    int next = 0;  // the file to add next
    // The text of a URL, not a plain path: it is read back through QUrl.
    QString tempDocPath;
    std::string key;
    // Negative until the engine has created the document.
    std::int64_t documentId = -1;
    std::vector<AddFailure> failures;
    // The files whose checked password was tried already.
    std::set<QString> offered;
    // Ends the step in SerialSteps; FinishMerge calls it last.
    SerialSteps::Done done;
};

DocumentMerge::DocumentMerge(std::shared_ptr<IPDFProvider> engine, std::shared_ptr<GuiRelay> relay,
                             DocumentTable& documents, SerialSteps& steps,
                             TempDocuments& tempDocuments)
    : m_engine(std::move(engine)),
      m_relay(std::move(relay)),
      m_documents(documents),
      m_steps(steps),
      m_tempDocuments(tempDocuments) {}

void DocumentMerge::CheckMergeFile(QUrl file) {
    // Taken when the check is queued, not when it runs. A check queued at 0 is stale once
    // ForgetCheckedFiles has made the count 1, even if its turn has not come yet.
    const std::uint64_t generation = m_mergeChecks;
    m_steps.Add([this, file, generation](SerialSteps::Done done) {
        // A check the merge window no longer waits for asks nobody for a password.
        const AskPassword ask = [this, generation](const QString& path) {
            return generation == m_mergeChecks ? m_documents.AskPasswordFor(path) : std::nullopt;
        };
        OpenFileToAddThen(
            m_engine, file, ask, m_relay, [this, file, generation, done](const FileToAdd& opened) {
                // The numbers are what receivers of the signal get as "status", so they cannot be
                // changed here alone.
                enum Status { Accepted = 0, Refused = 2, PasswordDeclined = 3 };
                if (generation != m_mergeChecks) {
                    // A stale check stays silent, but the document it opened must still be closed
                    // in the engine.
                    if (opened.documentId >= 0) m_documents.CloseEngineDocument(opened.documentId);
                } else if (opened.passwordDeclined) {
                    // Tested before the general failure, so that a declined password is told apart
                    // from a file that cannot be opened.
                    emit mergeFileChecked(file, {{"status", PasswordDeclined}});
                } else if (opened.documentId < 0) {
                    VLOG(30) << "Cannot merge " << file.toString().toStdString() << ": "
                             << opened.problem.toStdString();
                    emit mergeFileChecked(file, {{"status", Refused}, {"reason", opened.problem}});
                } else {
                    // The check only needed to know that the file opens; the merge opens it again.
                    m_documents.CloseEngineDocument(opened.documentId);
                    if (!opened.password.empty())
                        m_checkedPasswords[file.toLocalFile()] = opened.password;
                    emit mergeFileChecked(file, {{"status", Accepted}});
                }
                // Reached from every branch, stale checks included, as the step must end whatever
                // the outcome.
                done();
            });
    });
}

void DocumentMerge::ForgetCheckedFiles() {
    // A merge under way looks passwords up only when it needs them, so after this call it asks the
    // user for those it has not used yet.
    ++m_mergeChecks;
    m_checkedPasswords.clear();
}

void DocumentMerge::MergeFiles(QList<QUrl> filesList, QString tempDocPath, QString destMergePath) {
    VLOG(30) << "Merge " << filesList.size() << " files";
    // The arguments are copied, because the step may run after this call has returned.
    m_steps.Add([=](SerialSteps::Done done) {
        StartMerge(filesList, tempDocPath, destMergePath, std::move(done));
    });
}

void DocumentMerge::StartMerge(const QList<QUrl>& files, const QString& tempDocPath,
                               const QString& destMergePath, SerialSteps::Done done) {
    // An empty list gives the same empty answer as a full success, but no tab opens and the
    // temporary copy stays.
    if (files.isEmpty()) {
        emit filesMerged({});
        done();
        return;
    }
    if (!tempDocPath.isEmpty())
        VLOG(30) << "Temp file saved in directory:"
                 << QUrl(tempDocPath).toLocalFile().toStdString();
    // The name and the folder come from files that can be read, and only local files are.
    const QList<QUrl> local = LocalFiles(files);
    // Without a local file there is nothing to name the result after, so no engine document is
    // made and each file gets its own reason.
    if (local.isEmpty()) {
        std::vector<AddFailure> failures;
        for (const QUrl& file : files)
            failures.push_back({file, ProblemBeforeOpening(file), false});
        emit filesMerged(AsFailureList(failures));
        done();
        return;
    }
    // Shared, because the engine's answers arrive after this function has returned.
    auto run = std::make_shared<MergeRun>();
    run->files = files;
    run->tempDocPath = tempDocPath;
    // The key is chosen here but not reserved: AddNewModel tests it again at the end against the
    // open documents.
    run->key = FreeMergedKey(
                   MergeFolder(local, tempDocPath, destMergePath), local.first(), tr("(merged)"),
                   [this](const QString& candidate) { return m_documents.IsKeyTaken(candidate); })
                   .toStdString();
    run->done = std::move(done);
    WhenAnswered<IPDFProvider::OpenDocInfo>(
        m_engine->CreateDocument(), m_relay,
        [this, run](const std::optional<IPDFProvider::OpenDocInfo>& created) {
            run->documentId = created ? created->documentId : -1;
            if (run->documentId < 0) {
                LOG(ERROR) << "The merged document could not be created";
                FinishMerge(run, false);
                return;
            }
            AddNextMergedFile(run);
        });
}

// The engine document is filled before any tab shows it: one file after the other, each
// opened with the password it was added with, the user asked only when that no longer fits.
void DocumentMerge::AddNextMergedFile(const std::shared_ptr<MergeRun>& run) {
    // The end of the chain: each file leads back here once it is added or given up.
    if (run->next == run->files.size()) {
        FinishMerge(run, true);
        return;
    }
    // Moved on before the file is opened, so a file that fails is passed over and not tried again.
    const QUrl file = run->files[run->next++];
    const AskPassword ask = [this, run](const QString& path) -> std::optional<std::string> {
        const auto checked = m_checkedPasswords.find(path);
        // The insertion succeeds only the first time, so the kept password is offered once. If the
        // same path is asked for again, the user is asked instead of the same password being
        // repeated.
        if (checked != m_checkedPasswords.end() && run->offered.insert(path).second)
            return checked->second;
        return m_documents.AskPasswordFor(path);
    };
    OpenFileToAddThen(m_engine, file, ask, m_relay, [this, run, file](const FileToAdd& opened) {
        // One file that cannot be opened does not stop the merge; it is noted and the next one
        // follows.
        if (opened.documentId < 0) {
            LOG(WARNING) << "Cannot merge " << file.toString().toStdString() << ": "
                         << opened.problem.toStdString();
            run->failures.push_back({file, opened.problem, opened.passwordDeclined});
            AddNextMergedFile(run);
            return;
        }
        const int count = m_engine->GetPageCount(opened.documentId);
        // Serves both as the insert position, which appends, and as the base for counting. With 5
        // pages there and 3 to come, the import goes to position 5; a count of 7 afterwards means
        // 2 were added, fewer than 3, so the file is reported.
        const int before = m_engine->GetPageCount(run->documentId);
        WhenDone(m_engine->ImportAllPages(opened.documentId, run->documentId,
                                          static_cast<std::uint32_t>(before)),
                 m_relay, [this, run, file, source = opened.documentId, count, before](bool) {
                     // An import the engine refused adds nothing; the count tells what came.
                     const int added = m_engine->GetPageCount(run->documentId) - before;
                     // Closed only now, as the import reads from it.
                     m_documents.CloseEngineDocument(source);
                     // The pages that did come stay in the merged document, even though the file
                     // is listed as a failure.
                     if (added < count)
                         run->failures.push_back(
                             {file, tr("Not all pages of the file could be copied."), false});
                     AddNextMergedFile(run);
                 });
    });
}

void DocumentMerge::FinishMerge(const std::shared_ptr<MergeRun>& run, bool created) {
    const int pages = created ? m_engine->GetPageCount(run->documentId) : 0;
    if (created && pages <= 0) {
        // Nothing could be added: no tab opens.
        m_documents.CloseEngineDocument(run->documentId);
    } else if (PagesModel* model =
                   created ? m_documents.AddNewModel(run->documentId, run->key) : nullptr) {
        // The key was chosen so that no file had it, so the document counts as unsaved from the
        // start.
        model->SetHasChanges(true);
        emit documentOpened(QUrl::fromLocalFile(QString::fromStdString(run->key)));
        // For the merged document's tab, which exists from here on.
        if (m_documents.FindModel(run->key) == model) {
            emit selectChanged(0, pages);
            emit switchToFSP();
        }
    } else {
        // Also reached when AddNewModel refuses, which closes the engine document itself. The
        // reasons gathered so far give way to one for each file, as no file's pages reached the
        // user.
        run->failures.clear();
        for (const QUrl& file : run->files)
            run->failures.push_back({file, tr("The merged document could not be made."), false});
    }
    // After a partial merge the passwords stay, so another try with the same list need not ask for
    // them again.
    if (run->failures.empty()) {
        m_checkedPasswords.clear();
        // The path comes from the user interface: only a copy made here is deleted.
        if (!run->tempDocPath.isEmpty()) m_tempDocuments.RemoveTempDoc(QUrl(run->tempDocPath));
    }
    emit filesMerged(AsFailureList(run->failures));
    run->done();
}

}  // namespace Kestrix::PDF
