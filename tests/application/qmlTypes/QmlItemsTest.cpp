/*
 * Checks two Qt Quick items from C++, without loading QML. The dashed rectangle is painted into an
 * image whose pixels are then read. The mouse area is fed pointer positions and buttons through
 * Poll, so its signals follow from the difference between one poll and the next and do not depend
 * on the real mouse.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "DashedBorderRect.h"
#include "TransparentMouseArea.h"

using Kestrix::PDF::QML::DashedBorderRect;
using Kestrix::PDF::QML::TransparentMouseArea;

namespace {

TEST(DashedBorderRect, DrawsItsOutlineOneBorderWidthInside) {
    DashedBorderRect rect;
    rect.setPosition(QPointF(300, 200));  // placement must not move the outline
    rect.setSize(QSizeF(100, 60));
    rect.setBorderWidth(1);
    rect.setRadius(12);
    rect.setColor(Qt::red);
    // The outline moves in by the border width on each side: 100 - 2 * 1 = 98 and 60 - 2 * 1 = 58,
    // starting at (1, 1). The coordinates are the item's own, so its position of (300, 200) plays
    // no part.
    EXPECT_EQ(rect.boundingRect(), QRectF(1, 1, 98, 58));

    QImage image(100, 60, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    rect.paint(&painter);
    painter.end();
    int redOnTopEdge = 0;
    // Row 1 is where the top edge lies. The 60 samples from 20 to 79 stay clear of the corners of
    // radius 12, and the gaps between dashes must leave some of them without red.
    for (int x = 20; x < 80; ++x) redOnTopEdge += qRed(image.pixel(x, 1)) > 0 ? 1 : 0;
    EXPECT_GT(redOnTopEdge, 10);
    EXPECT_LT(redOnTopEdge, 60) << "dashed, not solid";
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "nothing outside the outline";
    EXPECT_EQ(qAlpha(image.pixel(50, 30)), 0) << "not filled";
}

// Shows a window with the area covering x 10 to 110 and y 20 to 70, so that each test can poll
// from a point inside or outside it.
class TransparentMouseAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window.setGeometry(100, 100, 300, 200);
        m_area.setParentItem(m_window.contentItem());
        m_area.setPosition(QPointF(10, 20));
        m_area.setSize(QSizeF(100, 50));
        m_window.show();
        m_window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // Starts each test from a known state, pointer outside and no button held, before any spy
        // is attached.
        m_area.Poll(Outside(), Qt::NoButton);
    }
    // Window point (30, 40) is (20, 20) in the area, after taking off its position of (10, 20).
    QPoint Inside() const { return m_window.mapToGlobal(QPoint(30, 40)); }
    QPoint Outside() const { return m_window.mapToGlobal(QPoint(250, 150)); }

    // The window is declared first so that it outlives the area, which hangs on its content item.
    QQuickWindow m_window;
    TransparentMouseArea m_area;
};

TEST_F(TransparentMouseAreaTest, ReportsEnteringMovingAndLeaving) {
    QSignalSpy enter(&m_area, &TransparentMouseArea::mouseEnter);
    QSignalSpy leave(&m_area, &TransparentMouseArea::mouseLeave);
    QSignalSpy moved(&m_area, &TransparentMouseArea::positionChanged);
    m_area.Poll(Inside(), Qt::NoButton);
    EXPECT_TRUE(m_area.isContainsMouse());
    EXPECT_EQ(m_area.getPosition(), QPoint(20, 20));
    // The same position again must add neither an enter nor a move signal.
    m_area.Poll(Inside(), Qt::NoButton);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(moved.count(), 1) << "only changes are reported";
    m_area.Poll(Outside(), Qt::NoButton);
    EXPECT_FALSE(m_area.isContainsMouse());
    EXPECT_EQ(leave.count(), 1);
}

TEST_F(TransparentMouseAreaTest, HoldingTheLeftButtonTurnsIntoADragAtTheTwentiethPoll) {
    QSignalSpy pressed(&m_area, &TransparentMouseArea::mousePressed);
    QSignalSpy hold(&m_area, &TransparentMouseArea::mousePressedAndHold);
    QSignalSpy drops(&m_area, &TransparentMouseArea::mouseDropItem);
    QSignalSpy drags(&m_area, &TransparentMouseArea::mouseDragItem);
    // Each of these polls reports a drop and none a drag; the change comes with the poll after
    // them.
    for (int poll = 1; poll <= 19; ++poll) m_area.Poll(Inside(), Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(drops.count(), 19);
    EXPECT_EQ(hold.count(), 0);
    // The pointer has moved 5 pixels by the twentieth poll, which shows that the drag carries the
    // press position and not the current one.
    m_area.Poll(Inside() + QPoint(5, 0), Qt::LeftButton);
    EXPECT_EQ(hold.count(), 1);
    ASSERT_EQ(drags.count(), 1);
    EXPECT_EQ(drags.at(0).at(0).toPoint(), Inside()) << "where the press began";
    m_area.Poll(Inside(), Qt::LeftButton);
    EXPECT_EQ(hold.count(), 1) << "once per press";
    EXPECT_EQ(drags.count(), 2);
}

TEST_F(TransparentMouseAreaTest, APressOutsideIsNotReportedButItsReleaseInsideIs) {
    QSignalSpy pressed(&m_area, &TransparentMouseArea::mousePressed);
    QSignalSpy released(&m_area, &TransparentMouseArea::mouseReleased);
    // The button is already down when the pointer comes in, so entering with it held must not
    // count as a new press.
    m_area.Poll(Outside(), Qt::RightButton);
    m_area.Poll(Inside(), Qt::RightButton);
    m_area.Poll(Inside(), Qt::NoButton);
    EXPECT_EQ(pressed.count(), 0);
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released.at(0).at(0).toInt(), int(Qt::RightButton));
}

TEST_F(TransparentMouseAreaTest, ADisabledAreaKeepsItsStateAndIsSilent) {
    m_area.Poll(Inside(), Qt::NoButton);
    m_area.setEnabled(false);
    QSignalSpy leave(&m_area, &TransparentMouseArea::mouseLeave);
    m_area.Poll(Outside(), Qt::NoButton);
    // The pointer is outside by now, but the area still holds what it knew before it was disabled.
    EXPECT_TRUE(m_area.isContainsMouse());
    EXPECT_EQ(leave.count(), 0);
}

}  // namespace
