/*
 * Turns an image or text already in the page into an editable page object, and answers hit tests
 * for the pointer. Lifting takes two document tasks: the first checks that something lies under
 * the point, then pending edits are written, and the second looks the content up again, copies out
 * its data and hides the original under a new id. The copy joins the page's object list and the
 * page is updated. Cancelling takes back the page's last object while it is still in the Parsed
 * state. The pointer queries go through the hover probe instead of a blocking task.
 */
#include <bitmaputils/BitmapUtils.h>
#include <docengine/IDocument.h>
#include <docengine/IRedoableObject.h>
#include <glog/logging.h>

#include <QCoreApplication>
#include <atomic>
#include <cmath>

#include "model/HoverProbe.h"
#include "model/PageTechData.h"
#include "model/PagesModel.h"
#include "model/objects/EmbeddedFonts.h"
#include "model/objects/EngineRecords.h"
#include "model/objects/TextPageObject.h"

namespace Kestrix::PDF {

namespace {

// One counter for the whole process: a lifted object's engine source is hidden under its value.
std::atomic<int> g_objIdCounter{0};

// A hidden id of -1 means the content is still visible; another value means it was hidden before.
// The cast gives null for a null object and for one that can't be hidden, so both count as not
// liftable.
bool isVisibleRedoable(const Pdfium::IPageObject* object) {
    const auto* redoable = dynamic_cast<const Pdfium::IRedoableObject*>(object);
    return redoable && redoable->GetHiddenId() == -1;
}

// Carries the result out of the document task. metadataId keeps its -1 unless the task got as far
// as hiding the image, so it also serves as the mark of success; bitmapFailed sets apart the
// failure that is signalled with unknownError.
struct LiftedImage {
    QImage image;
    QMatrix matrix;
    int metadataId = -1;
    bool bitmapFailed = false;
};

// Top lies above bottom in page space, so the height computed here is negative and normalized()
// swaps the edges: top 700 and bottom 650 give a box at y 650 with height 50.
QRectF BoxOf(const Rect& rect) {
    return QRectF(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top).normalized();
}

// The box of the object of the type under the point; for text, of all text objects there.
// Invalid when there is none: an empty box is no object.
QVariant ObjectBoxAt(Pdfium::IPage& page, const QPoint& point, int objectType) {
    // Stays null until something is found. Uniting a null box with another gives the other, so the
    // first text object needs no special case.
    QRectF box;
    if (objectType != Pdfium::IPageObject::Text) {
        const std::optional<Rect> found = page.GetObjectBoxAt(point.x(), point.y(), objectType);
        if (found && !found->IsEmpty()) box = BoxOf(*found);
    } else {
        for (const int index : page.GetObjectIndexesAt(point.x(), point.y(), objectType)) {
            const std::unique_ptr<Pdfium::IPageObject> object = page.GetObject(index);
            if (object && !object->GetRect().IsEmpty()) box |= BoxOf(object->GetRect());
        }
    }
    return box.isEmpty() ? QVariant() : QVariant(box);
}

}  // namespace

// Returns the new object's index on the page, or -1 when nothing was lifted. The point arrives in
// view coordinates and is converted once, as both tasks need it in page space.
int PagesModel::parseImageObject(int index, double x, double y) {
    if (!isPageIndexValid(index)) {
        emit unknownError();
        return -1;
    }
    const QPointF point = toPageSpace(index, x, y);
    const auto pageIndex = static_cast<std::uint32_t>(index);
    bool found = false;
    // Looking first keeps a click on an empty spot from writing the pending objects. Locals can be
    // captured by reference because runDocumentTask returns only when the task is over.
    runDocumentTask(
        [&](std::shared_ptr<Pdfium::IDocument>& document) {
            found = document->GetPage(pageIndex)->GetImageObjectAt(point.x(), point.y()) != nullptr;
        },
        "Extracting imageObject failed. ImageObj or imageBitmap is null");
    if (!found) return -1;

    applyChangesToPdf();

    // Writing the pending objects changed the page's content, so the image is looked up anew;
    // the engine objects never leave the worker.
    LiftedImage lifted;
    const bool ran = runDocumentTask(
        [&](std::shared_ptr<Pdfium::IDocument>& document) {
            const auto image = document->GetPage(pageIndex)->GetImageObjectAt(point.x(), point.y());
            if (!image) return;
            const TransformMatrix matrix = image->GetMatrix();
            const auto bitmap = image->GetBitmap();
            // Comes out of the task's future in runDocumentTask, which logs it and returns false,
            // so the method ends with -1.
            if (!bitmap) throw std::runtime_error("no bitmap");
            VLOG(30) << "Parsed image on page " << index << " at position {" << point.x() << ", "
                     << point.y() << "}: " << DibFormatName{bitmap->GetFormat()} << ", "
                     << "Size(" << bitmap->GetWidth() << ", " << bitmap->GetHeight() << ")"
                     << ", " << matrix;
            lifted.image = Util::CreateImageFromBitmap(*bitmap);
            if (lifted.image.isNull()) {
                // Just a flag here: the signal is emitted after the task, on the calling thread.
                lifted.bitmapFailed = true;
                return;
            }
            if (!isVisibleRedoable(image.get())) {
                LOG(ERROR) << "Logic error or image object is already hidden!";
                return;
            }
            lifted.matrix = ToQMatrix(matrix);
            // The engine's hidden image and the new ImagePageObject get the same id, which ties
            // the copy to its source.
            lifted.metadataId = g_objIdCounter++;
            document->ResetPageCache(pageIndex);
            // The reference cast can't throw, as isVisibleRedoable has already found this
            // interface on the same object.
            dynamic_cast<Pdfium::IRedoableObject&>(*image).Hide(lifted.metadataId);
        },
        "Extracting imageObject failed. ImageObj or imageBitmap is null");
    if (lifted.bitmapFailed) {
        LOG(ERROR) << "CreateImageFromBitmap failed during image parsing";
        emit unknownError();
        return -1;
    }
    // The id is still -1 when the task left early, because the image was no longer found after the
    // write or was hidden already.
    if (!ran || lifted.metadataId == -1) return -1;

    const int id = AddImageObjectToPage(
        index, std::make_unique<ImagePageObject>(lifted.image, std::move(lifted.matrix),
                                                 PageObject::Parsed, lifted.metadataId));
    m_pageData->GetPages()[static_cast<std::size_t>(index)].MarkImageAsInvalid();
    UpdatePage(index);
    SetHasChanges(true);
    return id;
}

// Lifts the text objects under the point as one object: their texts are joined in index order,
// while font, size, colour and matrix come from the first. Returns -1 when nothing was lifted.
int PagesModel::parseTextObject(int index, double x, double y) {
    if (!isPageIndexValid(index)) {
        emit unknownError();
        return -1;
    }
    const QPointF point = toPageSpace(index, x, y);
    const auto pageIndex = static_cast<std::uint32_t>(index);
    const auto textAtPoint = [&](Pdfium::IPage& page) {
        return page.GetObjectIndexesAt(point.x(), point.y(), Pdfium::IPageObject::Text);
    };
    bool found = false;
    runDocumentTask(
        [&](std::shared_ptr<Pdfium::IDocument>& document) {
            found = !textAtPoint(*document->GetPage(pageIndex)).empty();
        },
        "Looking for text objects failed");
    if (!found) return -1;

    applyChangesToPdf();

    // Filled by the task and read after it. `lifted` stays null on each early return, which is how
    // the code below tells that nothing was hidden.
    std::shared_ptr<TextPageObject> lifted;
    std::vector<std::uint8_t> fontProgram;
    QThread* const guiThread = thread();
    const bool ran = runDocumentTask(
        [&](std::shared_ptr<Pdfium::IDocument>& document) {
            const auto page = document->GetPage(pageIndex);
            const std::vector<int> indexes = textAtPoint(*page);
            if (indexes.empty()) return;
            // `styled` points into this object, so it has to live until the font program has been
            // copied.
            const auto first = page->GetObject(indexes.front());
            const auto* styled = dynamic_cast<const Pdfium::IStyledTextObject*>(first.get());
            if (!styled || !styled->GetFont() || !isVisibleRedoable(first.get())) {
                LOG(ERROR) << "Logic error or text object is already hidden!";
                return;
            }
            std::u16string text;
            for (int objectIndex : indexes) {
                const auto part = page->GetObject(objectIndex);
                if (const auto* run = dynamic_cast<const Pdfium::IStyledTextObject*>(part.get()))
                    text += run->GetText(*page);
            }
            // The text's own axes get unit length at most; the font size carries the scale.
            float size = styled->GetFontSize();
            QMatrix matrix = ToQMatrix(styled->GetMatrix());
            // Compares the lengths of the two axes and moves the larger into the font size. Size 1
            // with axes of 12 and 6 becomes size 12 with axes of 1 and 0.5.
            const float length = std::max(std::hypot(float(matrix.m11()), float(matrix.m12())),
                                          std::hypot(float(matrix.m21()), float(matrix.m22())));
            // A zero length would mean dividing by zero, so such a matrix is left alone. scale()
            // acts in the text's own axes and doesn't touch the translation, so the text keeps its
            // origin.
            if (length != 0.0f) {
                size *= length;
                matrix.scale(1.0 / length, 1.0 / length);
            }
            const Pdfium::RGBAColor color = styled->GetColor();
            const int metadataId = g_objIdCounter++;
            lifted = std::make_shared<TextPageObject>(
                matrix, QString::fromStdU16String(text), *styled->GetFont(), size,
                QColor(color.red, color.green, color.blue, color.alpha), metadataId,
                PageObject::Parsed);
            // A QObject can be pushed to another thread only from the one it lives in, so this has
            // to happen in the task that created it.
            lifted->moveToThread(guiThread);
            fontProgram = styled->GetFont()->GetFontProgram();
            // One id covers the whole group, since a single lifted object stands in for all its
            // parts.
            page->HideObjects(indexes, metadataId);
            page->CommitChanges();
        },
        "Lifting a text object failed");
    if (!ran || !lifted) return -1;

    // Registered from the bytes copied out of the engine, and before appendObject, so the object
    // joins the page with its embedded family set.
    lifted->SetEmbeddedFamily(RegisterEmbeddedFont(fontProgram));
    const QFont font = lifted->GetFont();
    const int id = appendObject(index, lifted);
    // On Qt 5's weight scale Medium is 57 and DemiBold 63, so bold starts just above Medium.
    // Oblique is reported like italic.
    emit setFont(font.family(), font.weight() >= 58, font.style() != QFont::StyleNormal,
                 font.pointSizeF());
    m_pageData->GetPages()[static_cast<std::size_t>(index)].MarkImageAsInvalid();
    UpdatePage(index);
    SetHasChanges(true);
    return id;
}

// Only a lifting that is still pending is cancelled: undoing the hiding of content whose edited
// copy was written already would show it twice.
void PagesModel::cancelParseObject(int index) {
    if (!isPageIndexValid(index)) {
        emit unknownError();
        return;
    }
    const auto& objects = m_pageData->GetPages()[static_cast<std::size_t>(index)].GetPageObjects();
    if (objects.empty()) return;
    const std::shared_ptr<PageObject>& last = objects.back();
    const bool liftable = last && (last->GetObjectType() == PageObject::Image ||
                                   last->GetObjectType() == PageObject::Text);
    // Objects in another state, such as New, leave the document untouched.
    if (!liftable || last->GetState() != PageObject::Parsed) return;
    last->Remove();
    const auto pageIndex = static_cast<std::uint32_t>(index);
    runDocumentTask(
        [pageIndex](std::shared_ptr<Pdfium::IDocument>& document) {
            const auto page = document->GetPage(pageIndex);
            page->UndoLastHiding();
            page->CommitChanges();
        },
        "Cancelling a lifting failed");
    VLOG(30) << "Cancel parsing of page object";
    m_pageData->GetPages()[static_cast<std::size_t>(index)].MarkImageAsInvalid();
    auto& previews = m_pageData->GetPreviews();
    // There may be fewer previews than pages, so the index is checked against their own list.
    if (static_cast<std::size_t>(index) < previews.size())
        previews[static_cast<std::size_t>(index)].MarkImageAsInvalid();
    UpdatePage(index);
    SetHasChanges(true);
}

// Asked on pointer movements in edit mode: answered from what the worker found, never waited for.
QRectF PagesModel::getObjectRect(int pageIndex, double x, double y, int objectType) {
    if (!isPageIndexValid(pageIndex)) return {};
    const Page page = GetPageData(pageIndex);
    const QPointF point = page.GetTransformer().GuiToPdf(QPointF(x, y));
    // Cut toward zero, so x positions 100.2 and 100.7 both ask about 100. The same whole point is
    // the probe's key and the tested position, so an answer fits each pointer position that leads
    // to it.
    const QPoint whole(static_cast<int>(point.x()), static_cast<int>(point.y()));
    // Adding the type to the base keeps questions about images and texts apart. The test holds
    // copies because it may run after this method has returned.
    const QVariant box = m_hoverProbe->Ask(HoverProbe::ObjectFrame + objectType, pageIndex, whole,
                                           QVariant(), [whole, objectType](Pdfium::IPage& engine) {
                                               return ObjectBoxAt(engine, whole, objectType);
                                           });
    // An invalid value stands both for no object there and for the fallback handed to the probe;
    // either gives an empty rectangle.
    if (!box.isValid()) return {};
    return page.GetTransformer().getPdfToGuiMatrix().mapRect(box.toRectF());
}

namespace {

// Copies the point and the type into the test, which may outlive the caller. isInsideObject and
// testObjectAt share it, so the same question is decided in the same way.
HoverProbe::Test ObjectTestAt(const QPointF& point, int objectType) {
    return [point, objectType](Pdfium::IPage& page) {
        return page.HasObjectAt(point.x(), point.y(), objectType);
    };
}

}  // namespace

// Returns the probe's answer directly, with false as the fallback; testObjectAt puts the same
// question but hands the answer to a callback.
bool PagesModel::isInsideObject(int index, double x, double y, int objectType) {
    if (!isPageIndexValid(index)) return false;
    return m_hoverProbe
        ->Ask(HoverProbe::ObjectAt + objectType, index, wholePageSpacePoint(index, x, y), false,
              ObjectTestAt(toPageSpace(index, x, y), objectType))
        .toBool();
}

void PagesModel::testObjectAt(int index, double x, double y, int objectType, QJSValue then) {
    if (!isPageIndexValid(index)) {
        // A bad index still gets its callback, so the script isn't left waiting.
        then.call({QJSValue(false)});
        return;
    }
    // The callback below is `mutable` because QJSValue::call isn't const in Qt 5, while captured
    // copies are const by default.
    m_hoverProbe->AskThen(
        HoverProbe::ObjectAt + objectType, index, wholePageSpacePoint(index, x, y), false,
        ObjectTestAt(toPageSpace(index, x, y), objectType),
        [then](const QVariant& inside) mutable { then.call({QJSValue(inside.toBool())}); });
}

}  // namespace Kestrix::PDF
