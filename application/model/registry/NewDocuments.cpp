// Documents that come from no single file: a new one with a blank page and the one the merge
// window builds; and files appended to the current document.
#include <glog/logging.h>

#include <QFileInfo>
#include <set>

#include "DocumentKeys.h"
#include "EngineAnswer.h"
#include "ModelController.h"
#include "NewDocumentNames.h"
#include "OpeningMap.h"
#include "documenthub/IPDFProvider.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

namespace {
QList<QUrl> LocalFiles(const QList<QUrl>& files) {
    QList<QUrl> local;
    for (const QUrl& file : files)
        if (file.isLocalFile()) local << file;
    return local;
}

QVariantList AsFailureList(const std::vector<AddFailure>& failures) {
    QVariantList list;
    for (const AddFailure& failure : failures)
        list << QVariantMap{{"url", failure.file}, {"reason", failure.problem}};
    return list;
}
}  // namespace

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
    model->AddBlankPage(0);
    m_newFileCounter = number + 1;
    emit documentOpened(QUrl::fromLocalFile(key));
}

void ModelController::checkMergeFile(QUrl file) {
    const std::uint64_t generation = m_mergeChecks;
    m_steps.Add([this, file, generation](SerialSteps::Done done) {
        // A check the merge window no longer waits for asks nobody for a password.
        const AskPassword ask = [this, generation](const QString& path) {
            return generation == m_mergeChecks && m_askPassword ? m_askPassword(path)
                                                                : std::nullopt;
        };
        OpenFileToAddThen(
            m_engine, file, ask, m_relay, [this, file, generation, done](const FileToAdd& opened) {
                enum Status { Accepted = 0, Refused = 2, PasswordDeclined = 3 };
                if (generation != m_mergeChecks) {
                    if (opened.documentId >= 0) CloseEngineDocument(opened.documentId);
                } else if (opened.passwordDeclined) {
                    emit mergeFileChecked(file, {{"status", PasswordDeclined}});
                } else if (opened.documentId < 0) {
                    VLOG(30) << "Cannot merge " << file.toString().toStdString() << ": "
                             << opened.problem.toStdString();
                    emit mergeFileChecked(file, {{"status", Refused}, {"reason", opened.problem}});
                } else {
                    CloseEngineDocument(opened.documentId);
                    if (!opened.password.empty())
                        m_checkedPasswords[file.toLocalFile()] = opened.password;
                    emit mergeFileChecked(file, {{"status", Accepted}});
                }
                done();
            });
    });
}

void ModelController::forgetCheckedFiles() {
    ++m_mergeChecks;
    m_checkedPasswords.clear();
}

void ModelController::mergeFiles(QList<QUrl> filesList, QString tempDocPath,
                                 QString destMergePath) {
    VLOG(30) << "Merge " << filesList.size() << " files";
    m_steps.Add([=](SerialSteps::Done done) {
        StartMerge(filesList, tempDocPath, destMergePath, std::move(done));
    });
}

void ModelController::StartMerge(const QList<QUrl>& files, const QString& tempDocPath,
                                 const QString& destMergePath, SerialSteps::Done done) {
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
    if (local.isEmpty()) {
        std::vector<AddFailure> failures;
        for (const QUrl& file : files)
            failures.push_back({file, ProblemBeforeOpening(file), false});
        emit filesMerged(AsFailureList(failures));
        done();
        return;
    }
    const QString key =
        FreeMergedKey(MergeFolder(local, tempDocPath, destMergePath), local.first(), tr("(merged)"),
                      [this](const QString& candidate) { return IsKeyTaken(candidate); });
    WhenAnswered<IPDFProvider::OpenDocInfo>(
        m_engine->CreateDocument(), m_relay,
        [=](const std::optional<IPDFProvider::OpenDocInfo>& created) {
            const std::string mergedKey = key.toStdString();
            const std::string previousPath = m_currentPath;
            PagesModel* model = created && created->documentId >= 0
                                    ? AddNewModel(created->documentId, mergedKey)
                                    : nullptr;
            FinishMerge(model, mergedKey, files, tempDocPath, previousPath);
            done();
        });
}

void ModelController::FinishMerge(PagesModel* model, const std::string& key,
                                  const QList<QUrl>& files, const QString& tempDocPath,
                                  const std::string& previousPath) {
    std::vector<AddFailure> failures;
    if (!model) {
        LOG(ERROR) << "The merged document could not be created";
        for (const QUrl& file : files)
            failures.push_back({file, tr("The merged document could not be made."), false});
        emit filesMerged(AsFailureList(failures));
        return;
    }

    // A file is opened with the password it was added with, and the user is asked only when
    // that no longer fits.
    std::set<QString> offered;
    const AskPassword ask = [this, &offered](const QString& path) -> std::optional<std::string> {
        const auto checked = m_checkedPasswords.find(path);
        if (checked != m_checkedPasswords.end() && offered.insert(path).second)
            return checked->second;
        return m_askPassword ? m_askPassword(path) : std::nullopt;
    };
    failures = model->AddFiles(files, 0, ask, {});

    if (FindModel(key) == model && model->rowCount() > 0) {
        emit documentOpened(QUrl::fromLocalFile(QString::fromStdString(key)));
        if (FindModel(key) == model) emit switchToFSP();
    } else {
        // Nothing could be added: no tab opens, and the page model closes the engine document.
        RemoveModel(key);
        SetCurrentPath(previousPath);
    }
    if (failures.empty()) {
        m_checkedPasswords.clear();
        // The path comes from the user interface: only a copy made here is deleted.
        if (!tempDocPath.isEmpty()) removeTempDoc(QUrl(tempDocPath));
    }
    emit filesMerged(AsFailureList(failures));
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
