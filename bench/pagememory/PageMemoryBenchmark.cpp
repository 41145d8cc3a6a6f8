// Peak resident memory while the real program zooms an A0 poster from 25 % to its largest zoom,
// one Ctrl+= at a time as a user presses it, against the page view's memory bound. The program
// runs once per process, so the benchmark runs one iteration.
#include <benchmark/benchmark.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "ProgramUnderTest.h"
#include "model/Page.h"

namespace {

using namespace ProgramUnderTest;

constexpr int kPosterWidth = 2384;
constexpr int kPosterHeight = 3370;
constexpr int kSmallestZoom = 25;
constexpr int kLargestZoom = 800;
// One page item's page pixels and textures (PageSizeRules.h), the engine's default cache and
// the bridge's recycled pixel buffers.
constexpr double kBoundMiB = 64 + 256 + 64;

struct Measures {
    qint64 startKiB = 0;
    qint64 peakKiB = 0;
    int presses = 0;
    bool done = false;
};
Measures g_measures;

class Driver : public QObject {
public:
    Driver()
        : m_driver(
              {[this] { return zoomTo(kSmallestZoom, Qt::Key_Minus); }, [this] { return start(); },
               [this] { return zoomTo(kLargestZoom, Qt::Key_Equal); }, [this] { return settle(); }},
              &m_gaveUp, 120000) {}

private:
    // The zoom shown, from the page item's width (96 dots per inch in the program under test).
    int zoom() {
        QQuickItem* list = FindPagesList();
        QQuickItem* item = list ? PageItemAt(list, 0) : nullptr;
        if (!item) return -1;
        m_item = item;
        return qRound(item->width() / (kPosterWidth * 4.0 / 3) * 100);
    }

    bool zoomTo(int target, Qt::Key key) {
        g_measures.peakKiB = std::max(g_measures.peakKiB, ResidentKiB("VmRSS:"));
        const int shown = zoom();
        if (shown < 0) return false;
        if (key == Qt::Key_Minus ? shown <= target : shown >= target) return true;
        QQuickWindow* window = m_item->window();
        window->requestActivate();
        QTest::keyClick(window, key, Qt::ControlModifier);
        ++g_measures.presses;
        return false;
    }

    bool start() {
        const Kestrix::PDF::Page page = m_item->property("page").value<Kestrix::PDF::Page>();
        if (!page.IsImageValid()) return false;
        g_measures.startKiB = ResidentKiB("VmRSS:");
        g_measures.peakKiB = g_measures.startKiB;
        return true;
    }

    // Until the sharp region of the largest zoom is shown.
    bool settle() {
        g_measures.peakKiB = std::max(g_measures.peakKiB, ResidentKiB("VmRSS:"));
        const Kestrix::PDF::Page page = m_item->property("page").value<Kestrix::PDF::Page>();
        const auto region = page.GetRegionImage();
        g_measures.done = !region.IsNull() && region.pageSize.width() == int(m_item->width());
        return g_measures.done;
    }

    StepDriver m_driver;
    QQuickItem* m_item = nullptr;
    bool m_gaveUp = false;
};

void BM_ZoomAnA0PosterToTheLargestZoom(benchmark::State& state) {
    QTemporaryDir home;
    const QString poster = home.filePath("poster.pdf");
    if (!WriteStripedPage(poster, kPosterWidth, kPosterHeight)) {
        state.SkipWithError("cannot write the poster");
        return;
    }
    for (auto _ : state) RunProgram(home, {poster}, StartDriverOf<Driver>);
    if (!g_measures.done) {
        state.SkipWithError("the largest zoom was not reached");
        return;
    }
    const double growthMiB = (g_measures.peakKiB - g_measures.startKiB) / 1024.0;
    state.counters["start_MiB"] = g_measures.startKiB / 1024.0;
    state.counters["peak_MiB"] = g_measures.peakKiB / 1024.0;
    state.counters["growth_MiB"] = growthMiB;
    state.counters["growth_to_bound"] = growthMiB / kBoundMiB;
    state.counters["key_presses"] = g_measures.presses;
}
BENCHMARK(BM_ZoomAnA0PosterToTheLargestZoom)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
