#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "docengine/IRedoableObject.h"
#include "docengine/IStyledTextObject.h"
#include "docengine/PdfDocument.h"
#include "docengine/PdfiumInitializer.h"

namespace {

using namespace Kestrix::PDF::Pdfium;

// A pdfTeX manual (36 pages) that the test set-up installs; 100 pages are taken from it in turn.
constexpr char kManual[] = "/usr/share/doc/libtasn1-doc/libtasn1.pdf";
constexpr int kPages = 100;

// Lifts the run a click at the point reaches and writes it back unchanged, as the page model
// does after a click in edit mode and a click elsewhere. False when no run is there.
bool LiftAndWriteBack(PdfDocument& document, IPage& page, double x, double y, int id) {
    const std::vector<int> run = page.GetObjectIndexesAt(x, y, IPageObject::Text);
    if (run.empty()) return false;
    auto first = page.GetObject(run.front());
    const auto& styled = dynamic_cast<IStyledTextObject&>(*first);
    std::u16string text;
    for (int index : run) {
        auto part = page.GetObject(index);
        text += dynamic_cast<IStyledTextObject&>(*part).GetText(page);
        dynamic_cast<IRedoableObject&>(*part).Hide(id);
    }
    TransformMatrix m = first->GetMatrix();
    const double length = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    m = {m.a / length, m.b / length, m.c / length, m.d / length, m.e, m.f};
    const auto font = styled.GetFont();
    auto written =
        document.CreateStyledTextObject(text, font->GetFamilyName(), font->GetStyleName(),
                                        float(styled.GetFontSize() * length), styled.GetColor());
    dynamic_cast<IRedoableObject&>(*written).SetId(id);
    page.InsertStyledTextObject(std::move(written), m);
    return true;
}

// Every text run of the page, each lifted and written back once.
int EditEveryRun(PdfDocument& document, std::uint32_t pageIndex) {
    int runs = 0;
    const int count = [&] {
        int objects = 0;
        auto page = document.GetPage(pageIndex);
        for (;; ++objects) try {
                page->GetObject(objects);
            } catch (const std::exception&) {
                return objects;
            }
    }();
    for (int index = 0; index < count; ++index) {
        auto page = document.GetPage(pageIndex);
        auto object = page->GetObject(index);
        const auto* text = dynamic_cast<const IStyledTextObject*>(object.get());
        if (!text || text->GetText(*page).empty()) continue;
        const TransformMatrix m = object->GetMatrix();
        const double size = text->GetFontSize();
        runs += LiftAndWriteBack(document, *page, m.e + 0.2 * size * m.a + 0.25 * size * m.c,
                                 m.f + 0.2 * size * m.b + 0.25 * size * m.d, index);
    }
    return runs;
}

void LiftAndWriteBackEveryTextRun(benchmark::State& state) {
    if (::access(kManual, R_OK) != 0) return state.SkipWithError("the manual is not installed");
    PdfiumInitializer::Instance().InitLibrary();
    std::int64_t pages = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        std::unique_ptr<PdfDocument> document;
        for (int done = 0; done < kPages; ++done) {
            if (!document || done % document->GetPageCount() == 0)
                document = std::make_unique<PdfDocument>(Kestrix::ioPath(kManual), "");
            runs += EditEveryRun(*document, std::uint32_t(done % document->GetPageCount()));
            ++pages;
        }
    }
    state.counters["page"] = benchmark::Counter(
        double(pages), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["runs_per_page"] = double(runs) / double(std::max<std::int64_t>(pages, 1));
    PdfiumInitializer::Instance().Uninitialize();
}
BENCHMARK(LiftAndWriteBackEveryTextRun)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
