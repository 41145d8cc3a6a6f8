// The registry's services for the application shell: the tab list kept for the next run,
// recent entries and first-page previews.
#include <glog/logging.h>

#include "EngineAnswer.h"
#include "IGSHelper.h"
#include "ModelController.h"
#include "OpeningMap.h"
#include "PreviewSize.h"
#include "documenthub/IPDFProvider.h"
#include "model/DocumentView.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

std::vector<QString> ModelController::GetDocumentTabs() const {
    std::vector<QString> paths;
    paths.reserve(m_documents.size());
    for (const auto& entry : m_documents) paths.push_back(QString::fromStdString(entry.first));
    return paths;
}

// Only queues one opening per path, in list order. Call it before SetCurrentDoc, whose step goes
// through the same queue.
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

void ModelController::RequestDocumentPreview(const QString& path,
                                             std::function<void(const QImage&)> done) {
    // Previews depend on nothing else asked for: they need not wait their turn.
    if (const PagesModel* model = FindModel(path.toStdString())) {
        // The tab still needs this engine document, so false keeps the preview from closing it.
        RenderPreview(model->GetDocumentId(), false, std::move(done));
        return;
    }
    WhenAnswered<IPDFProvider::OpenDocInfo>(
        m_engine->OpenDocument(ioPath(path.toStdString()), std::string()), m_relay,
        [this, path, done](const std::optional<IPDFProvider::OpenDocInfo>& opened) {
            // Nothing was opened, so there is nothing to close; done still gets a null image, so
            // the caller is answered on this path too.
            if (!opened || opened->documentId < 0) {
                LOG(ERROR) << "RequestDocumentPreview: Cannot open file: " << path.toStdString();
                done({});
                return;
            }
            RenderPreview(opened->documentId, true, done);
        });
}

// Chains two engine requests: the size of page 0, then its image at the size fitted for a preview.
// openedHere says that the document was opened for this preview alone and must be closed after it.
void ModelController::RenderPreview(std::int64_t id, bool openedHere,
                                    std::function<void(const QImage&)> done) {
    // Both ways out below go through finish, so a document opened here is closed before done runs.
    // It is captured by value, since the answers may come after this method has returned.
    const auto finish = [this, id, openedHere, done](const QImage& image) {
        if (openedHere) CloseEngineDocument(id);
        done(image);
    };
    WhenAnswered<IPDFProvider::PageInfo>(
        m_engine->GetPageInfo(id, 0), m_relay,
        [this, id, finish](const std::optional<IPDFProvider::PageInfo>& info) {
            const QSize size =
                info ? PreviewSizeForPage(info->size.width, info->size.height) : QSize();
            // Without page info the size is a default QSize, which counts as empty just like one
            // with a side of 0, so both cases end in a null image.
            if (size.isEmpty()) {
                finish({});
                return;
            }
            WhenAnswered<QImage>(
                m_engine->GeneratePageImage(id, 0, size.width(), size.height()), m_relay,
                [finish](const std::optional<QImage>& image) { finish(image.value_or(QImage())); });
        });
}

bool ModelController::IsGettingStarted(const QString& path) const {
    if (!m_gettingStarted || !m_gettingStarted->IsGettingStartedAvailable()) return false;
    const QString folder = QString::fromStdString(m_gettingStarted->GetFolderPath().string());
    return path.contains(folder, Qt::CaseSensitive);
}

// An empty URL stands for the current document; any other is turned into its local path, the form
// of key that FindModel looks up.
void ModelController::ChangeContentZoomRequested(int percent, const QUrl& document) {
    const std::string key =
        document.isEmpty() ? m_currentPath : document.toLocalFile().toStdString();
    if (PagesModel* model = FindModel(key)) {
        model->View().SetContentScale(percent);
        return;
    }
    LOG(ERROR) << "Function ModelController::ChangeContentZoomRequested called for non-existent "
                  "file";
}

}  // namespace Kestrix::PDF
