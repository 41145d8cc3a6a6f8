#include "model/TextSelection.h"

#include <glog/logging.h>

#include <algorithm>

#include "model/ClipboardWrapper.h"
#include "model/DocumentContext.h"
#include "model/DocumentView.h"
#include "model/PageLayers.h"
#include "model/PageLinks.h"
#include "model/PageTechData.h"
#include "model/ThenOnGui.h"

namespace Kestrix::PDF {
namespace {

std::optional<HighlightTextPageObject::Range> lastRange(const HighlightTextPageObject& layer) {
    return layer.GetHighlightAtIndex(layer.GetHighlightsCount() - 1);
}

void setLastRange(HighlightTextPageObject& layer, int start, int end) {
    layer.ChangeHighlightAtIndex(layer.GetHighlightsCount() - 1, start, end);
}

}  // namespace

TextSelection::TextSelection(DocumentContext& context, PageLinks& links, const DocumentView& view)
    : m_context(context), m_links(links), m_view(view) {}

// Hands `then` the page's text on the GUI thread once the worker has it; null when the bridge
// has none or fails, or when the pages were renumbered meanwhile (the text is another page's).
void TextSelection::askPageText(int index, std::function<void(TextObject)> then) {
    BridgeFuture<TextObject> text;
    try {
        text = m_context.provider->GetPageTextObject(m_context.documentId,
                                                     static_cast<std::uint32_t>(index));
    } catch (const std::exception& e) {
        LOG(ERROR) << "Text of page " << index << " unavailable: " << e.what();
        return then(nullptr);
    }
    const std::uint64_t generation = m_context.pages->Generation();
    const auto arrived = [this, generation, then](const TextObject& answer) {
        then(generation == m_context.pages->Generation() && !m_context.pages->IsRenumbering()
                 ? answer
                 : nullptr);
    };
    ThenOnGui<TextObject>(std::move(text), m_context.relay, arrived, [then] { then(nullptr); });
}

bool TextSelection::Start(int index, double x, double y) {
    if (m_selectionRefused || !m_context.IsPageIndexValid(index)) return false;
    Page page = m_context.PageAt(index);
    if (!SelectionLayerOf(page)) return false;
    ++m_selectionEpoch;  // a select-all still on its way would override what the press does
    // While a selection runs, a start on another page is the drag entering that page.
    const bool entered = m_selecting && index != m_selectionPage;
    auto pending = m_pendingSelections.Add(index, QPointF(x, y), entered);
    m_selecting = true;
    m_selectionPage = index;
    if (entered) {
        requestSelectionText(index, pending);
        return true;
    }
    // A press on a link is a click on it, which selects nothing. The page's text takes the
    // worker as long as the page takes to draw: asked for first, it would hold up the link.
    m_links.AskLinkThen(index, m_context.WholePageSpacePoint(index, x, y),
                        [this, index, pending](bool onLink) {
                            if (!onLink)
                                requestSelectionText(index, pending);
                            else if (m_pendingSelections.Arrive(pending, nullptr))
                                beginArrivedSelections();
                        });
    return true;
}

void TextSelection::requestSelectionText(int index,
                                         const std::shared_ptr<PendingSelections::Page>& pending) {
    const auto arrive = [this, pending](TextObject text) {
        if (m_pendingSelections.Arrive(pending, std::move(text))) beginArrivedSelections();
    };
    if (!m_context.IsPageIndexValid(index)) return arrive(nullptr);
    askPageText(index, arrive);
}

void TextSelection::beginArrivedSelections() {
    while (const auto pending = m_pendingSelections.TakeReady()) {
        if (beginTextSelection(*pending)) continue;
        // A press off the text selects nothing, wherever the drag went on from there.
        m_pendingSelections.Clear();
        m_selecting = false;
        m_selectionRefused = true;
        return;
    }
}

bool TextSelection::beginTextSelection(const PendingSelections::Page& pending) {
    const int index = pending.index;
    if (!m_context.IsPageIndexValid(index)) return pending.entered;
    Page page = m_context.PageAt(index);
    HighlightTextPageObject* layer = SelectionLayerOf(page);
    if (!layer) return pending.entered;
    layer->SetTextProvider(pending.text);
    const QPointF point = m_context.ToPageSpace(index, pending.start.x(), pending.start.y());
    // Drags cross white space on their way into a page; a press starts on a line.
    const std::optional<int> position = pending.entered
                                            ? layer->EntryPosition(point.x(), point.y())
                                            : layer->PressPosition(point.x(), point.y());
    if (!position) return pending.entered;
    if (!layer->HasHighlight()) layer->AddHighlight(*position, -1);
    setLastRange(*layer, *position, -1);
    using Kind = PendingSelections::Step::Kind;
    for (const PendingSelections::Step& step : pending.steps) {
        switch (step.kind) {
            case Kind::MoveEnd:
                moveSelectionEnd(index, step.point.x(), step.point.y());
                break;
            case Kind::AnchorToBegin:
                moveSelectionToBegin(index, true);
                break;
            case Kind::EndToBegin:
                moveSelectionToBegin(index, false);
                break;
            case Kind::EndToEnd:
                moveSelectionToEnd(index);
                break;
        }
    }
    m_context.UpdatePage(index);
    return true;
}

void TextSelection::Stop() {
    // Pages whose text is still on its way begin with what the pointer did before the release.
    m_selecting = false;
}

bool TextSelection::Change(int index, double x, double y) {
    if (PendingSelections::Page* pending = m_pendingSelections.Queued(index)) {
        PendingSelections::Record(*pending, {PendingSelections::Step::Kind::MoveEnd, {x, y}});
        return true;
    }
    return m_selecting && moveSelectionEnd(index, x, y);
}

bool TextSelection::moveSelectionEnd(int index, double x, double y) {
    if (!m_context.IsPageIndexValid(index)) return false;
    Page page = m_context.PageAt(index);
    HighlightTextPageObject* layer = SelectionLayerOf(page);
    if (!layer || !layer->HasHighlight()) return false;
    const QPointF point = m_context.ToPageSpace(index, x, y);
    if (!layer->HasSymbol(point.x(), point.y())) return false;
    setLastRange(*layer, lastRange(*layer)->first, layer->GetSymbol(point.x(), point.y()).index);
    return true;
}

// On the page the drag just entered the selection's anchor moves to the first symbol; on a page
// the drag leaves upwards its moving end does, so the part between the anchor and the page's
// beginning stays selected.
bool TextSelection::ExtendToBegin(int index) {
    const bool anchor = index == m_selectionPage;
    if (PendingSelections::Page* pending = m_pendingSelections.Queued(index)) {
        using Kind = PendingSelections::Step::Kind;
        PendingSelections::Record(*pending, {anchor ? Kind::AnchorToBegin : Kind::EndToBegin, {}});
        return true;
    }
    return m_selecting && moveSelectionToBegin(index, anchor);
}

bool TextSelection::moveSelectionToBegin(int index, bool anchor) {
    if (!m_context.IsPageIndexValid(index)) return false;
    Page page = m_context.PageAt(index);
    HighlightTextPageObject* layer = SelectionLayerOf(page);
    if (!layer || !layer->HasSymbol(0) || !layer->HasHighlight()) return false;
    const auto range = *lastRange(*layer);
    if (anchor)
        setLastRange(*layer, 0, range.second);
    else
        setLastRange(*layer, range.first, 0);
    return true;
}

bool TextSelection::ExtendToEnd(int index) {
    if (PendingSelections::Page* pending = m_pendingSelections.Queued(index)) {
        PendingSelections::Record(*pending, {PendingSelections::Step::Kind::EndToEnd, {}});
        return true;
    }
    return m_selecting && moveSelectionToEnd(index);
}

bool TextSelection::moveSelectionToEnd(int index) {
    if (!m_context.IsPageIndexValid(index)) return false;
    Page page = m_context.PageAt(index);
    HighlightTextPageObject* layer = SelectionLayerOf(page);
    if (!layer || layer->GetSymbolsCount() == 0 || !layer->HasHighlight()) return false;
    setLastRange(*layer, lastRange(*layer)->first, static_cast<int>(layer->GetSymbolsCount()) - 1);
    return true;
}

void TextSelection::Deselect() {
    ++m_selectionEpoch;
    m_copyAfterSelectAll = false;
    m_pendingSelections.Clear();
    m_selectionRefused = false;
    m_context.pages->GetPages().ForEachMade([](std::size_t, Page& page) {
        if (HighlightTextPageObject* layer = SelectionLayerOf(page)) layer->ResetSelection();
    });
}

bool TextSelection::IsAnyTextSelected() {
    // Selected as far as the user can tell: a copy now waits for it (copySelectedTextToClipboard).
    if (m_selectAllsUnderWay > 0) return true;
    bool selected = false;
    m_context.pages->GetPages().ForEachMade([&](std::size_t, Page& page) {
        const HighlightTextPageObject* layer = SelectionLayerOf(page);
        selected = selected || (layer && layer->HasHighlight());
    });
    return selected;
}

void TextSelection::SelectAllInPage(int index) {
    if (!m_context.IsPageIndexValid(index)) return;
    // A click still waiting for its page's text would start over the selection made now.
    m_pendingSelections.Clear();
    const std::uint64_t epoch = m_selectionEpoch;
    ++m_selectAllsUnderWay;
    askPageText(index, [this, index, epoch](const TextObject& text) {
        --m_selectAllsUnderWay;
        // A deselection or a press since starts over.
        if (epoch == m_selectionEpoch && m_context.IsPageIndexValid(index))
            selectAllText(index, text);
        if (m_selectAllsUnderWay == 0 && m_copyAfterSelectAll) {
            m_copyAfterSelectAll = false;
            CopySelectedTextToClipboard();
        }
    });
}

// Every symbol the page shows, as far as the view shows the page.
void TextSelection::selectAllText(int index, const TextObject& text) {
    Page page = m_context.PageAt(index);
    HighlightTextPageObject* layer = SelectionLayerOf(page);
    if (!layer) return;
    QSize size = page.GetPageSize();
    if (size.isEmpty())
        size = QSize(m_view.GetPageCurrentWidth(index), m_view.GetPageCurrentHeight(index));
    const CoordinatesTransformer transformer = page.GetTransformer();
    layer->SetTextProvider(text, [&](const SymbolDesc& symbol) {
        const QPointF view = transformer.PdfToGui(QPointF(symbol.originX, symbol.originY));
        return view.x() > 0 && view.x() < size.width() && view.y() > 0 && view.y() < size.height();
    });
    const int count = static_cast<int>(layer->GetSymbolsCount());
    if (count == 0) return;
    layer->AddHighlight(0, count - 1);
    m_context.UpdatePage(index);
}

// The selected symbols are noted now; their text is read once every page's text has come, so
// a selection changed meanwhile does not change what is copied.
void TextSelection::CopySelectedTextToClipboard() {
    // Select all, then copy, at once: the copy takes what the select-all selects.
    if (m_selectAllsUnderWay > 0) {
        m_copyAfterSelectAll = true;
        return;
    }
    struct Selected {
        int page;
        int first;
        int last;
    };
    std::vector<Selected> selected;
    std::vector<BridgeFuture<TextObject>> texts;
    const auto& pages = m_context.pages->GetPages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // A page without a handle has nothing selected.
        Page* page = pages.Find(i);
        const HighlightTextPageObject* layer = page ? SelectionLayerOf(*page) : nullptr;
        const auto range = layer ? lastRange(*layer) : std::nullopt;
        if (!range || range->first == -1 || range->second == -1) continue;
        selected.push_back({static_cast<int>(i),
                            layer->GetSymbol(std::min(range->first, range->second)).index,
                            layer->GetSymbol(std::max(range->first, range->second)).index});
        try {
            texts.push_back(m_context.provider->GetPageTextObject(m_context.documentId,
                                                                  static_cast<std::uint32_t>(i)));
        } catch (const std::exception& e) {
            LOG(ERROR) << "Text of page " << i << " unavailable: " << e.what();
            return;
        }
    }
    if (selected.empty()) return;
    const std::uint64_t generation = m_context.pages->Generation();
    AllThenOnGui<TextObject>(
        std::move(texts), m_context.relay,
        [this, selected, generation](const std::vector<TextObject>& answers) {
            if (generation != m_context.pages->Generation()) {
                LOG(WARNING) << "Nothing copied: the pages changed meanwhile";
                return;
            }
            QString collected;
            for (std::size_t k = 0; k < selected.size(); ++k) {
                if (!answers[k]) continue;
                QString pageText;
                try {
                    pageText = QString::fromStdU16String(
                        answers[k]->GetText(selected[k].first, selected[k].last));
                } catch (const std::exception& e) {
                    LOG(ERROR) << "Selected text of page " << selected[k].page
                               << " unavailable: " << e.what();
                }
                if (pageText.isEmpty()) continue;
                if (!collected.isEmpty()) collected += QLatin1Char('\n');
                collected += pageText;
            }
            if (!collected.isEmpty()) ClipboardWrapper::GetClipboard().SetText(collected);
        },
        [] { LOG(ERROR) << "Nothing copied: the selected text is unavailable"; });
}

}  // namespace Kestrix::PDF
