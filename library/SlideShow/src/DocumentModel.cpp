#include "DocumentModel.h"

#include <glog/logging.h>

#include <QImage>
#include <deque>
#include <stdexcept>
#include <utility>

#include "documenthub/IPDFProvider.h"
#include "slideshow/IViewSizeProvider.h"

namespace Kestrix::PDF::Presentation {

QSize FittedImageSize(QSizeF pageSize, QSize view, double dpiScale, double pixelRatio) {
    const QSize pagePixels(qRound(static_cast<int>(pageSize.width()) * dpiScale),
                           qRound(static_cast<int>(pageSize.height()) * dpiScale));
    const QSize fitted = pagePixels.scaled(view, Qt::KeepAspectRatio);
    return {static_cast<int>(fitted.width() * pixelRatio),
            static_cast<int>(fitted.height() * pixelRatio)};
}

struct DocumentModel::Impl {
    std::int64_t documentId;
    std::shared_ptr<IPDFProvider> provider;
    std::shared_ptr<IViewSizeProvider> sizeProvider;
    double devicePixelRatio = 1.0;
    double dpiScale = 1.0;
    // (page, the rotation that undoes a rotation made), oldest first.
    std::deque<std::pair<int, int>> undoRecords;
};

DocumentModel::DocumentModel(std::int64_t documentId, const std::shared_ptr<IPDFProvider>& provider)
    : m_impl(std::make_unique<Impl>(Impl{documentId, provider, {}})) {
    if (documentId < 0) throw std::logic_error("Invalid page index");
}

DocumentModel::~DocumentModel() = default;

void DocumentModel::SetViewSizeProvider(const std::shared_ptr<IViewSizeProvider>& sizeProvider) {
    m_impl->sizeProvider = sizeProvider;
}

void DocumentModel::SetScreenInfo(double devicePixelRatio, double dpiScale) {
    m_impl->devicePixelRatio = devicePixelRatio;
    m_impl->dpiScale = dpiScale;
    const int rows = rowCount();
    if (rows > 0) emit dataChanged(index(0), index(rows - 1));
}

void DocumentModel::RotatePageLeft(int page) {
    rotate(page, IPDFProvider::RotateCounterClockwise, IPDFProvider::RotateClockwise);
}

void DocumentModel::RotatePageRight(int page) {
    rotate(page, IPDFProvider::RotateClockwise, IPDFProvider::RotateCounterClockwise);
}

void DocumentModel::rotate(int page, int rotation, int undoRotation) {
    // A window without a valid page (an empty or closed document) asks with -1: that must
    // neither reach the engine as a huge unsigned index nor leave an undo record.
    if (page < 0 || page >= rowCount()) {
        LOG(WARNING) << "Slide show: no page " << page << " to rotate";
        return;
    }
    m_impl->undoRecords.emplace_back(page, undoRotation);
    turnPage(page, rotation);
    emit dataChanged(index(page), index(page));
}

void DocumentModel::turnPage(int page, int rotation) {
    // Waited for: the hub serves page information and images ahead of rotations queued
    // before them, so the turned page would otherwise be drawn, or shown back in the
    // document's own view, still unturned. A closed document's request ends at once.
    BridgeFuture<void> turned =
        m_impl->provider->RotatePage(m_impl->documentId, static_cast<std::uint32_t>(page),
                                     static_cast<IPDFProvider::PageRotation>(rotation));
    if (turned.valid()) turned.wait();
}

void DocumentModel::RestoreDocumentState() {
    while (!m_impl->undoRecords.empty()) {
        const auto [page, rotation] = m_impl->undoRecords.back();
        turnPage(page, rotation);
        m_impl->undoRecords.pop_back();
    }
}

int DocumentModel::rowCount(const QModelIndex&) const {
    // The bridge answers -1 for a document it no longer holds; a list has no negative rows.
    return std::max(0, m_impl->provider->GetPageCount(m_impl->documentId));
}

QVariant DocumentModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole) return {};
    const int rows = rowCount();
    if (rows <= 0 || index.row() < 0 || index.row() >= rows) return {};
    const auto page = static_cast<std::uint32_t>(index.row());
    try {
        const IPDFProvider::PageInfo info =
            m_impl->provider->GetPageInfo(m_impl->documentId, page).get();
        const QSizeF pageSize(info.size.width, info.size.height);
        const QSize view =
            m_impl->sizeProvider
                ? QSize(static_cast<int>(m_impl->sizeProvider->Width()),
                        static_cast<int>(m_impl->sizeProvider->Height()))
                : QSize(static_cast<int>(pageSize.width()), static_cast<int>(pageSize.height()));
        const QSize image =
            FittedImageSize(pageSize, view, m_impl->dpiScale, m_impl->devicePixelRatio);
        return m_impl->provider
            ->GeneratePageImage(m_impl->documentId, page, image.width(), image.height())
            .get();
    } catch (const std::exception& error) {
        // The document was closed while the request waited on the bridge.
        LOG(ERROR) << "Slide show: page " << page << " of document " << m_impl->documentId
                   << " could not be rendered: " << error.what();
        return {};
    }
}

}  // namespace Kestrix::PDF::Presentation
