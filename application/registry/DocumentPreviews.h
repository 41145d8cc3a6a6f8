#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace Kestrix::PDF {

class DocumentTable;
class GuiRelay;
class IPDFProvider;

// First-page previews of documents, open or not, for the recent list. GUI thread only.
class DocumentPreviews {
public:
    DocumentPreviews(std::shared_ptr<IPDFProvider> engine, std::shared_ptr<GuiRelay> relay,
                     DocumentTable& documents);

    // Renders the first page of the document at path on the engine's worker; `done` gets the
    // image on the GUI thread, a null one when there is none.
    void RequestDocumentPreview(const QString& path, std::function<void(const QImage&)> done);

private:
    void RenderPreview(std::int64_t id, bool openedHere, std::function<void(const QImage&)> done);

    std::shared_ptr<IPDFProvider> m_engine;
    std::shared_ptr<GuiRelay> m_relay;
    DocumentTable& m_documents;
};

}  // namespace Kestrix::PDF
