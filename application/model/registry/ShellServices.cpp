// The registry's services for the application shell: the tab list kept for the next run,
// recent entries and first-page previews.
#include <glog/logging.h>

#include "IGSHelper.h"
#include "ModelController.h"
#include "OpeningMap.h"
#include "PreviewSize.h"
#include "WaitedResult.h"
#include "documenthub/IPDFProvider.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

std::vector<QString> ModelController::GetDocumentTabs() const {
    std::vector<QString> paths;
    paths.reserve(m_documents.size());
    for (const auto& entry : m_documents) paths.push_back(QString::fromStdString(entry.first));
    return paths;
}

void ModelController::SetDocumentTabs(const std::vector<QString>& paths) {
    for (const QString& path : paths)
        QueueOpening({OpeningStep::RestoredFile, {{OpeningMap::kUrl, QUrl::fromLocalFile(path)}}});
}

// Once the tabs asked for before have opened.
void ModelController::SetCurrentDoc(QString path) {
    QueueOpening({OpeningStep::CurrentTab, {{OpeningMap::kUrl, QUrl::fromLocalFile(path)}}});
}

void ModelController::CreateRecentEntry(QString path) {
    emit addToRecent(QUrl::fromLocalFile(path));
}

QImage ModelController::GetDocumentPreview(const QString& path) {
    std::int64_t id = -1;
    bool openedHere = false;
    if (const PagesModel* model = FindModel(path.toStdString())) {
        id = model->GetDocumentId();
    } else {
        const auto opened =
            WaitFor(m_engine->OpenDocument(ioPath(path.toStdString()), std::string()),
                    "Opening a file for its preview");
        if (!opened || opened->documentId < 0) {
            LOG(ERROR) << Q_FUNC_INFO << ": "
                       << "Cannot open file: " << path.toStdString();
            return {};
        }
        id = opened->documentId;
        openedHere = true;
    }

    QImage image;
    if (const auto info = WaitFor(m_engine->GetPageInfo(id, 0), "Reading the first page")) {
        const QSize size = PreviewSizeForPage(info->size.width, info->size.height);
        if (!size.isEmpty())
            image = WaitFor(m_engine->GeneratePageImage(id, 0, size.width(), size.height()),
                            "Rendering a preview")
                        .value_or(QImage());
    }
    if (openedHere) CloseEngineDocument(id);
    return image;
}

bool ModelController::IsGettingStarted(const QString& path) const {
    if (!m_gettingStarted || !m_gettingStarted->IsGettingStartedAvailable()) return false;
    const QString folder = QString::fromStdString(m_gettingStarted->GetFolderPath().string());
    return path.contains(folder, Qt::CaseSensitive);
}

void ModelController::ChangeContentZoomRequested(int percent, const QUrl& document) {
    const std::string key =
        document.isEmpty() ? m_currentPath : document.toLocalFile().toStdString();
    if (PagesModel* model = FindModel(key)) {
        model->SetContentScale(percent);
        return;
    }
    LOG(ERROR) << "Function ModelController::ChangeContentZoomRequested called for non-existent "
                  "file";
}

}  // namespace Kestrix::PDF
