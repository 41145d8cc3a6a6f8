// Text selection and copying of PagesModel. Ranges of a selection layer always hold positions
// in the layer's symbol list; the engine's symbol index is read from the symbol itself, so a
// filtered list (select all) and the engine's numbering never mix. A press starts a selection
// once the worker has the page's text, so the window never waits behind a render.
#include <glog/logging.h>

#include <algorithm>

#include "model/FutureThen.h"
#include "model/PageTechData.h"
#include "model/PagesModel.h"
#include "model/text/ClipboardWrapper.h"
#include "model/text/PageLayers.h"

namespace Kestrix::PDF {
namespace {

// The newest highlight of the layer. Callers that dereference the result check HasHighlight first.
std::optional<HighlightTextPageObject::Range> lastRange(const HighlightTextPageObject& layer) {
    return layer.GetHighlightAtIndex(layer.GetHighlightsCount() - 1);
}

// An end of -1 marks a range that has a start but no end yet.
void setLastRange(HighlightTextPageObject& layer, int start, int end) {
    layer.ChangeHighlightAtIndex(layer.GetHighlightsCount() - 1, start, end);
}

}  // namespace

// Blocks until the engine delivers the text, and turns an exception into null. Select all and
// copying use it; a press takes the asynchronous way in startTextSelection instead.
std::shared_ptr<Pdfium::ITextObject> PagesModel::fetchPageText(int index) const {
    try {
        return m_provider->GetPageTextObject(m_documentId, static_cast<std::uint32_t>(index)).get();
    } catch (const std::exception& e) {
        LOG(ERROR) << "Text of page " << index << " unavailable: " << e.what();
        return nullptr;
    }
}

QPointF PagesModel::toPageSpace(int index, double x, double y) const {
    return GetPageData(index).GetTransformer().GuiToPdf(QPointF(x, y));
}

// Tells the page's overlays first, then the views; the empty role list means that any role may
// have changed.
void PagesModel::UpdatePage(int index) {
    if (!isPageIndexValid(index)) return;
    // A page without a handle has no overlays to tell.
    if (Page* page = m_pageData->GetPages().Find(static_cast<std::size_t>(index)))
        for (const auto& object : page->GetPageObjects())
            if (object) emit object->objectChanged();
    emit dataChanged(this->index(index), this->index(index), {});
}

// True means that the page's text was requested, not that a symbol was hit: that is known only in
// beginTextSelection.
bool PagesModel::startTextSelection(int index, double x, double y) {
    if (!isPageIndexValid(index)) return false;
    Page page = GetPageData(index);
    if (!SelectionLayerOf(page)) return false;
    std::future<std::shared_ptr<Pdfium::ITextObject>> text;
    try {
        text = m_provider->GetPageTextObject(m_documentId, static_cast<std::uint32_t>(index));
    } catch (const std::exception& e) {
        LOG(ERROR) << "Text of page " << index << " unavailable: " << e.what();
        return false;
    }
    // Shared with the callbacks below, which compare the pointer to learn whether this press is
    // still the current one.
    auto pending = std::make_shared<PendingSelection>();
    pending->page = index;
    pending->press = QPointF(x, y);
    m_pendingSelection = pending;
    m_selecting = true;
    FutureThen<std::shared_ptr<Pdfium::ITextObject>>(
        std::move(text), m_relay,
        [this, pending](const std::shared_ptr<Pdfium::ITextObject>& arrived) {
            // A newer press or deselectText has taken this one's place, so its text is dropped.
            if (m_pendingSelection != pending) return;
            // Must be cleared before beginTextSelection: the methods it calls to replay the drag
            // and the extensions would otherwise find the pending press and record into it again
            // instead of changing the range.
            m_pendingSelection.reset();
            beginTextSelection(*pending, arrived);
        },
        [this, pending] {
            if (m_pendingSelection == pending) m_pendingSelection.reset();
        });
    return true;
}

// Turns a press into a highlight once the text is there, then replays what was recorded during the
// wait: the last drag point, the extensions and the release.
void PagesModel::beginTextSelection(const PendingSelection& pending,
                                    const std::shared_ptr<Pdfium::ITextObject>& text) {
    const int index = pending.page;
    // Lowered first, so that each early return below leaves no selection in progress.
    m_selecting = false;
    // The pages may have changed during the wait, so index and layer are checked again.
    if (!isPageIndexValid(index)) return;
    Page page = GetPageData(index);
    HighlightTextPageObject* layer = SelectionLayerOf(page);
    if (!layer) return;
    layer->SetTextProvider(text);
    const QPointF point = toPageSpace(index, pending.press.x(), pending.press.y());
    if (!layer->HasSymbol(point.x(), point.y())) return;
    // An unfiltered list holds every symbol at the position of its index.
    const int position = layer->GetSymbol(point.x(), point.y()).index;
    // An existing highlight is reused, so a new press moves the range instead of adding another. A
    // press on position 12 gives 12 to -1, and a drag to 20 makes it 12 to 20.
    if (!layer->HasHighlight()) layer->AddHighlight(position, -1);
    setLastRange(*layer, position, -1);
    // The replayed methods refuse to work while m_selecting is false, so it is raised even if the
    // button is already up; the release is applied after them.
    m_selecting = true;
    if (pending.drag) changeTextSelection(index, pending.drag->x(), pending.drag->y());
    // Each extension keeps the other end of the range, so both together select the whole list:
    // with 100 symbols and a press on 12, first 0 to -1, then 0 to 99.
    if (pending.toBegin) extendTextSelectionToBegin(index);
    if (pending.toEnd) extendTextSelectionToEnd(index);
    m_selecting = !pending.released;
    UpdatePage(index);
}

PagesModel::PendingSelection* PagesModel::pendingSelectionOn(int index) const {
    return m_pendingSelection && m_pendingSelection->page == index ? m_pendingSelection.get()
                                                                   : nullptr;
}

// A release during the wait is also recorded, so that beginTextSelection does not leave the
// selection following the mouse.
void PagesModel::stopTextSelection() {
    m_selecting = false;
    if (m_pendingSelection) m_pendingSelection->released = true;
}

// While the text is awaited only the newest drag point is kept, and true means that it was noted.
// Later the start stays and the end moves, possibly to before the start when dragging backwards.
bool PagesModel::changeTextSelection(int index, double x, double y) {
    if (PendingSelection* pending = pendingSelectionOn(index)) {
        pending->drag = QPointF(x, y);
        return true;
    }
    if (!m_selecting || !isPageIndexValid(index)) return false;
    Page page = GetPageData(index);
    HighlightTextPageObject* layer = SelectionLayerOf(page);
    if (!layer || !layer->HasHighlight()) return false;
    const QPointF point = toPageSpace(index, x, y);
    if (!layer->HasSymbol(point.x(), point.y())) return false;
    setLastRange(*layer, lastRange(*layer)->first, layer->GetSymbol(point.x(), point.y()).index);
    return true;
}

bool PagesModel::extendTextSelectionToBegin(int index) {
    // The assignment yields true, so the request is recorded and reported as accepted in one step.
    if (PendingSelection* pending = pendingSelectionOn(index)) return pending->toBegin = true;
    if (!m_selecting || !isPageIndexValid(index)) return false;
    Page page = GetPageData(index);
    HighlightTextPageObject* layer = SelectionLayerOf(page);
    if (!layer || !layer->HasSymbol(0) || !layer->HasHighlight()) return false;
    setLastRange(*layer, 0, lastRange(*layer)->second);
    return true;
}

bool PagesModel::extendTextSelectionToEnd(int index) {
    if (PendingSelection* pending = pendingSelectionOn(index)) return pending->toEnd = true;
    if (!m_selecting || !isPageIndexValid(index)) return false;
    Page page = GetPageData(index);
    HighlightTextPageObject* layer = SelectionLayerOf(page);
    if (!layer || layer->GetSymbolsCount() == 0 || !layer->HasHighlight()) return false;
    setLastRange(*layer, lastRange(*layer)->first, static_cast<int>(layer->GetSymbolsCount()) - 1);
    return true;
}

void PagesModel::deselectText() {
    // Text that arrives later for this press is then ignored and cannot bring the selection back.
    m_pendingSelection.reset();
    m_pageData->GetPages().ForEachMade([](std::size_t, Page& page) {
        if (HighlightTextPageObject* layer = SelectionLayerOf(page)) layer->ResetSelection();
    });
}

bool PagesModel::isAnyTextSelected() {
    bool selected = false;
    m_pageData->GetPages().ForEachMade([&](std::size_t, Page& page) {
        const HighlightTextPageObject* layer = SelectionLayerOf(page);
        selected = selected || (layer && layer->HasHighlight());
    });
    return selected;
}

void PagesModel::selectAllTextInPage(int index) {
    if (!isPageIndexValid(index)) return;
    Page page = GetPageData(index);
    HighlightTextPageObject* layer = SelectionLayerOf(page);
    if (!layer) return;
    const auto text = fetchPageText(index);
    QSize size = page.GetPageSize();
    // A page that has no size of its own yet is measured by its current size in the view.
    if (size.isEmpty()) size = QSize(GetPageCurrentWidth(index), GetPageCurrentHeight(index));
    const CoordinatesTransformer transformer = page.GetTransformer();
    // Keeps the symbols whose origin lies strictly inside the page as shown: at a width of 600, an
    // origin at x 0 or 600 is left out.
    layer->SetTextProvider(text, [&](const SymbolDesc& symbol) {
        const QPointF view = transformer.PdfToGui(QPointF(symbol.originX, symbol.originY));
        return view.x() > 0 && view.x() < size.width() && view.y() > 0 && view.y() < size.height();
    });
    const int count = static_cast<int>(layer->GetSymbolsCount());
    // With no symbols the range would be 0 to -1, which reads as one without an end.
    if (count == 0) return;
    layer->AddHighlight(0, count - 1);
    UpdatePage(index);
}

void PagesModel::copySelectedTextToClipboard() {
    QString collected;
    const auto& pages = m_pageData->GetPages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // A page without a handle has nothing selected.
        Page* page = pages.Find(i);
        const HighlightTextPageObject* layer = page ? SelectionLayerOf(*page) : nullptr;
        const auto range = layer ? lastRange(*layer) : std::nullopt;
        // A press that was never dragged still has the end -1 and copies nothing.
        if (!range || range->first == -1 || range->second == -1) continue;
        const auto text = fetchPageText(static_cast<int>(i));
        if (!text) continue;
        // A backward drag is put in order here, 20 to 12 becoming 12 to 20, and the list positions
        // are exchanged for the engine's symbol indexes, which GetText expects.
        const int first = layer->GetSymbol(std::min(range->first, range->second)).index;
        const int last = layer->GetSymbol(std::max(range->first, range->second)).index;
        QString pageText;
        try {
            pageText = QString::fromStdU16String(text->GetText(first, last));
        } catch (const std::exception& e) {
            LOG(ERROR) << "Selected text of page " << i << " unavailable: " << e.what();
        }
        // After a failed read the text is still empty, so the page is skipped without adding a
        // line break.
        if (pageText.isEmpty()) continue;
        if (!collected.isEmpty()) collected += QLatin1Char('\n');
        collected += pageText;
    }
    // With nothing collected the clipboard keeps what it held.
    if (!collected.isEmpty()) ClipboardWrapper::GetClipboard().SetText(collected);
}

}  // namespace Kestrix::PDF
