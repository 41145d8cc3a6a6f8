/*
 * Checks the mapping between page coordinates, whose y grows upwards, and view coordinates, whose
 * y grows downwards. A table pins single points in both directions, and a sweep over rotations,
 * zooms and resolutions then checks the extent of the whole page and the round trip from view to
 * page and back. The remaining tests cover displacements, a scale that cannot be inverted, and
 * comparison. Expected points are compared within a small tolerance, since the matrices work in
 * floating point.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "view/CoordinatesTransformer.h"

using Kestrix::PDF::CoordinatesTransformer;

namespace {

constexpr double kTolerance = 1e-9;

// The cast lets the table pass a number outside the four quarter turns, such as 7.
CoordinatesTransformer::Rotation turns(int quarterTurns) {
    return static_cast<CoordinatesTransformer::Rotation>(quarterTurns);
}

void expectNear(const QPointF& actual, const QPointF& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), kTolerance);
    EXPECT_NEAR(actual.y(), expected.y(), kTolerance);
}

struct MappingCase {
    const char* name;
    int rotation;
    QRectF rect;
    double scale;
    double dpi;
    QPointF page;
    QPointF view;
};

// GoogleTest finds this overload by argument type and shows the case's name instead of its raw
// bytes.
void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << c.name;
}

// QRectF calls the smaller y its top, but here that is the page's lower edge: the page's upper
// left corner is (0, 792).
const QRectF kLetter(0, 0, 612, 792);

class PointMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(PointMapping, MapsPageToViewAndBack) {
    const MappingCase& c = GetParam();
    CoordinatesTransformer transformer(turns(c.rotation), c.rect, c.scale, c.dpi);
    expectNear(transformer.PdfToGui(c.page), c.view);
    expectNear(transformer.GuiToPdf(c.view), c.page);
}

// Unturned, a point's view y is its distance below the page's upper edge: with the shifted
// rectangle that edge is 20 + 200 = 220, so (10, 220) lands on (0, 0). A quarter turn swaps the
// axes, so (612, 0) goes to (0, 612), and zoom 2 times 1.5 makes that (0, 1836).
INSTANTIATE_TEST_SUITE_P(
    Table, PointMapping,
    ::testing::Values(
        MappingCase{"TopLeftAtOrigin", 0, kLetter, 1, 1, {0, 792}, {0, 0}},
        MappingCase{"BottomRight", 0, kLetter, 1, 1, {612, 0}, {612, 792}},
        MappingCase{"QuarterTurnTopLeft", 1, kLetter, 1, 1, {0, 792}, {792, 0}},
        MappingCase{"QuarterTurnBottomLeft", 1, kLetter, 1, 1, {0, 0}, {0, 0}},
        MappingCase{"QuarterTurnBottomRight", 1, kLetter, 1, 1, {612, 0}, {0, 612}},
        MappingCase{"HalfTurn", 2, kLetter, 1, 1, {0, 792}, {612, 792}},
        MappingCase{"HalfTurnBottomRight", 2, kLetter, 1, 1, {612, 0}, {0, 0}},
        MappingCase{"ThreeQuarterTurn", 3, kLetter, 1, 1, {0, 792}, {0, 612}},
        MappingCase{"ThreeQuarterTurnTopRight", 3, kLetter, 1, 1, {612, 792}, {0, 0}},
        MappingCase{"ShiftedOrigin", 0, QRectF(10, 20, 100, 200), 1, 1, {10, 220}, {0, 0}},
        MappingCase{"ShiftedOriginTurned", 1, QRectF(10, 20, 100, 200), 1, 1, {10, 20}, {0, 0}},
        MappingCase{"ZoomAndDpi", 0, kLetter, 2, 1.5, {1, 792}, {3, 0}},
        MappingCase{"ZoomAndDpiTurned", 1, kLetter, 2, 1.5, {612, 0}, {0, 1836}},
        MappingCase{"OutOfRangeRotationIsUnturned", 7, kLetter, 1, 1, {0, 792}, {0, 0}}));

TEST(CoordinatesTransformer, ViewExtentFollowsRotationZoomAndDpi) {
    const QRectF rect(0, 0, 612, 792);
    for (int rotation = 0; rotation < 4; ++rotation) {
        for (double scale : {0.5, 1.0, 2.5}) {
            for (double dpi : {1.0, 4.0 / 3.0, 2.0}) {
                SCOPED_TRACE(testing::Message()
                             << "r=" << rotation << " s=" << scale << " d=" << dpi);
                CoordinatesTransformer t(turns(rotation), rect, scale, dpi);
                // The mapped page must start at the view's origin for every rotation; odd quarter
                // turns swap its width and height.
                const QRectF extent = t.getPdfToGuiMatrix().mapRect(rect);
                const bool turned = rotation % 2 == 1;
                EXPECT_NEAR(extent.left(), 0, kTolerance);
                EXPECT_NEAR(extent.top(), 0, kTolerance);
                EXPECT_NEAR(extent.width(), (turned ? 792 : 612) * scale * dpi, kTolerance);
                EXPECT_NEAR(extent.height(), (turned ? 612 : 792) * scale * dpi, kTolerance);
                const QPointF viewPoint(37.5, 81.25);
                expectNear(t.PdfToGui(t.GuiToPdf(viewPoint)), viewPoint);
            }
        }
    }
}

// A displacement is scaled by 2 * 1.5 = 3 and has its y flipped, so (1, 1) becomes (3, -3); a
// translation would wrongly move it with the page.
TEST(CoordinatesTransformer, OffsetMatricesMapDisplacementsOnly) {
    CoordinatesTransformer t(turns(0), QRectF(0, 0, 612, 792), 2, 1.5);
    expectNear(t.getPdfToGuiOffsetMatrix().map(QPointF(1, 1)), {3, -3});
    expectNear(t.getGuiToPdfOffsetMatrix().map(QPointF(3, -3)), {1, 1});
    EXPECT_EQ(t.getPdfToGuiOffsetMatrix().dx(), 0);
    EXPECT_EQ(t.getPdfToGuiOffsetMatrix().dy(), 0);
    EXPECT_EQ(t.GetScale(), 2);
    EXPECT_EQ(t.GetDotsPerInchMultiplier(), 1.5);
}

// A zero scale makes the matrix singular, and the expected inverse is then the identity.
TEST(CoordinatesTransformer, ZeroScaleInvertsToIdentity) {
    CoordinatesTransformer t(turns(0), QRectF(0, 0, 612, 792), 0, 1);
    EXPECT_TRUE(t.getGuiToPdfMatrix().isIdentity());
    EXPECT_TRUE(t.getGuiToPdfOffsetMatrix().isIdentity());
}

TEST(CoordinatesTransformer, Equality) {
    const QRectF rect(0, 0, 595, 842);
    const CoordinatesTransformer base(turns(1), rect, 1.5, 4.0 / 3.0);
    CoordinatesTransformer copy = base;
    EXPECT_TRUE(copy == base);
    copy = copy;
    EXPECT_FALSE(copy != base);

    // Scale and resolution count as different even when they are only 1e-15 apart, so near values
    // must not be merged.
    EXPECT_NE(base, CoordinatesTransformer(turns(1), rect, 1.5 + 1e-15, 4.0 / 3.0));
    EXPECT_NE(base, CoordinatesTransformer(turns(1), rect, 1.5, 4.0 / 3.0 + 1e-15));
    EXPECT_NE(base, CoordinatesTransformer(turns(2), rect, 1.5, 4.0 / 3.0));
    EXPECT_NE(base, CoordinatesTransformer(turns(1), QRectF(0, 0, 595, 841), 1.5, 4.0 / 3.0));
    // The rectangle is compared more loosely: 1e-13 on a width of 595 is rounding noise, whereas a
    // whole unit of height, as above, is a difference.
    EXPECT_EQ(base,
              CoordinatesTransformer(turns(1), QRectF(0, 0, 595 + 1e-13, 842), 1.5, 4.0 / 3.0));
}

}  // namespace
