/*
 * Makes an image of a document's first page through a chain of engine answers: open the file, read
 * the page size, render. A document in the table is rendered through its existing engine id, while
 * another file is opened for the preview alone and closed afterwards. A step that fails ends the
 * chain with a null image.
 */
#include "DocumentPreviews.h"

#include <glog/logging.h>

#include "DocumentTable.h"
#include "EngineAnswer.h"
#include "PreviewSize.h"
#include "documenthub/IPDFProvider.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

DocumentPreviews::DocumentPreviews(std::shared_ptr<IPDFProvider> engine,
                                   std::shared_ptr<GuiRelay> relay, DocumentTable& documents)
    : m_engine(std::move(engine)), m_relay(std::move(relay)), m_documents(documents) {}

void DocumentPreviews::RequestDocumentPreview(const QString& path,
                                              std::function<void(const QImage&)> done) {
    // Previews depend on nothing else asked for: they need not wait their turn.
    if (const PagesModel* model = m_documents.FindModel(path.toStdString())) {
        // The id belongs to the open document's model, so it must not be closed after rendering.
        RenderPreview(model->GetDocumentId(), false, std::move(done));
        return;
    }
    // Nobody is asked for a password here: a file that does not open without one gives a null
    // image.
    WhenAnswered<IPDFProvider::OpenDocInfo>(
        m_engine->OpenDocument(ioPath(path.toStdString()), std::string()), m_relay,
        [this, path, done](const std::optional<IPDFProvider::OpenDocInfo>& opened) {
            if (!opened || opened->documentId < 0) {
                LOG(ERROR) << "RequestDocumentPreview: Cannot open file: " << path.toStdString();
                done({});
                return;
            }
            RenderPreview(opened->documentId, true, done);
        });
}

void DocumentPreviews::RenderPreview(std::int64_t id, bool openedHere,
                                     std::function<void(const QImage&)> done) {
    // Both ways out of the rendering go through here, so a document opened for the preview is
    // closed on failure too.
    const auto finish = [this, id, openedHere, done](const QImage& image) {
        if (openedHere) m_documents.CloseEngineDocument(id);
        done(image);
    };
    WhenAnswered<IPDFProvider::PageInfo>(
        m_engine->GetPageInfo(id, 0), m_relay,
        [this, id, finish](const std::optional<IPDFProvider::PageInfo>& info) {
            // Without page information the size stays a default QSize, which counts as empty, so
            // it takes the same exit as a page with no usable size.
            const QSize size =
                info ? PreviewSizeForPage(info->size.width, info->size.height) : QSize();
            if (size.isEmpty()) {
                finish({});
                return;
            }
            WhenAnswered<QImage>(
                m_engine->GeneratePageImage(id, 0, size.width(), size.height()), m_relay,
                [finish](const std::optional<QImage>& image) { finish(image.value_or(QImage())); });
        });
}

}  // namespace Kestrix::PDF
