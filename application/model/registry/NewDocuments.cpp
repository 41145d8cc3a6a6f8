// Documents that come from no single file: a new one with a blank page and the one the merge
// window builds; and files appended to the current document.
#include <glog/logging.h>

#include <QFileInfo>
#include <set>

#include "DocumentKeys.h"
#include "ModelController.h"
#include "NewDocumentNames.h"
#include "OpeningMap.h"
#include "WaitedResult.h"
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
    if (m_documents.size() >= kMaxOpenDocuments) {
        emit errorDialogRequested(tr("Close one or more tabs to open another document."));
        return;
    }
    std::uint64_t number = 0;
    // A number whose file was saved or is open already is skipped, so a new document never
    // takes over another document's key.
    const QString key = FreeNewFileKey(
        DefaultDocumentsFolderPath(), tr("New file"), m_newFileCounter,
        [this](const QString& candidate) { return IsKeyTaken(candidate); }, number);
    const auto created = WaitFor(m_engine->CreateDocument(), "Creating a new document");
    if (!created || created->documentId < 0) {
        LOG(ERROR) << "Can't create new file";
        emit createNewFileError();
        return;
    }
    PagesModel* model = AddNewModel(created->documentId, key.toStdString());
    if (!model) {
        emit createNewFileError();
        return;
    }
    model->AddBlankPage(0);
    m_newFileCounter = number + 1;
    emit documentOpened(QUrl::fromLocalFile(key));
}

QVariantMap ModelController::checkMergeFile(QUrl file) {
    enum Status { Accepted = 0, Refused = 2, PasswordDeclined = 3 };
    const FileToAdd opened = OpenFileToAdd(*m_engine, file, m_askPassword);
    if (opened.passwordDeclined) return {{"status", PasswordDeclined}};
    if (opened.documentId < 0) {
        VLOG(30) << "Cannot merge " << file.toString().toStdString() << ": "
                 << opened.problem.toStdString();
        return {{"status", Refused}, {"reason", opened.problem}};
    }
    CloseEngineDocument(opened.documentId);
    if (!opened.password.empty()) m_checkedPasswords[file.toLocalFile()] = opened.password;
    return {{"status", Accepted}};
}

void ModelController::forgetCheckedFiles() {
    m_checkedPasswords.clear();
}

QVariantList ModelController::mergeFiles(QList<QUrl> filesList, QString tempDocPath,
                                         QString destMergePath) {
    VLOG(30) << "Merge " << filesList.size() << " files";
    if (filesList.isEmpty()) return {};
    if (!tempDocPath.isEmpty())
        VLOG(30) << "Temp file saved in directory:"
                 << QUrl(tempDocPath).toLocalFile().toStdString();
    std::vector<AddFailure> failures;
    // The name and the folder come from files that can be read, and only local files are.
    const QList<QUrl> local = LocalFiles(filesList);
    if (local.isEmpty()) {
        for (const QUrl& file : filesList)
            failures.push_back({file, OpenFileToAdd(*m_engine, file, {}).problem, false});
        return AsFailureList(failures);
    }

    const std::string previousPath = m_currentPath;
    const QString key =
        FreeMergedKey(MergeFolder(local, tempDocPath, destMergePath), local.first(), tr("(merged)"),
                      [this](const QString& candidate) { return IsKeyTaken(candidate); });
    const auto created = WaitFor(m_engine->CreateDocument(), "Creating the merged document");
    const std::string mergedKey = key.toStdString();
    PagesModel* model =
        created && created->documentId >= 0 ? AddNewModel(created->documentId, mergedKey) : nullptr;
    if (!model) {
        LOG(ERROR) << "The merged document could not be created";
        for (const QUrl& file : filesList)
            failures.push_back({file, tr("The merged document could not be made."), false});
        return AsFailureList(failures);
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
    failures = model->AddFiles(filesList, 0, ask, {});

    if (FindModel(mergedKey) == model && model->rowCount() > 0) {
        emit documentOpened(QUrl::fromLocalFile(key));
        if (FindModel(mergedKey) == model) emit switchToFSP();
    } else {
        // Nothing could be added: no tab opens, and the page model closes the engine document.
        RemoveModel(mergedKey);
        SetCurrentPath(previousPath);
    }
    if (failures.empty()) {
        m_checkedPasswords.clear();
        // The path comes from the user interface: only a copy made here is deleted.
        if (!tempDocPath.isEmpty()) removeTempDoc(QUrl(tempDocPath));
    }
    return AsFailureList(failures);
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
