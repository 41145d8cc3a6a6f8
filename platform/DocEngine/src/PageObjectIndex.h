#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "DocumentState.h"
#include "PageObjectRecord.h"

namespace Kestrix::PDF::Pdfium {

class Page;

// The objects of a page in content order (the order they are drawn). Form XObjects are
// entered: their objects count as objects of the page.
class PageObjectIndex {
public:
    explicit PageObjectIndex(const Page& page);

    const std::shared_ptr<DocumentState>& Document() const { return m_document; }
    int PageObject() const { return m_pageObject; }
    int Generation() const { return m_generation; }

    const std::vector<PageObjectRecord>& Objects() const { return m_objects; }
    // Objects of the type that a click at the point reaches, in content order.
    std::vector<int> IndexesAt(double x, double y, int type) const;
    // The topmost (last drawn) object of the type under the point.
    std::optional<int> TopmostAt(double x, double y, int type) const;

private:
    std::shared_ptr<DocumentState> m_document;
    int m_pageObject;
    int m_generation;
    std::vector<PageObjectRecord> m_objects;
};

}  // namespace Kestrix::PDF::Pdfium
