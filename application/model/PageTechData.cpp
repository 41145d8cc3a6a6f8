#include "model/PageTechData.h"

#include <glog/logging.h>

#include <algorithm>

#include "jobthreads/GuiRelay.h"
#include "model/HighlightTextPageObject.h"

namespace Kestrix::PDF {

namespace {
// Pages whose information one worker task reads: small enough not to hold up renders.
constexpr int kPageInfoBatch = 256;

// A page the engine cannot read keeps all-zero information.
std::vector<IPDFProvider::PageInfo> ReadInfos(Pdfium::IDocument* document, int first, int last) {
    std::vector<IPDFProvider::PageInfo> infos(static_cast<std::size_t>(last - first));
    for (int i = first; document && i < last; ++i) {
        try {
            const auto page = document->GetPage(static_cast<std::uint32_t>(i));
            infos[static_cast<std::size_t>(i - first)] = {page->GetRotation(), page->GetBox(),
                                                          page->GetSize()};
        } catch (const std::exception& error) {
            LOG(WARNING) << "Cannot read page " << i << ": " << error.what();
        }
    }
    return infos;
}
}  // namespace

PagesModel::PageTechData::PageTechData(std::int64_t documentId, int biggerSide, int smallerSide,
                                       std::shared_ptr<IPDFProvider> provider,
                                       const ScaleData* scaleData)
    : m_documentId(documentId),
      m_biggerSide(biggerSide),
      m_smallerSide(smallerSide),
      m_provider(std::move(provider)),
      m_scaleData(scaleData),
      m_regionRenders(m_provider, documentId, this),
      m_relay(std::make_shared<GuiRelay>(this)) {
    m_provider->RegisterEventHandler(this);
}

PagesModel::PageTechData::~PageTechData() {
    // No answer reaches this object once this returns; answers already posted die with it.
    m_provider->UnregisterEventHandler(this);
    m_relay->Detach();
    for (Page& page : m_pages) page.ResetPage();
    for (UI::Preview& preview : m_previews) preview.ResetData();
}

void PagesModel::PageTechData::AddPage(int index) {
    if (index < 0 || static_cast<std::size_t>(index) > m_pages.size()) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Index in invalid range: " << index;
        return;
    }
    // Built in place: a handle is a QObject, and a copy would make and drop one more per page.
    m_pagesInfo.emplace(m_pagesInfo.begin() + index);
    m_pages.emplace(
        m_pages.begin() + index, index, [this](int i) { requestRender(View::Page, i); },
        [this](int i) { release(View::Page, i); });
    m_previews.emplace(
        m_previews.begin() + index, index, [this](int i) { requestRender(View::Thumbnail, i); },
        [this](int i) { release(View::Thumbnail, i); });
    Page& page = m_pages[static_cast<std::size_t>(index)];
    page.SetRegionRequest([this](int i, const QSize& pageSize, const QRect& region) {
        requestRegion(i, pageSize, region);
    });
    page.AddPageObject(
        std::make_shared<HighlightTextPageObject>(PageObject::New, PageObject::SearchLayer));
    page.AddPageObject(
        std::make_shared<HighlightTextPageObject>(PageObject::New, PageObject::SelectionLayer));
}

void PagesModel::PageTechData::ReadMissingPageInfos() {
    if (!m_readingInfos) readPageInfos(0);
}

void PagesModel::PageTechData::readPageInfos(int first) {
    const int count = static_cast<int>(m_pagesInfo.size());
    while (first >= 0 && first < count && IsKnown(m_pagesInfo[static_cast<std::size_t>(first)]))
        ++first;
    m_readingInfos = first >= 0 && first < count;
    if (!m_readingInfos) return;
    const int last = std::min(count, first + kPageInfoBatch);
    IPDFProvider::DocumentTask task([this, relay = m_relay, generation = m_generation.load(), first,
                                     last](std::shared_ptr<Pdfium::IDocument>& document) {
        std::vector<PageInfo> infos = ReadInfos(document.get(), first, last);
        relay->Post([this, generation, first, infos = std::move(infos)] {
            applyPageInfos(generation, first, infos);
        });
    });
    m_provider->ExecuteWithDocument(m_documentId, std::move(task));
}

// Fills only what is still unknown: a page operation may have stored newer information.
void PagesModel::PageTechData::applyPageInfos(std::uint64_t generation, int first,
                                              const std::vector<PageInfo>& infos) {
    if (generation != m_generation.load()) {
        readPageInfos(0);  // pages were renumbered meanwhile: read again what is missing
        return;
    }
    const int last =
        std::min(static_cast<int>(m_pagesInfo.size()), first + static_cast<int>(infos.size())) - 1;
    for (int i = first; i <= last; ++i) {
        PageInfo& stored = m_pagesInfo[static_cast<std::size_t>(i)];
        const PageInfo& read = infos[static_cast<std::size_t>(i - first)];
        if (IsKnown(stored) || !IsKnown(read)) continue;
        stored = read;
    }
    if (last >= first && m_infosArrived) m_infosArrived(first, last);
    for (int i = first; i <= last; ++i)
        if (IsKnown(m_pagesInfo[static_cast<std::size_t>(i)]))
            requestPendingImages(static_cast<std::uint32_t>(i));
    readPageInfos(last + 1);
}

void PagesModel::PageTechData::ReservePages(int count) {
    const auto size = static_cast<std::size_t>(std::max(count, 0));
    m_pagesInfo.reserve(size);
    m_pages.reserve(size);
    m_previews.reserve(size);
}

std::set<std::uint32_t>& PagesModel::PageTechData::pending(View view) {
    return view == View::Page ? m_pendingPages : m_pendingPreviews;
}

void PagesModel::PageTechData::SetShown(bool shown) {
    if (shown == m_shown) return;
    m_shown = shown;
    if (shown) {
        // Only pages and thumbnails that an item shows ask again (the render rule).
        for (Page& page : m_pages) page.MarkImageAsInvalid();
        for (UI::Preview& preview : m_previews) preview.MarkImageAsInvalid();
        return;
    }
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        for (View view : {View::Page, View::Thumbnail}) release(view, static_cast<int>(i));
        // The items ask again at once; refused while hidden.
        m_pages[i].SetStaticsImage(QImage());
        m_pages[i].SetRegionImage({});
        m_previews[i].SetImage(QImage());
    }
}

void PagesModel::PageTechData::requestRender(View view, int index) {
    if (!m_shown) return;
    if (index < 0 || static_cast<std::size_t>(index) >= m_pagesInfo.size()) return;
    const Size& size = m_pagesInfo[static_cast<std::size_t>(index)].size;
    if (size.width != 0 && size.height != 0) {
        pending(view).erase(static_cast<std::uint32_t>(index));
        requestImage(view, index);
        return;
    }
    // Asked already: the answer serves every paint that asks meanwhile.
    if (!pending(view).insert(static_cast<std::uint32_t>(index)).second) return;
    m_provider->GetPageInfoAsync(m_documentId, static_cast<std::uint32_t>(index),
                                 view == View::Page ? PageView : ThumbnailView);
}

void PagesModel::PageTechData::release(View view, int index) {
    if (index < 0) return;
    m_provider->CancelAsyncTasks(m_documentId, static_cast<std::uint32_t>(index),
                                 view == View::Page ? PageView : ThumbnailView);
    pending(view).erase(static_cast<std::uint32_t>(index));
    if (view == View::Page) m_regionRenders.Cancel(static_cast<std::uint32_t>(index));
}

void PagesModel::PageTechData::requestRegion(int index, const QSize& pageSize,
                                             const QRect& region) {
    if (!m_shown || index < 0 || static_cast<std::size_t>(index) >= m_pages.size()) return;
    const auto page = static_cast<std::uint32_t>(index);
    m_regionRenders.Request(
        page, pageSize, region,
        [this, generation = m_generation.load(), page](const PageRegionImage& image) {
            if (!acceptAnswer(generation, page, "PageRegionRenders")) return;
            m_pages[page].SetRegionImage(image);
        });
}

// Stores the view size of the page or thumbnail and asks for its image at device pixels.
void PagesModel::PageTechData::requestImage(View view, int index) {
    const auto position = static_cast<std::size_t>(index);
    const Size& size = m_pagesInfo[position].size;
    QSize logical;
    if (view == View::Page) {
        logical = PageViewSize(size, *m_scaleData);
        m_pages[position].SetPageSize(logical);
    } else {
        logical = ThumbnailBox(size, m_biggerSide, m_smallerSide);
        m_previews[position].SetSize(logical);
    }
    const QSize image = RequestedImageSize(logical, m_scaleData->screenScale);
    if (image.isEmpty()) {
        VLOG(10) << "No image requested for page " << index << ": empty size";
        return;
    }
    m_provider->GeneratePageImageAsync(m_documentId, static_cast<std::uint32_t>(index),
                                       image.width(), image.height(),
                                       view == View::Page ? PageView : ThumbnailView);
}

void PagesModel::PageTechData::OnPageInfoExtracted(std::int64_t documentId, std::uint32_t page,
                                                   const Size& size,
                                                   const Pdfium::IPage::Rotation& rotation,
                                                   const Rect& rect) {
    if (documentId != m_documentId) return;
    const PageInfo info{rotation, rect, size};
    m_relay->Post([this, generation = m_generation.load(), page, info] {
        applyPageInfo(generation, page, info);
    });
}

void PagesModel::PageTechData::OnPageImageRendered(std::int64_t documentId, std::uint32_t page,
                                                   ViewType viewType, const QImage& image) {
    if (documentId != m_documentId || viewType == PrintView) return;
    m_relay->Post([this, generation = m_generation.load(), page, viewType, image] {
        applyImage(generation, page, viewType, image);
    });
}

bool PagesModel::PageTechData::acceptAnswer(std::uint64_t generation, std::uint32_t index,
                                            const char* signature) const {
    if (generation != m_generation.load()) {
        VLOG(10) << "Dropped an answer for page " << index << " from before a renumbering";
        return false;
    }
    if (index >= m_pages.size()) {
        LOG(ERROR) << signature << ": Index in invalid range: " << index;
        return false;
    }
    return true;
}

void PagesModel::PageTechData::applyPageInfo(std::uint64_t generation, std::uint32_t index,
                                             const PageInfo& info) {
    if (!acceptAnswer(generation, index,
                      "void Kestrix::PDF::PagesModel::PageTechData::OnPageInfoExtracted(int64_t, "
                      "uint32_t, const Size&, const IPage::Rotation&, const Rect&)"))
        return;
    m_pagesInfo[index] = info;
    if (m_infosArrived) m_infosArrived(static_cast<int>(index), static_cast<int>(index));
    requestPendingImages(index);
}

void PagesModel::PageTechData::requestPendingImages(std::uint32_t index) {
    for (View view : {View::Page, View::Thumbnail}) {
        if (pending(view).erase(index) > 0) requestImage(view, static_cast<int>(index));
    }
}

void PagesModel::PageTechData::applyImage(std::uint64_t generation, std::uint32_t index,
                                          ViewType viewType, const QImage& image) {
    if (!acceptAnswer(generation, index,
                      "void Kestrix::PDF::PagesModel::PageTechData::OnPageImageRendered(int64_t, "
                      "uint32_t, ViewType, const QImage&)"))
        return;
    if (!m_shown) return;  // rendered before the document was hidden
    if (viewType == PageView)
        m_pages[index].SetStaticsImage(image);
    else if (viewType == ThumbnailView)
        m_previews[index].SetImage(image);
}

PagesModel::PageTechData::RenumberingScope::RenumberingScope(PageTechData& data) : m_data(data) {
    ++m_data.m_generation;
}

PagesModel::PageTechData::RenumberingScope::~RenumberingScope() {
    ++m_data.m_generation;
    // Information requests answered meanwhile were dropped: ask again for everything shown.
    m_data.m_pendingPages.clear();
    m_data.m_pendingPreviews.clear();
    for (Page& page : m_data.m_pages) page.MarkImageAsInvalid();
    for (UI::Preview& preview : m_data.m_previews) preview.MarkImageAsInvalid();
    m_data.ReadMissingPageInfos();
}

}  // namespace Kestrix::PDF
