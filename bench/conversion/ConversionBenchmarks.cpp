/*
 * Measures how fast a long PDF becomes PNG pictures through the converter controller, and how long
 * the GUI thread is kept from its event loop meanwhile. A second benchmark runs the same stall
 * meter over an idle loop, as a figure to compare with. Both process events themselves, because
 * the meter's timer ticks only when they do. A Qt application object must therefore exist before
 * they run.
 */
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "ConverterController.h"
#include "PdfFixture.h"
#include "documenthub/DocumentHub.h"
#include "StallMeter.h"

using namespace Kestrix::PDF;
using Folvex::Test::BuildPdf;
using Folvex::Test::FixturePage;
using Folvex::Test::WriteFile;

namespace {

// Sets the length of the source and also the number of pictures expected back.
constexpr int kPages = 200;

// Stands in for the cloud client: offers nothing, so every task takes the local stack.
class NoCloud : public Converter::AbstractConverter {
public:
    bool ConvertFile(Task const&) override { return false; }
    bool CancelConvertation() override { return true; }
    std::map<QString, QStringList> GetSupportedFormats() const override { return {}; }
    bool DoesServiceAvailable() override { return false; }
};

void BM_PdfToPngThroughTheJob(benchmark::State& state) {
    QTemporaryDir dir;
    const QString source = dir.filePath("long.pdf");
    std::vector<FixturePage> pages(kPages);
    for (int i = 0; i < kPages; ++i) pages[i].text = "Page " + std::to_string(i + 1);
    WriteFile(source.toStdString(), BuildPdf(pages));
    const auto hub = std::make_shared<DocumentHub>();
    Convertation::ConverterController controller(
        hub, nullptr, Convertation::MakeStandardServices(hub, std::make_shared<NoCloud>()));

    qint64 longestStall = 0;
    double seconds = 0;
    for (auto _ : state) {
        const QString out = dir.filePath(QString("out%1").arg(state.iterations()));
        QDir().mkpath(out);
        // Started before the conversion call, so time spent inside that call counts as a stall
        // too: the first tick can come only after it returns.
        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        controller.convertFiles({QUrl::fromLocalFile(source)}, "PNG", QUrl::fromLocalFile(out),
                                false);
        // Gives the meter a chance to tick even if the conversion has already ended when the call
        // returns.
        QCoreApplication::processEvents();
        while (controller.convertationInProgress())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        seconds += clock.elapsed() / 1000.0;
        longestStall = std::max(longestStall, meter.longest);
        // Any other file count marks the run as failed, so a partial conversion does not pass as a
        // fast one.
        if (QDir(out).entryList(QDir::Files).size() != kPages) state.SkipWithError("pages missing");
        QDir(out).removeRecursively();
    }
    // Uses the clock above, which leaves out creating and removing folders: 200 pages in 4 seconds
    // give 50.
    state.counters["pages_per_second"] = kPages * state.iterations() / seconds;
    state.counters["longest_gui_stall_ms"] = longestStall;
    // The limit itself passes: 50 ms gives 0 and 51 ms gives 1.
    state.counters["gui_stall_over_50ms"] = longestStall > 50 ? 1 : 0;
}

// The same meter over an idle event loop for as long: what the machine's load alone costs.
void BM_IdleGuiThreadBaseline(benchmark::State& state) {
    qint64 longestStall = 0;
    for (auto _ : state) {
        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        longestStall = std::max(longestStall, meter.longest);
    }
    state.counters["longest_gui_stall_ms"] = longestStall;
}

}  // namespace

// One fixed pass each keeps the library from repeating these long runs to steady its timing.
BENCHMARK(BM_PdfToPngThroughTheJob)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_IdleGuiThreadBaseline)->Unit(benchmark::kSecond)->Iterations(1);
