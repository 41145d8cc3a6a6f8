#include <QColor>
#include <QElapsedTimer>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "HeavyPdf.h"
#include "HubFixture.h"
#include "PixelMemory.h"
#include "RecordingObserver.h"
#include "ThreadCpu.h"
#include "Tools.h"

namespace Folvex::Test {
namespace {

using ViewType = IPageInfoObserver::ViewType;

class PageImageTest : public HubTest {
protected:
    void SetUp() override { m_hub->RegisterEventHandler(&m_observer); }
    void TearDown() override { m_hub->UnregisterEventHandler(&m_observer); }

    // Pages pulled from the observer's record in delivery order, without the gate's own render.
    std::vector<std::uint32_t> DeliveredPages(size_t count) {
        std::vector<std::uint32_t> pages;
        for (const auto& image : m_observer.WaitForImages(count + 1)) pages.push_back(image.page);
        pages.erase(pages.begin());
        return pages;
    }

    // A one-page document whose page takes about a second to draw.
    std::int64_t OpenHeavy() {
        const std::string path = PathOf("heavy.pdf");
        EXPECT_TRUE(WriteFile(path, BuildHeavyPdf(1, 26, 4)));
        return Open(path);
    }

    RecordingObserver m_observer;
};

// The worker is the only thread with work: once the process has spent CPU time outside this
// thread, the render asked for runs.
void WaitUntilRenderRuns() {
    const qint64 before = OtherThreadsCpuMs();
    while (OtherThreadsCpuMs() - before < 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Sizes of -1 mean the page's size in points, truncated.
TEST_F(PageImageTest, OwnSizeIsThePageSizeInPointsTruncated) {
    std::vector<FixturePage> pages(2);
    pages[1].width = 595.3;
    pages[1].height = 841.9;
    const std::int64_t id = Open(WritePdf("sizes.pdf", pages));
    EXPECT_EQ(Get(m_hub->GeneratePageImage(id, 0, -1, -1)).size(), QSize(612, 792));
    EXPECT_EQ(Get(m_hub->GeneratePageImage(id, 1, -1, -1)).size(), QSize(595, 841));
    EXPECT_EQ(Get(m_hub->GeneratePageImage(id, 1, 100, -1)).size(), QSize(100, 841));
}

// Sizes that cannot be rendered give a null image instead of a crash; so do bad pages.
TEST_F(PageImageTest, UnrenderableRequestsGiveNullImages) {
    const std::int64_t id = NewDocument(1);
    const struct {
        std::uint32_t page;
        int width, height;
    } cases[] = {{0, 0, 10},  {0, 10, 0},          {0, -5, 10},
                 {0, 10, -2}, {0, 100000, 100000}, {0, 2000000000, 2000000000},
                 {1, 10, 10}, {400, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_TRUE(Get(m_hub->GeneratePageImage(id, c.page, c.width, c.height)).isNull())
            << c.page << " " << c.width << "x" << c.height;
        m_hub->GeneratePageImageAsync(id, c.page, c.width, c.height, IPageInfoObserver::PageView);
    }
    const auto delivered = m_observer.WaitForImages(std::size(cases));
    ASSERT_EQ(delivered.size(), std::size(cases));
    for (const auto& image : delivered) EXPECT_TRUE(image.image.isNull());
    EXPECT_FALSE(Get(m_hub->GeneratePageImage(id, 0, 10, 10)).isNull());
}

// Pages whose box is empty or degenerate: whatever size the page reports, its own-size image
// matches it, and nothing crashes.
TEST_F(PageImageTest, DegeneratePagesRenderAtTheirReportedSize) {
    std::vector<FixturePage> pages(3);
    pages[0].width = pages[0].height = 0;
    pages[1].width = -100;
    pages[2].height = 0.4;
    const std::int64_t id = Open(WritePdf("degenerate.pdf", pages));
    for (std::uint32_t page = 0; page < pages.size(); ++page) {
        const IPDFProvider::PageInfo info = Get(m_hub->GetPageInfo(id, page));
        const QImage image = Get(m_hub->GeneratePageImage(id, page, -1, -1));
        if (int(info.size.width) <= 0 || int(info.size.height) <= 0)
            EXPECT_TRUE(image.isNull()) << page;
        else
            EXPECT_EQ(image.size(), QSize(int(info.size.width), int(info.size.height))) << page;
    }
}

// The image is white where the page draws nothing, and a drawn box lands on the same pixels
// as in MuPDF's own renderer (mutool) at 72 dpi, also on rotated pages.
TEST_F(PageImageTest, PixelsMatchAnIndependentRender) {
    std::vector<FixturePage> pages(2);
    for (auto& page : pages) page.blueBox = {100, 500, 80, 60};
    pages[1].rotate = 90;
    const std::string path = WritePdf("probe.pdf", pages);
    const std::int64_t id = Open(path);
    for (int page = 0; page < 2; ++page) {
        const std::string reference = PathOf("reference" + std::to_string(page) + ".png");
        ASSERT_EQ(RunTool("mutool", {"draw", "-q", "-r", "72", "-o", reference, path,
                                     std::to_string(page + 1)})
                      .exitCode,
                  0);
        const QImage expected(QString::fromStdString(reference));
        const QImage image = Get(m_hub->GeneratePageImage(id, page, -1, -1));
        ASSERT_EQ(image.size(), expected.size()) << page;
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        int blue = 0;
        for (int y = 0; y < image.height(); y += 3) {
            for (int x = 0; x < image.width(); x += 3) {
                const bool isBlue =
                    QColor(image.pixel(x, y)).blue() > 200 && QColor(image.pixel(x, y)).red() < 60;
                const bool expectedBlue = QColor(expected.pixel(x, y)).blue() > 200 &&
                                          QColor(expected.pixel(x, y)).red() < 60;
                if (isBlue != expectedBlue)
                    ADD_FAILURE() << "page " << page << " at " << x << "," << y;
                blue += isBlue;
                if (!isBlue) EXPECT_EQ(image.pixel(x, y), 0xFFFFFFFFu);
            }
        }
        EXPECT_GT(blue, 400) << page;
    }
}

// Page images share recycled pixel memory: an image still held keeps its pixels while other
// pages render, and stays readable after its hub is gone.
TEST_F(PageImageTest, HeldImagesKeepTheirPixels) {
    std::vector<FixturePage> pages(2);
    pages[0].blueBox = {100, 500, 80, 60};
    const std::string path = WritePdf("held.pdf", pages);
    QImage held, expected;
    {
        DocumentHub hub;
        const std::int64_t id = hub.OpenDocument(path, "").get().documentId;
        held = hub.GeneratePageImage(id, 0, 300, 400).get();
        expected = held.copy();
        hub.GeneratePageImage(id, 0, 300, 400).get();  // its memory is free again at once
        for (int round = 0; round < 3; ++round) {
            const QImage white = hub.GeneratePageImage(id, 1, 300, 400).get();
            EXPECT_EQ(white.pixel(68, 132), 0xFFFFFFFFu);
            EXPECT_EQ(held, expected) << round;
            const QImage again = hub.GeneratePageImage(id, 0, 300, 400).get();
            EXPECT_EQ(again, expected) << round;
        }
        hub.CloseDoument(id).get();
    }
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(held, expected);
    EXPECT_NE(expected.pixel(68, 132), 0xFFFFFFFFu);  // the box was drawn
}

// The memory kept for the next renders goes back once the worker has nothing to do, and is kept
// while it works.
TEST_F(PageImageTest, RecycledPixelMemoryIsReleasedWhenTheWorkerIdles) {
    const std::int64_t id = NewDocument(1);
    Get(m_hub->GeneratePageImage(id, 0, 400, 400));  // dropped at once: its memory is kept
    EXPECT_GE(Kestrix::PDF::RecycledImageBytes(), 400u * 400u * 4u);
    const auto patience = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (Kestrix::PDF::RecycledImageBytes() != 0 && std::chrono::steady_clock::now() < patience)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Kestrix::PDF::RecycledImageBytes(), 0u);
}

TEST_F(PageImageTest, AsyncRendersComeLowestPageFirstOnePerPass) {
    const std::int64_t id = NewDocument(8);
    HoldWorker(id);
    for (std::uint32_t page : {7u, 2u, 5u})
        m_hub->GeneratePageImageAsync(id, page, 8, 8, IPageInfoObserver::PageView);
    m_gate.Release();
    EXPECT_EQ(DeliveredPages(3), (std::vector<std::uint32_t>{2, 5, 7}));
}

TEST_F(PageImageTest, RepeatedAsyncRequestIsRenderedOnceAtItsLatestSize) {
    const std::int64_t id = NewDocument(1);
    const std::int64_t other = NewDocument(1);
    HoldWorker(id);
    m_hub->GeneratePageImageAsync(id, 0, 8, 8, IPageInfoObserver::PageView);
    m_hub->GeneratePageImageAsync(id, 0, 20, 30, IPageInfoObserver::PageView);
    m_hub->GeneratePageImageAsync(id, 0, 5, 5, IPageInfoObserver::ThumbnailView);
    m_hub->GeneratePageImageAsync(other, 0, 6, 6, IPageInfoObserver::ThumbnailView);
    m_gate.Release();
    m_observer.WaitForImages(4);
    Barrier();
    const auto images = m_observer.Images();
    ASSERT_EQ(images.size(), 4u);  // the gate's own render first
    std::vector<std::tuple<std::int64_t, ViewType, QSize>> delivered;
    for (size_t i = 1; i < images.size(); ++i)
        delivered.emplace_back(images[i].documentId, images[i].viewType, images[i].image.size());
    std::sort(delivered.begin(), delivered.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    EXPECT_EQ(delivered[0], std::make_tuple(id, IPageInfoObserver::PageView, QSize(20, 30)));
    EXPECT_EQ(delivered[1], std::make_tuple(id, IPageInfoObserver::ThumbnailView, QSize(5, 5)));
    EXPECT_EQ(delivered[2], std::make_tuple(other, IPageInfoObserver::ThumbnailView, QSize(6, 6)));
}

TEST_F(PageImageTest, CancelRemovesOnlyThatDocumentPageAndView) {
    const std::int64_t id = NewDocument(3);
    HoldWorker(id);
    m_hub->GeneratePageImageAsync(id, 1, 8, 8, IPageInfoObserver::PageView);
    m_hub->GeneratePageImageAsync(id, 1, 8, 8, IPageInfoObserver::ThumbnailView);
    m_hub->GeneratePageImageAsync(id, 2, 8, 8, IPageInfoObserver::PageView);
    m_hub->GetPageInfoAsync(id, 1, IPageInfoObserver::PageView);
    m_hub->GetPageInfoAsync(id, 1, IPageInfoObserver::PageView);  // twice: one answer
    m_hub->GetPageInfoAsync(id, 2, IPageInfoObserver::PageView);
    m_hub->CancelAsyncTasks(id, 1, IPageInfoObserver::PageView);
    m_gate.Release();
    m_observer.WaitForImages(3);
    Barrier();
    const auto images = m_observer.Images();
    ASSERT_EQ(images.size(), 3u);
    std::set<std::pair<std::uint32_t, ViewType>> delivered;
    for (size_t i = 1; i < images.size(); ++i)
        delivered.emplace(images[i].page, images[i].viewType);
    EXPECT_EQ(delivered,
              (std::set<std::pair<std::uint32_t, ViewType>>{{1, IPageInfoObserver::ThumbnailView},
                                                            {2, IPageInfoObserver::PageView}}));
    const auto infos = m_observer.Infos();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].page, 2u);
}

TEST_F(PageImageTest, ClosedDocumentIsAnsweredWithEmptyResults) {
    const std::int64_t id = NewDocument(1);
    Get(m_hub->CloseDoument(id));
    m_hub->GeneratePageImageAsync(id, 0, 8, 8, IPageInfoObserver::PageView);
    m_hub->GetPageInfoAsync(id, 0, IPageInfoObserver::PageView);
    const auto images = m_observer.WaitForImages(1);
    const auto infos = m_observer.WaitForInfos(1);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_TRUE(images[0].image.isNull());
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].size.width, 0);
    EXPECT_EQ(infos[0].rect.right, 0);
    EXPECT_EQ(infos[0].rotation, 0);
    const IPDFProvider::PageInfo info = Get(m_hub->GetPageInfo(id, 0));
    EXPECT_EQ(info.size.height, 0);
    EXPECT_EQ(info.rect.top, 0);
}

// The page the user looks at is drawn first: its render goes on when the thumbnail of the page
// is asked for meanwhile, and, put off by a request the user waits for (a page's information),
// it still comes before the thumbnail.
TEST_F(PageImageTest, ThumbnailAskedWhileAPageDrawsComesAfterIt) {
    const std::int64_t id = OpenHeavy();
    for (const bool putOff : {false, true}) {
        m_hub->GeneratePageImageAsync(id, 0, 612, 792, ViewType::PageView);
        WaitUntilRenderRuns();
        m_hub->GeneratePageImageAsync(id, 0, 61, 79, ViewType::ThumbnailView);
        if (putOff) m_hub->GetPageInfoAsync(id, 0, ViewType::ThumbnailView);
        const auto images = m_observer.WaitForImages(putOff ? 4 : 2);
        ASSERT_EQ(images.size(), putOff ? 4u : 2u);
        EXPECT_EQ(images[images.size() - 2].viewType, ViewType::PageView) << putOff;
        EXPECT_EQ(images.back().viewType, ViewType::ThumbnailView) << putOff;
    }
}

// A slow render is stopped by a request for the same page at another size (only the newer
// image is delivered), by a cancellation and by closing, so the worker is soon free again.
TEST_F(PageImageTest, SlowRendersStopForNewerSizesCancellationsAndCloses) {
    const std::int64_t id = OpenHeavy();

    QElapsedTimer clock;
    clock.start();
    m_hub->GeneratePageImageAsync(id, 0, 612, 792, ViewType::PageView);
    WaitUntilRenderRuns();
    m_hub->GeneratePageImageAsync(id, 0, 306, 396, ViewType::PageView);
    const auto delivered = m_observer.WaitForImages(1);
    const qint64 oneRender = clock.elapsed();
    Get(m_hub->GetPageInfo(id, 0));  // the worker has moved on
    ASSERT_EQ(m_observer.WaitForImages(1).size(), 1u);
    EXPECT_EQ(delivered.at(0).image.size(), QSize(306, 396));

    // Each returns once the worker has answered a request queued after the stop.
    const std::function<void()> stops[] = {[&] {
                                               m_hub->CancelAsyncTasks(id, 0, ViewType::PageView);
                                               Get(m_hub->GetPageInfo(id, 0));
                                           },
                                           [&] { Get(m_hub->CloseDoument(id)); }};
    for (const auto& stop : stops) {
        m_hub->GeneratePageImageAsync(id, 0, 612, 792, ViewType::PageView);
        WaitUntilRenderRuns();
        clock.restart();
        stop();
        EXPECT_LT(clock.elapsed(), oneRender / 2) << "one render took " << oneRender << " ms";
    }
    EXPECT_EQ(m_observer.WaitForImages(1).size(), 1u);
}

}  // namespace
}  // namespace Folvex::Test
