// Zooms the real program with its toolbar buttons and Control with the wheel: the document
// opens fitted to the width, and every zoom keeps the page point under the view's centre
// (buttons) or under the pointer (wheel) where it was; between pages, the nearest page edge.
// Fit width, once clicked, stays lit through a page change and refits a rotated page.
#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "ProgramUnderTest.h"
#include "UserInput.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

constexpr int kPatience = 20000;

// A page and the height fraction of it under a point of the page view.
struct PagePoint {
    // Stays -1 when the point lies on no page.
    int index = -1;
    double fraction = 0;
};

struct ZoomStep {
    std::string name;
    PagePoint before;
    PagePoint after;
    double widthBefore = 0;
    double widthAfter = 0;
};

// Where a page's bottom edge lies from a pointer in the gap below it, before and after a zoom.
struct GapStep {
    // NAN compares as near to nothing, so an edge that was never measured fails the test.
    double edgeBefore = NAN;
    double edgeAfter = NAN;
    double widthBefore = 0;
    double widthAfter = 0;
};

// The fit width button as the user sees it, with the pointer elsewhere.
struct FitLook {
    std::string when;
    std::string icon;
    int zoom = 0;
    int fitWidth = -1;
};

// Filled by UseZoom while the program runs and checked by the test afterwards, since finished is
// set only at the very end.
struct Outcome {
    int zoomOnOpen = 0;
    int fitWidth = -1;
    std::vector<ZoomStep> steps;
    GapStep gap;
    std::vector<FitLook> fitLooks;
    bool finished = false;
};
Outcome g_outcome;

QQuickItem* List() {
    return FindPagesList();
}
QQuickItem* CurrentPage() {
    QQuickItem* list = List();
    return list ? PageItemAt(list, list->property("currentIndex").toInt()) : nullptr;
}
// Reads "125%" as 125. A hidden field or text that is no number gives 0, which UseZoom takes as
// not ready yet.
int ZoomShown() {
    QQuickItem* field = Visible("zoomInput");
    return field ? field->property("text").toString().remove('%').toInt() : 0;
}

PagePoint PagePointAt(QPointF inView) {
    QQuickItem* list = List();
    // indexAt expects content coordinates, so the scroll offset is added to the point in the view.
    const double x = inView.x() + list->property("contentX").toDouble();
    const double y = inView.y() + list->property("contentY").toDouble();
    int index = -1;
    QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, x),
                              Q_ARG(qreal, y));
    QQuickItem* page = index >= 0 ? PageItemAt(list, index) : nullptr;
    if (!page) return {};
    QQuickItem* delegate = page->parentItem();
    // With the delegate at y 1000 and 800 high, a content y of 1200 gives 0.25. A fraction stays
    // comparable across zooms, where pixel distances do not.
    return {index, (y - delegate->y()) / delegate->height()};
}

// The current page's width once it has stopped changing.
double SettledWidth() {
    double last = -1;
    for (int round = 0; round < 40; ++round) {
        QTest::qWait(100);
        QQuickItem* page = CurrentPage();
        const double width = page ? page->width() : -1;
        // Two equal readings 100 ms apart count as settled. After 40 rounds, about four seconds,
        // the last reading is returned even if it still changes, or -1 without a page.
        if (width == last && width > 0) return width;
        last = width;
    }
    return last;
}

void Zoom(const std::string& name, QPointF anchor, const std::function<void()>& zoom) {
    ZoomStep step{name};
    // Measured before the anchor, so that the page point is not taken from a layout still in
    // motion.
    step.widthBefore = SettledWidth();
    step.before = PagePointAt(anchor);
    zoom();
    // Without this wait SettledWidth could read the old width twice and return before the zoom had
    // taken effect.
    QTest::qWaitFor([&] { return CurrentPage() && CurrentPage()->width() != step.widthBefore; },
                    kPatience);
    step.widthAfter = SettledWidth();
    step.after = PagePointAt(anchor);
    g_outcome.steps.push_back(step);
}

// The bottom edge in the page view's coordinates, the same ones as the pointer's, so the two can
// be subtracted.
double BottomInView(int index) {
    QQuickItem* page = PageItemAt(List(), index);
    if (!page) return NAN;
    QQuickItem* delegate = page->parentItem();
    return delegate->mapToItem(EnclosingPageView(List()), QPointF(0, delegate->height())).y();
}

// Ctrl+wheel with the pointer in the gap below a page near the view's top.
void ZoomOverGap(QQuickItem* list, QQuickItem* view) {
    Click(Visible("nextPageButtonToolbar"));
    QTest::qWait(300);
    Key(list, Qt::Key_Up);
    // The gap under test lies below this page, the one before the current page.
    const int above = list->property("currentIndex").toInt() - 1;
    GapStep& gap = g_outcome.gap;
    gap.widthBefore = SettledWidth();
    // Three pixels below the edge: with the bottom at 40 the pointer is at 43, and edgeBefore is
    // -3.
    const QPointF pointer(view->width() / 2, BottomInView(above) + 3);
    gap.edgeBefore = BottomInView(above) - pointer.y();
    // WheelAt takes a point local to its item, so the pointer is mapped from the view to the list.
    WheelAt(list, list->mapFromItem(view, pointer), 1, Qt::ControlModifier);
    QTest::qWaitFor([&] { return CurrentPage() && CurrentPage()->width() != gap.widthBefore; },
                    kPatience);
    gap.widthAfter = SettledWidth();
    // Uses the pointer's old position on purpose: if the zoom held the edge in place, the distance
    // is still about -3.
    gap.edgeAfter = BottomInView(above) - pointer.y();
}

int FitWidthOfCurrentPage(QQuickItem* view) {
    // The expected zoom in percent: a view 1019 wide and an image 800 wide give 1000 / 800, so
    // 125.
    return static_cast<int>(std::round(
        (view->width() - 19) / CurrentPage()->property("imageOriginalWidth").toDouble() * 100));
}

void LookAtFitWidth(const std::string& when, QQuickItem* view) {
    QTest::mouseMove(view->window(), view->mapToScene(QPointF(view->width() / 2, 100)).toPoint());
    // The zoom follows a page change or a rotation with a delay. If it never matches, the look is
    // recorded all the same, and the test's comparison reports it.
    QTest::qWaitFor([] { return ZoomShown() == FitWidthOfCurrentPage(EnclosingPageView(List())); },
                    kPatience);
    g_outcome.fitLooks.push_back(
        {when, Visible("fitWidthButton")->property("iconSource").toString().toStdString(),
         ZoomShown(), FitWidthOfCurrentPage(view)});
}

// Fit width clicked, the next page, then the current page rotated from its thumbnail's selection.
void KeepFitWidth(QQuickItem* list, QQuickItem* view) {
    Click(Visible("fitWidthButton"));
    LookAtFitWidth("after its click", view);
    const int page = list->property("currentIndex").toInt();
    Click(Visible("nextPageButtonToolbar"));
    QTest::qWaitFor([&] { return list->property("currentIndex").toInt() == page + 1; }, kPatience);
    LookAtFitWidth("after a page change", view);
    QTest::qWaitFor([&] { return ThumbnailAt(page + 1); }, kPatience);
    Click(ThumbnailAt(page + 1));
    // The rotation swaps the page's sides, so a changed image width shows that the turned page has
    // arrived. It must be read before the click.
    const int portraitWidth = CurrentPage()->property("imageOriginalWidth").toInt();
    Click(Visible("turnRightButtonToolbar"));
    QTest::qWaitFor(
        [&] { return CurrentPage()->property("imageOriginalWidth").toInt() != portraitWidth; },
        kPatience);
    LookAtFitWidth("after a rotation", view);
}

void UseZoom() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    if (!QTest::qWaitFor(
            [] {
                QQuickItem* page = CurrentPage();
                return page && page->property("imageOriginalWidth").toInt() > 0 && ZoomShown();
            },
            kPatience))
        return;
    // Called only for its wait; the zoom and the view are read once the layout is at rest.
    SettledWidth();
    QQuickItem* list = List();
    QQuickItem* view = EnclosingPageView(list);
    g_outcome.zoomOnOpen = ZoomShown();
    g_outcome.fitWidth = static_cast<int>(std::round(
        (view->width() - 19) / CurrentPage()->property("imageOriginalWidth").toDouble() * 100));

    // Scrolls down from the first page, so that there is content above the anchor as well; the
    // test requires each anchored page to have an index above 0.
    Wheel(list, -100);
    const QPointF centre(view->width() / 2, view->height() / 2);
    Zoom("zoom in button", centre, [] { Click(Visible("zoomInButton")); });
    // A quarter of the way down, away from the centre, so a wheel zoom that wrongly held the
    // centre would shift this point.
    const QPointF pointer(view->width() / 2, view->height() / 4);
    Zoom("Ctrl+wheel in", pointer,
         [&] { WheelAt(list, list->mapFromItem(view, pointer), 1, Qt::ControlModifier); });
    Zoom("zoom out button", centre, [] { Click(Visible("zoomOutButton")); });
    Zoom("Ctrl+wheel out", pointer,
         [&] { WheelAt(list, list->mapFromItem(view, pointer), -1, Qt::ControlModifier); });
    ZoomOverGap(list, view);
    KeepFitWidth(list, view);
    g_outcome.finished = true;
}

TEST(ZoomEndToEnd, OpensFittedToWidthZoomKeepsTheAnchoredPointAndFitWidthStays) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString pdf = home.filePath("twelve.pdf");
    WriteNumberedPages(pdf, 12);
    EXPECT_EQ(RunProgram(home, {pdf}, StartUserOf<UseZoom>), 0);

    EXPECT_TRUE(g_outcome.finished);
    EXPECT_GT(g_outcome.fitWidth, 0);
    EXPECT_EQ(g_outcome.zoomOnOpen, g_outcome.fitWidth);
    ASSERT_EQ(g_outcome.steps.size(), 4u);
    for (const ZoomStep& step : g_outcome.steps) {
        EXPECT_NE(step.widthAfter, step.widthBefore) << step.name;
        EXPECT_GT(step.before.index, 0) << step.name;
        EXPECT_EQ(step.after.index, step.before.index) << step.name;
        // The tolerance is a hundredth of the page's height: 8 pixels on a page 800 high.
        EXPECT_NEAR(step.after.fraction, step.before.fraction, 0.01) << step.name;
    }
    const GapStep& gap = g_outcome.gap;
    EXPECT_NE(gap.widthAfter, gap.widthBefore);
    EXPECT_NEAR(gap.edgeBefore, -3, 1);
    EXPECT_NEAR(gap.edgeAfter, gap.edgeBefore, 1);
    ASSERT_EQ(g_outcome.fitLooks.size(), 3u);
    for (const FitLook& look : g_outcome.fitLooks) {
        EXPECT_EQ(look.icon, "qrc:/res/fitWidth_active.png") << look.when;
        EXPECT_GT(look.fitWidth, 0) << look.when;
        EXPECT_EQ(look.zoom, look.fitWidth) << look.when;
    }
    // The same view divided by a wider image gives less: 1000 / 800 is 125 percent, 1000 / 1000
    // only 100.
    EXPECT_LT(g_outcome.fitLooks.back().fitWidth, g_outcome.fitLooks.front().fitWidth)
        << "a landscape page fits at a smaller zoom";
}

}  // namespace
