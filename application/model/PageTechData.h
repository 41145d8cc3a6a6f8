#pragma once

#include <documenthub/IPDFProvider.h>

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "jobthreads/GuiRelay.h"
#include "model/Page.h"
#include "model/PageHandles.h"
#include "model/PageRegionRenders.h"
#include "model/PageSizeRules.h"
#include "model/Preview.h"

namespace Kestrix::PDF {

// Per-document page store behind a page model: one page information entry per page, and a page
// handle and a thumbnail handle for each page that something uses (made on first use, let go
// again once nothing does). Turns the handles' render requests into asynchronous bridge
// requests and takes the answers as the bridge's observer.
//
// Threading: answers arrive on the bridge's worker, which only posts them to this object's
// (the GUI) thread; every field is read and written on the GUI thread alone. Answers are
// applied in arrival order. The bridge answers by page index, so an answer asked for before a
// renumbering (delete, move, insert, turn) must never land after it: when one begins, every
// render and page information still asked for is cancelled, nothing more is asked until it
// ends, and answers posted meanwhile are dropped; at its end every handle shown asks anew.
class PageTechData : public QObject, public IPageInfoObserver {
public:
    using PageInfo = IPDFProvider::PageInfo;

    PageTechData(std::int64_t documentId, int biggerSide, int smallerSide,
                 std::shared_ptr<IPDFProvider> provider, const ScaleValues* scaleData);
    ~PageTechData() override;

    // Inserts page `index` with all-zero information and its two highlight layers; the caller
    // renumbers the later pages.
    void AddPage(int index);
    void ReservePages(int count);

    // Reads, on the worker and a batch at a time, the information not known yet of the first
    // kPagesReadAhead pages and of the pages before `upTo`, so that their sizes are known before
    // they are shown; the GUI thread never waits for them. Other pages are read when an item
    // shows them: reading every page of a long document would hold the worker and the engine's
    // memory for each of its pages.
    void ReadMissingPageInfos(int upTo = 0);
    static constexpr int kPagesReadAhead = 1000;
    // Called on the GUI thread after the information of pages first..last arrived.
    void SetPageInfosArrived(std::function<void(int first, int last)> arrived) {
        m_infosArrived = std::move(arrived);
    }
    static bool IsKnown(const PageInfo& info) {
        return info.size.width > 0 && info.size.height > 0;
    }

    // Indexing makes a page's handle if it has none; ForEachMade and Find reach only those made.
    PageHandles<Page>& GetPages() { return m_pages; }
    std::vector<PageInfo>& GetPagesInfo() { return m_pagesInfo; }
    PageHandles<UI::Preview>& GetPreviews() { return m_previews; }
    // Lets go of the handles that nothing holds, shows, highlights or edits; they are made again,
    // alike, when asked for. Runs by itself once many handles were made (a walk over all pages).
    void ReleaseUnusedHandles();

    // Hidden: every page and thumbnail image and queued render is let go, and none is asked for
    // until shown again; then the items that show a page or thumbnail get it anew.
    void SetShown(bool shown);

    void OnPageInfoExtracted(std::int64_t documentId, std::uint32_t page, const Size& size,
                             const Pdfium::IPage::Rotation& rotation, const Rect& rect) override;
    void OnPageImageRendered(std::int64_t documentId, std::uint32_t page, ViewType viewType,
                             const QImage& image) override;

    // Bracket an operation that renumbers pages (delete, move, insert) or changes their sizes
    // (turn), from before its bridge call until its answer has been applied and the handles are
    // renumbered; the operation may span many turns of the event loop. At the end every handle
    // asks again for what it shows.
    void BeginRenumbering();
    void EndRenumbering();
    bool IsRenumbering() const { return m_renumberings > 0; }
    // Changes whenever a renumbering begins or ends: an answer asked for under another value
    // belongs to other page numbers.
    std::uint64_t Generation() const { return m_generation.load(); }

    // Begin and end of a renumbering that one block of code runs.
    class RenumberingScope {
    public:
        explicit RenumberingScope(PageTechData& data);
        ~RenumberingScope();
        RenumberingScope(const RenumberingScope&) = delete;
        RenumberingScope& operator=(const RenumberingScope&) = delete;

    private:
        PageTechData& m_data;
    };

private:
    enum class View { Page, Thumbnail };

    std::unique_ptr<Page> makePage(int index);
    std::unique_ptr<UI::Preview> makePreview(int index);
    void releaseUnusedHandlesSoon();
    bool isUnused(Page& page) const;

    void requestRender(View view, int index);
    void release(View view, int index);
    // Gives a made handle its view size; empty when the handle is not made.
    QSize sizeHandle(View view, int index);
    void requestImage(View view, int index);
    void requestRegion(int index, const QSize& pageSize, const QRect& region);
    void applyPageInfo(std::uint64_t generation, std::uint32_t index, const PageInfo& info);
    void readPageInfos(int first);
    void applyPageInfos(std::uint64_t generation, int first, const std::vector<PageInfo>& infos);
    // Sends the render requests that waited for the page's information.
    void requestPendingImages(std::uint32_t index);
    void applyImage(std::uint64_t generation, std::uint32_t index, ViewType viewType,
                    const QImage& image);
    bool acceptAnswer(std::uint64_t generation, std::uint32_t index, const char* signature) const;
    std::set<std::uint32_t>& pending(View view);

    std::vector<PageInfo> m_pagesInfo;
    PageHandles<Page> m_pages;
    PageHandles<UI::Preview> m_previews;
    bool m_releaseScheduled = false;
    const std::int64_t m_documentId;
    const int m_biggerSide;
    const int m_smallerSide;
    std::shared_ptr<IPDFProvider> m_provider;
    const ScaleValues* m_scaleData;
    std::set<std::uint32_t> m_pendingPages;
    std::set<std::uint32_t> m_pendingPreviews;
    PageRegionRenders m_regionRenders;
    std::function<void(int first, int last)> m_infosArrived;
    bool m_readingInfos = false;  // a batch is on its way
    int m_readUpTo = kPagesReadAhead;
    OwnedRelay m_relay{this};
    bool m_shown = true;
    // Odd while a renumbering runs; answers tagged with another value are stale. Read on the
    // worker, which tags the answers it delivers.
    std::atomic<std::uint64_t> m_generation{0};
    int m_renumberings = 0;  // nested ones count once
    // Cancels what every made handle asked for under the current page numbers.
    void cancelRequests();
};

}  // namespace Kestrix::PDF
