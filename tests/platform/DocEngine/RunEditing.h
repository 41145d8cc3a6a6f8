#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "docengine/IDocument.h"

namespace Kestrix::PDF::Pdfium::Test {

// A point just inside the first glyph of every text run of the page, one per run.
std::vector<std::pair<double, double>> RunStarts(IPage& page);

// Writes `text` where a lifted run stood, in its font, size and colour, under the metadata id it
// was lifted with, as the page model's text object writes a lifted text back.
void WriteLiftedText(IDocument& document, IPage& page, const std::u16string& text,
                     const IFont& font, float fontSize, const RGBAColor& color,
                     const TransformMatrix& matrix, int metadataId);

// Lifts the run a click at the point reaches (IPage::LiftObjectAt) and writes it back:
// unchanged, or as `edit` makes it of the lifted text. The lifted text, or nothing when no run
// is there. Throws Kestrix::Exception when the lift is refused.
std::optional<std::u16string> LiftAndWriteBack(
    IDocument& document, IPage& page, double x, double y, int id,
    const std::function<std::u16string(const std::u16string&)>& edit = {});

}  // namespace Kestrix::PDF::Pdfium::Test
