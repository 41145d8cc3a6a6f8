/*
 * Prints the open document. Pending changes are applied first, a print-protected document ends
 * with nullopt, and otherwise a print worker gets the page count and a callback that draws pages
 * on request.
 */
#include <glog/logging.h>

#include "model/PagesModel.h"
#include "model/print/PrintPageImage.h"

namespace Kestrix::PDF {

std::optional<QPrinter::PrintRange> PagesModel::PrintDocument() {
    applyChangesToPdf();
    const ioPath path = m_provider->GetDocumentPath(m_documentId);
    if (m_provider->IsPrintProtected(m_documentId)) {
        LOG(INFO) << "Document with name " << path.string() << " is print protected";
        return std::nullopt;
    }
    // Made at the first print and kept, so printError is connected only once.
    if (!m_printWorker) {
        m_printWorker = std::make_unique<PrintWorker>();
        connect(m_printWorker.get(), &PrintWorker::PrintError, this, &PagesModel::printError);
    }
    // Set again for each print, because the worker outlives the previous one.
    m_printWorker->SetLowResolutionMode(m_provider->IsPrintLowResolution(m_documentId));

    const auto pageImage = [this](int index, const QRect& target) -> QImage {
        if (!isPageIndexValid(index)) return {};
        const Size size = GetPageSize(static_cast<unsigned>(index));
        return Printing::RenderPageForPrint(*m_provider, m_documentId, index,
                                            QSizeF(size.width, size.height), target);
    };
    return m_printWorker->Print(pageImage, pageCount(), QString::fromStdString(path.filename()));
}

}  // namespace Kestrix::PDF
