/*
 * Queues the pages of a selection until their texts arrive, replays nothing itself and hands pages
 * out strictly from the front.
 */
#include "model/PendingSelections.h"

#include <algorithm>

namespace Kestrix::PDF {

std::shared_ptr<PendingSelections::Page> PendingSelections::Add(int index, QPointF start,
                                                                bool entered) {
    // The replaced entry leaves the queue, so Arrive turns its late text away.
    m_pages.erase(std::remove_if(m_pages.begin(), m_pages.end(),
                                 [index](const auto& page) { return page->index == index; }),
                  m_pages.end());
    auto page = std::make_shared<Page>();
    page->index = index;
    page->start = start;
    page->entered = entered;
    m_pages.push_back(page);
    return page;
}

PendingSelections::Page* PendingSelections::Queued(int index) const {
    for (const auto& page : m_pages)
        if (page->index == index) return page.get();
    return nullptr;
}

void PendingSelections::Record(Page& page, Step step) {
    if (step.kind == Step::Kind::MoveEnd && !page.steps.empty() &&
        page.steps.back().kind == Step::Kind::MoveEnd) {
        // Only the last of several moves in a row matters; a move after another kind of step is
        // kept separately.
        page.steps.back() = step;
        return;
    }
    page.steps.push_back(step);
}

bool PendingSelections::Arrive(const std::shared_ptr<Page>& page,
                               std::shared_ptr<Pdfium::ITextObject> text) {
    // Compares the entry itself, not its index, which a newer wait may share.
    if (std::find(m_pages.begin(), m_pages.end(), page) == m_pages.end()) return false;
    page->arrived = true;
    page->text = std::move(text);
    return true;
}

std::shared_ptr<PendingSelections::Page> PendingSelections::TakeReady() {
    // A later page that is ready waits behind the front one.
    if (m_pages.empty() || !m_pages.front()->arrived) return nullptr;
    auto page = m_pages.front();
    m_pages.pop_front();
    return page;
}

}  // namespace Kestrix::PDF
