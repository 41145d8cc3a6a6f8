/*
 * Builds a text object from the engine's record of a lifted run; `lifted.font` must be set, as it
 * is dereferenced to construct the object.
 */
#include "model/LiftedTextObject.h"

#include "model/EngineRecords.h"

namespace Kestrix::PDF {

std::shared_ptr<TextPageObject> LiftedTextObject(const IPDFProvider::LiftedObjectInfo& lifted) {
    return std::make_shared<TextPageObject>(
        ToQMatrix(lifted.matrix), QString::fromStdU16String(lifted.text), *lifted.font,
        lifted.fontSize,
        QColor(lifted.color.red, lifted.color.green, lifted.color.blue, lifted.color.alpha),
        lifted.metadataId, PageObject::Parsed);
}

}  // namespace Kestrix::PDF
