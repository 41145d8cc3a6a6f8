/*
 * Writes an image object into the engine document in two halves. PrepareWrite packs pixels, matrix
 * and id into a step that can run on another thread, and FinishWrite records the success on the
 * object afterwards. Between the two the object still counts as changed, so the caller has to
 * remember which writes are under way.
 */
#include "model/ImagePageObject.h"

#include <bitmaputils/BitmapUtils.h>
#include <docengine/IDocument.h>
#include <glog/logging.h>

#include "model/EditStatistics.h"
#include "model/EngineRecords.h"
#include "statistics/StatisticsController.h"

namespace Kestrix::PDF {

namespace {

// The pixels in a layout the engine bitmap reads directly. A copy, so that a failed write
// leaves the object's own image as it was.
QImage engineLayout(const QImage& image) {
    // The engine bitmap wants blue first in 24-bit pixels, and straight instead of premultiplied
    // alpha; other formats pass through as they are.
    if (image.format() == QImage::Format_RGB888) return image.rgbSwapped();
    if (image.format() == QImage::Format_ARGB32_Premultiplied)
        return image.convertToFormat(QImage::Format_ARGB32);
    return image;
}

}  // namespace

ImagePageObject::ImagePageObject(const QImage& image, QMatrix base, State state, int metadataId)
    : PageObject(std::move(base), state),
      m_image(Util::ConvertToConvinientFormat(image)),
      m_metadataId(metadataId) {}

bool ImagePageObject::HasAnyChanges() const {
    return GetState() == New || GetState() == Parsed;
}

bool ImagePageObject::SaveToPage(const std::shared_ptr<Pdfium::IDocument>& document,
                                 unsigned pageIndex) {
    return WriteNow(document, pageIndex);
}

PageObject::WriteStep ImagePageObject::PrepareWrite() const {
    // An empty step tells the caller that there is nothing to write.
    if (!HasAnyChanges()) return {};
    const QImage pixels = engineLayout(m_image);
    const TransformMatrix matrix = ToTransformMatrix(GetTransform());
    const int metadataId = m_metadataId;
    const bool lifted = GetState() == Parsed;
    // Only values are captured, never `this`: the object may change or be destroyed before the
    // step runs.
    return [pixels, matrix, metadataId, lifted](const std::shared_ptr<Pdfium::IDocument>& document,
                                                unsigned pageIndex) {
        try {
            const auto page = document ? document->GetPage(pageIndex) : nullptr;
            if (!page) return false;
            // The captured image is const in here, so a local copy is used; declared before the
            // bitmap, it also outlives it.
            QImage copy = pixels;
            const auto bitmap = Util::CreateBitmapFromQImage(copy);
            if (!bitmap) return false;
            page->InsertImageObject(*bitmap, matrix, metadataId);
            if (lifted)
                VLOG(30) << "Image added to page " << pageIndex << ": "
                         << DibFormatName{bitmap->GetFormat()} << ", " << matrix;
            return true;
        } catch (const std::exception& e) {
            LOG(ERROR) << "Writing an image object into page " << pageIndex
                       << " failed: " << e.what();
            return false;
        }
    };
}

void ImagePageObject::FinishWrite() {
    // The state is tested before Written is appended, since only lifted images are counted.
    if (GetState() == Parsed)
        ReportEditStatistics([](auto& statistics) { statistics.TrackApplyImage(); });
    AppendState(Written);
}

}  // namespace Kestrix::PDF
