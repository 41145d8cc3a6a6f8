/*
 * Times work done through DocumentHub against the same work done by MuPDF or qpdf. Each hub
 * function builds its hub before the timed loop, and every iteration then opens the file, does its
 * work, waits for the results and closes the document, so opening and closing are part of each
 * figure. The functions at the end register the pairs as "Name/hub" and "Name/mupdf" or
 * "Name/libqpdf"; both halves need the same text before the slash to be compared.
 */
#include "BridgeBenchmarks.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <future>
#include <utility>

#include "MuPdfBaseline.h"
#include "QpdfBaseline.h"
#include "documenthub/DocumentHub.h"

namespace Folvex::Bench {

namespace {
using Kestrix::PDF::DocumentHub;
using Kestrix::PDF::IPDFProvider;

// The MuPDF side is given this resolution and the hub side the pixel size below, so the two must
// change together or the renders no longer match.
constexpr float kDpi = 150;
// A 612 x 792 point page at 150 dpi.
constexpr int kWidth = 612 * 150 / 72;
// Multiplying before dividing keeps the integer result exact: the page is 1275 x 1650 pixels,
// whereas 150 / 72 taken first would give 2.
constexpr int kHeight = 792 * 150 / 72;

// The engine may take a private copy of the file (SourceFile.h): with XDG_CACHE_HOME set to a
// folder that does not exist it takes none on a file system that cannot clone.
void OpenThroughHub(benchmark::State& state, const std::string& path) {
    DocumentHub hub;
    for (auto _ : state) {
        const std::int64_t id = hub.OpenDocument(path, "").get().documentId;
        benchmark::DoNotOptimize(hub.GetPageCount(id));
        hub.CloseDoument(id).get();
    }
}

void OpenAndRenderThroughHub(benchmark::State& state, const std::string& path) {
    DocumentHub hub;
    for (auto _ : state) {
        const std::int64_t id = hub.OpenDocument(path, "").get().documentId;
        const QImage image = hub.GeneratePageImage(id, 0, kWidth, kHeight).get();
        benchmark::DoNotOptimize(image.constBits());
        hub.CloseDoument(id).get();
    }
}

void RenderEveryPageThroughHub(benchmark::State& state, const std::string& path) {
    DocumentHub hub;
    for (auto _ : state) {
        const std::int64_t id = hub.OpenDocument(path, "").get().documentId;
        std::vector<Kestrix::PDF::BridgeFuture<QImage>> images;
        // All pages are requested before the first result is awaited, so the hub gets the whole
        // queue at once. Waiting inside this loop would time one request after another instead.
        for (int page = 0, count = hub.GetPageCount(id); page < count; ++page)
            images.push_back(hub.GeneratePageImage(id, page, kWidth, kHeight));
        for (auto& image : images) benchmark::DoNotOptimize(image.get().constBits());
        hub.CloseDoument(id).get();
    }
}

void SearchThroughHub(benchmark::State& state, const std::string& path) {
    DocumentHub hub;
    for (auto _ : state) {
        const std::int64_t id = hub.OpenDocument(path, "").get().documentId;
        const int pages = hub.GetPageCount(id);
        std::promise<void> done;
        std::atomic<int> visited{0};
        // The callback captures locals of this iteration by reference, so the wait below must come
        // before they go out of scope. It relies on one call per page, with or without hits.
        hub.SearchInDocument(id, 0, u"tempor",
                             [&](std::uint32_t, const std::vector<Kestrix::PDF::SearchResultInfo>&,
                                 const std::shared_ptr<Kestrix::PDF::Pdfium::ITextObject>&) {
                                 // The increment and the comparison use one atomic result, so a
                                 // single call sees the final count and sets the promise; setting
                                 // it twice would throw. With 200 pages the 200th call ends the
                                 // wait.
                                 if (++visited == pages) done.set_value();
                             });
        done.get_future().wait();
        hub.CloseDoument(id).get();
    }
}

void DeleteEverySecondPageThroughHub(benchmark::State& state, const BenchFiles& files) {
    DocumentHub hub;
    for (auto _ : state) {
        const std::int64_t id = hub.OpenDocument(files.longReport, "").get().documentId;
        std::vector<std::uint32_t> pages;
        // Indexes start at 0, so the odd ones are the even-numbered pages. Five pages give 3 and
        // 1, in descending order, which leaves pages 1, 3 and 5, the same ones qpdf keeps.
        for (int page = hub.GetPageCount(id) - 1; page > 0; --page)
            if (page % 2 == 1) pages.push_back(page);
        hub.DeletePages(id, pages).get();
        // SkipWithError marks the run as failed but does not leave the loop body, so the document
        // is still closed below.
        if (!hub.SaveDocumentAs(id, files.output).get()) state.SkipWithError("save failed");
        hub.CloseDoument(id).get();
    }
}

void DeleteEverySecondPageWithQpdf(benchmark::State& state, const BenchFiles& files) {
    for (auto _ : state)
        if (!Qpdf::KeepOddPages(files.longReport, files.output)) state.SkipWithError("qpdf failed");
}

// Wall time: the hub works on its own thread, so the caller's CPU time says nothing.
template <class... Args>
void Register(const char* name, Args&&... args) {
    benchmark::RegisterBenchmark(name, std::forward<Args>(args)...)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}
}  // namespace

void RegisterOpenBenchmarks(const std::string& name, const std::string& path) {
    Register((name + "/hub").c_str(), OpenThroughHub, path);
    Register((name + "/mupdf").c_str(), [=](benchmark::State& state) {
        for (auto _ : state) MuPdf::Open(path);
    });
}

// Each [=] lambda holds its own copy of `files`, because the benchmarks run after this function
// has returned.
void RegisterBenchmarks(const BenchFiles& files) {
    RegisterOpenBenchmarks("OpenDocument", files.manual);
    Register("OpenAndRenderPage1/hub", OpenAndRenderThroughHub, files.report);
    Register("OpenAndRenderPage1/mupdf", [=](benchmark::State& state) {
        for (auto _ : state) MuPdf::OpenAndRenderFirstPage(files.report, kDpi);
    });
    Register("RenderEveryPage/hub", RenderEveryPageThroughHub, files.longReport);
    Register("RenderEveryPage/mupdf", [=](benchmark::State& state) {
        for (auto _ : state) MuPdf::RenderEveryPage(files.longReport, kDpi);
    });
    Register("RenderEveryPageOfAManual/hub", RenderEveryPageThroughHub, files.manual);
    Register("RenderEveryPageOfAManual/mupdf", [=](benchmark::State& state) {
        for (auto _ : state) MuPdf::RenderEveryPage(files.manual, kDpi);
    });
    Register("SearchWord/hub", SearchThroughHub, files.longReport);
    Register("SearchWord/mupdf", [=](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(MuPdf::SearchEveryPage(files.longReport, "tempor"));
    });
    Register("DeleteEverySecondPageAndSave/hub", DeleteEverySecondPageThroughHub, files);
    Register("DeleteEverySecondPageAndSave/libqpdf", DeleteEverySecondPageWithQpdf, files);
}

}  // namespace Folvex::Bench
