#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "BenchPdf.h"
#include "LiftWriteBack.h"
#include "docengine/PdfiumInitializer.h"

namespace {

using namespace Kestrix::PDF::Pdfium;

// A page set by pdfTeX, kept with the tests; it is edited afresh 100 times.
constexpr char kTypesetPage[] = FOLVEX_TYPESET_PAGE;
constexpr int kPages = 100;

struct Engine {
    Engine() { PdfiumInitializer::Instance().InitLibrary(); }
    ~Engine() { PdfiumInitializer::Instance().Uninitialize(); }
};

// Every text run of the page, each lifted and written back once.
int EditEveryRun(PdfDocument& document, std::uint32_t pageIndex) {
    auto page = document.GetPage(pageIndex);
    int runs = 0;
    int id = 0;
    for (const auto& [x, y] : Test::RunStarts(*page))
        runs += Test::LiftAndWriteBack(document, *page, x, y, id++).has_value();
    return runs;
}

void LiftAndWriteBackEveryTextRun(benchmark::State& state) {
    Engine engine;
    std::int64_t pages = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        std::unique_ptr<PdfDocument> document;
        for (int done = 0; done < kPages; ++done) {
            if (!document || done % document->GetPageCount() == 0)
                document = std::make_unique<PdfDocument>(Kestrix::ioPath(kTypesetPage), "");
            runs += EditEveryRun(*document, std::uint32_t(done % document->GetPageCount()));
            ++pages;
        }
    }
    state.counters["page"] = benchmark::Counter(
        double(pages), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["runs_per_page"] = double(runs) / double(std::max<std::int64_t>(pages, 1));
}
BENCHMARK(LiftAndWriteBackEveryTextRun)->Unit(benchmark::kMillisecond)->Iterations(1);

// One click on a line and one click away, as the engine sees them: the line's run is found,
// lifted and written back unchanged. Opening the document is not timed.
void LiftAndWriteBackOneLine(benchmark::State& state, const std::string& file, double x, double y) {
    Engine engine;
    std::size_t length = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PdfDocument document{Kestrix::ioPath(file), ""};
        state.ResumeTiming();
        auto page = document.GetPage(0);
        const auto lifted = Test::LiftAndWriteBack(document, *page, x, y, 1);
        if (!lifted) return state.SkipWithError("no run at the point");
        length = lifted->size();
    }
    state.counters["characters"] = double(length);
}

// Targets: at most 300 ms for a line of 1,000 show operators, at most 250 ms for a contents
// line of a manual set by Apache FOP.
void LineOfAThousandParts(benchmark::State& state) {
    static const std::string file =
        Bench::WriteOnePagePdf("docengine-bench-parts.pdf", Bench::LineOfParts(1000));
    LiftAndWriteBackOneLine(state, file, 21, 401);
}
BENCHMARK(LineOfAThousandParts)->Unit(benchmark::kMillisecond);

void ContentsLineOfAFopManual(benchmark::State& state) {
    static const std::string file =
        Bench::WriteOnePagePdf("docengine-bench-contents.pdf", Bench::ContentsPage(45, 100));
    // The twentieth line: baseline at 792 - (60 + 15 * 19).
    LiftAndWriteBackOneLine(state, file, 80, 792 - 345 + 3);
}
BENCHMARK(ContentsLineOfAFopManual)->Unit(benchmark::kMillisecond);

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    double size = 0;
    double resident = 0;
    statm >> size >> resident;
    return resident * double(::sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

// The pointer passes over a page of a million show operators in edit mode: how long the first
// hit test takes and how much memory the page's objects then hold.
void HoverOverAMillionShowOperators(benchmark::State& state) {
    static const std::string file =
        Bench::WriteOnePagePdf("docengine-bench-million.pdf", Bench::ManyShows(1000000));
    Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        PdfDocument document{Kestrix::ioPath(file), ""};
        const double before = ResidentMegabytes();
        state.ResumeTiming();
        auto page = document.GetPage(0);
        benchmark::DoNotOptimize(page->HasObjectAt(12, 779, IPageObject::Text));
        state.counters["resident_MB_added"] = ResidentMegabytes() - before;
    }
}
BENCHMARK(HoverOverAMillionShowOperators)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
