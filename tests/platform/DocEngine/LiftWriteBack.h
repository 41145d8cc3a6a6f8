#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "docengine/PdfDocument.h"

namespace Kestrix::PDF::Pdfium::Test {

// A point just inside the first glyph of every text run of the page, one per run.
std::vector<std::pair<double, double>> RunStarts(IPage& page);

// Lifts the run a click at the point reaches, as the page model does after a click in edit
// mode, and writes it back: unchanged, or as `edit` makes it of the lifted text. The lifted
// text, or nothing when no run is there. Throws Kestrix::Exception when the lift is refused.
std::optional<std::u16string> LiftAndWriteBack(
    PdfDocument& document, IPage& page, double x, double y, int id,
    const std::function<std::u16string(const std::u16string&)>& edit = {});

}  // namespace Kestrix::PDF::Pdfium::Test
