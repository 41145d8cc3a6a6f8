/*
 * Answers questions about a page or a point on it: the box of the object there, the page's text,
 * whether a link covers the point and where that link leads. The Submit methods queue a task with
 * a lambda that calls the matching getter, and the answer arrives through the future. The getters
 * find the page through FindPage when they run, inside Guarded. A missing document or page is no
 * error but gives an empty rectangle, null, false or a default link info.
 */
#include <glog/logging.h>

#include "Guarded.h"
#include "HubImpl.h"
#include "PageLists.h"
#include "docengine/IAnnotation.h"
#include "docengine/IPageObject.h"

namespace Kestrix::PDF {

namespace {
// Both sentinels are empty rectangles: callers test IsEmpty() for "no object".
constexpr Rect kNoTextObject{-1, -1, -1, -1};
constexpr Rect kNoObject{0, 0, 0, 0};

// Top is the larger vertical value here, so the union takes the greatest top and the least bottom:
// {0, 10, 5, 0} and {3, 20, 8, 5} give {0, 20, 8, 0}.
Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}
}  // namespace

// Gives null both for an unknown document and for a page out of range, so callers need one test;
// GetPage is reached only with a valid number.
std::shared_ptr<Pdfium::IPage> DocumentHub::Impl::FindPage(DocumentId id, std::uint32_t page) {
    const std::shared_ptr<Pdfium::IDocument> document = FindDocument(id);
    if (!document || !PageExists(*document, page)) return nullptr;
    return document->GetPage(page);
}

BridgeFuture<Rect> DocumentHub::Impl::SubmitBounds(const PagePositionTask& task) {
    return Submit<Rect>(m_bounds, task,
                        [this](const PagePositionTask& t) { return GetPageObjectBounds(t); });
}

BridgeFuture<std::shared_ptr<Pdfium::ITextObject>> DocumentHub::Impl::SubmitTextObject(
    const PageTask& task) {
    return Submit<std::shared_ptr<Pdfium::ITextObject>>(
        m_textObjects, task, [this](const PageTask& t) { return GetPageTextObject(t); });
}

BridgeFuture<bool> DocumentHub::Impl::SubmitLinkTest(const PagePositionTask& task) {
    return Submit<bool>(m_linkTests, task,
                        [this](const PagePositionTask& t) { return IsInsideLinkArea(t); });
}

BridgeFuture<IPDFProvider::DestinationLinkInfo> DocumentHub::Impl::SubmitLink(
    const PagePositionTask& task) {
    return Submit<DestinationLinkInfo>(m_links, task,
                                       [this](const PagePositionTask& t) { return HandleLink(t); });
}

Rect DocumentHub::Impl::GetPageObjectBounds(const PagePositionTask& task) {
    const bool text = task.objectKind == Pdfium::IPageObject::Text;
    const Rect none = text ? kNoTextObject : kNoObject;
    return Guarded(
        "GetPageObjectBounds",
        [&] {
            const std::shared_ptr<Pdfium::IPage> page = FindPage(task.documentId, task.page);
            if (!page) return kNoTextObject;
            // Other kinds take the single box the page reports. Text takes the union of the
            // objects at the point, because several may lie there.
            if (!text) return page->GetObjectBoxAt(task.x, task.y, task.objectKind).value_or(none);
            std::optional<Rect> bounds;
            for (const int index : page->GetObjectIndexesAt(task.x, task.y, task.objectKind)) {
                const std::unique_ptr<Pdfium::IPageObject> object = page->GetObject(index);
                // An empty rectangle must not enter the union: {0, 0, 0, 0} joined to {100, 120,
                // 200, 100} would stretch it to {0, 120, 200, 0}.
                if (!object || object->GetRect().IsEmpty()) continue;
                bounds = bounds ? Union(*bounds, object->GetRect()) : object->GetRect();
            }
            return bounds.value_or(none);
        },
        none);
}

std::shared_ptr<Pdfium::ITextObject> DocumentHub::Impl::GetPageTextObject(const PageTask& task) {
    return Guarded("GetPageTextObject", [&] {
        const std::shared_ptr<Pdfium::IPage> page = FindPage(task.documentId, task.page);
        return page ? page->GetTextObject() : nullptr;
    });
}

// Tests only the area of the links and not their action, so true does not promise that HandleLink
// finds a page or an address.
bool DocumentHub::Impl::IsInsideLinkArea(const PagePositionTask& task) {
    return Guarded(
        "IsInsideLinkArea",
        [&] {
            const std::shared_ptr<Pdfium::IPage> page = FindPage(task.documentId, task.page);
            if (!page) return false;
            for (const auto& annotation : page->GetAnnotations()) {
                if (annotation->GetSubtype() == Pdfium::IAnnotation::Link &&
                    annotation->ContainsPoint(task.x, task.y))
                    return true;
            }
            return false;
        },
        false);
}

IPDFProvider::DestinationLinkInfo DocumentHub::Impl::HandleLink(const PagePositionTask& task) {
    return Guarded("HandleLink", [&] {
        // Returned with its default values when no link covers the point.
        DestinationLinkInfo result;
        const std::shared_ptr<Pdfium::IPage> page = FindPage(task.documentId, task.page);
        if (!page) return result;
        for (const auto& annotation : page->GetAnnotations(Pdfium::IAnnotation::Link)) {
            if (!annotation->ContainsPoint(task.x, task.y)) continue;
            const auto* link = dynamic_cast<const Pdfium::ILinkAnnotation*>(annotation.get());
            if (!link) break;
            // Fills either the page position or the address, and leaves both at their defaults for
            // another kind of action.
            if (link->GetActionKind() == Pdfium::ILinkAnnotation::Destination) {
                const Pdfium::LinkDestination destination = link->GetDestination();
                result.page = destination.page;
                result.x = destination.x;
                result.y = destination.y;
                result.zoom = destination.zoom;
            } else if (link->GetActionKind() == Pdfium::ILinkAnnotation::Uri) {
                result.uri = link->GetUri();
            }
            // The first link under the point settles the answer, even if its action gave nothing;
            // links overlapping it are not tried.
            break;
        }
        return result;
    });
}

}  // namespace Kestrix::PDF
