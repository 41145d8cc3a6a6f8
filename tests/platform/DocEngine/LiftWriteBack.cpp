/*
 * Finds points at which text runs can be clicked, and replays the lift and write-back of one run.
 * Both functions leave it to GetObjectIndexesAt to say which objects form a run. The write-back
 * reads text, matrix and font from those objects, hides them and inserts one new text object under
 * the same id.
 */
#include "LiftWriteBack.h"

#include <algorithm>
#include <cmath>

#include "docengine/IRedoableObject.h"
#include "docengine/IStyledTextObject.h"

namespace Kestrix::PDF::Pdfium::Test {

std::vector<std::pair<double, double>> RunStarts(IPage& page) {
    std::vector<std::pair<double, double>> starts;
    std::vector<int> seen;
    for (int index = 0;; ++index) {
        std::unique_ptr<IPageObject> object;
        // The loop asks for no object count: the exception for an index past the end is what stops
        // it.
        try {
            object = page.GetObject(index);
        } catch (const std::exception&) {
            break;
        }
        auto* text = dynamic_cast<IStyledTextObject*>(object.get());
        if (!text || text->GetText(page).empty()) continue;
        const TransformMatrix m = object->GetMatrix();
        const double size = text->GetFontSize();
        // A step of 0.2 of the size along the baseline and 0.25 above it, taken through the matrix
        // so that turned or mirrored text works too. Size 12 at (72, 700) with unit axes gives
        // (74.4, 703).
        const double x = m.e + 0.2 * size * m.a + 0.25 * size * m.c;
        const double y = m.f + 0.2 * size * m.b + 0.25 * size * m.d;
        const std::vector<int> run = page.GetObjectIndexesAt(x, y, IPageObject::Text);
        // A run of several objects is known by its first index, so it yields one point.
        if (run.empty() || std::find(seen.begin(), seen.end(), run.front()) != seen.end()) continue;
        seen.push_back(run.front());
        starts.emplace_back(x, y);
    }
    return starts;
}

std::optional<std::u16string> LiftAndWriteBack(
    PdfDocument& document, IPage& page, double x, double y, int id,
    const std::function<std::u16string(const std::u16string&)>& edit) {
    const std::vector<int> run = page.GetObjectIndexesAt(x, y, IPageObject::Text);
    if (run.empty()) return std::nullopt;
    auto first = page.GetObject(run.front());
    const auto& styled = dynamic_cast<IStyledTextObject&>(*first);
    std::u16string text;
    for (int index : run)
        text += dynamic_cast<IStyledTextObject&>(*page.GetObject(index)).GetText(page);
    page.HideObjects(run, id);
    // The page model's reading of the lifted text: unit axes, the scale in the size.
    TransformMatrix m = first->GetMatrix();
    // The longer axis becomes the scale: size 6 under {2, 0, 0, 2} is written as size 12 under
    // unit axes. Unequal axes keep their proportion.
    const double length = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    m = {m.a / length, m.b / length, m.c / length, m.d / length, m.e, m.f};
    const auto font = styled.GetFont();
    auto written = document.CreateStyledTextObject(
        edit ? edit(text) : text, font->GetFamilyName(), font->GetStyleName(),
        float(styled.GetFontSize() * float(length)), styled.GetColor());
    dynamic_cast<IRedoableObject&>(*written).SetId(id);
    page.InsertStyledTextObject(std::move(written), m);
    return text;
}

}  // namespace Kestrix::PDF::Pdfium::Test
