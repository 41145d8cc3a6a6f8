#include "PageObjectIndex.h"

#include <algorithm>

#include "ContentWalker.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

// The object's own shape is asked first: clips are shared by many objects and cost more.
bool PageObjectRecord::Hits(double x, double y) const {
    if (!drawn) return false;
    bool inside = false;
    if (outline) {
        inside = outline->Covers(x, y);
    } else if (type != IPageObject::Text) {
        inside = box.Contains(x, y);
    } else {
        const fz_point point = fz_make_point(float(x), float(y));
        for (const fz_quad& cell : shown->cells)
            inside = inside || fz_is_point_inside_quad(point, cell);
    }
    return inside && (!clip || clip->Contains(x, y));
}

std::string ShownGlyph::CodeBytes() const {
    std::string bytes;
    for (int i = codeLength - 1; i >= 0; --i) bytes += char((code >> (8 * i)) & 0xFF);
    return bytes;
}

PageObjectIndex::PageObjectIndex(int pageObject, int generation, std::optional<ObjectList> objects)
    : m_pageObject(pageObject),
      m_generation(generation),
      m_editable(objects.has_value()),
      m_objects(objects ? std::move(*objects) : ObjectList()) {}

PageObjectIndex::PageObjectIndex(const PageObjectIndex& same, int generation)
    : m_pageObject(same.m_pageObject),
      m_generation(generation),
      m_editable(same.m_editable),
      m_objects(same.m_objects) {}

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    const auto low = [](const Rect& r) { return std::min(r.top, r.bottom); };
    const auto high = [](const Rect& r) { return std::max(r.top, r.bottom); };
    return a.left < b.right && b.left < a.right && low(a) < high(b) && low(b) < high(a);
}

// Whether an area painted after the run (a fill, a picture, a shading) hides a glyph of it:
// edited, the run would be drawn over what hid it.
bool PartlyCovered(const ObjectList& objects, std::size_t first, std::size_t last) {
    for (std::size_t i = last + 1; i < objects.size(); ++i) {
        const PageObjectRecord& cover = objects[i];
        if (!cover.drawn || cover.seeThrough || cover.type == IPageObject::Text ||
            (cover.outline && !cover.outline->filled))
            continue;
        for (std::size_t part = first; part <= last; ++part) {
            if (!Overlap(cover.box, objects[part].box)) continue;
            for (const fz_quad& cell : objects[part].shown->cells) {
                const double x = (cell.ll.x + cell.lr.x + cell.ul.x + cell.ur.x) / 4;
                const double y = (cell.ll.y + cell.lr.y + cell.ul.y + cell.ur.y) / 4;
                if (cover.Hits(x, y)) return true;
            }
        }
    }
    return false;
}

}  // namespace

// A click reaches the topmost object of the type that paints the point, unless an object of
// another kind painted over it there hides it: a shape, a shading, a picture or a form over
// text keeps the text from the click, and text over a picture takes the clicks on its glyphs.
// What lets the page beneath show through hides nothing. Text and pictures the page cannot
// edit are not reached. Text answers with its run: the show operators a reader sees as one
// piece of a line, drawn under the same clip; none when an area painted over it hides a part.
std::vector<int> PageObjectIndex::IndexesAt(double x, double y, int type) const {
    const ObjectList& objects = Objects();
    std::size_t topmost = objects.size();
    for (std::size_t i = objects.size(); i-- > 0;) {
        const PageObjectRecord& object = objects[i];
        if (!object.Hits(x, y)) continue;
        if (object.type == type) {
            topmost = i;
            break;
        }
        if (!object.seeThrough) return {};
    }
    if (topmost == objects.size()) return {};
    const PageObjectRecord& object = objects[topmost];
    const bool editable = type == IPageObject::Text || type == IPageObject::Image;
    if (editable && !object.liftable) return {};
    if (type != IPageObject::Text) return {int(topmost)};
    std::size_t first = topmost;
    std::size_t last = topmost;
    while (first > 0 && objects[first].joinsPrevious && objects[first - 1].clip == object.clip)
        --first;
    while (last + 1 < objects.size() && objects[last + 1].joinsPrevious &&
           objects[last + 1].clip == object.clip)
        ++last;
    if (PartlyCovered(objects, first, last)) return {};
    std::vector<int> indexes;
    for (std::size_t i = first; i <= last; ++i) indexes.push_back(int(i));
    return indexes;
}

std::optional<int> PageObjectIndex::TopmostAt(double x, double y, int type) const {
    const std::vector<int> indexes = IndexesAt(x, y, type);
    if (indexes.empty()) return std::nullopt;
    return indexes.back();
}

std::shared_ptr<const PageObjectIndex> ObjectsOfPage(DocumentState& document, int pageObject) {
    if (auto known = document.KnownObjects(pageObject)) return known;
    fz_context* ctx = document.ctx();
    pdf_obj* page = nullptr;
    RunGuarded(ctx, "Cannot list the page's objects", ErrorCode::Page,
               [&] { page = pdf_new_indirect(ctx, document.doc(), pageObject, 0); });
    std::optional<ObjectList> objects;
    try {
        objects = WalkPageContent(document.context(), document.doc(), page);
    } catch (...) {
        pdf_drop_obj(ctx, page);
        throw;
    }
    pdf_drop_obj(ctx, page);
    auto index = std::make_shared<const PageObjectIndex>(pageObject, document.ContentGeneration(),
                                                         std::move(objects));
    document.KeepObjects(index);
    return index;
}

}  // namespace Kestrix::PDF::Pdfium
