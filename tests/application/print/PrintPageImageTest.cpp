/*
 * Checks how one page becomes an image for the printer, with a mock provider standing in for the
 * engine. The page size and printable area decide the pixel size requested from the provider and
 * whether the returned image is turned. The mock answers with a marked image of exactly the
 * requested size, so both the request and the turn can be seen. Failures must end as a null image,
 * not as an exception.
 */
#include <gmock/gmock.h>

#include "MockPDFProvider.h"
#include "model/PrintPageImage.h"

using namespace Kestrix::PDF;
using ::testing::_;
using Testing::MockPDFProvider;

namespace {

constexpr std::int64_t kDocument = 7;

// A white page image with a red pixel at its top left corner, so that a turn shows.
QImage markedImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    return image;
}

}  // namespace

TEST(PrintPageImage, PagesFillThePrintableAreaAndTurnToThePapersOrientation) {
    struct Case {
        const char* name;
        QSizeF page;
        QSize target, rendered, returned;
        bool turned;
    };
    // A turned page is fitted to the area with its sides swapped, then rotated. For 842 x 595 on
    // 2400 x 3300 the fit is into 3300 x 2400, which gives 3300 x 2331 (595 * 3300 / 842 = 2331.9,
    // cut), returned as 2331 x 3300. A square page counts as portrait, so it is turned on
    // landscape paper although its size stays the same.
    const Case cases[] = {
        {"portrait page, portrait paper",
         {595, 842},
         {2400, 3300},
         {2331, 3300},
         {2331, 3300},
         false},
        {"landscape page, portrait paper",
         {842, 595},
         {2400, 3300},
         {3300, 2331},
         {2331, 3300},
         true},
        {"landscape page, landscape paper",
         {842, 595},
         {3300, 2400},
         {3300, 2331},
         {3300, 2331},
         false},
        {"square page, landscape paper",
         {500, 500},
         {3300, 2400},
         {2400, 2400},
         {2400, 2400},
         true},
        {"square page, portrait paper",
         {500, 500},
         {2400, 3300},
         {2400, 2400},
         {2400, 2400},
         false},
        {"low resolution area", {595, 842}, {1200, 1650}, {1165, 1650}, {1165, 1650}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MockPDFProvider provider;
        // The exact width and height are part of the expectation, so a request in the unturned
        // size fails here even if the final image would have the right size.
        EXPECT_CALL(provider, GeneratePageImage(kDocument, 4u, c.rendered.width(),
                                                c.rendered.height(), IPageInfoObserver::PrintView))
            .WillOnce([](const std::int64_t&, std::uint32_t, int width, int height,
                         IPageInfoObserver::ViewType) {
                return Testing::ready(markedImage(width, height));
            });

        // The area starts at (10, 10), and the offset must not change the requested size.
        const QImage image = Printing::RenderPageForPrint(provider, kDocument, 4, c.page,
                                                          QRect(QPoint(10, 10), c.target));
        ASSERT_EQ(image.size(), c.returned);
        // Turning by +90 degrees carries the top left corner to the top right.
        const QPoint marker = c.turned ? QPoint(image.width() - 1, 0) : QPoint(0, 0);
        EXPECT_EQ(image.pixel(marker), qRgb(255, 0, 0));
    }
}

TEST(PrintPageImage, APageThatCannotBeRenderedGivesANullImage) {
    MockPDFProvider provider;
    // The two one-time actions also set the expected number of calls to two. The first returns a
    // null image and the second a future holding an exception; a third call would fail the test.
    EXPECT_CALL(provider, GeneratePageImage(_, _, _, _, _))
        .WillOnce([](auto&&...) { return Testing::ready(QImage()); })
        .WillOnce([](auto&&...) -> BridgeFuture<QImage> {
            BridgePromise<QImage> failed;
            failed.set_exception(std::make_exception_ptr(std::runtime_error("closed")));
            return failed.get_future();
        });
    const QRect area(0, 0, 2400, 3300);
    // This landscape page on portrait paper would be turned, so the null image has to pass through
    // that path too.
    EXPECT_TRUE(Printing::RenderPageForPrint(provider, kDocument, 0, {842, 595}, area).isNull());
    EXPECT_TRUE(Printing::RenderPageForPrint(provider, kDocument, 1, {595, 842}, area).isNull());
    // A page without area is not sent to the engine at all.
    EXPECT_TRUE(Printing::RenderPageForPrint(provider, kDocument, 2, {0, 0}, area).isNull());
}
