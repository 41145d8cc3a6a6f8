/*
 * Checks how an object's base matrix and its later edits combine into the one transform it
 * reports. The tests build a PlainObject, apply edits such as Rotate, Scale, Translate, Remove or
 * SetTransform, and read back the matrix or the state. The composition table pins down the order:
 * turn about the centre, stretch from the lower-left corner of the turned box, then move. No
 * document is opened, so the arithmetic is tested without the PDF engine.
 */
#include <gtest/gtest.h>

#include <QPointF>
#include <QRectF>

#include "model/PageObject.h"

using Kestrix::PDF::PageObject;

namespace {

// The smallest concrete PageObject: both overrides give constant answers, so the inherited
// transform and state code runs alone.
class PlainObject : public PageObject {
public:
    using PageObject::PageObject;
    bool HasAnyChanges() const override { return false; }
    bool SaveToPage(const std::shared_ptr<Kestrix::PDF::Pdfium::IDocument>&, unsigned) override {
        return true;
    }
};

// An image placed 100 x 50 points with its lower-left corner at (10, 20).
QMatrix placedImage() {
    return QMatrix(100, 0, 0, 50, 10, 20);
}

// Entries are compared with a tolerance because right angles are not exact in doubles: cos(pi/2)
// comes out near 6e-17, not 0.
void expectMatrixNear(const QMatrix& actual, const QMatrix& expected) {
    constexpr double tolerance = 1e-9;
    EXPECT_NEAR(actual.m11(), expected.m11(), tolerance);
    EXPECT_NEAR(actual.m12(), expected.m12(), tolerance);
    EXPECT_NEAR(actual.m21(), expected.m21(), tolerance);
    EXPECT_NEAR(actual.m22(), expected.m22(), tolerance);
    EXPECT_NEAR(actual.dx(), expected.dx(), tolerance);
    EXPECT_NEAR(actual.dy(), expected.dy(), tolerance);
}

void expectRectNear(const QRectF& actual, const QRectF& expected) {
    constexpr double tolerance = 1e-9;
    EXPECT_NEAR(actual.left(), expected.left(), tolerance);
    EXPECT_NEAR(actual.top(), expected.top(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

// mapRect gives the upright bounding box, so a turned square reports the extent of its corners.
QRectF unitSquareUnder(const QMatrix& m) {
    return m.mapRect(QRectF(0, 0, 1, 1));
}

TEST(PageObject, FreshObject) {
    PlainObject object(placedImage(), PageObject::Parsed);
    EXPECT_EQ(object.GetId(), -1);
    EXPECT_TRUE(object.GetDirtyFlag());
    EXPECT_EQ(object.GetState(), PageObject::Parsed);
    EXPECT_EQ(object.GetObjectType(), PageObject::None);
    EXPECT_EQ(object.GetTransform(), placedImage());
}

// A second Remove must leave the object in the Removed state, not fail or toggle it.
TEST(PageObject, RemoveAppendsToHistoryEvenWhenRemoved) {
    PlainObject object(QMatrix(), PageObject::New);
    object.Remove();
    object.Remove();
    EXPECT_EQ(object.GetState(), PageObject::Removed);
}

// The new base replaces the turn, stretch and move made before it, so the result is newBase
// itself, while the earlier Remove still decides the state.
TEST(PageObject, SetTransformDropsPendingTransformationButKeepsHistory) {
    PlainObject object(placedImage(), PageObject::New);
    object.Rotate(30);
    object.Scale(2, 3);
    object.Translate(5, 6);
    object.Remove();
    const QMatrix newBase(20, 0, 0, 40, 1, 2);
    object.SetTransform(newBase);
    expectMatrixNear(object.GetTransform(), newBase);
    EXPECT_EQ(object.GetState(), PageObject::Removed);
}

// Edits accumulate: 90 - 90 = 0, 2 x 0.5 = 1 and 7 - 7 = 0 leave nothing to apply to the base.
TEST(PageObject, InverseEditsGiveBackTheBase) {
    const QMatrix base(80, 30, -15, 40, 100, 200);  // sheared and turned
    PlainObject object(base, PageObject::New);
    object.Rotate(90);
    object.Rotate(-90);
    object.Scale(2, 2);
    object.Scale(0.5, 0.5);
    object.Translate(7, -3);
    object.Translate(-7, 3);
    expectMatrixNear(object.GetTransform(), base);

    object.Rotate(360);
    expectMatrixNear(object.GetTransform(), base);
}

struct CompositionCase {
    const char* name;
    double rotation;
    double sx, sy;
    double dx, dy;
    QRectF expectedBox;  // page-space box of the unit square
};

class Composition : public ::testing::TestWithParam<CompositionCase> {};

TEST_P(Composition, PlacesTheUnitSquare) {
    const CompositionCase& c = GetParam();
    PlainObject object(placedImage(), PageObject::New);
    object.Rotate(c.rotation);
    object.Scale(c.sx, c.sy);
    object.Translate(c.dx, c.dy);
    expectRectNear(unitSquareUnder(object.GetTransform()), c.expectedBox);
}

// Scaling acts on the page axes after the turn. Turned by -90, the 100 x 50 box becomes 50 x 100
// about its centre (60, 45) and so starts at (35, -5); sy = 3 then makes it 50 x 300 with that
// corner fixed.
INSTANTIATE_TEST_SUITE_P(
    Table, Composition,
    ::testing::Values(
        CompositionCase{"Unchanged", 0, 1, 1, 0, 0, QRectF(10, 20, 100, 50)},
        CompositionCase{"ScaledKeepsLowerLeft", 0, 2, 1, 0, 0, QRectF(10, 20, 200, 50)},
        CompositionCase{"QuarterTurnAboutCentre", 90, 1, 1, 0, 0, QRectF(35, -5, 50, 100)},
        CompositionCase{"QuarterTurnScaledKeepsBoxLowerLeft", 90, 2, 2, 0, 0,
                        QRectF(35, -5, 100, 200)},
        CompositionCase{"HalfTurnScaled", 180, 2, 1, 0, 0, QRectF(10, 20, 200, 50)},
        CompositionCase{"ClockwiseQuarterTurnScaled", -90, 1, 3, 0, 0, QRectF(35, -5, 50, 300)},
        CompositionCase{"TranslationComesLast", 90, 2, 2, 10, -5, QRectF(45, -10, 100, 200)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageObject, AnchorOfTheQuarterTurnIsTheBoxLowerLeftCorner) {
    PlainObject object(placedImage(), PageObject::New);
    object.Rotate(90);
    // a = pi/2: the anchor is the own-space corner (0, 1), which lands at (35, -5).
    EXPECT_EQ(object.GetTransform().map(QPointF(0, 1)), QPointF(35, -5));
}

// A zero matrix has no box to take a corner from. Scaling by 3 must leave the offset at (10, 20),
// not carry it to (30, 60); the move then gives (11, 21).
TEST(PageObject, DegenerateBaseUsesTheOriginAnchor) {
    PlainObject object(QMatrix(0, 0, 0, 0, 10, 20), PageObject::New);
    object.Scale(3, 3);
    object.Translate(1, 1);
    expectMatrixNear(object.GetTransform(), QMatrix(0, 0, 0, 0, 11, 21));
}

}  // namespace
