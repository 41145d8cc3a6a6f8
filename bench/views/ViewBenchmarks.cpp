// The page view over the real page model, bridge and engine: first page painted, the GUI
// thread's longest stall while scrolling and while a heavy page renders, CPU per scroll step and
// resident memory with 1, 5 and 20 open documents. Each prints its ratio to the target.
#include <DocumentStateSettings.h>
#include <benchmark/benchmark.h>
#include <documenthub/DocumentHub.h>
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QFile>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "BenchDocuments.h"
#include "QmlTypeRegistrar.h"
#include "RecentDocStore/MemorySettings.h"
#include "model/PageTechData.h"
#include "model/PagesModel.h"
#include "StallMeter.h"

using namespace Kestrix::PDF;

namespace {

constexpr double kStallTargetMs = 50;
constexpr double kMegabytesPerExtraDocumentTarget = 15;
constexpr int kScrollSteps = 120;

const char* kQml = R"(
import QtQuick 2.15
import kestrix.qmlitems 1.0
ListView {
    width: 900; height: 700; spacing: 10
    model: pagesModel
    delegate: PageItem {
        width: model.pageCurrentWidth; height: model.pageCurrentHeight
        page: model.pageData
    }
}
)";

void runFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // No event loop runs here, so delegates that left the view are deleted by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

template <class Done>
bool runUntil(Done done, int ms = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) runFor(1);
    return done();
}

double residentMegabytes() {
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024 * 1024) : 0;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// Open documents, each with its page model as a tab keeps it; the view shows the last one.
struct Scene {
    std::shared_ptr<IPDFProvider> hub = std::make_shared<DocumentHub>();
    std::shared_ptr<Settings::DocumentStateSettings> settings =
        std::make_shared<Settings::DocumentStateSettings>(
            std::make_shared<Testing::MemorySettings>());
    std::vector<std::unique_ptr<PagesModel>> models;
    QQuickView view;
    double oneDocumentMegabytes = 0;  // resident once the first document is open
    double allDocumentsMegabytes = 0;

    explicit Scene(const QString& file, int documents = 1) {
        static const bool registered = (QML::QmlTypeRegistrar::GetInstance().RegisterAll(), true);
        (void)registered;
        for (int i = 0; i < documents; ++i) {
            const std::int64_t id = hub->OpenDocument(file.toStdString(), "").get().documentId;
            models.push_back(std::make_unique<PagesModel>(162, 116, id, hub, settings, nullptr));
            models.back()->SetScreenScale(1.0);
            if (i == 0) oneDocumentMegabytes = residentMegabytes();
        }
        allDocumentsMegabytes = residentMegabytes();
        view.rootContext()->setContextProperty("pagesModel", models.back().get());
        view.setResizeMode(QQuickView::SizeViewToRootObject);
        QQmlComponent component(view.engine());
        component.setData(kQml, QUrl());
        view.setContent(QUrl(), &component, component.create());
        view.show();
    }
    PagesModel& shown() { return *models.back(); }
    bool pagePainted(int row) { return shown().GetPageData(row).IsImageValid(); }
};

const BenchDocuments& documents() {
    static const BenchDocuments files;
    return files;
}

void BM_FirstPagePainted(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        Scene scene(documents().mixed);
        if (!runUntil([&] { return scene.pagePainted(0); })) state.SkipWithError("never painted");
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_FirstPagePainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Scrolls the shown document from top to bottom, one step per 20 ms as a wheel would.
void BM_ScrollWithOpenDocuments(benchmark::State& state) {
    const int openDocuments = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Scene scene(documents().mixed, openDocuments);
        runUntil([&] { return scene.pagePainted(0); });
        auto* list = qobject_cast<QQuickItem*>(scene.view.rootObject());
        const double extent = list->property("contentHeight").toDouble() - list->height();
        StallMeter meter;
        const double cpuBefore = cpuSeconds();
        for (int step = 1; step <= kScrollSteps; ++step) {
            list->setProperty("contentY", extent * step / kScrollSteps);
            runFor(20);
        }
        const double cpuPerStep = (cpuSeconds() - cpuBefore) / kScrollSteps;
        runFor(500);  // the last pages painted
        state.counters["longest_gui_stall_ms"] = meter.longest;
        state.counters["stall_ratio_to_target"] = meter.longest / kStallTargetMs;
        state.counters["cpu_ms_per_scroll_step"] = cpuPerStep * 1000;
        state.counters["resident_MB"] = residentMegabytes();
        // Documents opened after the first, each with its page model as a background tab has.
        if (openDocuments > 1) {
            const double perDocument =
                (scene.allDocumentsMegabytes - scene.oneDocumentMegabytes) / (openDocuments - 1);
            state.counters["MB_per_extra_document"] = perDocument;
            state.counters["MB_ratio_to_target"] = perDocument / kMegabytesPerExtraDocumentTarget;
        }
    }
}
BENCHMARK(BM_ScrollWithOpenDocuments)
    ->Arg(1)
    ->Arg(5)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A page that takes seconds to draw is shown while the pointer moves over it: the GUI thread's
// longest stall from the first request until the page is painted.
void BM_GuiStallWhileAHeavyPageRenders(benchmark::State& state) {
    for (auto _ : state) {
        Scene scene(documents().heavy);
        PagesModel& model = scene.shown();
        StallMeter meter;
        QTimer pointer;
        int x = 0;
        QObject::connect(&pointer, &QTimer::timeout, [&] {
            x = (x + 7) % 500;
            model.isInsideLinkArea(0, x, 100);
            model.isInsideObject(0, x, 100, 1);
            model.typeInsideFormField(0, x, 100);
        });
        pointer.start(5);
        QElapsedTimer clock;
        clock.start();
        if (!runUntil([&] { return scene.pagePainted(0); }, 120000))
            state.SkipWithError("never painted");
        state.counters["render_ms"] = clock.elapsed();
        state.counters["longest_gui_stall_ms"] = meter.longest;
        state.counters["stall_ratio_to_target"] = meter.longest / kStallTargetMs;
    }
}
BENCHMARK(BM_GuiStallWhileAHeavyPageRenders)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
