// The page model over the real bridge and engine: how long the GUI thread is kept from its
// events while a click lifts a contents line of a FOP manual and the line is written back.
#include <DocumentStateSettings.h>
#include <benchmark/benchmark.h>
#include <documenthub/DocumentHub.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "BenchPdf.h"
#include "MemorySettings.h"
#include "StallMeter.h"
#include "model/DocumentView.h"
#include "model/ObjectLifting.h"
#include "model/PageTechData.h"
#include "model/PagesModel.h"

using namespace Kestrix::PDF;

namespace {

constexpr double kStallTargetMs = 50;

template <class Done>
bool runUntil(Done done, int ms = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

void GuiStallWhileLiftingAndWritingBack(benchmark::State& state) {
    static const std::string file = Pdfium::Bench::WriteOnePagePdf(
        "docengine-bench-gui-contents.pdf", Pdfium::Bench::ContentsPage(45, 100));
    auto hub = std::make_shared<DocumentHub>();
    auto settings = std::make_shared<Settings::DocumentStateSettings>(
        std::make_shared<Testing::MemorySettings>());
    const std::int64_t id = hub->OpenDocument(file, "").get().documentId;
    auto model = std::make_unique<PagesModel>(162, 116, id, hub, settings, nullptr);
    model->View().SetScreenScale(1.0);
    const auto& infos = model->GetPageTechData().GetPagesInfo();
    runUntil([&] { return PagesModel::PageTechData::IsKnown(infos.front()); });
    // The twentieth line, as a click on the page item would give it.
    const QPointF line =
        model->GetPageData(0).GetTransformer().PdfToGui(QPointF(80, 792 - 345 + 3));
    double longest = 0;
    for (auto _ : state) {
        StallMeter meter;
        int lifted = -2;
        model->Lifting().LiftTextObject(0, line.x(), line.y(),
                                        [&](int answer) { lifted = answer; });
        if (!runUntil([&] { return lifted != -2; }) || lifted < 0)
            return state.SkipWithError("the line was not lifted");
        model->applyChangesToPdf();
        const auto object =
            model->GetPageData(0).GetPageObjects()[static_cast<std::size_t>(lifted)];
        runUntil([&] { return object->GetState() == PageObject::Written; });
        longest = std::max<double>(longest, meter.longest);
    }
    state.counters["longest_gui_stall_ms"] = longest;
    state.counters["stall_ratio_to_target"] = longest / kStallTargetMs;
    model.reset();
    hub->CloseDoument(id).get();
}
BENCHMARK(GuiStallWhileLiftingAndWritingBack)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
