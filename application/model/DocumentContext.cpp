/*
 * Connects the page store of one open document with the engine that reads it. Page information is
 * fetched either by waiting or through the relay, kept in the store, and turned into transformers
 * that map between view and page space. Answers that arrive later are checked against the store's
 * generation, because a row number may mean another page by then. Document tasks run on the worker
 * and report back through the same relay.
 */
#include "model/DocumentContext.h"

#include <glog/logging.h>

#include "jobthreads/GuiRelay.h"
#include "model/HoverProbe.h"
#include "model/PageObject.h"
#include "model/PageTechData.h"
#include "model/ThenOnGui.h"

namespace Kestrix::PDF {

// The parameter is moved from early in this list, so later initialisers must read this->provider.
// The page data receives the address of scale, which therefore has to be declared before pages.
DocumentContext::DocumentContext(std::int64_t documentId, std::shared_ptr<IPDFProvider> provider,
                                 int biggerSide, int smallerSide, QObject* relayTarget, Hooks hooks)
    : documentId(documentId),
      provider(std::move(provider)),
      relay(relayTarget),
      pages(std::make_unique<PageTechData>(documentId, biggerSide, smallerSide, this->provider,
                                           &scale)),
      hoverProbe(std::make_unique<HoverProbe>(documentId, this->provider)),
      m_hooks(std::move(hooks)) {}

DocumentContext::~DocumentContext() = default;

int DocumentContext::PageCount() const {
    return static_cast<int>(pages->GetPagesInfo().size());
}

// The fallback serves callers that need a count before the rows have been filled.
int DocumentContext::PagesCount() const {
    const int count = PageCount();
    return count > 0 ? count : provider->GetPageCount(documentId);
}

// Although const, this may set the transformer of the stored handle, and the returned copy shares
// that handle.
Page DocumentContext::PageAt(int row) const {
    if (row < 0 || row >= PageCount()) return Page();
    const auto position = static_cast<std::size_t>(row);
    Page& page = pages->GetPages()[position];
    // A page showing a valid image keeps its transformer until something invalidates it; one
    // whose information has not arrived gets it when it arrives.
    const PageInfo& info = pages->GetPagesInfo()[position];
    if (!page.IsImageValid() && PageTechData::IsKnown(info))
        page.SetTransformer(TransformerOf(info));
    return page;
}

CoordinatesTransformer DocumentContext::TransformerOf(const PageInfo& info) const {
    return PageTransformer(info.rotation, info.rect, scale);
}

QPointF DocumentContext::ToPageSpace(int index, double x, double y) const {
    return PageAt(index).GetTransformer().GuiToPdf(QPointF(x, y));
}

// The casts cut toward zero rather than round: 12.9 becomes 12 and -0.5 becomes 0.
QPoint DocumentContext::WholePageSpacePoint(int index, double x, double y) const {
    const QPointF point = ToPageSpace(index, x, y);
    return {static_cast<int>(point.x()), static_cast<int>(point.y())};
}

DocumentContext::PageInfo DocumentContext::FetchPageInfo(int row) const {
    try {
        return provider->GetPageInfo(documentId, static_cast<std::uint32_t>(row)).get();
    } catch (const std::exception& e) {
        LOG(ERROR) << "Page information of page " << row << " unavailable: " << e.what();
        return {};
    }
}

// The row must be valid, as it is not checked. A failed fetch leaves the size at zero, so the next
// call asks the engine again.
const DocumentContext::PageInfo& DocumentContext::KnownPageInfo(int row) {
    PageInfo& info = pages->GetPagesInfo()[static_cast<std::size_t>(row)];
    if (!(info.size.width > 0 && info.size.height > 0)) info = FetchPageInfo(row);
    return info;
}

// The row must be valid when asked. With known information `then` runs before this returns, so
// callers must be ready for both an immediate and a later call.
void DocumentContext::AskPageInfo(int row, std::function<void(const PageInfo&)> then) {
    const PageInfo& stored = pages->GetPagesInfo()[static_cast<std::size_t>(row)];
    if (PageTechData::IsKnown(stored)) return then(stored);
    const std::uint64_t generation = pages->Generation();
    const auto arrived = [this, row, generation, then](const PageInfo& info) {
        // Renumbering or removing pages while the request was under way makes the row unreliable,
        // so the answer is dropped.
        if (generation != pages->Generation() || pages->IsRenumbering() || !IsPageIndexValid(row))
            return;
        PageInfo& slot = pages->GetPagesInfo()[static_cast<std::size_t>(row)];
        // Two requests for one page may overlap: the first good answer is stored and announced,
        // and later ones leave it alone. After a failure `then` still runs, with whatever the slot
        // holds, possibly all zeros.
        if (!PageTechData::IsKnown(slot) && PageTechData::IsKnown(info)) {
            slot = info;
            m_hooks.pageInfosArrived(row, row);
        }
        then(slot);
    };
    ThenOnGui<PageInfo>(provider->GetPageInfo(documentId, static_cast<std::uint32_t>(row)), relay,
                        arrived, [arrived] { arrived({}); });
}

CoordinatesTransformer DocumentContext::KnownPageTransformer(int pageIndex) {
    const PageInfo& info = KnownPageInfo(pageIndex);
    const Rect& r = info.rect;
    // QRectF takes a corner and a size, not two corners: left 10, bottom 20, right 110, top 220
    // become origin (10, 20), width 100 and height 200.
    return CoordinatesTransformer(info.rotation,
                                  QRectF(r.left, r.bottom, r.right - r.left, r.top - r.bottom),
                                  scale.contentScale, scale.dotsPerInchMultiplier);
}

void DocumentContext::RefreshTransformers(int first, int last) {
    // Pages without a handle get theirs when it is made.
    for (int row = first; row <= last; ++row) {
        const auto position = static_cast<std::size_t>(row);
        const PageInfo& info = pages->GetPagesInfo()[position];
        // Find only looks a handle up, so refreshing a long range creates none.
        Page* page = pages->GetPages().Find(position);
        if (page && PageTechData::IsKnown(info)) page->SetTransformer(TransformerOf(info));
    }
}

// The remembered hit test is dropped first, since it may describe the page before the change.
// Overlays are told before the view is.
void DocumentContext::UpdatePage(int index) {
    if (!IsPageIndexValid(index)) return;
    hoverProbe->Forget();
    // A page without a handle has no overlays to tell.
    if (Page* page = pages->GetPages().Find(static_cast<std::size_t>(index)))
        for (const auto& object : page->GetPageObjects())
            if (object) emit object->objectChanged();
    RowsChanged(index, index);
}

// The task captures the shared relay and no `this`, so it can run after the context is gone.
// `what` is kept as a bare pointer and must outlive the task, as a string literal does.
void DocumentContext::RunDocumentTaskThen(DocumentWork work, const char* what,
                                          std::function<void(bool)> done) {
    IPDFProvider::DocumentTask task(
        [relay = relay.Share(), work = std::move(work), what,
         done = std::move(done)](std::shared_ptr<Pdfium::IDocument>& document) {
            bool ran = true;
            try {
                work(document);
            } catch (const std::exception& e) {
                LOG(ERROR) << what << ": " << e.what();
                ran = false;
            }
            // The answer is posted after success and after a caught exception alike, so the caller
            // learns of both.
            relay->Post([done, ran] { done(ran); });
        });
    provider->ExecuteWithDocument(documentId, std::move(task));
}

}  // namespace Kestrix::PDF
