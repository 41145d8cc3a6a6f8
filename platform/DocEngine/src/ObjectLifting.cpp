/*
 * Takes the text or picture under a point off the page and returns it in a form that can be
 * edited. LiftObject looks up the positions of the objects, reads them through ReadRun or
 * ReadPicture, and then has them hidden under the given metadataId. Reading comes first so that a
 * failure there, such as a picture that cannot be decoded, leaves the page as it was.
 */
#include "ObjectLifting.h"

#include <algorithm>
#include <cmath>

#include "ContentEditor.h"
#include "PageObjects.h"
#include "PictureReuse.h"
#include "docengine/EngineError.h"
#include "docengine/IImageObject.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// The run's parts joined, with the first part's font, size and colour. An editor sizes text by
// its font size alone: the axes get unit length at most and the size carries the scale.
LiftedObject ReadRun(const std::shared_ptr<DocumentState>& document,
                     const std::shared_ptr<const PageObjectIndex>& objects,
                     const std::vector<int>& run) {
    // `run` must not be empty; LiftObject returns before this when nothing was hit.
    const auto first = MakePageObject(document, objects, run.front());
    const auto& styled = dynamic_cast<const IStyledTextObject&>(*first);
    LiftedObject lifted;
    lifted.type = IPageObject::Text;
    for (const int position : run)
        lifted.text += objects->Objects()[std::size_t(position)].ReadText();
    lifted.font = styled.GetFont();
    lifted.color = styled.GetColor();
    lifted.fontSize = styled.GetFontSize();
    TransformMatrix m = styled.GetMatrix();
    // The longer of the two axes is the scale. Font size 1 under the matrix 12 0 0 12 becomes size
    // 12 with 1 0 0 1; under 6 0 0 12 it becomes size 12 with 0.5 0 0 1, so uneven scaling stays
    // in the matrix.
    const float length =
        std::max(std::hypot(float(m.a), float(m.b)), std::hypot(float(m.c), float(m.d)));
    // A matrix with both axes zero is left alone, as it would divide by zero. The offsets e and f
    // are positions and are not scaled.
    if (length != 0.0f) {
        lifted.fontSize *= length;
        m = {m.a / length, m.b / length, m.c / length, m.d / length, m.e, m.f};
    }
    lifted.matrix = m;
    return lifted;
}

LiftedObject ReadPicture(const std::shared_ptr<DocumentState>& document,
                         const std::shared_ptr<const PageObjectIndex>& objects, int position) {
    const auto object = MakePageObject(document, objects, position);
    LiftedObject lifted;
    lifted.type = IPageObject::Image;
    lifted.matrix = object->GetMatrix();
    lifted.bitmap = dynamic_cast<const IImageObject&>(*object).GetBitmap();
    if (!lifted.bitmap) ThrowEngineError("The picture cannot be decoded", ErrorCode::Format);
    return lifted;
}

}  // namespace

std::optional<LiftedObject> LiftObject(const std::shared_ptr<DocumentState>& document,
                                       const std::shared_ptr<const PageObjectIndex>& objects,
                                       double x, double y, int type, int metadataId) {
    std::vector<int> positions;
    if (type == IPageObject::Text) {
        // Text may yield several positions that are lifted as one run, whereas a picture is the
        // topmost one alone.
        positions = objects->IndexesAt(x, y, IPageObject::Text);
    } else if (type == IPageObject::Image) {
        if (const std::optional<int> topmost = objects->TopmostAt(x, y, IPageObject::Image))
            positions.push_back(*topmost);
    } else {
        ThrowEngineError("Only text and pictures are lifted", ErrorCode::Argument);
    }
    if (positions.empty()) return std::nullopt;
    LiftedObject lifted = type == IPageObject::Text ? ReadRun(document, objects, positions)
                                                    : ReadPicture(document, objects, positions[0]);
    HideRecordedObjects(*document, *objects, positions, metadataId);
    // Text leaves the bitmap null, so this concerns pictures, which have exactly one position.
    if (lifted.bitmap)
        KeepLiftedPicture(*document, objects->PageObject(), metadataId,
                          objects->Objects()[std::size_t(positions[0])], *lifted.bitmap);
    return lifted;
}

}  // namespace Kestrix::PDF::Pdfium
