#include "model/PagesModel.h"

#include <DocumentStateSettings.h>
#include <glog/logging.h>
#include <statistics/IFileOpenedTrackable.h>

#include <algorithm>
#include <mutex>

#include "jobthreads/GuiRelay.h"
#include "model/HoverProbe.h"
#include "model/PageTechData.h"
#include "model/ThenOnGui.h"

namespace Kestrix::PDF {

PagesModel::PagesModel(int biggerSide, int smallerSide, std::int64_t documentId,
                       std::shared_ptr<IPDFProvider> provider,
                       std::shared_ptr<Settings::DocumentStateSettings> documentStateSettings,
                       std::shared_ptr<Statistics::IFileOpenedTrackable> fileOpenedTracker,
                       QObject* parent)
    : QAbstractListModel(parent),
      m_documentId(documentId),
      m_provider(std::move(provider)),
      m_scaleData(std::make_unique<ScaleData>()),
      m_documentStateSettings(std::move(documentStateSettings)),
      m_fileOpenedTracker(std::move(fileOpenedTracker)) {
    if (!m_provider || !m_documentStateSettings)
        throw std::logic_error("NotNull can not initialized by null");
    qRegisterMetaType<Page>("Kestrix::PDF::Page");
    qRegisterMetaType<UI::Preview>("Kestrix::PDF::UI::Preview");

    m_pageData = std::make_unique<PageTechData>(documentId, biggerSide, smallerSide, m_provider,
                                                m_scaleData.get());
    const int count = m_provider->GetPageCount(m_documentId);
    m_pageData->ReservePages(count);
    for (int i = 0; i < count; ++i) m_pageData->AddPage(i);
    m_pageData->SetPageInfosArrived(
        [this](int first, int last) { onPageInfosArrived(first, last); });
    m_pageData->ReadMissingPageInfos();
    m_hoverProbe = std::make_unique<HoverProbe>(documentId, m_provider);
    connect(m_hoverProbe.get(), &HoverProbe::answered, this, &PagesModel::hitTestAnswered);

    // The engine may call this on its worker after the model is gone: the detached relay drops it.
    m_provider->SetCallbackOnFormChange(m_documentId,
                                        [this, relay = m_relay.Share(), changes = m_formChanges] {
                                            const std::uint64_t change = ++*changes;
                                            relay->Post([this, change] {
                                                if (change > m_formChangesWritten)
                                                    SetHasChanges(true);
                                            });
                                        });
    emit layoutChanged();
}

PagesModel::~PagesModel() {
    m_provider->StopSearch(m_runningSearch.id);
    try {
        SaveDocState();
    } catch (const std::exception& e) {
        LOG(ERROR) << "Could not record the page last shown: " << e.what();
    }
    // The engine closes the document later on its worker; nothing here waits for it.
    m_provider->CloseDoument(m_documentId);
}

int PagesModel::pageCount() const {
    return static_cast<int>(m_pageData->GetPagesInfo().size());
}

int PagesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : pageCount();
}

QHash<int, QByteArray> PagesModel::roleNames() const {
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(PageWidthRole, "pageWidth");
    roles.insert(PageHeightRole, "pageHeight");
    roles.insert(PageCurrentWidthRole, "pageCurrentWidth");
    roles.insert(PageCurrentHeightRole, "pageCurrentHeight");
    roles.insert(PreviewDataRole, "previewData");
    roles.insert(PageDataRole, "pageData");
    return roles;
}

QVariant PagesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.column() < 0) return {};
    const int row = index.row();
    switch (role) {
        case PageWidthRole:
            return GetPageWidth(row);
        case PageHeightRole:
            return GetPageHeight(row);
        case PageCurrentWidthRole:
            return GetPageCurrentWidth(row);
        case PageCurrentHeightRole:
            return GetPageCurrentHeight(row);
        case PreviewDataRole:
            if (row >= pageCount()) return {};
            return QVariant::fromValue(m_pageData->GetPreviews()[static_cast<std::size_t>(row)]);
        case PageDataRole:
            return QVariant::fromValue(GetPageData(row));
        default:
            return {};
    }
}

// Waits for the worker; a closed document or an engine failure gives all-zero information.
IPDFProvider::PageInfo PagesModel::fetchPageInfo(int row) const {
    try {
        return m_provider->GetPageInfo(m_documentId, static_cast<std::uint32_t>(row)).get();
    } catch (const std::exception& e) {
        LOG(ERROR) << "Page information of page " << row << " unavailable: " << e.what();
        return {};
    }
}

void PagesModel::askPageInfo(int row, std::function<void(const IPDFProvider::PageInfo&)> then) {
    const IPDFProvider::PageInfo& stored =
        m_pageData->GetPagesInfo()[static_cast<std::size_t>(row)];
    if (PageTechData::IsKnown(stored)) return then(stored);
    const std::uint64_t generation = m_pageData->Generation();
    const auto arrived = [this, row, generation, then](const IPDFProvider::PageInfo& info) {
        if (generation != m_pageData->Generation() || m_pageData->IsRenumbering() ||
            !isPageIndexValid(row))
            return;
        IPDFProvider::PageInfo& slot = m_pageData->GetPagesInfo()[static_cast<std::size_t>(row)];
        if (!PageTechData::IsKnown(slot) && PageTechData::IsKnown(info)) {
            slot = info;
            onPageInfosArrived(row, row);
        }
        then(slot);
    };
    ThenOnGui<IPDFProvider::PageInfo>(
        m_provider->GetPageInfo(m_documentId, static_cast<std::uint32_t>(row)), m_relay, arrived,
        [arrived] { arrived({}); });
}

// The roles never wait for the worker: until a page's information has arrived they answer
// the size of the first page, or a placeholder, and dataChanged corrects them.
const Size* PagesModel::sizeForRole(int row) const {
    if (row < 0 || row >= pageCount()) return nullptr;
    const auto& infos = m_pageData->GetPagesInfo();
    const IPDFProvider::PageInfo& info = infos[static_cast<std::size_t>(row)];
    if (PageTechData::IsKnown(info)) return &info.size;
    return PageTechData::IsKnown(infos.front()) ? &infos.front().size : nullptr;
}

int PagesModel::GetPageWidth(int row) const {
    const Size* size = sizeForRole(row);
    return size ? RoleSize(size->width, m_scaleData->dotsPerInchMultiplier) : 0;
}

int PagesModel::GetPageHeight(int row) const {
    const Size* size = sizeForRole(row);
    return size ? RoleSize(size->height, m_scaleData->dotsPerInchMultiplier) : 0;
}

int PagesModel::GetPageCurrentWidth(int row) const {
    if (row < 0 || row >= pageCount()) return 0;
    const Size* size = sizeForRole(row);
    if (!size) return kPlaceholderSide;
    return RoleSize(size->width, m_scaleData->contentScale * m_scaleData->dotsPerInchMultiplier);
}

int PagesModel::GetPageCurrentHeight(int row) const {
    if (row < 0 || row >= pageCount()) return 0;
    const Size* size = sizeForRole(row);
    if (!size) return kPlaceholderSide;
    return RoleSize(size->height, m_scaleData->contentScale * m_scaleData->dotsPerInchMultiplier);
}

CoordinatesTransformer PagesModel::transformerOf(const IPDFProvider::PageInfo& info) const {
    return PageTransformer(info.rotation, info.rect, *m_scaleData);
}

Page PagesModel::GetPageData(int row) const {
    if (row < 0 || row >= pageCount()) return Page();
    const auto position = static_cast<std::size_t>(row);
    Page& page = m_pageData->GetPages()[position];
    // A page showing a valid image keeps its transformer until something invalidates it; one
    // whose information has not arrived gets it when it arrives.
    const IPDFProvider::PageInfo& info = m_pageData->GetPagesInfo()[position];
    if (!page.IsImageValid() && PageTechData::IsKnown(info))
        page.SetTransformer(transformerOf(info));
    return page;
}

void PagesModel::onPageInfosArrived(int first, int last) {
    // Pages without a handle get theirs when it is made.
    for (int row = first; row <= last; ++row) {
        const auto position = static_cast<std::size_t>(row);
        const IPDFProvider::PageInfo& info = m_pageData->GetPagesInfo()[position];
        Page* page = m_pageData->GetPages().Find(position);
        if (page && PageTechData::IsKnown(info)) page->SetTransformer(transformerOf(info));
    }
    emit dataChanged(index(first), index(last),
                     {PageWidthRole, PageHeightRole, PageCurrentWidthRole, PageCurrentHeightRole});
    showPendingDestination();
}

bool PagesModel::containsTempDoc() const {
    return m_provider->GetDocumentPath(m_documentId).empty();
}

bool PagesModel::IsProtected() const {
    return m_provider->IsProtected(m_documentId);
}

bool PagesModel::isEditContentProtected() const {
    return m_provider->IsEditContentProtected(m_documentId);
}

bool PagesModel::isEditPagesProtected() const {
    return m_provider->IsEditPagesProtected(m_documentId);
}

bool PagesModel::isExtractingPagesProtected() const {
    return m_provider->IsExtractingPagesProtected(m_documentId);
}

bool PagesModel::isCopyTextAndGraphicsProtected() const {
    return m_provider->IsCopyTextAndGraphicsProtected(m_documentId);
}

bool PagesModel::isPrintProtected() const {
    return m_provider->IsPrintProtected(m_documentId);
}

bool PagesModel::isPrintLowResolution() const {
    return m_provider->IsPrintLowResolution(m_documentId);
}

void PagesModel::SetContentScale(int percent) {
    if (percent < 1) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Wrong content scale request: " << percent;
        return;
    }
    // A tab shown again sends its zoom: the same zoom draws nothing anew.
    if (percent / 100.0 == m_scaleData->contentScale) return;
    LOG(INFO) << "Content scale changing from " << m_scaleData->contentScale * 100 << " to "
              << percent;
    m_scaleData->contentScale = percent / 100.0;
    // Pages without a handle take the view size when it is made.
    const auto& info = m_pageData->GetPagesInfo();
    const double screen = m_scaleData->screenScale;
    m_pageData->GetPages().ForEachMade([&](std::size_t i, Page& page) {
        const bool wasShrunk = IsShrunkToTheBound(page.GetPageSize(), screen);
        page.SetPageSize(PageViewSize(info[i].size, *m_scaleData));
        // An image shrunk to the bound stays right: only the view's sharp region follows.
        if (!wasShrunk || !IsShrunkToTheBound(page.GetPageSize(), screen))
            page.MarkImageAsInvalid();
    });
    reportAllRowsChanged();
}

void PagesModel::SetScreenScale(double screenScale) {
    m_scaleData->screenScale = screenScale;
    reportAllRowsChanged();
}

void PagesModel::SetDotsPerInchMultiplier(double multiplier) {
    m_scaleData->dotsPerInchMultiplier = multiplier;
    reportAllRowsChanged();
}

void PagesModel::reportAllRowsChanged() {
    if (pageCount() == 0) return;
    emit dataChanged(index(0), index(pageCount() - 1), {});
}

void PagesModel::setCurrentPageIndex(int pageIndex) {
    m_currentPage = pageIndex;
    if (pageIndex == m_restoredPage) m_restoredPage = -1;
}

void PagesModel::SaveDocState() {
    const ioPath path = m_provider->GetDocumentPath(m_documentId);
    if (path.empty()) return;
    // Closed before the view went to the restored page: the document is still where it was left.
    const bool restoredPageNotYetShown = m_restoredPage > 0 && m_currentPage == 0;
    m_documentStateSettings->SaveDocumentPosition(
        path, restoredPageNotYetShown ? m_restoredPage : m_currentPage);
}

void PagesModel::RestoreDocState() {
    const ioPath path = m_provider->GetDocumentPath(m_documentId);
    if (path.empty()) return;
    const int position = m_documentStateSettings->GetPositionForDocument(path);
    if (position < 0 || position >= m_provider->GetPageCount(m_documentId)) return;
    m_pendingDestination = position;
    m_restoredPage = position;
    m_pageData->ReadMissingPageInfos(position + 1);
    showPendingDestination();
}

// The view places a page by the heights of the pages before it, so it is shown only once
// their sizes are known, not the placeholders.
void PagesModel::showPendingDestination() {
    if (m_pendingDestination < 0 || m_pendingDestination >= pageCount()) return;
    const auto& infos = m_pageData->GetPagesInfo();
    if (!std::all_of(infos.begin(), infos.begin() + m_pendingDestination + 1,
                     &PageTechData::IsKnown))
        return;
    const int page = m_pendingDestination;
    m_pendingDestination = -1;
    emit showDestination(page, 0.0, 0.0);
}

void PagesModel::SetHasChanges(bool changed) {
    if (m_hasChanges == changed) return;
    m_hasChanges = changed;
    emit hasChangesChanged(changed);
}

}  // namespace Kestrix::PDF
