#include "model/ObjectLifting.h"

#include <bitmaputils/BitmapUtils.h>
#include <docengine/EngineError.h>
#include <docengine/IDocument.h>
#include <docengine/IRedoableObject.h>
#include <glog/logging.h>
#include <kestrix/Exception.h>

#include <QCoreApplication>
#include <QJSValue>
#include <atomic>
#include <cmath>

#include "model/DocumentContext.h"
#include "model/EmbeddedFonts.h"
#include "model/EngineRecords.h"
#include "model/HoverProbe.h"
#include "model/ObjectWriting.h"
#include "model/PageTechData.h"
#include "model/QmlCallback.h"
#include "model/TextPageObject.h"

namespace Kestrix::PDF {

namespace {

// One counter for the whole process: a lifted object's engine source is hidden under its value.
std::atomic<int> g_objIdCounter{0};

bool isVisibleRedoable(const Pdfium::IPageObject* object) {
    const auto* redoable = dynamic_cast<const Pdfium::IRedoableObject*>(object);
    return redoable && redoable->GetHiddenId() == -1;
}

// Runs `work`; when the engine refuses to edit what it is asked for (a page that draws too many
// objects, content it cannot rewrite), the reason is kept for the user instead of failing.
void KeepingRefusal(std::string& reason, const std::function<void()>& work) {
    try {
        work();
    } catch (const Kestrix::Exception& error) {
        if (Pdfium::GetErrorCode(error) != Pdfium::ErrorCode::Unsupported) throw;
        reason = error.what();
    }
}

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
        for (const int index : page.GetObjectIndexesAt(point.x(), point.y(), objectType)) {
            const std::unique_ptr<Pdfium::IPageObject> object = page.GetObject(index);
            if (object && !object->GetRect().IsEmpty()) box |= BoxOf(object->GetRect());
        }
    }
    return box.isEmpty() ? QVariant() : QVariant(box);
}

}  // namespace

ObjectLifting::ObjectLifting(DocumentContext& context, ObjectWriting& objects)
    : m_context(context), m_objects(objects) {}

struct ObjectLifting::LiftedImage {
    QImage image;
    QMatrix matrix;
    int metadataId = -1;
    bool bitmapFailed = false;
    std::string refused;
};

struct ObjectLifting::LiftedText {
    std::u16string text;
    std::shared_ptr<Pdfium::IFont> font;
    std::vector<std::uint8_t> fontProgram;
    float size = 0;
    QMatrix matrix;
    QColor color;
    int metadataId = -1;
    std::string refused;
};

void ObjectLifting::liftAt(int index, double x, double y, int objectType,
                           std::function<void(QPointF point)> lift, Lifted lifted) {
    if (!m_context.IsPageIndexValid(index)) {
        emit unknownError();
        lifted(-1);
        return;
    }
    const QPointF point = m_context.ToPageSpace(index, x, y);
    const auto pageIndex = static_cast<std::uint32_t>(index);
    auto found = std::make_shared<bool>(false);
    auto refused = std::make_shared<std::string>();
    m_context.RunDocumentTaskThen(
        [found, refused, point, pageIndex,
         objectType](std::shared_ptr<Pdfium::IDocument>& document) {
            const auto page = document->GetPage(pageIndex);
            KeepingRefusal(*refused, [&] {
                *found = objectType == Pdfium::IPageObject::Image
                             ? page->GetImageObjectAt(point.x(), point.y()) != nullptr
                             : !page->GetObjectIndexesAt(point.x(), point.y(), objectType).empty();
            });
        },
        "Looking for an object to lift",
        [this, found, refused, point, lift = std::move(lift),
         lifted = std::move(lifted)](bool ran) {
            if (!ran) emit unknownError();
            if (!refused->empty()) emit editRefused(QString::fromStdString(*refused));
            if (!*found) return lifted(-1);
            // What is pending is written first, on the worker before the lifting.
            m_objects.ApplyChanges();
            lift(point);
        });
}

void ObjectLifting::LiftImageObject(int index, double x, double y, Lifted lifted) {
    const auto pageIndex = static_cast<std::uint32_t>(index);
    liftAt(
        index, x, y, Pdfium::IPageObject::Image,
        [this, pageIndex, index, lifted](QPointF point) {
            auto result = std::make_shared<LiftedImage>();
            m_context.RunDocumentTaskThen(
                [result, point, pageIndex, index](std::shared_ptr<Pdfium::IDocument>& document) {
                    const auto image =
                        document->GetPage(pageIndex)->GetImageObjectAt(point.x(), point.y());
                    if (!image) return;
                    const TransformMatrix matrix = image->GetMatrix();
                    const auto bitmap = image->GetBitmap();
                    if (!bitmap) throw std::runtime_error("no bitmap");
                    VLOG(30) << "Parsed image on page " << index << " at position {" << point.x()
                             << ", " << point.y() << "}: " << DibFormatName{bitmap->GetFormat()}
                             << ", Size(" << bitmap->GetWidth() << ", " << bitmap->GetHeight()
                             << "), " << matrix;
                    result->image = Util::CreateImageFromBitmap(*bitmap);
                    if (result->image.isNull()) {
                        result->bitmapFailed = true;
                        return;
                    }
                    if (!isVisibleRedoable(image.get())) {
                        LOG(ERROR) << "Logic error or image object is already hidden!";
                        return;
                    }
                    result->matrix = ToQMatrix(matrix);
                    const int metadataId = g_objIdCounter++;
                    document->ResetPageCache(pageIndex);
                    KeepingRefusal(result->refused, [&] {
                        dynamic_cast<Pdfium::IRedoableObject&>(*image).Hide(metadataId);
                        result->metadataId = metadataId;
                    });
                },
                "Extracting imageObject failed. ImageObj or imageBitmap is null",
                [this, result, index, lifted](bool ran) {
                    if (result->bitmapFailed) {
                        LOG(ERROR) << "CreateImageFromBitmap failed during image parsing";
                        emit unknownError();
                    }
                    if (!result->refused.empty())
                        emit editRefused(QString::fromStdString(result->refused));
                    if (!ran || result->metadataId == -1 || !m_context.IsPageIndexValid(index))
                        return lifted(-1);
                    const int id = m_objects.AddImageObjectToPage(
                        index,
                        std::make_unique<ImagePageObject>(result->image, std::move(result->matrix),
                                                          PageObject::Parsed, result->metadataId));
                    m_context.pages->GetPages()[static_cast<std::size_t>(index)]
                        .MarkImageAsInvalid();
                    m_context.UpdatePage(index);
                    m_context.SetHasChanges(true);
                    lifted(id);
                });
        },
        lifted);
}

void ObjectLifting::LiftTextObject(int index, double x, double y, Lifted lifted) {
    const auto pageIndex = static_cast<std::uint32_t>(index);
    liftAt(
        index, x, y, Pdfium::IPageObject::Text,
        [this, pageIndex, index, lifted](QPointF point) {
            auto result = std::make_shared<LiftedText>();
            m_context.RunDocumentTaskThen(
                [result, point, pageIndex](std::shared_ptr<Pdfium::IDocument>& document) {
                    const auto page = document->GetPage(pageIndex);
                    const std::vector<int> indexes =
                        page->GetObjectIndexesAt(point.x(), point.y(), Pdfium::IPageObject::Text);
                    if (indexes.empty()) return;
                    const auto first = page->GetObject(indexes.front());
                    const auto* styled =
                        dynamic_cast<const Pdfium::IStyledTextObject*>(first.get());
                    if (!styled || !styled->GetFont() || !isVisibleRedoable(first.get())) {
                        LOG(ERROR) << "Logic error or text object is already hidden!";
                        return;
                    }
                    for (int objectIndex : indexes) {
                        const auto part = page->GetObject(objectIndex);
                        if (const auto* run =
                                dynamic_cast<const Pdfium::IStyledTextObject*>(part.get()))
                            result->text += run->GetText(*page);
                    }
                    // The text's own axes get unit length at most; the font size carries the
                    // scale.
                    result->size = styled->GetFontSize();
                    result->matrix = ToQMatrix(styled->GetMatrix());
                    const float length = std::max(
                        std::hypot(float(result->matrix.m11()), float(result->matrix.m12())),
                        std::hypot(float(result->matrix.m21()), float(result->matrix.m22())));
                    if (length != 0.0f) {
                        result->size *= length;
                        result->matrix.scale(1.0 / length, 1.0 / length);
                    }
                    const Pdfium::RGBAColor color = styled->GetColor();
                    result->color = QColor(color.red, color.green, color.blue, color.alpha);
                    result->font = styled->GetFont();
                    result->fontProgram = result->font->GetFontProgram();
                    const int metadataId = g_objIdCounter++;
                    // Every part of the run or none: a refused lifting leaves the page as it was.
                    KeepingRefusal(result->refused, [&] {
                        page->HideObjects(indexes, metadataId);
                        result->metadataId = metadataId;
                    });
                    document->ResetPageCache(pageIndex);
                    page->CommitChanges();
                },
                "Lifting a text object failed",
                [this, result, index, lifted](bool ran) {
                    if (!ran) emit unknownError();
                    if (!result->refused.empty())
                        emit editRefused(QString::fromStdString(result->refused));
                    if (!ran || result->metadataId == -1 || !m_context.IsPageIndexValid(index))
                        return lifted(-1);
                    lifted(appendLiftedText(index, *result));
                });
        },
        lifted);
}

int ObjectLifting::appendLiftedText(int index, const LiftedText& lifted) {
    auto object = std::make_shared<TextPageObject>(
        lifted.matrix, QString::fromStdU16String(lifted.text), *lifted.font, lifted.size,
        lifted.color, lifted.metadataId, PageObject::Parsed);
    object->SetEmbeddedFamily(RegisterEmbeddedFont(lifted.fontProgram));
    const QFont font = object->GetFont();
    const int id = m_objects.AppendObject(index, object);
    emit setFont(font.family(), font.weight() >= 58, font.style() != QFont::StyleNormal,
                 font.pointSizeF());
    m_context.pages->GetPages()[static_cast<std::size_t>(index)].MarkImageAsInvalid();
    m_context.UpdatePage(index);
    m_context.SetHasChanges(true);
    return id;
}

namespace {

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
    if (objects.empty()) return;
    const std::shared_ptr<PageObject>& last = objects.back();
    const bool liftable = last && (last->GetObjectType() == PageObject::Image ||
                                   last->GetObjectType() == PageObject::Text);
    if (!liftable || last->GetState() != PageObject::Parsed) return;
    last->Remove();
    const auto pageIndex = static_cast<std::uint32_t>(index);
    m_context.RunDocumentTaskThen(
        [pageIndex](std::shared_ptr<Pdfium::IDocument>& document) {
            const auto page = document->GetPage(pageIndex);
            page->UndoLastHiding();
            page->CommitChanges();
        },
        "Cancelling a lifting failed",
        [this, index](bool) {
            if (!m_context.IsPageIndexValid(index)) return;
            m_context.pages->GetPages()[static_cast<std::size_t>(index)].MarkImageAsInvalid();
            auto& previews = m_context.pages->GetPreviews();
            if (static_cast<std::size_t>(index) < previews.size())
                previews[static_cast<std::size_t>(index)].MarkImageAsInvalid();
            m_context.UpdatePage(index);
        });
    VLOG(30) << "Cancel parsing of page object";
    m_context.UpdatePage(index);
    m_context.SetHasChanges(true);
}

// Asked on pointer movements in edit mode: answered from what the worker found, never waited for.
QRectF ObjectLifting::getObjectRect(int pageIndex, double x, double y, int objectType) {
    if (!m_context.IsPageIndexValid(pageIndex)) return {};
    const Page page = m_context.PageAt(pageIndex);
    const QPointF point = page.GetTransformer().GuiToPdf(QPointF(x, y));
    const QPoint whole(static_cast<int>(point.x()), static_cast<int>(point.y()));
    const QVariant box =
        m_context.hoverProbe->Ask(HoverProbe::ObjectFrame + objectType, pageIndex, whole,
                                  QVariant(), [whole, objectType](Pdfium::IPage& engine) {
                                      return ObjectBoxAt(engine, whole, objectType);
                                  });
    if (!box.isValid()) return {};
    return page.GetTransformer().getPdfToGuiMatrix().mapRect(box.toRectF());
}

namespace {

HoverProbe::Test ObjectTestAt(const QPointF& point, int objectType) {
    return [point, objectType](Pdfium::IPage& page) {
        return page.HasObjectAt(point.x(), point.y(), objectType);
    };
}

}  // namespace

bool ObjectLifting::isInsideObject(int index, double x, double y, int objectType) {
    if (!m_context.IsPageIndexValid(index)) return false;
    return m_context.hoverProbe
        ->Ask(HoverProbe::ObjectAt + objectType, index, m_context.WholePageSpacePoint(index, x, y),
              false, ObjectTestAt(m_context.ToPageSpace(index, x, y), objectType))
        .toBool();
}

void ObjectLifting::testObjectAt(int index, double x, double y, int objectType, QJSValue function) {
    const QmlCallback then(std::move(function));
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
