/*
 * Prints the document through a worker that asks for page pictures one index at a time, and draws
 * single pages on request. Printing renders through the engine and may wait for page information,
 * while a requested picture arrives later through the context's relay.
 */
#include "model/DocumentPrinting.h"

#include <glog/logging.h>

#include "model/DocumentContext.h"
#include "model/ObjectWriting.h"
#include "model/PageTechData.h"
#include "model/PrintPageImage.h"
#include "model/PrintWorker.h"
#include "model/ThenOnGui.h"

namespace Kestrix::PDF {

DocumentPrinting::DocumentPrinting(DocumentContext& context, ObjectWriting& objects)
    : m_context(context), m_objects(objects) {}

DocumentPrinting::~DocumentPrinting() = default;

std::optional<QPrinter::PrintRange> DocumentPrinting::PrintDocument() {
    // Pending object edits must reach the engine document before rendering, or the printed pages
    // would lack them.
    m_objects.ApplyChanges();
    const ioPath path = m_context.provider->GetDocumentPath(m_context.documentId);
    if (m_context.provider->IsPrintProtected(m_context.documentId)) {
        LOG(INFO) << "Document with name " << path.string() << " is print protected";
        return std::nullopt;
    }
    // The worker is kept for later prints, and connecting only on creation prevents one error from
    // being signalled several times.
    if (!m_printWorker) {
        m_printWorker = std::make_unique<PrintWorker>();
        connect(m_printWorker.get(), &PrintWorker::PrintError, this, &DocumentPrinting::printError);
    }
    // Set on each print, not just when the worker is made.
    m_printWorker->SetLowResolutionMode(
        m_context.provider->IsPrintLowResolution(m_context.documentId));

    // An index outside the pages yields a null image. The page size comes from KnownPageInfo,
    // which may block on the engine for pages not shown yet.
    const auto pageImage = [this](int index, const QRect& target) -> QImage {
        if (!m_context.IsPageIndexValid(index)) return {};
        const Size size = m_context.KnownPageInfo(index).size;
        return Printing::RenderPageForPrint(*m_context.provider, m_context.documentId, index,
                                            QSizeF(size.width, size.height), target);
    };
    return m_printWorker->Print(pageImage, m_context.PageCount(),
                                QString::fromStdString(path.filename()));
}

// For an invalid page `then` runs at once, before this returns; otherwise it runs when the engine
// has answered.
void DocumentPrinting::RequestPageCustomImage(int page, const QSize& size,
                                              std::function<void(const QImage&)> then) {
    if (!m_context.IsPageIndexValid(page)) return then({});
    // A picture of the page the index names once pages have changed is of no use.
    const std::uint64_t generation = m_context.pages->Generation();
    // If pages were renumbered meanwhile, the caller gets a null image instead of a picture of
    // possibly another page. A failed drawing also ends in a null image, so callers need only one
    // test.
    const auto drawn = [this, generation, then](const QImage& image) {
        then(generation == m_context.pages->Generation() ? image : QImage());
    };
    ThenOnGui<QImage>(
        m_context.provider->GeneratePageImage(
            m_context.documentId, static_cast<std::uint32_t>(page), size.width(), size.height()),
        m_context.relay, drawn, [then] { then({}); });
}

}  // namespace Kestrix::PDF
