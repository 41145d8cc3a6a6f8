/*
 * Compares the page geometry reported by the hub with known values, once through the returned
 * future and once through an observer. Expected values for the rotations come from mutool, run on
 * the same file. The box stays in the page's unrotated coordinates while the size is that of the
 * page as shown, so width and height swap at 90 and 270 degrees.
 */
#include <QImage>
#include <QRegularExpression>

#include "HubFixture.h"
#include "Tools.h"

namespace Folvex::Test {
namespace {

class PageInfoTest : public HubTest {};

// The edges are in the order in which the pattern below captures them. `rotate` is in degrees and
// may lie outside 0 to 359.
struct MutoolPage {
    double left, bottom, right, top;
    int rotate;
};

// The page boxes and rotations as `mutool pages` reports them.
std::vector<MutoolPage> MutoolPages(const std::string& path) {
    const QString output = QString::fromStdString(RunTool("mutool", {"pages", path}).output);
    std::vector<MutoolPage> pages;
    // The rotation must directly follow the box, so one match is one page. A page lacking either
    // is left out, which the caller notices by comparing counts.
    const QRegularExpression box(
        "<MediaBox l=\"([-\\d.]+)\" b=\"([-\\d.]+)\" r=\"([-\\d.]+)\" t=\"([-\\d.]+)\" />\\s*"
        "<Rotate v=\"(-?\\d+)\" />");
    for (auto it = box.globalMatch(output); it.hasNext();) {
        const auto m = it.next();
        pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble(),
                         m.captured(5).toInt()});
    }
    return pages;
}

// Size, box and rotation of pages in every rotation, also with a box away from the origin,
// against mutool: its page list for box and rotation, its 72-dpi render for the shown size.
TEST_F(PageInfoTest, GeometryOfEveryRotationMatchesMutool) {
    std::vector<FixturePage> pages;
    for (int rotate : {0, 90, 180, 270, -90, 450}) {
        FixturePage page;
        // With a corner away from the origin, a width mistaken for the right edge would show up.
        page.left = 10;
        page.bottom = -20;
        page.width = 100;
        page.height = 200;
        page.rotate = rotate;
        pages.push_back(page);
    }
    const std::string path = WritePdf("rotations.pdf", pages);
    const std::vector<MutoolPage> expected = MutoolPages(path);
    ASSERT_EQ(expected.size(), pages.size());
    const std::int64_t id = Open(path);
    for (std::uint32_t i = 0; i < pages.size(); ++i) {
        const IPDFProvider::PageInfo info = Get(m_hub->GetPageInfo(id, i));
        // In C++ the remainder keeps the sign, hence the added 360: -90 becomes 270 and gives 3
        // turns, while 450 becomes 90 and gives 1.
        const int quarterTurns = ((expected[i].rotate % 360 + 360) % 360) / 90;
        EXPECT_EQ(info.rotation, quarterTurns) << i;
        EXPECT_DOUBLE_EQ(info.rect.left, expected[i].left) << i;
        EXPECT_DOUBLE_EQ(info.rect.bottom, expected[i].bottom) << i;
        EXPECT_DOUBLE_EQ(info.rect.right, expected[i].right) << i;
        EXPECT_DOUBLE_EQ(info.rect.top, expected[i].top) << i;

        const std::string png = PathOf("page" + std::to_string(i) + ".png");
        // At 72 dpi one pixel is one point, so the picture's size can be compared directly. mutool
        // counts pages from 1, the hub from 0.
        RunTool("mutool", {"draw", "-q", "-r", "72", "-o", png, path, std::to_string(i + 1)});
        const QImage shown(QString::fromStdString(png));
        EXPECT_DOUBLE_EQ(info.size.width, shown.width()) << i;
        EXPECT_DOUBLE_EQ(info.size.height, shown.height()) << i;
    }
}

TEST_F(PageInfoTest, AsyncInfoReachesObserversWithTheSameValues) {
    std::vector<FixturePage> pages(1);
    pages[0].rotate = 270;
    const std::int64_t id = Open(WritePdf("one.pdf", pages));
    struct Capture : WorkerGate {
        std::promise<std::tuple<Kestrix::PDF::Size, int, Kestrix::PDF::Rect>> info;
        void OnPageInfoExtracted(std::int64_t, std::uint32_t, const Kestrix::PDF::Size& size,
                                 const Kestrix::PDF::Pdfium::IPage::Rotation& rotation,
                                 const Kestrix::PDF::Rect& rect) override {
            // The tuple holds copies, so the values outlive the references passed in. A promise
            // can be set only once, which suits the single request made.
            info.set_value({size, rotation, rect});
        }
    } capture;
    m_hub->RegisterEventHandler(&capture);
    m_hub->GetPageInfoAsync(id, 0, IPageInfoObserver::ThumbnailView);
    // Taking the future after the request is fine, as the promise keeps a value that arrives
    // earlier.
    auto future = capture.info.get_future();
    const auto [size, rotation, rect] = Get(future);
    m_hub->UnregisterEventHandler(&capture);
    // 270 degrees is 3 quarter turns: the 612 by 792 page is shown as 792 by 612, while its box
    // keeps 612 and 792.
    EXPECT_EQ(rotation, 3);
    EXPECT_EQ(size.width, 792);
    EXPECT_EQ(size.height, 612);
    EXPECT_EQ(rect.top, 792);
    EXPECT_EQ(rect.right, 612);
}

}  // namespace
}  // namespace Folvex::Test
