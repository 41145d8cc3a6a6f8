// Documents that come from no single file: a new one with a blank page and the one the merge
// window builds; and files appended to the current document.
#include <glog/logging.h>

#include <QFileInfo>

#include "DocumentKeys.h"
#include "ModelController.h"
#include "NewDocumentNames.h"
#include "OpeningMap.h"
#include "WaitedResult.h"
#include "documenthub/IPDFProvider.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

namespace {
// The local files of the list up to the first URL that names no local file.
QList<QUrl> LeadingLocalFiles(const QList<QUrl>& files) {
    QList<QUrl> local;
    for (const QUrl& file : files) {
        if (!file.isLocalFile()) break;
        local << file;
    }
    return local;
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

void ModelController::mergeFiles(QList<QUrl> filesList, QString tempDocPath,
                                 QString destMergePath) {
    VLOG(30) << "Merge " << filesList.size() << " files";
    // Only local files are ever read; the list ends at anything else, as at a missing file.
    const QList<QUrl> files = LeadingLocalFiles(filesList);
    const auto reportNonLocal = [&] {
        if (files.size() == filesList.size()) return;
        LOG(WARNING) << "Only local files can be merged";
        emit appendError(filesList[files.size()]);
    };
    if (files.isEmpty()) {
        reportNonLocal();
        return;
    }
    if (!tempDocPath.isEmpty())
        VLOG(30) << "Temp file saved in directory:"
                 << QUrl(tempDocPath).toLocalFile().toStdString();

    const std::string previousPath = m_currentPath;
    const QString key =
        FreeMergedKey(MergeFolder(files, tempDocPath, destMergePath), files.first(), tr("(merged)"),
                      [this](const QString& candidate) { return IsKeyTaken(candidate); });
    const auto created = WaitFor(m_engine->CreateDocument(), "Creating the merged document");
    if (!created || created->documentId < 0) {
        LOG(ERROR) << "The merged document could not be created";
        return;
    }
    const std::string mergedKey = key.toStdString();
    PagesModel* model = AddNewModel(created->documentId, mergedKey);
    if (!model) return;
    model->appendFilesAfter({{OpeningMap::kUrls, QVariant::fromValue(files)}}, model->rowCount());

    if (FindModel(mergedKey) == model && model->rowCount() > 0) {
        emit documentOpened(QUrl::fromLocalFile(key));
        if (FindModel(mergedKey) == model) emit switchToFSP();
    } else {
        // Nothing could be added: no tab opens, and the page model closes the engine document.
        RemoveModel(mergedKey);
        SetCurrentPath(previousPath);
    }
    reportNonLocal();
    // The path comes from the user interface: only a copy made here is deleted.
    if (!tempDocPath.isEmpty()) removeTempDoc(QUrl(tempDocPath));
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
