// Starts the real program on a file named on its command line: the window goes straight to the
// document, without a start page in any frame, and the engine draws page 1 once, at the zoom it
// is shown at, before any thumbnail.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <mutex>
#include <vector>

#include "ModelController.h"
#include "ProgramUnderTest.h"
#include "documenthub/IPDFProvider.h"
#include "documenthub/IPageInfoObserver.h"

namespace {

using namespace ProgramUnderTest;
using Kestrix::PDF::IPageInfoObserver;

struct Render {
    std::uint32_t page;
    IPageInfoObserver::ViewType view;
    QSize size;
};

// What the engine drew, in order, as it hands it to the page models.
class RenderLog : public IPageInfoObserver {
public:
    void OnPageInfoExtracted(std::int64_t, std::uint32_t, const Kestrix::PDF::Size&,
                             const Kestrix::PDF::Pdfium::IPage::Rotation&,
                             const Kestrix::PDF::Rect&) override {}
    void OnPageImageRendered(std::int64_t, std::uint32_t page, ViewType view,
                             const QImage& image) override {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_renders.push_back({page, view, image.size()});
    }
    std::vector<Render> Renders() {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_renders;
    }

private:
    std::mutex m_lock;
    std::vector<Render> m_renders;
};

struct Outcome {
    int framesWithStartPage = 0;
    int frames = 0;
    std::vector<Render> renders;
    QSize shownPageSize;  // page 1's item in device pixels once drawn
    int tabs = 0;
    bool gaveUp = false;
};
Outcome g_outcome;
RenderLog g_log;

bool HasStartPage(QQuickItem* item) {
    if (item->objectName() == "StartPage") return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), HasStartPage);
}

// Watches the window from its first event on: every frame is checked for a start page, and the
// engine's renders are logged before any document is open.
class Driver : public QObject {
public:
    Driver() : m_driver(steps(), &g_outcome.gaveUp, 60000) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QQuickWindow*>(watched);
        if (window && !m_watched && qmlEngine(window)) {
            m_watched = true;
            connect(window, &QQuickWindow::afterAnimating, this, [window] {
                ++g_outcome.frames;
                if (HasStartPage(window->contentItem())) ++g_outcome.framesWithStartPage;
            });
            const QVariant registry = qmlEngine(window)->rootContext()->contextProperty(
                QStringLiteral("modelController"));
            if (auto* models =
                    qobject_cast<Kestrix::PDF::ModelController*>(registry.value<QObject*>()))
                models->Features().engine->RegisterEventHandler(&g_log);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool thumbnailDrawn() {
        for (const Render& render : g_log.Renders())
            if (render.view == IPageInfoObserver::ThumbnailView) return true;
        return false;
    }
    std::vector<std::function<bool()>> steps() {
        return {[] {
                    QQuickItem* list = FindPagesList();
                    return list && PageItemAt(list, 0) && thumbnailDrawn();
                },
                // A second drawing of page 1 would come now.
                Pause(1500),
                [] {
                    g_outcome.renders = g_log.Renders();
                    // Measured once settled: the item takes a new size a turn after its page.
                    QQuickItem* list = FindPagesList();
                    if (QQuickItem* page = list ? PageItemAt(list, 0) : nullptr) {
                        const qreal ratio = page->window()->effectiveDevicePixelRatio();
                        g_outcome.shownPageSize =
                            (QSizeF(page->width(), page->height()) * ratio).toSize();
                    }
                    QQuickItem* tabs = ItemsNamed("mainWindow").value(0);
                    g_outcome.tabs = tabs ? tabs->property("count").toInt() : -1;
                    return true;
                }};
    }
    bool m_watched = false;
    StepDriver m_driver;
};

TEST(StartUpEndToEndTest, NamedFileOpensWithoutStartPageAndDrawsPageOneOnceBeforeThumbnails) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString file = home.filePath("manual.pdf");
    WriteNumberedPages(file, 40);

    RunProgram(home, {file}, StartDriverOf<Driver>);
    const Outcome& out = g_outcome;
    ASSERT_FALSE(out.gaveUp);
    EXPECT_GT(out.frames, 0);
    EXPECT_EQ(out.framesWithStartPage, 0);
    EXPECT_EQ(out.tabs, 1);

    ASSERT_FALSE(out.renders.empty());
    const Render& first = out.renders.front();
    EXPECT_EQ(first.page, 0u);
    EXPECT_EQ(first.view, IPageInfoObserver::PageView);
    EXPECT_EQ(first.size, out.shownPageSize);
    const auto pageOneDrawings =
        std::count_if(out.renders.begin(), out.renders.end(), [](const Render& render) {
            return render.page == 0 && render.view == IPageInfoObserver::PageView;
        });
    EXPECT_EQ(pageOneDrawings, 1);
}

}  // namespace
