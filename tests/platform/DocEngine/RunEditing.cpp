/*
 * Turns the text runs of a page into click points, and takes a run off the page and puts it back.
 * RunStarts supplies points that LiftAndWriteBack accepts as x and y. That function lifts the run
 * and passes its font, size, colour and matrix to WriteLiftedText, which inserts a new object in
 * its place.
 */
#include "RunEditing.h"

#include <algorithm>

#include "docengine/IRedoableObject.h"
#include "docengine/IStyledTextObject.h"

namespace Kestrix::PDF::Pdfium::Test {

std::vector<std::pair<double, double>> RunStarts(IPage& page) {
    std::vector<std::pair<double, double>> starts;
    std::vector<int> seen;
    // The loop has no count to go by: GetObject throwing past the last index is what ends it.
    for (int index = 0;; ++index) {
        std::unique_ptr<IPageObject> object;
        try {
            object = page.GetObject(index);
        } catch (const std::exception&) {
            break;
        }
        auto* text = dynamic_cast<IStyledTextObject*>(object.get());
        if (!text || text->GetText(page).empty()) continue;
        const TransformMatrix m = object->GetMatrix();
        const double size = text->GetFontSize();
        // A fifth of the font size along the baseline and a quarter above it, taken through the
        // matrix so that it also holds for turned text. An unscaled, upright 12 point run at (72,
        // 700) gives (74.4, 703).
        const double x = m.e + 0.2 * size * m.a + 0.25 * size * m.c;
        const double y = m.f + 0.2 * size * m.b + 0.25 * size * m.d;
        const std::vector<int> run = page.GetObjectIndexesAt(x, y, IPageObject::Text);
        // Several objects can belong to one run, so the run's first index stands for it and its
        // later parts add no second point.
        if (run.empty() || std::find(seen.begin(), seen.end(), run.front()) != seen.end()) continue;
        seen.push_back(run.front());
        starts.emplace_back(x, y);
    }
    return starts;
}

void WriteLiftedText(IDocument& document, IPage& page, const std::u16string& text,
                     const IFont& font, float fontSize, const RGBAColor& color,
                     const TransformMatrix& matrix, int metadataId) {
    auto written = document.CreateStyledTextObject(text, font.GetFamilyName(), font.GetStyleName(),
                                                   fontSize, color);
    // The id has to be set here, while this function still owns the object; the next line moves it
    // into the page.
    dynamic_cast<IRedoableObject&>(*written).SetId(metadataId);
    page.InsertStyledTextObject(std::move(written), matrix);
}

std::optional<std::u16string> LiftAndWriteBack(
    IDocument& document, IPage& page, double x, double y, int id,
    const std::function<std::u16string(const std::u16string&)>& edit) {
    const std::optional<LiftedObject> lifted = page.LiftObjectAt(x, y, IPageObject::Text, id);
    if (!lifted) return std::nullopt;
    WriteLiftedText(document, page, edit ? edit(lifted->text) : lifted->text, *lifted->font,
                    lifted->fontSize, lifted->color, lifted->matrix, id);
    return lifted->text;
}

}  // namespace Kestrix::PDF::Pdfium::Test
