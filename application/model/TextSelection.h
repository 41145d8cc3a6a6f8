#pragma once

#include <documenthub/IPDFProvider.h>

#include <QPointF>
#include <cstdint>
#include <functional>
#include <memory>

#include "model/PendingSelections.h"

namespace Kestrix::PDF {

class DocumentContext;
class DocumentView;
class PageLinks;

// Text selection and copying. Ranges of a selection layer always hold positions in the layer's
// symbol list; the engine's symbol index is read from the symbol itself, so a filtered list
// (select all) and the engine's numbering never mix. A press starts a selection once the worker
// has the page's text, so the window never waits behind a render.
class TextSelection {
public:
    // A press on a link is a click on it; select-all selects what the view shows of the page.
    TextSelection(DocumentContext& context, PageLinks& links, const DocumentView& view);

    // Starts once the worker has the page's text; true unless no selection can start there.
    bool Start(int index, double x, double y);
    bool Change(int index, double x, double y);
    void Stop();
    bool ExtendToBegin(int index);
    bool ExtendToEnd(int index);
    void Deselect();
    bool IsAnyTextSelected();
    void SelectAllInPage(int index);
    void CopySelectedTextToClipboard();

private:
    using TextObject = std::shared_ptr<Pdfium::ITextObject>;
    void askPageText(int index, std::function<void(TextObject)> then);
    void selectAllText(int index, const TextObject& text);
    void beginArrivedSelections();
    // Asks the worker for the page's text; its arrival begins the pending selection.
    void requestSelectionText(int index, const std::shared_ptr<PendingSelections::Page>& pending);
    // False when a press found no text to start at.
    bool beginTextSelection(const PendingSelections::Page& pending);
    bool moveSelectionEnd(int index, double x, double y);
    bool moveSelectionToBegin(int index, bool anchor);
    bool moveSelectionToEnd(int index);

    DocumentContext& m_context;
    PageLinks& m_links;
    const DocumentView& m_view;
    // Counts deselections and presses: a select-all asked before one of them selects nothing.
    std::uint64_t m_selectionEpoch = 0;
    int m_selectAllsUnderWay = 0;
    bool m_copyAfterSelectAll = false;
    bool m_selecting = false;
    // A press found no text: the drag that follows selects nothing until the next press.
    bool m_selectionRefused = false;
    // The page the pointer selection started on or entered last.
    int m_selectionPage = -1;
    PendingSelections m_pendingSelections;
};

}  // namespace Kestrix::PDF
