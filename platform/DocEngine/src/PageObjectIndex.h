#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "DocumentState.h"
#include "ObjectList.h"

namespace Kestrix::PDF::Pdfium {

// The objects of a page in content order (the order they are drawn). Form XObjects are
// entered: their objects count as objects of the page.
class PageObjectIndex {
public:
    // No objects: the page draws more than are kept, and none of them can be edited.
    PageObjectIndex(int pageObject, int generation, std::optional<ObjectList> objects);

    // The same objects at a later generation whose page draws exactly what this one read.
    PageObjectIndex(const PageObjectIndex& same, int generation);

    int PageObject() const { return m_pageObject; }
    // The document's content generation the index was read at.
    int Generation() const { return m_generation; }

    bool Editable() const { return m_editable; }
    const ObjectList& Objects() const { return m_objects; }
    // Objects of the type that a click at the point reaches, in content order: none where an
    // object of another kind is painted over them.
    std::vector<int> IndexesAt(double x, double y, int type) const;
    // The topmost (last drawn) object of the type under the point.
    std::optional<int> TopmostAt(double x, double y, int type) const;

private:
    int m_pageObject;
    int m_generation;
    bool m_editable;
    ObjectList m_objects;  // its blocks shared between generations
};

// The objects the page (by object number) draws now: read once per change of the document's
// content and kept for the few pages used last. Throws Kestrix::Exception when the content
// cannot be read.
std::shared_ptr<const PageObjectIndex> ObjectsOfPage(DocumentState& document, int pageObject);

}  // namespace Kestrix::PDF::Pdfium
