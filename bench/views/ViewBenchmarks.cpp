#include <benchmark/benchmark.h>

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QPainter>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <vector>

#include "QmlTypeRegistrar.h"
#include "model/Page.h"
#include "model/Preview.h"

using namespace Kestrix::PDF;

namespace {

constexpr int kPages = 1000;
constexpr int kRenderMs = 5;

// Pages and thumbnails whose images a worker "renders" (a short sleep and a fill), as the engine
// worker would; counts the pages currently held.
class SyntheticPages : public QAbstractListModel {
public:
    enum Roles { PageRole = Qt::UserRole + 1, PreviewRole };

    SyntheticPages() {
        for (int i = 0; i < kPages; ++i) {
            Page page(
                i, [this](int index) { renderPage(index); },
                [this](int index) { m_held[index] = false; });
            page.SetPageSize(QSize(612, 792));
            m_pages.push_back(page);
            UI::Preview preview(
                i, [this](int index) { renderPreview(index); }, [](int) {});
            preview.SetSize(QSize(116, 150));
            m_previews.push_back(preview);
        }
    }

    ~SyntheticPages() override { QThreadPool::globalInstance()->waitForDone(); }

    int rowCount(const QModelIndex& = {}) const override { return kPages; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == PageRole) return QVariant::fromValue(m_pages[index.row()]);
        if (role == PreviewRole) return QVariant::fromValue(m_previews[index.row()]);
        return {};
    }
    QHash<int, QByteArray> roleNames() const override {
        return {{PageRole, "pageData"}, {PreviewRole, "previewData"}};
    }

    // Pages asked for and not yet released (both happen on the GUI thread).
    int held() const { return static_cast<int>(std::count(m_held.begin(), m_held.end(), true)); }
    std::atomic<int> rendered{0};

private:
    static QImage paintedImage(QSize size, int index) {
        QThread::msleep(kRenderMs);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.fillRect(QRectF(size.width() * 0.1, size.height() * 0.3, size.width() * 0.4,
                                size.height() * 0.4),
                         QColor(40, 90, 200));
        painter.drawText(QRectF(0, 0, size.width(), size.height() * 0.2), Qt::AlignCenter,
                         QString("Page %1").arg(index + 1));
        return image;
    }
    // The worker writes through the GUI thread's handles: their stores are thread-safe.
    void renderPage(int index) {
        m_held[index] = true;
        QThreadPool::globalInstance()->start([this, index] {
            m_pages[index].SetStaticsImage(paintedImage(QSize(612, 792), index));
            ++rendered;
        });
    }
    void renderPreview(int index) {
        QThreadPool::globalInstance()->start(
            [this, index] { m_previews[index].SetImage(paintedImage(QSize(116, 150), index)); });
    }

    std::vector<Page> m_pages;
    std::vector<UI::Preview> m_previews;
    std::vector<bool> m_held = std::vector<bool>(kPages, false);
};

const char* kQml = R"(
import QtQuick 2.15
import kestrix.qmlitems 1.0
Row {
    width: 900; height: 700
    property alias pages: pages
    property alias thumbnails: thumbnails
    ListView {
        id: pages; objectName: "pages"; width: 650; height: 700; spacing: 10
        model: pagesModel
        delegate: PageItem { width: 612; height: 792; page: model.pageData }
    }
    GridView {
        id: thumbnails; width: 250; height: 700; cellWidth: 178; cellHeight: 194; cacheBuffer: 0
        model: pagesModel
        delegate: PageListItem { preview: model.previewData }
    }
}
)";

// Ticks every millisecond on the GUI thread and keeps the longest gap between ticks.
struct StallMeter {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    StallMeter() {
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        clock.start();
        timer.start();
    }
};

void runFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // No event loop runs here, so delegates that left the view are deleted by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

struct Scene {
    SyntheticPages model;
    QQuickView view;
    Scene() {
        static const bool registered = (QML::QmlTypeRegistrar::GetInstance().RegisterAll(), true);
        (void)registered;
        view.rootContext()->setContextProperty("pagesModel", &model);
        view.setResizeMode(QQuickView::SizeViewToRootObject);
        QQmlComponent component(view.engine());
        component.setData(kQml, QUrl());
        view.setContent(QUrl(), &component, component.create());
        view.show();
    }
    QQuickItem* item(const char* name) {
        return view.rootObject()->property(name).value<QQuickItem*>();
    }
};

void BM_FirstPagePainted(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        Scene scene;
        while (scene.model.rendered.load() == 0) QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_FirstPagePainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrollPagesAndThumbnails(benchmark::State& state) {
    for (auto _ : state) {
        Scene scene;
        runFor(300);  // start-up and the first pages, measured by BM_FirstPagePainted
        StallMeter meter;
        QQuickItem* pages = scene.item("pages");
        QQuickItem* thumbnails = scene.item("thumbnails");
        int mostHeld = 0;
        for (int step = 0; step < 200; ++step) {
            pages->setProperty("contentY", step * 400.0);
            thumbnails->setProperty("contentY", step * 970.0);
            runFor(10);
            mostHeld = std::max(mostHeld, scene.model.held());
        }
        // A look at the scrolled view, for checking the painting by eye.
        const QString shot = qEnvironmentVariable("VIEWS_BENCH_SCREENSHOT");
        if (!shot.isEmpty()) scene.view.grabWindow().save(shot);
        state.counters["longest_gui_stall_ms"] = meter.longest;
        state.counters["most_pages_held"] = mostHeld;
        state.counters["thumbnail_stall_over_50ms"] = meter.longest > 50 ? 1 : 0;
    }
}
BENCHMARK(BM_ScrollPagesAndThumbnails)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
