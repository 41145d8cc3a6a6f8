#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>

#include "BenchPdf.h"
#include "BridgeEdit.h"
#include "docengine/PdfDocument.h"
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
int EditEveryRun(Bench::BridgeEdit& document, std::uint32_t pageIndex) {
    int runs = 0;
    for (const auto& [x, y] : document.RunStarts(pageIndex))
        runs += document.LiftAndWriteBack(pageIndex, x, y).has_value();
    return runs;
}

void LiftAndWriteBackEveryTextRun(benchmark::State& state) {
    std::int64_t pages = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        std::unique_ptr<Bench::BridgeEdit> document;
        for (int done = 0; done < kPages; ++done) {
            if (!document || done % document->PageCount() == 0)
                document = std::make_unique<Bench::BridgeEdit>(kTypesetPage);
            runs += EditEveryRun(*document, std::uint32_t(done % document->PageCount()));
            ++pages;
        }
    }
    state.counters["page"] = benchmark::Counter(
        double(pages), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["runs_per_page"] = double(runs) / double(std::max<std::int64_t>(pages, 1));
}
BENCHMARK(LiftAndWriteBackEveryTextRun)->Unit(benchmark::kMillisecond)->Iterations(1);

// One click on a line and one click away, as the bridge serves them: the line's run is found,
// lifted and written back unchanged. Opening the document is not timed.
void LiftAndWriteBackOneLine(benchmark::State& state, const std::string& file, double x, double y) {
    std::size_t length = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Bench::BridgeEdit document(file);
        state.ResumeTiming();
        const auto lifted = document.LiftAndWriteBack(0, x, y);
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

// The largest resident size since the last reset (VmHWM), in megabytes.
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

// From the memory in use now: what earlier benchmarks freed and the heap kept does not count.
void ResetPeak() {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The processor time of the whole process, the bridge's worker included, in milliseconds: on a
// loaded machine wall time also counts the time other processes had.
double ProcessCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

using Click = std::pair<double, double>;

// `lifts` clicks through the bridge as the page model makes them, each run lifted and written
// back: unchanged, or edited and unchanged by turns when `alternate`. Counters: the process's
// peak beside 200 MB however many edits there were, the first lift (which reads the page's
// objects) and the longest of the others.
void LiftSeries(benchmark::State& state, const std::string& file, int lifts,
                const std::function<Click(int)>& clickAt, bool alternate) {
    const auto edit = [](const std::u16string& text) { return text + u"!"; };
    for (auto _ : state) {
        ResetPeak();
        Bench::BridgeEdit document(file);
        double longest[2] = {0, 0};  // unchanged, edited
        double longestCpu[2] = {0, 0};
        double total = 0;
        double first = 0;
        double firstCpu = 0;
        for (int i = 0; i < lifts; ++i) {
            const bool edited = alternate && i % 2;
            const auto [x, y] = clickAt(i);
            const auto start = std::chrono::steady_clock::now();
            const double startCpu = ProcessCpuMs();
            const auto lifted = document.LiftAndWriteBack(
                0, x, y, edited ? Bench::BridgeEdit::Edit(edit) : nullptr);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            if (!lifted) return state.SkipWithError("no line at the point");
            const double cpu = ProcessCpuMs() - startCpu;
            if (i == 0) {
                std::tie(first, firstCpu) = std::pair(ms, cpu);
            } else {
                longest[edited] = std::max(longest[edited], ms);
                longestCpu[edited] = std::max(longestCpu[edited], cpu);
            }
            total += ms;
        }
        state.counters["peak_MB"] = PeakMegabytes();
        state.counters["peak_target_MB"] = 200;
        state.counters["longest_unchanged_ms"] = longest[0];
        state.counters["longest_unchanged_cpu_ms"] = longestCpu[0];
        if (alternate) {
            state.counters["longest_edited_ms"] = longest[1];
            state.counters["longest_edited_cpu_ms"] = longestCpu[1];
        }
        state.counters["first_lift_ms"] = first;
        state.counters["first_lift_cpu_ms"] = firstCpu;
        state.counters["mean_lift_ms"] = total / lifts;
    }
}

// 120 clicks on the lines of a page of 2 MB content, a contents page over a detailed figure.
// Target: no lift with its write-back takes over 250 ms, the first included.
void HundredAndTwentyLiftsOnAHeavyPage(benchmark::State& state) {
    constexpr int kLines = 45;
    static const std::string file =
        Bench::WriteOnePagePdf("docengine-bench-heavy.pdf", Bench::HeavyPage(2 << 20));
    LiftSeries(
        state, file, 120, [](int i) { return Click(80, 792 - (60 + 15 * (i % kLines)) + 3); },
        true);
    state.counters["lift_target_ms"] = 250;
}
BENCHMARK(HundredAndTwentyLiftsOnAHeavyPage)->Unit(benchmark::kMillisecond)->Iterations(1);

// 240 clicks on the lines of a page of 96,300 small show operators (2.1 MB of content), each
// line one run of 150 operators. Target: the first lift within 1 s.
void TwoHundredFortyLiftsOnADenseTextPage(benchmark::State& state, bool alternate) {
    constexpr int kLines = 642;
    static const std::string file =
        Bench::WriteOnePagePdf("docengine-bench-dense.pdf", Bench::DenseTextPage(kLines, 150));
    // Lines in an order that jumps about the page; the first glyph of each, above its baseline.
    LiftSeries(
        state, file, 240, [](int i) { return Click(5.3, 790 - 1.2 * ((i * 97) % kLines) + 0.3); },
        alternate);
    state.counters["first_lift_target_ms"] = 1000;
}
BENCHMARK_CAPTURE(TwoHundredFortyLiftsOnADenseTextPage, unchanged, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(TwoHundredFortyLiftsOnADenseTextPage, alternating, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The first click on a page, which reads the page's objects, and the click away that writes the
// line back; the click reaches the page's first text run. Target: 250 ms.
void FirstLiftOnAPage(benchmark::State& state, const std::string& file, std::uint32_t page) {
    // Where the click goes is found in another copy, so that the timed one reads the page first.
    const auto starts = Bench::BridgeEdit(file).RunStarts(page);
    if (starts.empty()) return state.SkipWithError("the page has no text run");
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Bench::BridgeEdit document(file);
        const double startCpu = ProcessCpuMs();
        state.ResumeTiming();
        if (!document.LiftAndWriteBack(page, starts.front().first, starts.front().second))
            return state.SkipWithError("no run at the point");
        state.PauseTiming();
        cpu = std::max(cpu, ProcessCpuMs() - startCpu);
        state.ResumeTiming();
    }
    state.counters["longest_cpu_ms"] = cpu;
    state.counters["target_ms"] = 250;
}

// FOLVEX_BENCH_PDF names the document, FOLVEX_BENCH_PAGE the page (from 1; the first when not
// given).
void FirstLiftOnAPageOfARealDocument(benchmark::State& state) {
    const char* file = std::getenv("FOLVEX_BENCH_PDF");
    if (!file) return state.SkipWithError("FOLVEX_BENCH_PDF names no document");
    const char* number = std::getenv("FOLVEX_BENCH_PAGE");
    FirstLiftOnAPage(state, file, number ? std::uint32_t(std::max(1, std::atoi(number)) - 1) : 0);
}
BENCHMARK(FirstLiftOnAPageOfARealDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

// Page 100 of a reference manual of 2,415 pages.
void FirstLiftOnAPageOfALongDocument(benchmark::State& state) {
    static const std::string file =
        Bench::WriteLongPdf("docengine-bench-long.pdf", 2415, Bench::ContentsPage(45, 0));
    FirstLiftOnAPage(state, file, 99);
}
BENCHMARK(FirstLiftOnAPageOfALongDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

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
