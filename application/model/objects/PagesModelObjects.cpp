/*
 * Adds images and text to pages as pending objects, copies and pastes them, and writes them into
 * the document. An object first joins its page's list; applyChangesToPdf later saves those with
 * changes through runDocumentTask, which blocks the caller until the provider has dealt with the
 * work. Adding text or pasting a text object writes what is pending first, while images are
 * appended without that. Positions from the view pass through pageTransformer on their way to page
 * space.
 */
#include <glog/logging.h>

#include <QImageReader>
#include <algorithm>

#include "model/PageTechData.h"
#include "model/PagesModel.h"
#include "model/objects/TextPageObject.h"
#include "model/text/ClipboardWrapper.h"

namespace Kestrix::PDF {

namespace {

// Larger pictures are refused before decoding: Qt 5 sets no allocation limit of its own.
constexpr qint64 kMaxPictureAreaPixels = 100'000'000;

}  // namespace

// What the work throws comes out of the future, is logged under `what` and turns into false. A
// task dropped without running ends the same way, as a broken promise. Callers may capture locals
// by reference because of the wait.
bool PagesModel::runDocumentTask(const DocumentWork& work, const char* what) {
    IPDFProvider::DocumentTask task(work);
    // Fetched before the task is moved away, since a moved-from task has no future to give.
    auto done = task.get_future();
    m_provider->ExecuteWithDocument(m_documentId, std::move(task));
    try {
        done.get();
        return true;
    } catch (const std::exception& e) {
        LOG(ERROR) << what << ": " << e.what();
        return false;
    }
}

CoordinatesTransformer PagesModel::pageTransformer(int pageIndex) {
    const IPDFProvider::PageInfo& info = knownPageInfo(pageIndex);
    const Rect& r = info.rect;
    // The rectangle starts at the lower-left corner and has a positive height, as page space grows
    // upwards: top 842 and bottom 0 give 842.
    return CoordinatesTransformer(info.rotation,
                                  QRectF(r.left, r.bottom, r.right - r.left, r.top - r.bottom),
                                  m_scaleData->contentScale, m_scaleData->dotsPerInchMultiplier);
}

int PagesModel::appendObject(int pageIndex, std::shared_ptr<PageObject> object) {
    return m_pageData->GetPages()[static_cast<std::size_t>(pageIndex)].AddPageObject(
        std::move(object));
}

// Goes on after a failure, so one object that can't be written doesn't hold back the rest. However
// many fail, this method signals the error once, at the end.
bool PagesModel::applyChangesToPdf() {
    bool anyFailed = false;
    auto& pages = m_pageData->GetPages();
    auto& previews = m_pageData->GetPreviews();
    for (int i = 0; i < pageCount(); ++i) {
        Page& page = pages[static_cast<std::size_t>(i)];
        // A copy, so the loop keeps its own hold on the objects while tasks and updates run.
        const Page::PageObjects objects = page.GetPageObjects();
        for (const auto& object : objects) {
            if (!object || !object->HasAnyChanges()) continue;
            // Still false when the task throws, so one check covers that and a SaveToPage that
            // reports failure.
            bool written = false;
            const auto index = static_cast<unsigned>(i);
            runDocumentTask(
                [&](std::shared_ptr<Pdfium::IDocument>& document) {
                    written = object->SaveToPage(document, index);
                },
                "Writing a page object");
            if (!written) {
                LOG(ERROR) << "Failed to add page object to pdf page";
                anyFailed = true;
            }
            page.MarkImageAsInvalid();
        }
        if (static_cast<std::size_t>(i) < previews.size())
            previews[static_cast<std::size_t>(i)].MarkImageAsInvalid();
        UpdatePage(i);
    }
    if (anyFailed) {
        LOG(ERROR) << "some page objects weren't saved to PDF";
        emit unknownError();
    }
    return !anyFailed;
}

void PagesModel::removeEmptyTextObjects() {
    for (int i = 0; i < pageCount(); ++i) {
        // A copy: the page update lets the overlays run while the loop goes on.
        const Page::PageObjects objects =
            m_pageData->GetPages()[static_cast<std::size_t>(i)].GetPageObjects();
        for (const auto& object : objects) {
            const auto* text = qobject_cast<const TextPageObject*>(object.get());
            // The cast gives null for an empty slot as well as for an object of another kind.
            if (!text || !text->GetText().isEmpty()) continue;
            object->Remove();
            UpdatePage(i);
        }
    }
}

QSize PagesModel::CalculateImageDefaultSize(const QImage& image, const Rect& pageRect) {
    const double w = image.width();
    const double h = image.height();
    const double pageWidth = pageRect.right - pageRect.left;
    const double pageHeight = pageRect.top - pageRect.bottom;
    // At most a third of the page's height and half its width, one pixel counting as a point.
    const double k = std::min(0.33 / (h / pageHeight), 0.5 / (w / pageWidth));
    // On a 600 by 800 page a 1200 by 900 picture gives the smaller of 0.293 and 0.25, so it
    // becomes 300 by 225. One factor for both sides keeps the proportions, and a factor of 1 or
    // more leaves the picture at its own size, never enlarged.
    if (k < 1.0) return QSize(static_cast<int>(w * k), static_cast<int>(h * k));
    return image.size();
}

int PagesModel::AddImageToPage(QImage image, int pageIndex, double x, double y) {
    if (!isPageIndexValid(pageIndex)) {
        emit unknownError();
        return -1;
    }
    const QSize size = CalculateImageDefaultSize(image, knownPageInfo(pageIndex).rect);
    // With the centre at (300, 400) and a size of 200 by 100, the matrix below gets the
    // translation (200, 350), the lower-left corner.
    const QPointF centre = pageTransformer(pageIndex).GuiToPdf(QPointF(x, y));
    // The unit square lands on the default size centred at the point, upright in page space.
    QMatrix base(size.width(), 0, 0, size.height(), centre.x() - size.width() / 2,
                 centre.y() - size.height() / 2);
    const int id =
        AddImageObjectToPage(pageIndex, std::move(image), std::move(base), PageObject::New);
    UpdatePage(pageIndex);
    SetHasChanges(true);
    return id;
}

// Neither overload updates the page or marks the model as changed; callers do both once the object
// is in the list.
int PagesModel::AddImageObjectToPage(int pageIndex, std::unique_ptr<ImagePageObject> object) {
    return appendObject(pageIndex, std::move(object));
}

int PagesModel::AddImageObjectToPage(int pageIndex, QImage&& image, QMatrix&& base,
                                     PageObject::State state) {
    return appendObject(pageIndex,
                        std::make_shared<ImagePageObject>(image, std::move(base), state));
}

int PagesModel::AddStyledTextObjectToPage(int pageIndex, QMatrix&& base, const QString& text,
                                          const QString& family, const QString& style, double size,
                                          const QColor& color, PageObject::State state) {
    return appendObject(pageIndex, std::make_shared<TextPageObject>(std::move(base), text, family,
                                                                    style, size, color, state));
}

int PagesModel::addImage(int pageIndex, const QUrl& url, double dx, double dy) {
    if (!isPageIndexValid(pageIndex)) {
        emit unknownError();
        return -1;
    }
    const QString path = url.toLocalFile();
    QImageReader reader(path);
    const QSize declared = reader.size();
    QImage image;
    // Multiplied in 64 bits, because 50000 by 50000 would overflow an int before it could be
    // compared with the limit.
    if (reader.canRead() && qint64(declared.width()) * declared.height() <= kMaxPictureAreaPixels)
        image = reader.read();
    // Pictures that are too large, unreadable or damaged all leave the image null and are reported
    // together here.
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

int PagesModel::addText(int pageIndex, const QString& text, const QString& fontFamily,
                        const QString& fontStyle, double fontSize, const QColor& fontColor,
                        double dx, double dy) {
    if (!isPageIndexValid(pageIndex)) {
        emit unknownError();
        return -1;
    }
    // Empty text objects left on the pages are removed before another empty one is added.
    if (text.isEmpty()) removeEmptyTextObjects();
    applyChangesToPdf();
    const QPointF origin = pageTransformer(pageIndex).GuiToPdf(QPointF(dx, dy));
    // Turned with the page, so that the text reads upright on screen.
    QMatrix base;
    // QMatrix applies the call made last first, so the text turns about its own origin and then
    // moves to the point. In the other order the offset would be turned too.
    base.translate(origin.x(), origin.y());
    // Indexed by the page's rotation in quarter turns: 1 gives 90 degrees and 3 gives -90. The
    // check below keeps other values from reading outside the table and leaves the text unturned.
    static const double kTurn[] = {0.0, 90.0, 180.0, -90.0};
    const int rotation = knownPageInfo(pageIndex).rotation;
    if (rotation > 0 && rotation < 4) base.rotate(kTurn[rotation]);
    VLOG(30) << "Adding text to page " << pageIndex << ": fontFamily " << fontFamily.toStdString()
             << ", fontStyle " << fontStyle.toStdString() << ", fontSize " << fontSize
             << ", fontColor " << fontColor.value();
    const int id = AddStyledTextObjectToPage(pageIndex, std::move(base), text, fontFamily,
                                             fontStyle, fontSize, fontColor, PageObject::New);
    m_pageData->GetPages()[static_cast<std::size_t>(pageIndex)].MarkImageAsInvalid();
    UpdatePage(pageIndex);
    SetHasChanges(true);
    return id;
}

void PagesModel::copyObjectToClipboard(int pageIndex, int pageObjectIndex) {
    if (!isPageIndexValid(pageIndex)) return;
    const auto& objects =
        m_pageData->GetPages()[static_cast<std::size_t>(pageIndex)].GetPageObjects();
    if (pageObjectIndex < 0 || static_cast<std::size_t>(pageObjectIndex) >= objects.size()) return;
    if (const auto& object = objects[static_cast<std::size_t>(pageObjectIndex)])
        ClipboardWrapper::GetClipboard().SetPageObject(*object);
}

// A plain picture is placed like a newly added one, at default size around the point. A copied
// image object keeps its own transform and ignores the point. Returns -1 when there is nothing to
// paste.
int PagesModel::pasteObjectFromClipboard(int pageIndex, double x, double y, bool isHotkeySource) {
    if (!isPageIndexValid(pageIndex)) return -1;
    ClipboardWrapper& clipboard = ClipboardWrapper::GetClipboard();
    std::unique_ptr<PageObject> object = clipboard.GetPageObject();
    const std::int32_t type = clipboard.GetDataType();
    switch (type) {
        case ClipboardWrapper::ImageData:
            // AddImageToPage updates the page and marks the change itself, so returning here skips
            // nothing.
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
        applyChangesToPdf();
        // A paste by hotkey keeps the transform the text was copied with. Otherwise it is replaced
        // by a plain move to the point, which drops the copied rotation and scale.
        if (!isHotkeySource) {
            const QPointF origin = pageTransformer(pageIndex).GuiToPdf(QPointF(x, y));
            object->SetTransform(QMatrix(1, 0, 0, 1, origin.x(), origin.y()));
        }
    }
    const int id = appendObject(pageIndex, std::move(object));
    UpdatePage(pageIndex);
    SetHasChanges(true);
    return id;
}

}  // namespace Kestrix::PDF
