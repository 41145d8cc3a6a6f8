#include "model/PageTechData.h"

#include <glog/logging.h>

#include <algorithm>
#include <chrono>

#include "jobthreads/GuiRelay.h"
#include "model/HighlightTextPageObject.h"
#include "model/PageSizeRules.h"

namespace Kestrix::PDF {

namespace {
// Pages whose information one worker task reads at most, and the time it may take: a wait for
// the worker (a render, a query the interface waits on) is held up by one task at most. Pages
// with many links take long to read.
constexpr int kPageInfoBatch = 256;
constexpr auto kPageInfoTime = std::chrono::milliseconds(5);

// A page the engine cannot read keeps all-zero information. Reads at least one page, then stops
// when its time is up: the answer may hold fewer pages than asked for.
std::vector<IPDFProvider::PageInfo> ReadInfos(Pdfium::IDocument* document, int first, int last) {
    const auto until = std::chrono::steady_clock::now() + kPageInfoTime;
    std::vector<IPDFProvider::PageInfo> infos;
    infos.reserve(static_cast<std::size_t>(last - first));
    for (int i = first; i < last && (i == first || std::chrono::steady_clock::now() < until); ++i) {
        IPDFProvider::PageInfo& info = infos.emplace_back();
        if (!document) continue;
        try {
            const auto page = document->GetPage(static_cast<std::uint32_t>(i));
            info = {page->GetRotation(), page->GetBox(), page->GetSize()};
        } catch (const std::exception& error) {
            LOG(WARNING) << "Cannot read page " << i << ": " << error.what();
        }
    }
    return infos;
}
}  // namespace

PageTechData::PageTechData(std::int64_t documentId, int biggerSide, int smallerSide,
                           std::shared_ptr<IPDFProvider> provider, const ScaleValues* scaleData)
    : m_documentId(documentId),
      m_biggerSide(biggerSide),
      m_smallerSide(smallerSide),
      m_provider(std::move(provider)),
      m_scaleData(scaleData),
      m_pages([this](int index) { return makePage(index); }),
      m_previews([this](int index) { return makePreview(index); }),
      m_regionRenders(m_provider, documentId, this) {
    m_provider->RegisterEventHandler(this);
}

PageTechData::~PageTechData() {
    // No answer reaches this object once this returns; answers already posted die with it.
    m_provider->UnregisterEventHandler(this);
    m_pages.ForEachMade([](std::size_t, Page& page) { page.ResetPage(); });
    m_previews.ForEachMade([](std::size_t, UI::Preview& preview) { preview.ResetData(); });
}

void PageTechData::AddPage(int index) {
    if (index < 0 || static_cast<std::size_t>(index) > m_pagesInfo.size()) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Index in invalid range: " << index;
        return;
    }
    m_pagesInfo.emplace(m_pagesInfo.begin() + index);
    m_pages.Insert(static_cast<std::size_t>(index));
    m_previews.Insert(static_cast<std::size_t>(index));
}

// A page's handle with its two highlight layers (objects 0 and 1), sized for the view when the
// page's information is known.
std::unique_ptr<Page> PageTechData::makePage(int index) {
    auto page = std::make_unique<Page>(
        index, [this](int i) { requestRender(View::Page, i); },
        [this](int i) { release(View::Page, i); });
    page->SetRegionRequest([this](int i, const QSize& pageSize, const QRect& region) {
        requestRegion(i, pageSize, region);
    });
    page->AddPageObject(
        std::make_shared<HighlightTextPageObject>(PageObject::New, PageObject::SearchLayer));
    page->AddPageObject(
        std::make_shared<HighlightTextPageObject>(PageObject::New, PageObject::SelectionLayer));
    const PageInfo& info = m_pagesInfo[static_cast<std::size_t>(index)];
    if (IsKnown(info)) {
        page->SetPageSize(PageViewSize(info.size, *m_scaleData));
        page->SetTransformer(PageTransformer(info.rotation, info.rect, *m_scaleData));
    }
    releaseUnusedHandlesSoon();
    return page;
}

std::unique_ptr<UI::Preview> PageTechData::makePreview(int index) {
    releaseUnusedHandlesSoon();
    return std::make_unique<UI::Preview>(
        index, [this](int i) { requestRender(View::Thumbnail, i); },
        [this](int i) { release(View::Thumbnail, i); });
}

// A walk over every page over and over would make a handle for each: they are let go once the
// walk is done, so that they do not stay for the document's life.
void PageTechData::releaseUnusedHandlesSoon() {
    constexpr std::size_t kMadeBeforeRelease = 512;
    if (m_releaseScheduled ||
        m_pages.MadeSinceRelease() + m_previews.MadeSinceRelease() < kMadeBeforeRelease)
        return;
    m_releaseScheduled = true;
    QMetaObject::invokeMethod(
        this, [this] { ReleaseUnusedHandles(); }, Qt::QueuedConnection);
}

void PageTechData::ReleaseUnusedHandles() {
    m_releaseScheduled = false;
    m_pages.ReleaseUnused([this](Page& page) { return isUnused(page); });
    m_previews.ReleaseUnused(
        [](UI::Preview& preview) { return preview.IsSoleHandle() && !preview.IsShown(); });
}

// Nothing else holds the handle, no item shows it, and it carries only its two layers without
// a highlight: made anew it would be the same.
bool PageTechData::isUnused(Page& page) const {
    if (!page.IsSoleHandle() || page.IsActive()) return false;
    const Page::PageObjects& objects = page.GetPageObjects();
    if (objects.size() != 2) return false;
    return std::all_of(objects.begin(), objects.end(), [](const auto& object) {
        const auto* layer = dynamic_cast<const HighlightTextPageObject*>(object.get());
        return layer && !layer->HasHighlight() && layer->GetCurrentSearchResult() == -1;
    });
}

void PageTechData::ReadMissingPageInfos(int upTo) {
    m_readUpTo = std::max(m_readUpTo, upTo);
    if (!m_readingInfos) readPageInfos(0);
}

void PageTechData::readPageInfos(int first) {
    // Read again, under the new page numbers, once the renumbering ends.
    if (IsRenumbering()) {
        m_readingInfos = false;
        return;
    }
    const int count = std::min(static_cast<int>(m_pagesInfo.size()), m_readUpTo);
    while (first >= 0 && first < count && IsKnown(m_pagesInfo[static_cast<std::size_t>(first)]))
        ++first;
    m_readingInfos = first >= 0 && first < count;
    if (!m_readingInfos) return;
    const int last = std::min(count, first + kPageInfoBatch);
    IPDFProvider::DocumentTask task([this, relay = m_relay.Share(),
                                     generation = m_generation.load(), first,
                                     last](std::shared_ptr<Pdfium::IDocument>& document) {
        std::vector<PageInfo> infos = ReadInfos(document.get(), first, last);
        relay->Post([this, generation, first, infos = std::move(infos)] {
            applyPageInfos(generation, first, infos);
        });
    });
    m_provider->ExecuteWithDocument(m_documentId, std::move(task));
}

// Fills only what is still unknown: a page operation may have stored newer information.
void PageTechData::applyPageInfos(std::uint64_t generation, int first,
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

void PageTechData::ReservePages(int count) {
    const auto size = static_cast<std::size_t>(std::max(count, 0));
    m_pagesInfo.reserve(size);
    m_pages.reserve(size);
    m_previews.reserve(size);
}

std::set<std::uint32_t>& PageTechData::pending(View view) {
    return view == View::Page ? m_pendingPages : m_pendingPreviews;
}

void PageTechData::SetShown(bool shown) {
    if (shown == m_shown) return;
    m_shown = shown;
    if (shown) {
        // Only pages and thumbnails that an item shows ask again (the render rule).
        m_pages.ForEachMade([](std::size_t, Page& page) { page.MarkImageAsInvalid(); });
        m_previews.ForEachMade(
            [](std::size_t, UI::Preview& preview) { preview.MarkImageAsInvalid(); });
        return;
    }
    // Only made handles ask for anything, so only theirs can be queued.
    m_pages.ForEachMade([this](std::size_t i, Page& page) {
        release(View::Page, static_cast<int>(i));
        // The items ask again at once; refused while hidden.
        page.SetStaticsImage(QImage());
        page.SetRegionImage({});
    });
    m_previews.ForEachMade([this](std::size_t i, UI::Preview& preview) {
        release(View::Thumbnail, static_cast<int>(i));
        preview.SetImage(QImage());
    });
}

void PageTechData::requestRender(View view, int index) {
    if (IsRenumbering()) return;
    if (index < 0 || static_cast<std::size_t>(index) >= m_pagesInfo.size()) return;
    const Size& size = m_pagesInfo[static_cast<std::size_t>(index)].size;
    if (size.width != 0 && size.height != 0) {
        pending(view).erase(static_cast<std::uint32_t>(index));
        // Not drawn while hidden or held, but laid out at its size all the same.
        if (m_shown)
            requestImage(view, index);
        else
            sizeHandle(view, index);
        return;
    }
    if (!m_shown) return;
    // Asked already: the answer serves every paint that asks meanwhile.
    if (!pending(view).insert(static_cast<std::uint32_t>(index)).second) return;
    m_provider->GetPageInfoAsync(m_documentId, static_cast<std::uint32_t>(index),
                                 view == View::Page ? PageView : ThumbnailView);
}

void PageTechData::release(View view, int index) {
    if (index < 0) return;
    m_provider->CancelAsyncTasks(m_documentId, static_cast<std::uint32_t>(index),
                                 view == View::Page ? PageView : ThumbnailView);
    pending(view).erase(static_cast<std::uint32_t>(index));
    if (view == View::Page) m_regionRenders.Cancel(static_cast<std::uint32_t>(index));
}

void PageTechData::requestRegion(int index, const QSize& pageSize, const QRect& region) {
    if (!m_shown || IsRenumbering() || index < 0 ||
        static_cast<std::size_t>(index) >= m_pagesInfo.size())
        return;
    const auto page = static_cast<std::uint32_t>(index);
    m_regionRenders.Request(
        page, pageSize, region,
        [this, generation = m_generation.load(), page](const PageRegionImage& image) {
            if (!acceptAnswer(generation, page, "PageRegionRenders")) return;
            if (Page* handle = m_pages.Find(page)) handle->SetRegionImage(image);
        });
}

QSize PageTechData::sizeHandle(View view, int index) {
    const auto position = static_cast<std::size_t>(index);
    const Size& size = m_pagesInfo[position].size;
    // Only a made handle is sized; one let go meanwhile wants nothing.
    if (view == View::Page) {
        Page* page = m_pages.Find(position);
        if (!page) return {};
        const QSize logical = PageViewSize(size, *m_scaleData);
        page->SetPageSize(logical);
        return logical;
    }
    UI::Preview* preview = m_previews.Find(position);
    if (!preview) return {};
    const QSize logical = ThumbnailBox(size, m_biggerSide, m_smallerSide);
    preview->SetSize(logical);
    return logical;
}

// Stores the view size of the page or thumbnail and asks for its image at device pixels.
void PageTechData::requestImage(View view, int index) {
    const QSize logical = sizeHandle(view, index);
    if (logical.isEmpty()) return;
    const QSize image = RequestedImageSize(logical, m_scaleData->screenScale);
    if (image.isEmpty()) {
        VLOG(10) << "No image requested for page " << index << ": empty size";
        return;
    }
    m_provider->GeneratePageImageAsync(m_documentId, static_cast<std::uint32_t>(index),
                                       image.width(), image.height(),
                                       view == View::Page ? PageView : ThumbnailView);
}

void PageTechData::OnPageInfoExtracted(std::int64_t documentId, std::uint32_t page,
                                       const Size& size, const Pdfium::IPage::Rotation& rotation,
                                       const Rect& rect) {
    if (documentId != m_documentId) return;
    const PageInfo info{rotation, rect, size};
    m_relay->Post([this, generation = m_generation.load(), page, info] {
        applyPageInfo(generation, page, info);
    });
}

void PageTechData::OnPageImageRendered(std::int64_t documentId, std::uint32_t page,
                                       ViewType viewType, const QImage& image) {
    if (documentId != m_documentId || viewType == PrintView) return;
    m_relay->Post([this, generation = m_generation.load(), page, viewType, image] {
        applyImage(generation, page, viewType, image);
    });
}

bool PageTechData::acceptAnswer(std::uint64_t generation, std::uint32_t index,
                                const char* signature) const {
    if (generation != m_generation.load()) {
        VLOG(10) << "Dropped an answer for page " << index << " from before a renumbering";
        return false;
    }
    if (index >= m_pagesInfo.size()) {
        LOG(ERROR) << signature << ": Index in invalid range: " << index;
        return false;
    }
    return true;
}

void PageTechData::applyPageInfo(std::uint64_t generation, std::uint32_t index,
                                 const PageInfo& info) {
    if (!acceptAnswer(generation, index,
                      "void Kestrix::PDF::PageTechData::OnPageInfoExtracted(int64_t, "
                      "uint32_t, const Size&, const IPage::Rotation&, const Rect&)"))
        return;
    m_pagesInfo[index] = info;
    if (m_infosArrived) m_infosArrived(static_cast<int>(index), static_cast<int>(index));
    requestPendingImages(index);
}

void PageTechData::requestPendingImages(std::uint32_t index) {
    for (View view : {View::Page, View::Thumbnail}) {
        if (pending(view).erase(index) > 0) requestImage(view, static_cast<int>(index));
    }
}

void PageTechData::applyImage(std::uint64_t generation, std::uint32_t index, ViewType viewType,
                              const QImage& image) {
    if (!acceptAnswer(generation, index,
                      "void Kestrix::PDF::PageTechData::OnPageImageRendered(int64_t, "
                      "uint32_t, ViewType, const QImage&)"))
        return;
    if (!m_shown) return;  // rendered before the document was hidden
    // A handle let go meanwhile showed nothing: nothing to store.
    if (viewType == PageView) {
        if (Page* page = m_pages.Find(index)) page->SetStaticsImage(image);
    } else if (viewType == ThumbnailView) {
        if (UI::Preview* preview = m_previews.Find(index)) preview->SetImage(image);
    }
}

void PageTechData::BeginRenumbering() {
    if (m_renumberings++ > 0) return;
    ++m_generation;
    cancelRequests();
}

// A render or page information the worker draws or reads after the operation would be that of
// the page now at the index, at the size of the page that was there: none may come.
void PageTechData::cancelRequests() {
    m_pages.ForEachMade([this](std::size_t i, Page&) { release(View::Page, static_cast<int>(i)); });
    m_previews.ForEachMade(
        [this](std::size_t i, UI::Preview&) { release(View::Thumbnail, static_cast<int>(i)); });
    m_pendingPages.clear();
    m_pendingPreviews.clear();
}

void PageTechData::EndRenumbering() {
    if (m_renumberings == 0 || --m_renumberings > 0) return;
    ++m_generation;
    // Nothing was asked meanwhile: ask again for everything shown.
    m_pages.ForEachMade([](std::size_t, Page& page) { page.MarkImageAsInvalid(); });
    m_previews.ForEachMade([](std::size_t, UI::Preview& preview) { preview.MarkImageAsInvalid(); });
    ReadMissingPageInfos();
}

PageTechData::RenumberingScope::RenumberingScope(PageTechData& data) : m_data(data) {
    m_data.BeginRenumbering();
}

PageTechData::RenumberingScope::~RenumberingScope() {
    m_data.EndRenumbering();
}

}  // namespace Kestrix::PDF
