/*
 * Creates page objects and writes them into the engine document. New images, texts and pasted
 * objects are appended to a page and mark the document changed; ApplyChanges later queues one
 * worker task per changed object. Each task posts back to finishWrite, and a last empty task shows
 * that the whole batch is through. m_writes holds the writes under way, keyed by object address,
 * which keeps an object from being queued twice. It is used only outside the worker tasks.
 */
#include "model/ObjectWriting.h"

#include <glog/logging.h>

#include <QImageReader>
#include <algorithm>

#include "jobthreads/GuiRelay.h"
#include "model/ClipboardWrapper.h"
#include "model/DocumentContext.h"
#include "model/PageTechData.h"
#include "model/TextPageObject.h"

namespace Kestrix::PDF {

namespace {

// Larger pictures are refused before decoding: Qt 5 sets no allocation limit of its own.
constexpr qint64 kMaxPictureAreaPixels = 100'000'000;

}  // namespace

ObjectWriting::ObjectWriting(DocumentContext& context) : m_context(context) {}

ObjectWriting::~ObjectWriting() = default;

// The page index must be valid; callers check it first. The result is the object's id on that
// page.
int ObjectWriting::AppendObject(int pageIndex, std::shared_ptr<PageObject> object) {
    return m_context.pages->GetPages()[static_cast<std::size_t>(pageIndex)].AddPageObject(
        std::move(object));
}

// A write queued on the worker; `written` is set there before its outcome is posted back.
struct ObjectWriting::PendingWrite {
    // Weak, so a queued write does not keep a removed object alive. The step has its own data and
    // runs regardless.
    std::weak_ptr<PageObject> object;
    int page = -1;
    std::uint64_t order = 0;  // writes are finished in the order they were queued
    bool written = false;
};

void ObjectWriting::ApplyChanges() {
    writeChanges(nullptr);
}

void ObjectWriting::ApplyChangesThen(std::function<void(bool allWritten)> done) {
    writeChanges(std::move(done));
}

void ObjectWriting::writeChanges(WritesDone done) {
    // A write names its page by index, and a page operation under way may have renumbered the
    // engine's pages already: the writes wait for it. A save meanwhile writes them not at all;
    // the document then stays changed (DocumentWriter).
    if (!m_context.IsChangingPages()) return writeChangesNow(std::move(done));
    // A caller with a callback is answered at once, with nothing queued; only a plain ApplyChanges
    // is put behind the page operation.
    if (done) return done(true);
    // The step counts as done as soon as the writes are queued. As the worker keeps its order,
    // they still run before engine tasks queued by later steps.
    m_context.operations.Add([this](const SerialSteps::Done& stepDone) {
        writeChangesNow(nullptr);
        stepDone();
    });
}

void ObjectWriting::writeChangesNow(WritesDone done) {
    auto& pages = m_context.pages->GetPages();
    bool queued = false;
    for (int i = 0; i < m_context.PageCount(); ++i) {
        // A copy of the list, so the loop does not depend on the page's own list staying as it is.
        const Page::PageObjects objects = pages[static_cast<std::size_t>(i)].GetPageObjects();
        for (const auto& object : objects) {
            // An object under way still reports changes until finishWrite has run. Without the
            // look into m_writes, a second ApplyChanges would insert it into the page twice.
            if (!object || !object->HasAnyChanges() || m_writes.count(object.get())) continue;
            PageObject::WriteStep step = object->PrepareWrite();
            if (!step) continue;
            auto pending = std::make_shared<PendingWrite>();
            pending->object = object;
            pending->page = i;
            pending->order = m_writesQueued++;
            const PageObject* key = object.get();
            // Entered before the task is queued, so that finishWrite finds the entry however soon
            // the outcome arrives.
            m_writes.emplace(key, pending);
            queued = true;
            // On the worker only `step`, `pending` and `relay` are used. `this` and `key` are
            // merely passed on to the posted call, and `key` serves for lookup and is never
            // dereferenced, since the object may be gone by then.
            IPDFProvider::DocumentTask task([step = std::move(step), pending,
                                             relay = m_context.relay.Share(), key,
                                             this](std::shared_ptr<Pdfium::IDocument>& document) {
                pending->written = step(document, static_cast<unsigned>(pending->page));
                relay->Post([this, key] { finishWrite(key); });
            });
            m_context.provider->ExecuteWithDocument(m_context.documentId, std::move(task));
        }
    }
    // Nothing was queued and nothing is under way from earlier calls, so the callback can be
    // answered at once.
    if (m_writes.empty()) {
        finishWrites();
        if (done) done(true);
        return;
    }
    // Writes of an earlier call are still running, but this call added none and has nobody to
    // tell, so no further task is needed.
    if (!queued && !done) return finishWrites();
    // The worker runs tasks in order and the relay posts in order: once this task's answer is
    // here, every write queued before it has been finished on this thread.
    const std::uint64_t failedBefore = m_failedWrites;
    // The empty task serves as a marker in the queue. Its callback compares the failure count with
    // the one at the call: 2 before and 3 now means that a write failed, and `done` gets false.
    // Failures of writes queued earlier count too if they come in after the call.
    m_context.RunDocumentTaskThen([](std::shared_ptr<Pdfium::IDocument>&) {},
                                  "Writing page objects",
                                  [this, done, failedBefore](bool) {
                                      finishWrites();
                                      if (done) done(m_failedWrites == failedBefore);
                                  });
}

// Runs once per queued write, after the worker is through with it. The entry leaves m_writes on
// success and failure alike, so the object can be queued again.
void ObjectWriting::finishWrite(const PageObject* key) {
    const auto found = m_writes.find(key);
    if (found == m_writes.end()) return;
    const std::shared_ptr<PendingWrite> pending = found->second;
    m_writes.erase(found);
    const std::shared_ptr<PageObject> object = pending->object.lock();
    // On failure FinishWrite is not called. An image object thus keeps its state New or Parsed,
    // and the next ApplyChanges tries it again.
    if (!pending->written) {
        LOG(ERROR) << "Failed to add page object to pdf page";
        m_writeFailed = true;
        ++m_failedWrites;
    } else if (object) {
        object->FinishWrite();
    }
    // The page may have been removed while the write was under way; then there is nothing to
    // redraw.
    if (!m_context.IsPageIndexValid(pending->page)) return;
    m_context.pages->GetPages()[static_cast<std::size_t>(pending->page)].MarkImageAsInvalid();
    m_context.UpdatePage(pending->page);
}

// Redraws all pages and reports failures as one error: three failed writes set the same flag, and
// the signal is sent once. m_failedWrites is left as it is, because pending callbacks compare
// against it.
void ObjectWriting::finishWrites() {
    auto& previews = m_context.pages->GetPreviews();
    for (int i = 0; i < m_context.PageCount(); ++i) {
        if (static_cast<std::size_t>(i) < previews.size())
            previews[static_cast<std::size_t>(i)].MarkImageAsInvalid();
        m_context.UpdatePage(i);
    }
    if (!m_writeFailed) return;
    m_writeFailed = false;
    LOG(ERROR) << "some page objects weren't saved to PDF";
    emit unknownError();
}

void ObjectWriting::RemoveEmptyTextObjects() {
    for (int i = 0; i < m_context.PageCount(); ++i) {
        // A copy: the page update lets the overlays run while the loop goes on.
        const Page::PageObjects objects =
            m_context.pages->GetPages()[static_cast<std::size_t>(i)].GetPageObjects();
        for (const auto& object : objects) {
            // The cast yields null for null entries and for other object types, so one test skips
            // both.
            const auto* text = qobject_cast<const TextPageObject*>(object.get());
            if (!text || !text->GetText().isEmpty()) continue;
            object->Remove();
            m_context.UpdatePage(i);
        }
    }
}

// On a 600 by 800 page, a 1200 by 800 image gives 0.33 for the height and 0.25 for the width. The
// smaller one wins, and the image becomes 300 by 200. A 100 by 100 image gives 2.64 and keeps its
// size, since images are never enlarged.
QSize ObjectWriting::CalculateImageDefaultSize(const QImage& image, const Rect& pageRect) {
    const double w = image.width();
    const double h = image.height();
    const double pageWidth = pageRect.right - pageRect.left;
    const double pageHeight = pageRect.top - pageRect.bottom;
    // At most a third of the page's height and half its width, one pixel counting as a point.
    const double k = std::min(0.33 / (h / pageHeight), 0.5 / (w / pageWidth));
    if (k < 1.0) return QSize(static_cast<int>(w * k), static_cast<int>(h * k));
    return image.size();
}

// Takes a view point. An image of 300 by 200 centred at page point (300, 400) gets its lower left
// corner at (150, 300), since page space counts y upwards.
int ObjectWriting::AddImageToPage(QImage image, int pageIndex, double x, double y) {
    if (!m_context.IsPageIndexValid(pageIndex)) {
        emit unknownError();
        return -1;
    }
    const QSize size = CalculateImageDefaultSize(image, m_context.KnownPageInfo(pageIndex).rect);
    const QPointF centre = m_context.KnownPageTransformer(pageIndex).GuiToPdf(QPointF(x, y));
    // The unit square lands on the default size centred at the point, upright in page space.
    QMatrix base(size.width(), 0, 0, size.height(), centre.x() - size.width() / 2,
                 centre.y() - size.height() / 2);
    const int id =
        AddImageObjectToPage(pageIndex, std::move(image), std::move(base), PageObject::New);
    m_context.UpdatePage(pageIndex);
    m_context.SetHasChanges(true);
    return id;
}

// Takes a finished image object, such as a lifted one that carries a metadata id; the other
// overload builds one from plain pixels.
int ObjectWriting::AddImageObjectToPage(int pageIndex, std::unique_ptr<ImagePageObject> object) {
    return AppendObject(pageIndex, std::move(object));
}

int ObjectWriting::AddImageObjectToPage(int pageIndex, QImage&& image, QMatrix&& base,
                                        PageObject::State state) {
    return AppendObject(pageIndex,
                        std::make_shared<ImagePageObject>(image, std::move(base), state));
}

int ObjectWriting::AddStyledTextObjectToPage(int pageIndex, QMatrix&& base, const QString& text,
                                             const QString& family, const QString& style,
                                             double size, const QColor& color,
                                             PageObject::State state) {
    return AppendObject(pageIndex, std::make_shared<TextPageObject>(std::move(base), text, family,
                                                                    style, size, color, state));
}

int ObjectWriting::AddImage(int pageIndex, const QUrl& url, double dx, double dy) {
    if (!m_context.IsPageIndexValid(pageIndex)) {
        emit unknownError();
        return -1;
    }
    const QString path = url.toLocalFile();
    QImageReader reader(path);
    // Reads the dimensions without decoding the pixels, so the limit can be applied before the
    // memory is needed.
    const QSize declared = reader.size();
    QImage image;
    // Widened before multiplying, as 60000 times 60000 would overflow an int. A picture of exactly
    // 10000 by 10000 is still accepted.
    if (reader.canRead() && qint64(declared.width()) * declared.height() <= kMaxPictureAreaPixels)
        image = reader.read();
    // A picture above the limit was never read, so it ends here as well, with the same message as
    // a damaged one.
    if (image.isNull()) {
        // An undecodable picture would be an object that can never be written.
        LOG(ERROR) << "Cannot read image " << path.toStdString() << ": "
                   << reader.errorString().toStdString();
        emit unsupportedFormatError(
            path, tr("This file may contain unsupported image format or is damaged."));
        return -1;
    }
    VLOG(30) << "Image opened: " << path.toStdString() << ", original format: " << image.format()
             << ", original width: " << image.width() << ", original height: " << image.height();
    return AddImageToPage(std::move(image), pageIndex, dx, dy);
}

int ObjectWriting::AddText(int pageIndex, const QString& text, const QString& fontFamily,
                           const QString& fontStyle, double fontSize, const QColor& fontColor,
                           double dx, double dy) {
    if (!m_context.IsPageIndexValid(pageIndex)) {
        emit unknownError();
        return -1;
    }
    // An empty text starts a new input box; boxes left empty earlier are removed before it is
    // added.
    if (text.isEmpty()) RemoveEmptyTextObjects();
    // Called before the new object is appended, so this batch writes the older objects and leaves
    // the new text out.
    ApplyChanges();
    const QPointF origin = m_context.KnownPageTransformer(pageIndex).GuiToPdf(QPointF(dx, dy));
    // Turned with the page, so that the text reads upright on screen.
    QMatrix base;
    base.translate(origin.x(), origin.y());
    static const double kTurn[] = {0.0, 90.0, 180.0, -90.0};
    const int rotation = m_context.KnownPageInfo(pageIndex).rotation;
    // The rotation counts quarter turns, so 3 gives -90 degrees; 0 and values out of range leave
    // the text unturned. As translate() came first, the turn is about the text's origin and does
    // not shift it.
    if (rotation > 0 && rotation < 4) base.rotate(kTurn[rotation]);
    VLOG(30) << "Adding text to page " << pageIndex << ": fontFamily " << fontFamily.toStdString()
             << ", fontStyle " << fontStyle.toStdString() << ", fontSize " << fontSize
             << ", fontColor " << fontColor.value();
    const int id = AddStyledTextObjectToPage(pageIndex, std::move(base), text, fontFamily,
                                             fontStyle, fontSize, fontColor, PageObject::New);
    m_context.pages->GetPages()[static_cast<std::size_t>(pageIndex)].MarkImageAsInvalid();
    m_context.UpdatePage(pageIndex);
    m_context.SetHasChanges(true);
    return id;
}

void ObjectWriting::CopyObjectToClipboard(int pageIndex, int pageObjectIndex) {
    if (!m_context.IsPageIndexValid(pageIndex)) return;
    const auto& objects =
        m_context.pages->GetPages()[static_cast<std::size_t>(pageIndex)].GetPageObjects();
    // The sign is tested first, because a negative index would become a huge number in the cast.
    if (pageObjectIndex < 0 || static_cast<std::size_t>(pageObjectIndex) >= objects.size()) return;
    if (const auto& object = objects[static_cast<std::size_t>(pageObjectIndex)])
        ClipboardWrapper::GetClipboard().SetPageObject(*object);
}

int ObjectWriting::PasteObjectFromClipboard(int pageIndex, double x, double y,
                                            bool isHotkeySource) {
    if (!m_context.IsPageIndexValid(pageIndex)) return -1;
    ClipboardWrapper& clipboard = ClipboardWrapper::GetClipboard();
    std::unique_ptr<PageObject> object = clipboard.GetPageObject();
    const std::int32_t type = clipboard.GetDataType();
    switch (type) {
        case ClipboardWrapper::ImageData:
            // Plain pixels become a new image at the point. AddImageToPage updates the page and
            // the changed flag itself, so nothing below is needed.
            return AddImageToPage(clipboard.GetImage(), pageIndex, x, y);
        case ClipboardWrapper::ImagePageObjectData:
        case ClipboardWrapper::TextPageObjectData:
            break;
        default:
            LOG(ERROR) << "pasteObjectFromClipboard failed due to wrong object type (" << type
                       << ")";
            return -1;
    }
    if (!object) return -1;
    if (type == ClipboardWrapper::TextPageObjectData) {
        ApplyChanges();
        // With the hotkey, the text keeps the transform it was copied with. Otherwise it is moved
        // to the given point, and a fresh matrix drops any scaling or rotation. Copied image
        // objects keep their transform in both cases.
        if (!isHotkeySource) {
            const QPointF origin =
                m_context.KnownPageTransformer(pageIndex).GuiToPdf(QPointF(x, y));
            object->SetTransform(QMatrix(1, 0, 0, 1, origin.x(), origin.y()));
        }
    }
    const int id = AppendObject(pageIndex, std::move(object));
    m_context.UpdatePage(pageIndex);
    m_context.SetHasChanges(true);
    return id;
}

}  // namespace Kestrix::PDF
