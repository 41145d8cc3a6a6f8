/*
 * Checks the overlay that shows an image object on a page and lets the user move, resize and
 * remove it. The object's matrix is in page points with y up; a CoordinatesTransformer turns it
 * into the overlay's rectangle in view pixels with y down, and drags go the opposite way into the
 * matrix. Most tests call the overlay directly on a fixture with no window, one paints it in a
 * rendered scene, and the last goes through PageItem, which creates overlays itself.
 */
#include <gtest/gtest.h>

#include <QQuickItem>
#include <cmath>

#include "ImageTransformItem.h"
#include "ObjectGeometry.h"
#include "PageItem.h"
#include "RenderedScene.h"
#include "model/Page.h"
#include "model/PageSizeRules.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::QML;

namespace {

// Places a 4 x 2 image on (100, 100)-(300, 200) of an upright 612 x 792 page.
QMatrix placement() {
    // The matrix maps the unit square: (0, 0) goes to (100, 100) and (1, 1) to (300, 200).
    return QMatrix(200, 0, 0, 100, 100, 100);
}

struct OverlayFixture {
    explicit OverlayFixture(double scale = 1.0)
        : transformer(Pdfium::IPage::Rotate0, QRectF(0, 0, 612, 792), scale, 1.0),
          object(QImage(4, 2, QImage::Format_ARGB32), placement(), PageObject::New),
          overlay(&object, &transformer, &parent) {}

    QPointF objectOrigin() const { return object.GetTransform().map(QPointF(0, 0)); }

    CoordinatesTransformer transformer;
    QQuickItem parent;
    ImagePageObject object;
    // Declared last because it is built from pointers to the three members above: they exist
    // before it and are destroyed after it.
    ImageTransformItem overlay;
};

}  // namespace

TEST(ImageOverlay, CoversTheObjectsPlaceInViewSpace) {
    OverlayFixture f;
    // The top edge lies at y 200 in page space, hence at 792 - 200 = 592 from the top of the view.
    EXPECT_EQ(QRectF(f.overlay.x(), f.overlay.y(), f.overlay.width(), f.overlay.height()),
              QRectF(100, 592, 200, 100));
    EXPECT_EQ(f.overlay.objectName(), "ImageTransformItem");
}

TEST(ImageOverlay, PaintsThePictureOverItsPlace) {
    QImage red(4, 2, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const CoordinatesTransformer transformer(Pdfium::IPage::Rotate0, QRectF(0, 0, 612, 792), 1.0,
                                             1.0);
    ImagePageObject object(red, placement(), PageObject::New);
    // Declared after the object and the transformer, so it is destroyed before them.
    RenderedScene scene;
    auto* page = new QQuickItem(scene.root());
    page->setY(-500);  // the overlay at (100, 92)-(300, 192) of the scene
    new ImageTransformItem(&object, &transformer, page);
    const QImage shot = scene.shot();
    EXPECT_EQ(shot.pixelColor(200, 140), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(105, 97), QColor(Qt::red));
    // This point is left of the overlay, whose edge is at x 100, and the next is below it, past y
    // 192. Both must keep the background.
    EXPECT_EQ(shot.pixelColor(50, 140), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(200, 200), QColor(Qt::black));
}

TEST(ImageOverlay, AHugeOverlayPaintsWithinThePageImageBound) {
    OverlayFixture f(100.0);  // 20,000 x 10,000 view pixels
    // The item keeps its full size; only the texture is limited. Without this check a small
    // overlay could meet the bounds trivially.
    ASSERT_EQ(f.overlay.size(), QSizeF(20000, 10000));
    const QSize texture = f.overlay.textureSize();
    EXPECT_LE(texture.width(), kMaxImageSide);
    // Widened to 64 bits before multiplying, so that the product cannot overflow an int.
    EXPECT_LE(qint64(texture.width()) * texture.height(), kMaxImagePixels);
    EXPECT_EQ(texture.width(), 2 * texture.height());
}

TEST(ImageOverlay, DragInViewPixelsMovesTheObjectInPointsAndTheOverlayFollows) {
    OverlayFixture f(2.0);
    const QPointF before = f.objectOrigin();
    const double overlayX = f.overlay.x();
    f.overlay.translateObj(10, 10);
    // At scale 2, 10 view pixels are 5 points, and dragging down lowers y in page space.
    EXPECT_EQ(f.objectOrigin() - before, QPointF(5, -5));
    EXPECT_DOUBLE_EQ(f.overlay.x(), overlayX + 10);
}

// A drag of 20 pixels at scale 1 widens the image from 200 to 220, a factor of 1.1, so the height
// goes from 100 to 110 whatever the vertical drag. A positive value enlarges the image at each
// corner listed, and an unknown corner name acts like rightTop.
TEST(ImageOverlay, CornerResizeKeepsTheOppositeCornerAndIgnoresTheVerticalDrag) {
    struct Case {
        const char* corner;
        // With y up, (0, 1) is the upper left corner, the one opposite rightBottom.
        QPointF fixedPoint;  // in the object's unit square
    };
    const Case cases[] = {{"rightBottom", {0, 1}},
                          {"leftTop", {1, 0}},
                          {"leftBottom", {1, 1}},
                          {"rightTop", {0, 0}},
                          {"elsewhere", {0, 0}}};
    for (const Case& c : cases) {
        OverlayFixture f;
        const QPointF pinned = f.object.GetTransform().map(c.fixedPoint);
        f.overlay.resizeObj(20, 999, c.corner);
        const QMatrix t = f.object.GetTransform();
        EXPECT_NEAR(t.m11(), 220, 1e-9) << c.corner;
        EXPECT_NEAR(t.m22(), 110, 1e-9) << c.corner;
        const QPointF after = t.map(c.fixedPoint);
        EXPECT_NEAR(after.x(), pinned.x(), 1e-9) << c.corner;
        EXPECT_NEAR(after.y(), pinned.y(), 1e-9) << c.corner;
    }
}

TEST(ImageOverlay, ResizeThatWouldBreakTheMatrixIsIgnored) {
    // The three calls cover a zero width, a drag that uses up the whole width of 200, and one that
    // would turn it negative.
    EXPECT_FALSE(ComputeCornerResize(placement(), 0, 20, "leftTop"));
    EXPECT_FALSE(ComputeCornerResize(placement(), 200, -200, "leftTop"));
    EXPECT_FALSE(ComputeCornerResize(placement(), 200, -300, "leftTop"));
    OverlayFixture f;
    const QMatrix before = f.object.GetTransform();
    // A NaN angle would spread into the matrix, and since NaN equals nothing, the comparison below
    // would fail.
    f.overlay.rotateObj(std::nan(""));
    // 200 - 250 would leave a width of -50.
    f.overlay.resizeObj(-250, 0, "rightTop");
    EXPECT_EQ(f.object.GetTransform(), before);
}

TEST(ImageOverlay, RemovedObjectStaysHidden) {
    OverlayFixture f;
    ASSERT_TRUE(f.overlay.isVisible());
    f.overlay.remove();
    EXPECT_FALSE(f.overlay.isVisible());
    // A change signal from the object must not bring a removed overlay back.
    emit f.object.objectChanged();
    EXPECT_FALSE(f.overlay.isVisible());
}

TEST(ImageOverlay, RejectsAMissingTransformerAndQmlConstruction) {
    ImagePageObject object(QImage(1, 1, QImage::Format_ARGB32), placement(), PageObject::New);
    EXPECT_THROW(ImageTransformItem(&object, nullptr, nullptr), std::logic_error);
    // The constructor that takes just a parent has no object to show, so it throws.
    EXPECT_THROW(ImageTransformItem(nullptr), std::logic_error);
}

TEST(ImageOverlay, PageItemKeepsOneOverlayPerImageObject) {
    Page page(
        0, [](int) {}, [](int) {});
    page.SetTransformer(
        CoordinatesTransformer(Pdfium::IPage::Rotate0, QRectF(0, 0, 612, 792), 1.0, 1.0));
    const int id = page.AddPageObject(std::make_shared<ImagePageObject>(
        QImage(4, 2, QImage::Format_ARGB32), placement(), PageObject::New));
    PageItem item;
    item.setPage(QVariant::fromValue(page));
    // The second call passes another copy of the same page and must not add a second overlay for
    // the object.
    item.setPage(QVariant::fromValue(page));
    auto* overlay = qobject_cast<ImageTransformItem*>(item.overlayForId(id));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getObjectId(), id);
    int overlays = 0;
    // Counts the children by name, because overlayForId returns one overlay and would not reveal a
    // duplicate.
    for (QQuickItem* child : item.childItems())
        overlays += child->objectName() == "ImageTransformItem";
    EXPECT_EQ(overlays, 1);
}
