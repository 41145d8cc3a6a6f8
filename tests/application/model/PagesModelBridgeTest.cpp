/*
 * Runs the page model against the real document hub and PDF files written on the spot, so that
 * rendering, page counting and closing go through the engine's worker. Answers arrive through the
 * event loop, so the tests wait on signals before they compare sizes or images. The fixture opens
 * a three-page document for each test, and further files go into its temporary directory.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

#include "HeavyPdf.h"
#include "PagesModelBridgeFixture.h"
#include "ThreadCpu.h"
#include "model/DocumentView.h"
#include "model/PageOperations.h"
#include "model/PageTechData.h"
#include "model/PagesModel.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Testing;
using Kestrix::ioPath;

namespace {

TEST_F(PagesModelBridge, ShownPagesAndThumbnailsGetTheirOwnSizesAndImages) {
    auto model = makeModel(documentId);
    ASSERT_EQ(model->rowCount(), 3);
    std::vector<Page> pages;
    std::vector<UI::Preview> thumbnails;
    for (int i = 0; i < 3; ++i) {
        pages.push_back(model->GetPageData(i));
        thumbnails.push_back(model->GetPageTechData().GetPreviews()[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Page& page = pages[static_cast<std::size_t>(i)];
        UI::Preview& thumbnail = thumbnails[static_cast<std::size_t>(i)];
        // The spies have to exist before the handles are activated and read, or an early answer
        // would go unnoticed.
        QSignalSpy pageImage(&page, &Page::ImageChanged);
        QSignalSpy thumbnailImage(&thumbnail, &UI::Preview::PreviewImageChanged);
        page.Activate();
        thumbnail.Activate();
        page.GetStaticsImage();
        thumbnail.GetImage();
        // wait only sees signals emitted after it starts. The thumbnail's image may arrive while
        // the page's is being waited for, so the count is looked at first.
        ASSERT_TRUE(pageImage.count() > 0 || pageImage.wait(10000));
        ASSERT_TRUE(thumbnailImage.count() > 0 || thumbnailImage.wait(10000));

        const QSizeF points = kPageSizes[static_cast<std::size_t>(i)];
        const QSize view =
            PageViewSize({points.width(), points.height()}, model->View().GetScaleData());
        EXPECT_EQ(page.GetPageSize(), view);
        EXPECT_TRUE(page.IsImageValid());
        EXPECT_EQ(page.GetStaticsImage().size(), view);
        // 162 and 116 are the values makeModel passes to the model; the two places have to agree.
        const QSize box = ThumbnailBox({points.width(), points.height()}, 162, 116);
        EXPECT_EQ(thumbnail.GetSize(), box);
        EXPECT_EQ(thumbnail.GetImage().size(), box);
        EXPECT_EQ(model->View().GetPageCurrentWidth(i), RoleSize(points.width(), 4.0 / 3.0));
    }
}

// The page tree's /Count is a claim; only pages the engine reaches become rows.
TEST_F(PagesModelBridge, PageCountIsWhatThePageTreeHolds) {
    struct Case {
        int pages;
        long long claimed;
    };
    // The claims are far too high, one too high and exact. Each claim also names its file, so the
    // values have to differ.
    for (const Case& c : {Case{1, 2147483647LL}, Case{3, 4}, Case{2, 2}}) {
        SCOPED_TRACE(c.claimed);
        const QString file = dir.filePath(QString("claims-%1.pdf").arg(c.claimed));
        writeClaimingDocument(file, c.pages, c.claimed);
        const std::int64_t id = open(file);
        ASSERT_GE(id, 0);
        auto model = makeModel(id);
        ASSERT_EQ(model->rowCount(), c.pages);
        EXPECT_EQ(model->Operations().GetPageSize(static_cast<unsigned>(c.pages - 1)).height, 792);
    }
    // A page reached through shared nodes counts at most once per object of the file.
    const QString shared = dir.filePath("shared-tree.pdf");
    // Thirty levels give 2^30, about a billion, paths to one page, yet the file has 32 objects:
    // the catalog, 30 nodes and the page. A count that followed each path would break the upper
    // limit.
    writeSharedTreeDocument(shared, 30);
    const std::int64_t id = open(shared);
    ASSERT_GE(id, 0);
    EXPECT_LE(hub->GetPageCount(id), 32);
    EXPECT_GE(hub->GetPageCount(id), 1);
}

// While the worker draws a page for seconds, the GUI thread's timer keeps firing and the
// pointer's hit tests answer at once.
TEST_F(PagesModelBridge, SlowRenderNeverHoldsUpTheGuiThread) {
    const QString heavy = dir.filePath("heavy.pdf");
    QFile file(heavy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(Folvex::Test::BuildHeavyPdf(1, 30, 4)));
    file.close();
    auto model = makeModel(open(heavy));
    Page page = model->GetPageData(0);
    page.Activate();
    QSignalSpy image(&page, &Page::ImageChanged);

    QElapsedTimer clock;
    qint64 lastTick = 0, longestGap = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Keeps the longest time between two ticks; a blocked GUI thread shows up as one long gap,
        // which the next tick records.
        longestGap = std::max(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    clock.start();
    ticker.start();
    const qint64 workedBefore = OtherThreadsCpuMs();
    page.GetStaticsImage();  // the worker starts drawing
    // The hit tests prove something only if they run during the drawing, so this waits until the
    // other threads have used 50 ms of processor time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return OtherThreadsCpuMs() - workedBefore >= 50; }, 60000));
    QElapsedTimer hover;
    hover.start();
    // Twenty positions with three questions each make 60 calls. If one of them waited for the
    // worker, the loop would last about as long as the rest of the render.
    for (int x = 10; x < 30; ++x) {
        model->isInsideLinkArea(0, x, 10);
        model->isInsideObject(0, x, 10, 1);
        model->typeInsideFormField(0, x, 10);
    }
    const qint64 hoverTime = hover.elapsed();
    ASSERT_TRUE(image.wait(60000));
    const qint64 renderTime = clock.elapsed();
    // The limit is a share of the render time, so it holds on slow and fast machines: a render of
    // 2000 ms allows 500 ms.
    EXPECT_LT(hoverTime, renderTime / 4) << "the render took " << renderTime << " ms";
    EXPECT_LT(longestGap, renderTime / 4) << "the render took " << renderTime << " ms";
}

TEST_F(PagesModelBridge, AnswersForOneDocumentNeverReachAnother) {
    const QString secondPath = dir.filePath("second.pdf");
    writeDocument(secondPath);
    const auto second = hub->OpenDocument(ioPath(secondPath.toStdString()), "").get();
    ASSERT_GE(second.documentId, 0);
    auto first = makeModel(documentId);
    auto other = makeModel(second.documentId);

    // Both documents have the same pages and both handles have index 1, so only the document id
    // can keep the answers apart.
    Page shown = first->GetPageData(1);
    Page idle = other->GetPageData(1);
    idle.Activate();  // shown by a view, but never asked to paint
    QSignalSpy idleImage(&idle, &Page::ImageChanged);
    QSignalSpy shownImage(&shown, &Page::ImageChanged);
    shown.Activate();
    shown.GetStaticsImage();
    ASSERT_TRUE(shownImage.wait(10000));
    // Gives an answer sent to the wrong model the chance to arrive before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(idleImage.count(), 0);
    EXPECT_FALSE(idle.IsImageValid());
}

TEST_F(PagesModelBridge, ClosingTheModelRecordsThePageAndReopeningRestoresIt) {
    {
        // The inner scope destroys the model, which records the page and closes the document
        // before the file is opened again. The settings object belongs to the fixture and carries
        // the page over.
        auto model = makeModel(documentId);
        model->setCurrentPageIndex(2);
    }
    const auto reopened = hub->OpenDocument(ioPath(path.toStdString()), "").get();
    ASSERT_GE(reopened.documentId, 0);
    auto model = makeModel(reopened.documentId);
    // The signal is emitted during RestoreDocState, so the spy has to be in place first; its first
    // argument is the page index.
    QSignalSpy destination(model.get(), &PagesModel::showDestination);
    model->View().RestoreDocState();
    ASSERT_EQ(destination.count(), 1);
    EXPECT_EQ(destination.at(0).at(0).toInt(), 2);
}

}  // namespace
