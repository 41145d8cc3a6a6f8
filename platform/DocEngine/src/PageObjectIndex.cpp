#include "PageObjectIndex.h"

#include "ContentWalker.h"
#include "Page.h"

namespace Kestrix::PDF::Pdfium {

bool PageObjectRecord::Hits(double x, double y) const {
    if (!drawn) return false;
    if (type != IPageObject::Text) return box.Contains(x, y);
    const fz_point point = fz_make_point(float(x), float(y));
    for (const fz_quad& cell : cells)
        if (fz_is_point_inside_quad(point, cell)) return true;
    return false;
}

PageObjectIndex::PageObjectIndex(const Page& page)
    : m_document(page.document()),
      m_pageObject(pdf_to_num(page.ctx(), page.page()->obj)),
      m_generation(page.document()->ContentGeneration()),
      m_objects(
          WalkPageContent(page.document()->context(), page.document()->doc(), page.page()->obj)) {}

// Text answers with the run of the topmost text that the click reaches: the show operators a
// reader sees as one piece of a line. Text the page cannot edit is not reached.
std::vector<int> PageObjectIndex::IndexesAt(double x, double y, int type) const {
    std::vector<int> indexes;
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        const PageObjectRecord& object = m_objects[i];
        if (object.type != type || !object.Hits(x, y)) continue;
        if (type == IPageObject::Text && !object.liftable) continue;
        indexes.push_back(int(i));
    }
    if (type != IPageObject::Text || indexes.empty()) return indexes;
    std::size_t first = std::size_t(indexes.back());
    std::size_t last = first;
    while (first > 0 && m_objects[first].joinsPrevious) --first;
    while (last + 1 < m_objects.size() && m_objects[last + 1].joinsPrevious) ++last;
    indexes.clear();
    for (std::size_t i = first; i <= last; ++i) indexes.push_back(int(i));
    return indexes;
}

std::optional<int> PageObjectIndex::TopmostAt(double x, double y, int type) const {
    const std::vector<int> indexes = IndexesAt(x, y, type);
    if (indexes.empty()) return std::nullopt;
    return indexes.back();
}

}  // namespace Kestrix::PDF::Pdfium
