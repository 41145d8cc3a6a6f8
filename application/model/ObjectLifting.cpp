/*
 * Turns content under a pointer into editable page objects and answers whether such content is
 * there. A lifting runs from liftAt to the provider's worker and back to appendLifted, which adds
 * the object to the page and marks the document changed. cancelParseObject reverses this for the
 * page's last object while it is still in state Parsed. The pointer tests go through the shared
 * HoverProbe instead, in page-space coordinates. Page indexes are checked again after a wait,
 * because the pages may have changed meanwhile.
 */
#include "model/ObjectLifting.h"

#include <docengine/IDocument.h>
#include <glog/logging.h>

#include <QJSValue>

#include "model/DocumentContext.h"
#include "model/EmbeddedFonts.h"
#include "model/EngineRecords.h"
#include "model/HoverProbe.h"
#include "model/LiftedTextObject.h"
#include "model/ObjectWriting.h"
#include "model/PageTechData.h"
#include "model/QmlCallback.h"
#include "model/TextPageObject.h"
#include "model/ThenOnGui.h"

namespace Kestrix::PDF {

namespace {

// Page space has y pointing up, so bottom minus top is negative: top 700 and bottom 650 give
// height -50, which normalized() turns into y 650 and height 50.
QRectF BoxOf(const Rect& rect) {
    return QRectF(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top).normalized();
}

// The box of the object of the type under the point; for text, of all text objects there.
// Invalid when there is none: an empty box is no object.
QVariant ObjectBoxAt(Pdfium::IPage& page, const QPoint& point, int objectType) {
    QRectF box;
    if (objectType != Pdfium::IPageObject::Text) {
        const std::optional<Rect> found = page.GetObjectBoxAt(point.x(), point.y(), objectType);
        if (found && !found->IsEmpty()) box = BoxOf(*found);
    } else if (page.HasObjectAt(point.x(), point.y(), objectType)) {
        // Several text objects can lie under one point. Their boxes are united, and as uniting
        // with a null rectangle yields the other one, the starting value does not stretch the
        // result towards the origin.
        for (const int index : page.GetObjectIndexesAt(point.x(), point.y(), objectType)) {
            const std::unique_ptr<Pdfium::IPageObject> object = page.GetObject(index);
            if (object && !object->GetRect().IsEmpty()) box |= BoxOf(object->GetRect());
        }
    }
    return box.isEmpty() ? QVariant() : QVariant(box);
}

// Whether an object waits to be written into the document; pages without a handle hold none.
bool AnyUnwritten(PageHandles<Page>& pages) {
    bool found = false;
    // The page's list may hold null entries, so each object is tested before its state is read.
    pages.ForEachMade([&found](std::size_t, Page& page) {
        for (const auto& object : page.GetPageObjects())
            found = found || (object && (object->GetState() == PageObject::New ||
                                         object->GetState() == PageObject::Parsed));
    });
    return found;
}

// Why a lift was refused, as the user reads it.
QString RefusalText(IPDFProvider::LiftedObjectInfo::Refusal refusal) {
    switch (refusal) {
        case IPDFProvider::LiftedObjectInfo::Refusal::CrowdedPage:
            return ObjectLifting::tr("This page holds too many objects to edit them one by one.");
        case IPDFProvider::LiftedObjectInfo::Refusal::UneditableContent:
            return ObjectLifting::tr(
                "This object cannot be edited: the page is written in a way that editing could "
                "damage.");
        default:
            return {};
    }
}

}  // namespace

ObjectLifting::ObjectLifting(DocumentContext& context, ObjectWriting& objects)
    : m_context(context), m_objects(objects) {}

// Each way out hands `lifted` an id or -1, so a caller waiting for the outcome is not left
// hanging. The view point is converted before the request is queued, with the page's placement as
// it is at the time of the click.
void ObjectLifting::liftAt(int index, double x, double y, int objectType, Lifted lifted) {
    if (!m_context.IsPageIndexValid(index)) {
        emit unknownError();
        lifted(-1);
        return;
    }
    const QPointF point = m_context.ToPageSpace(index, x, y);
    // The worker writes what is pending before it lifts: the lifting sees the page as shown.
    if (AnyUnwritten(m_context.pages->GetPages())) m_objects.ApplyChanges();
    ThenOnGui<IPDFProvider::LiftedObjectInfo>(
        m_context.provider->LiftObject(m_context.documentId, static_cast<std::uint32_t>(index),
                                       point.x(), point.y(), objectType),
        m_context.relay,
        [this, index, lifted](const IPDFProvider::LiftedObjectInfo& answer) {
            if (answer.failed) emit unknownError();
            if (answer.refused != IPDFProvider::LiftedObjectInfo::Refusal::None)
                emit editRefused(RefusalText(answer.refused));
            // An id of -1 means that nothing was hidden in the document. The index is checked
            // again because pages may have been removed while the worker was busy.
            if (answer.metadataId == -1 || !m_context.IsPageIndexValid(index)) return lifted(-1);
            lifted(appendLifted(index, answer));
        },
        [this, lifted] {
            emit unknownError();
            lifted(-1);
        });
}

void ObjectLifting::LiftImageObject(int index, double x, double y, Lifted lifted) {
    liftAt(index, x, y, Pdfium::IPageObject::Image, std::move(lifted));
}

void ObjectLifting::LiftTextObject(int index, double x, double y, Lifted lifted) {
    liftAt(index, x, y, Pdfium::IPageObject::Text, std::move(lifted));
}

// Adds the lifted object in state Parsed, so that the next ApplyChanges writes it back, and marks
// the page image as outdated because it still shows the source. Whatever is not an image is
// treated as text here, so the record must then carry a font. Returns the object's id on the page.
int ObjectLifting::appendLifted(int index, const IPDFProvider::LiftedObjectInfo& lifted) {
    int id = -1;
    if (lifted.objectKind == Pdfium::IPageObject::Image) {
        VLOG(30) << "Parsed image on page " << index << ": Size(" << lifted.image.width() << ", "
                 << lifted.image.height() << "), " << lifted.matrix;
        id = m_objects.AddImageObjectToPage(
            index, std::make_unique<ImagePageObject>(lifted.image, ToQMatrix(lifted.matrix),
                                                     PageObject::Parsed, lifted.metadataId));
    } else {
        auto object = LiftedTextObject(lifted);
        object->SetEmbeddedFamily(
            RegisterEmbeddedFont(lifted.fontProgram, lifted.font->GetCharacterGlyphs()));
        const QFont font = object->GetFont();
        id = m_objects.AppendObject(index, object);
        // On the weight scale of Qt 5 Medium is 57 and DemiBold 63, so bold starts just above
        // Medium. Oblique counts as italic.
        emit setFont(font.family(), font.weight() >= 58, font.style() != QFont::StyleNormal,
                     font.pointSizeF());
    }
    Page& page = m_context.pages->GetPages()[static_cast<std::size_t>(index)];
    page.MarkImageAsInvalid();
    m_context.UpdatePage(index);
    // The flag is read before this lifting sets it, and AnyChangesMarked() after. The lifting's
    // own mark is thus part of the remembered value, and only a later edit makes the two differ.
    const bool changedBefore = m_context.HasChanges();
    m_context.SetHasChanges(true);
    if (id >= 0 && static_cast<std::size_t>(id) < page.GetPageObjects().size())
        m_lastLift = {page.GetPageObjects()[static_cast<std::size_t>(id)], changedBefore,
                      m_context.AnyChangesMarked()};
    return id;
}

namespace {

// Wraps the QML function so that it can be kept until the worker has answered.
ObjectLifting::Lifted CallingBack(QJSValue then) {
    return [then = QmlCallback(std::move(then))](int id) { then(QJSValue(id)); };
}

}  // namespace

void ObjectLifting::parseImageObject(int index, double x, double y, QJSValue then) {
    LiftImageObject(index, x, y, CallingBack(std::move(then)));
}

void ObjectLifting::parseTextObject(int index, double x, double y, QJSValue then) {
    LiftTextObject(index, x, y, CallingBack(std::move(then)));
}

// Only a lifting that is still pending is cancelled: undoing the hiding of content whose edited
// copy was written already would show it twice.
void ObjectLifting::cancelParseObject(int index) {
    if (!m_context.IsPageIndexValid(index)) {
        emit unknownError();
        return;
    }
    const auto& objects =
        m_context.pages->GetPages()[static_cast<std::size_t>(index)].GetPageObjects();
    // Lifted objects are appended, so the newest lifting can only be the last object of the page.
    if (objects.empty()) return;
    const std::shared_ptr<PageObject>& last = objects.back();
    const bool liftable = last && (last->GetObjectType() == PageObject::Image ||
                                   last->GetObjectType() == PageObject::Text);
    // State Parsed means the copy has not been recorded as written yet; objects made in the editor
    // are New and are left alone too.
    if (!liftable || last->GetState() != PageObject::Parsed) return;
    last->Remove();
    // The document is as it was before the lifting once the source shows again, unless another
    // edit came after the lifting.
    const bool restoresFlag = m_lastLift.object.lock() == last;
    const bool changedBefore = m_lastLift.changedBefore;
    const std::uint64_t marked = m_lastLift.changesMarked;
    const auto pageIndex = static_cast<std::uint32_t>(index);
    m_context.RunDocumentTaskThen(
        [pageIndex](std::shared_ptr<Pdfium::IDocument>& document) {
            const auto page = document->GetPage(pageIndex);
            // The hiding is undone first and then committed, so that the page's content shows the
            // source again.
            page->UndoLastHiding();
            page->CommitChanges();
        },
        "Cancelling a lifting failed",
        [this, index, restoresFlag, changedBefore, marked](bool undone) {
            // If the document was unchanged before the lifting, cancelling makes it unchanged
            // again. Had an edit followed, the marks would differ and the flag would stay set.
            // This comes before the index check, as the flag belongs to the document and not to
            // the page.
            if (undone && restoresFlag && m_context.AnyChangesMarked() == marked)
                m_context.SetHasChanges(changedBefore);
            if (!m_context.IsPageIndexValid(index)) return;
            m_context.pages->GetPages()[static_cast<std::size_t>(index)].MarkImageAsInvalid();
            auto& previews = m_context.pages->GetPreviews();
            // The preview list may be shorter than the page list.
            if (static_cast<std::size_t>(index) < previews.size())
                previews[static_cast<std::size_t>(index)].MarkImageAsInvalid();
            m_context.UpdatePage(index);
        });
    VLOG(30) << "Cancel parsing of page object";
    // Shows at once that the object is gone; the callback updates the page again once the source
    // is back.
    m_context.UpdatePage(index);
}

// Asked on pointer movements in edit mode: answered from what the worker found, never waited for.
QRectF ObjectLifting::getObjectRect(int pageIndex, double x, double y, int objectType) {
    if (!m_context.IsPageIndexValid(pageIndex)) return {};
    const Page page = m_context.PageAt(pageIndex);
    const QPointF point = page.GetTransformer().GuiToPdf(QPointF(x, y));
    // The cast cuts off fractions, so 120.7 becomes 120. The test looks at the same whole point by
    // which the probe compares questions, so small movements inside one unit reuse the answer.
    const QPoint whole(static_cast<int>(point.x()), static_cast<int>(point.y()));
    // The kind is 1000 plus the object type: type 2 uses slot 1002 here and slot 2 in
    // isInsideObject, so boxes and yes-or-no answers do not mix.
    const QVariant box =
        m_context.hoverProbe->Ask(HoverProbe::ObjectFrame + objectType, pageIndex, whole,
                                  QVariant(), [whole, objectType](Pdfium::IPage& engine) {
                                      return ObjectBoxAt(engine, whole, objectType);
                                  });
    if (!box.isValid()) return {};
    // The kept box is in page space and is mapped on every call, so it follows the page when the
    // view is zoomed or moved.
    return page.GetTransformer().getPdfToGuiMatrix().mapRect(box.toRectF());
}

namespace {

// The test captures the point by value, since it runs later on the worker.
HoverProbe::Test ObjectTestAt(const QPointF& point, int objectType) {
    return [point, objectType](Pdfium::IPage& page) {
        return page.HasObjectAt(point.x(), point.y(), objectType);
    };
}

}  // namespace

// Returns what is known now, or false while nothing is known for this page. A caller that needs
// the up-to-date answer has to ask again after the probe's `answered` signal.
bool ObjectLifting::isInsideObject(int index, double x, double y, int objectType) {
    if (!m_context.IsPageIndexValid(index)) return false;
    return m_context.hoverProbe
        ->Ask(HoverProbe::ObjectAt + objectType, index, m_context.WholePageSpacePoint(index, x, y),
              false, ObjectTestAt(m_context.ToPageSpace(index, x, y), objectType))
        .toBool();
}

// Goes through AskThen, so the callback gets the answer for this press and not one kept from an
// earlier pointer position.
void ObjectLifting::testObjectAt(int index, double x, double y, int objectType, QJSValue function) {
    const QmlCallback then(std::move(function));
    // An invalid page still gets its callback, so the QML side need not handle a missing answer.
    if (!m_context.IsPageIndexValid(index)) {
        then(QJSValue(false));
        return;
    }
    m_context.hoverProbe->AskThen(
        HoverProbe::ObjectAt + objectType, index, m_context.WholePageSpacePoint(index, x, y), false,
        ObjectTestAt(m_context.ToPageSpace(index, x, y), objectType),
        [then](const QVariant& inside) { then(QJSValue(inside.toBool())); });
}

}  // namespace Kestrix::PDF
