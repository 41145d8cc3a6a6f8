/*
 * Takes one object of a page out for editing: the page hides what it finds at the given point, and
 * its picture, text, font and position are gathered into a LiftedObjectInfo. The page's changes
 * are committed as the last step, once that result is complete. Exceptions met on the way become a
 * refusal kind or the failed flag in the result.
 */
#include <glog/logging.h>

#include "HubImpl.h"
#include "bitmaputils/BitmapUtils.h"
#include "docengine/EngineError.h"
#include "kestrix/Exception.h"

namespace Kestrix::PDF {

BridgeFuture<IPDFProvider::LiftedObjectInfo> DocumentHub::Impl::SubmitLift(const LiftTask& task) {
    return Submit<LiftedObjectInfo>(m_lifts, task, [this](const LiftTask& t) { return Lift(t); });
}

namespace {

// The picture as the GUI shows it; on failure the page shows the picture again.
bool TakePicture(const Pdfium::LiftedObject& lifted, Pdfium::IPage& page,
                 IPDFProvider::LiftedObjectInfo& info) {
    info.image = Util::CreateImageFromBitmap(*lifted.bitmap);
    if (!info.image.isNull()) return true;
    LOG(ERROR) << "A lifted picture's pixels cannot be read";
    page.UndoLastHiding();
    return false;
}

}  // namespace

// A refusal of the engine (a page of too many objects, content it cannot rewrite) is the
// user's to hear of, by its kind; any other failure is an error.
IPDFProvider::LiftedObjectInfo DocumentHub::Impl::Lift(const LiftTask& task) {
    LiftedObjectInfo info;
    info.objectKind = task.objectKind;
    try {
        const std::shared_ptr<Pdfium::IPage> page = FindPage(task.documentId, task.page);
        if (!page) {
            info.failed = true;
            return info;
        }
        const std::int32_t metadataId = m_nextLiftId;
        const std::optional<Pdfium::LiftedObject> lifted =
            page->LiftObjectAt(task.x, task.y, task.objectKind, metadataId);
        // Nothing was found: neither failed nor refused is set here, and the id is not used up.
        // With m_nextLiftId at 7, the next lift tries 7 again.
        if (!lifted) return info;
        ++m_nextLiftId;
        if (lifted->bitmap && !TakePicture(*lifted, *page, info)) {
            info.failed = true;
            return info;
        }
        if (lifted->font) info.fontProgram = lifted->font->GetFontProgram();
        info.metadataId = metadataId;
        info.matrix = lifted->matrix;
        info.text = lifted->text;
        info.font = lifted->font;
        info.fontSize = lifted->fontSize;
        info.color = lifted->color;
        // Reached only with every field filled in; a picture that could not be read has returned
        // above, its hiding undone, and commits nothing.
        page->CommitChanges();
    } catch (const Kestrix::Exception& error) {
        // The engine's code tells a refusal from a fault, so this handler stands before the
        // general one, which has only the message.
        const unsigned long code = Pdfium::GetErrorCode(error);
        if (code == Pdfium::ErrorCode::CrowdedPage) {
            info.refused = LiftedObjectInfo::Refusal::CrowdedPage;
        } else if (code == Pdfium::ErrorCode::Unsupported) {
            VLOG(10) << "A lift was refused: " << error.what();
            info.refused = LiftedObjectInfo::Refusal::UneditableContent;
        } else {
            LOG(ERROR) << "Lifting an object failed: " << error.what();
            info.failed = true;
        }
    } catch (const std::exception& error) {
        LOG(ERROR) << "Lifting an object failed: " << error.what();
        info.failed = true;
    }
    return info;
}

}  // namespace Kestrix::PDF
