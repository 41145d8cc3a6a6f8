#pragma once

#include <docengine/ITextObject.h>

#include <QPointF>
#include <deque>
#include <memory>
#include <vector>

namespace Kestrix::PDF {

// The pages of a pointer selection whose text is still on its way from the worker, with what the
// pointer did on them meanwhile. Texts may arrive in any order; the pages begin in the order the
// pointer reached them, so a press that misses text can still cancel the pages the drag entered
// after it.
class PendingSelections {
public:
    struct Step {
        enum class Kind {
            MoveEnd,        // the pointer moved over the page (point in view coordinates)
            AnchorToBegin,  // the drag came in over the page's beginning
            EndToBegin,     // the drag left over the page's beginning
            EndToEnd,       // the drag came in or left over the page's end
        };
        Kind kind;
        QPointF point;
    };
    struct Page {
        int index = -1;
        QPointF start;         // view point where the selection starts on this page
        bool entered = false;  // reached by a drag from another page, not by a press
        bool arrived = false;
        std::shared_ptr<Pdfium::ITextObject> text;
        std::vector<Step> steps;
    };

    // Waits for a page's text in place of any earlier wait for that page.
    std::shared_ptr<Page> Add(int index, QPointF start, bool entered);
    // The page's entry until it begins, or null.
    Page* Queued(int index) const;
    // Records a step, folding a move into the move before it.
    static void Record(Page& page, Step step);
    // Marks the page's text as arrived (null when none came); false when it no longer waits.
    bool Arrive(const std::shared_ptr<Page>& page, std::shared_ptr<Pdfium::ITextObject> text);
    // The front page once its text has arrived, removed from the queue; null otherwise.
    std::shared_ptr<Page> TakeReady();
    void Clear() { m_pages.clear(); }

private:
    std::deque<std::shared_ptr<Page>> m_pages;
};

}  // namespace Kestrix::PDF
