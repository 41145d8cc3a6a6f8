#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DocumentState.h"
#include "docengine/IPageObject.h"

namespace Kestrix::PDF::Pdfium {

class Page;

// One object drawn by a page's content, in page space.
struct PageObjectRecord {
    IPageObject::Type type = IPageObject::Unknown;
    Rect box;
    TransformMatrix matrix;
    // Text: one run in one font, size and colour; the matrix excludes the size.
    std::u16string text;
    std::vector<std::pair<double, double>> glyphOrigins;
    std::string fontName;  // as the file names it, subset tag removed
    bool bold = false;
    bool italic = false;
    float fontSize = 0;
    RGBAColor color;
    // Image: the decoded-on-demand picture, kept alive with the document's context.
    std::shared_ptr<fz_image> image;
};

// The objects of a page in content order (the order they are drawn). Form XObjects are
// entered: their objects count as objects of the page. Invisible text is left out.
class PageObjectIndex {
public:
    explicit PageObjectIndex(const Page& page);

    const std::shared_ptr<DocumentState>& Document() const { return m_document; }
    int PageObject() const { return m_pageObject; }
    int Generation() const { return m_generation; }

    const std::vector<PageObjectRecord>& Objects() const { return m_objects; }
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
