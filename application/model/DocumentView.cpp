#include "model/DocumentView.h"

#include <DocumentStateSettings.h>
#include <glog/logging.h>

#include <algorithm>

#include "model/DocumentContext.h"
#include "model/PageTechData.h"

namespace Kestrix::PDF {

DocumentView::DocumentView(DocumentContext& context,
                           std::shared_ptr<Settings::DocumentStateSettings> documentStateSettings)
    : m_context(context), m_documentStateSettings(std::move(documentStateSettings)) {}

const ScaleValues& DocumentView::GetScaleData() const {
    return m_context.scale;
}

// The roles never wait for the worker: until a page's information has arrived they answer
// the size of the first page, or a placeholder, and dataChanged corrects them.
const Pdfium::Size* DocumentView::sizeForRole(int row) const {
    if (row < 0 || row >= m_context.PageCount()) return nullptr;
    const auto& infos = m_context.pages->GetPagesInfo();
    const IPDFProvider::PageInfo& info = infos[static_cast<std::size_t>(row)];
    if (PageTechData::IsKnown(info)) return &info.size;
    return PageTechData::IsKnown(infos.front()) ? &infos.front().size : nullptr;
}

int DocumentView::GetPageWidth(int row) const {
    const Size* size = sizeForRole(row);
    return size ? RoleSize(size->width, m_context.scale.dotsPerInchMultiplier) : 0;
}

int DocumentView::GetPageHeight(int row) const {
    const Size* size = sizeForRole(row);
    return size ? RoleSize(size->height, m_context.scale.dotsPerInchMultiplier) : 0;
}

int DocumentView::GetPageCurrentWidth(int row) const {
    if (row < 0 || row >= m_context.PageCount()) return 0;
    const Size* size = sizeForRole(row);
    if (!size) return kPlaceholderSide;
    return RoleSize(size->width,
                    m_context.scale.contentScale * m_context.scale.dotsPerInchMultiplier);
}

int DocumentView::GetPageCurrentHeight(int row) const {
    if (row < 0 || row >= m_context.PageCount()) return 0;
    const Size* size = sizeForRole(row);
    if (!size) return kPlaceholderSide;
    return RoleSize(size->height,
                    m_context.scale.contentScale * m_context.scale.dotsPerInchMultiplier);
}

void DocumentView::SetContentScale(int percent) {
    if (percent < 1) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Wrong content scale request: " << percent;
        return;
    }
    // A tab shown again sends its zoom: the same zoom draws nothing anew.
    if (percent / 100.0 == m_context.scale.contentScale) return;
    LOG(INFO) << "Content scale changing from " << m_context.scale.contentScale * 100 << " to "
              << percent;
    m_context.scale.contentScale = percent / 100.0;
    // Pages without a handle take the view size when it is made.
    const auto& info = m_context.pages->GetPagesInfo();
    const double screen = m_context.scale.screenScale;
    m_context.pages->GetPages().ForEachMade([&](std::size_t i, Page& page) {
        const bool wasShrunk = IsShrunkToTheBound(page.GetPageSize(), screen);
        page.SetPageSize(PageViewSize(info[i].size, m_context.scale));
        // An image shrunk to the bound stays right: only the view's sharp region follows.
        if (!wasShrunk || !IsShrunkToTheBound(page.GetPageSize(), screen))
            page.MarkImageAsInvalid();
    });
    reportAllRowsChanged();
}

void DocumentView::SetScreenScale(double screenScale) {
    m_context.scale.screenScale = screenScale;
    reportAllRowsChanged();
}

void DocumentView::SetDotsPerInchMultiplier(double multiplier) {
    m_context.scale.dotsPerInchMultiplier = multiplier;
    reportAllRowsChanged();
}

void DocumentView::reportAllRowsChanged() {
    if (m_context.PageCount() == 0) return;
    m_context.RowsChanged(0, m_context.PageCount() - 1);
}

void DocumentView::SetCurrentPageIndex(int pageIndex) {
    m_currentPage = pageIndex;
    if (pageIndex == m_restoredPage) m_restoredPage = -1;
}

void DocumentView::SaveDocState() {
    const ioPath path = m_context.provider->GetDocumentPath(m_context.documentId);
    if (path.empty()) return;
    // Closed before the view went to the restored page: the document is still where it was left.
    const bool restoredPageNotYetShown = m_restoredPage > 0 && m_currentPage == 0;
    m_documentStateSettings->SaveDocumentPosition(
        path, restoredPageNotYetShown ? m_restoredPage : m_currentPage);
}

void DocumentView::RestoreDocState() {
    const ioPath path = m_context.provider->GetDocumentPath(m_context.documentId);
    if (path.empty()) return;
    const int position = m_documentStateSettings->GetPositionForDocument(path);
    if (position < 0 || position >= m_context.provider->GetPageCount(m_context.documentId)) return;
    m_pendingDestination = position;
    m_restoredPage = position;
    m_context.pages->ReadMissingPageInfos(position + 1);
    ShowPendingDestination();
}

// The view places a page by the heights of the pages before it, so it is shown only once
// their sizes are known, not the placeholders.
void DocumentView::ShowPendingDestination() {
    if (m_pendingDestination < 0 || m_pendingDestination >= m_context.PageCount()) return;
    const auto& infos = m_context.pages->GetPagesInfo();
    if (!std::all_of(infos.begin(), infos.begin() + m_pendingDestination + 1,
                     &PageTechData::IsKnown))
        return;
    const int page = m_pendingDestination;
    m_pendingDestination = -1;
    emit showDestination(page, 0.0, 0.0);
}

void DocumentView::SetShown(bool shown) {
    m_shown = shown;
    m_context.pages->SetShown(m_shown && !m_imagesHeld);
}

void DocumentView::HoldImagesUntilZoomChosen() {
    m_imagesHeld = true;
    m_context.pages->SetShown(false);
}

void DocumentView::ZoomChosen() {
    if (!m_imagesHeld) return;
    m_imagesHeld = false;
    m_context.pages->SetShown(m_shown);
}

}  // namespace Kestrix::PDF
