/*
 * Turns a page's annotation dictionaries into records that hold no MuPDF objects. ReadAnnotations
 * first has links to removed pages dropped, then reads each annotation under its own guard, so an
 * error costs one annotation and not the list. For a link, ReadLink sorts the action into a kind,
 * and ResolveDestination finds the page and point of an in-document target. Inside the guarded
 * part values stay in plain structs; strings and shared objects are made after it.
 */
#include "Annotations.h"

#include <glog/logging.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "RemovedPages.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// The virtual base lets a class that also reaches IAnnotation through another virtual path hold a
// single IAnnotation.
class Annotation : public virtual IAnnotation {
public:
    Annotation(int subtype, const Rect& rect) : m_subtype(subtype), m_rect(rect) {}
    int GetSubtype() const override { return m_subtype; }
    // Points on the edge count as inside: with left 10 and right 20, x = 20 still hits.
    bool ContainsPoint(double x, double y) const override { return m_rect.Contains(x, y); }

private:
    int m_subtype;
    Rect m_rect;
};

class LinkAnnotation : public Annotation, public ILinkAnnotation {
public:
    LinkAnnotation(const Rect& rect, int kind, const LinkDestination& destination, std::string uri)
        : Annotation(IAnnotation::Link, rect),
          m_kind(kind),
          m_destination(destination),
          m_uri(std::move(uri)) {}
    int GetActionKind() const override { return m_kind; }
    LinkDestination GetDestination() const override { return m_destination; }
    std::string GetUri() const override { return m_uri; }

private:
    // Decides which other field has content: m_uri is filled only for Uri, and m_destination has a
    // page of 0 or more only for Destination. Otherwise the string is empty and the page is -1.
    int m_kind;
    LinkDestination m_destination;
    std::string m_uri;
};

// Subtype names in the order of IAnnotation::Subtype, starting at Text (1).
const char* const kSubtypeNames[] = {
    "Text",        "Link",      "FreeText",       "Line",     "Square",    "Circle",    "Polygon",
    "PolyLine",    "Highlight", "Underline",      "Squiggly", "StrikeOut", "Stamp",     "Caret",
    "Ink",         "Popup",     "FileAttachment", "Sound",    "Movie",     "Widget",    "Screen",
    "PrinterMark", "TrapNet",   "Watermark",      "3D",       "RichMedia", "XFAWidget", "Redact"};

// The result is the table position plus one, so "Link" at position 1 gives 2 and "Widget" at 19
// gives 20. A name inserted in the middle of the table would shift all later values. The
// comparison is case-sensitive, and a missing name matches nothing and gives Unknown.
int SubtypeOf(const char* name) {
    for (std::size_t i = 0; i < std::size(kSubtypeNames); ++i)
        if (std::strcmp(name, kSubtypeNames[i]) == 0) return int(i) + 1;
    return IAnnotation::Unknown;
}

// Accepts the corners in either order: x 30 and 10, y 50 and 20 become left 10, top 50, right 30,
// bottom 20. Rect::Contains needs top to be the larger y.
Rect ToRect(const fz_rect& r) {
    return {std::min(r.x0, r.x1), std::max(r.y0, r.y1), std::max(r.x0, r.x1), std::min(r.y0, r.y1)};
}

// Where an explicit or named destination leads, in the target page's space. Coordinates the
// destination leaves open are the target page's top left; zoom 0 keeps the current zoom.
LinkDestination ResolveDestination(fz_context* ctx, pdf_document* doc, pdf_obj* dest) {
    LinkDestination result;
    // A name or string is looked up first; the result may be the array itself or a dictionary
    // holding it under D. Anything that does not end as an array returns page -1.
    if (pdf_is_name(ctx, dest) || pdf_is_string(ctx, dest)) dest = pdf_lookup_dest(ctx, doc, dest);
    if (pdf_is_dict(ctx, dest)) dest = pdf_dict_get(ctx, dest, PDF_NAME(D));
    if (!pdf_is_array(ctx, dest)) return result;

    pdf_obj* page = pdf_array_get(ctx, dest, 0);
    // The page is given either as a zero-based number or as a reference to the page object.
    const int number =
        pdf_is_number(ctx, page) ? pdf_to_int(ctx, page) : pdf_lookup_page_number(ctx, doc, page);
    if (number < 0 || number >= pdf_count_pages(ctx, doc)) return result;

    fz_rect box = fz_empty_rect;
    fz_matrix ctm = fz_identity;
    // Only the box is used. Its x0 and y1 are the top left, because y grows upwards.
    pdf_page_obj_transform(ctx, pdf_lookup_page_obj(ctx, doc, number), &box, &ctm);
    result.page = number;
    result.x = box.x0;
    result.y = box.y1;

    // Leaves the default in place when the entry is null, absent or not a number. With a box of 0
    // 0 595 842, an XYZ destination with null, 700, null gives x 0, y 700, zoom 0.
    auto number_at = [&](int i, double& target) {
        pdf_obj* value = pdf_array_get(ctx, dest, i);
        if (pdf_is_number(ctx, value)) target = pdf_to_real(ctx, value);
    };
    pdf_obj* kind = pdf_array_get(ctx, dest, 1);
    if (pdf_name_eq(ctx, kind, PDF_NAME(XYZ))) {
        number_at(2, result.x);
        number_at(3, result.y);
        double zoom = 0;
        number_at(4, zoom);
        result.zoom = float(zoom);
    } else if (pdf_name_eq(ctx, kind, PDF_NAME(FitH)) || pdf_name_eq(ctx, kind, PDF_NAME(FitBH))) {
        number_at(2, result.y);
    } else if (pdf_name_eq(ctx, kind, PDF_NAME(FitV)) || pdf_name_eq(ctx, kind, PDF_NAME(FitBV))) {
        number_at(2, result.x);
    } else if (pdf_name_eq(ctx, kind, PDF_NAME(FitR))) {
        // FitR lists left, bottom, right, top from entry 2 on, so the top is entry 5: 50 100 300
        // 400 gives x 50, y 400. The zoom stays 0.
        number_at(2, result.x);
        number_at(5, result.y);
    }
    return result;
}

// Filled inside MuPDF's guarded code, where an error jumps out without running destructors, so it
// has no member that needs one. uri points into the document's own string and must be copied
// before that object goes.
struct RawLink {
    int kind = ILinkAnnotation::NoAction;
    LinkDestination destination;
    const char* uri = nullptr;
    std::size_t uriLength = 0;
};

// Launch, GoToR, Named, JavaScript and the like are "other": the program never runs them.
RawLink ReadLink(fz_context* ctx, pdf_document* doc, pdf_obj* annotation) {
    RawLink link;
    pdf_obj* action = pdf_dict_get(ctx, annotation, PDF_NAME(A));
    pdf_obj* dest = pdf_dict_get(ctx, annotation, PDF_NAME(Dest));
    // An action takes precedence over a Dest entry; for GoTo the action's D replaces it.
    if (action) {
        pdf_obj* type = pdf_dict_get(ctx, action, PDF_NAME(S));
        if (pdf_name_eq(ctx, type, PDF_NAME(URI))) {
            pdf_obj* uri = pdf_dict_get(ctx, action, PDF_NAME(URI));
            link.kind = ILinkAnnotation::Uri;
            link.uri = pdf_to_str_buf(ctx, uri);
            // The length is kept because a PDF string may contain zero bytes.
            link.uriLength = pdf_to_str_len(ctx, uri);
            return link;
        }
        if (!pdf_name_eq(ctx, type, PDF_NAME(GoTo))) {
            link.kind = ILinkAnnotation::Other;
            return link;
        }
        dest = pdf_dict_get(ctx, action, PDF_NAME(D));
    }
    // Neither an action nor a destination, or a GoTo without D: the kind stays NoAction.
    if (!dest) return link;
    // A destination that cannot be resolved (a page outside the page tree, a broken name
    // tree) makes this one link lead nowhere; the page's other links still work.
    fz_try(ctx) {
        link.destination = ResolveDestination(ctx, doc, dest);
    }
    fz_catch(ctx) {
        // Page -1 turns the link into Other below.
        link.destination = LinkDestination{};
    }
    link.kind = link.destination.page >= 0 ? ILinkAnnotation::Destination : ILinkAnnotation::Other;
    return link;
}

}  // namespace

std::vector<std::shared_ptr<IAnnotation>> ReadAnnotations(const Page& page,
                                                          std::optional<int> subtype) {
    fz_context* ctx = page.ctx();
    pdf_document* doc = page.document()->doc();
    // Comes before the array and its length are fetched, so both reflect what is left afterwards.
    DropLinksToRemovedPages(*page.document());
    int count = 0;
    pdf_obj* annotations = nullptr;
    RunGuarded(ctx, "Cannot read annotations", ErrorCode::Page, [&] {
        annotations = pdf_dict_get(ctx, page.page()->obj, PDF_NAME(Annots));
        // A page without Annots has length 0 and gives an empty result.
        count = pdf_array_len(ctx, annotations);
    });

    std::vector<std::shared_ptr<IAnnotation>> result;
    for (int i = 0; i < count; ++i) {
        int kind = IAnnotation::Unknown;
        fz_rect rect = fz_empty_rect;
        RawLink link;
        try {
            RunGuarded(ctx, "Cannot read an annotation", ErrorCode::Page, [&] {
                pdf_obj* annotation = pdf_array_get(ctx, annotations, i);
                kind =
                    SubtypeOf(pdf_to_name(ctx, pdf_dict_get(ctx, annotation, PDF_NAME(Subtype))));
                rect = pdf_dict_get_rect(ctx, annotation, PDF_NAME(Rect));
                if (kind == IAnnotation::Link) link = ReadLink(ctx, doc, annotation);
            });
        } catch (const std::exception& error) {
            // One damaged annotation must not hide the page's others.
            LOG(WARNING) << error.what();
            continue;
        }
        // Without a filter, annotations of Unknown subtype are returned as well.
        if (subtype && *subtype != kind) continue;
        // The URI is copied into a std::string here, outside the guard, while the document still
        // holds the original.
        if (kind == IAnnotation::Link)
            result.push_back(std::make_shared<LinkAnnotation>(
                ToRect(rect), link.kind, link.destination,
                link.uri ? std::string(link.uri, link.uriLength) : std::string()));
        else
            result.push_back(std::make_shared<Annotation>(kind, ToRect(rect)));
    }
    return result;
}

}  // namespace Kestrix::PDF::Pdfium
