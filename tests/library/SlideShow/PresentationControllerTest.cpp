/*
 * Runs whole slide shows: a controller opens a full-screen window on a document in the real hub,
 * and the tests drive that window with keys, buttons and menu actions. Results are read from the
 * windows still visible, the rotations the hub reports and the SlideShowClosed signal. A second
 * fixture adds a recording tracker to see which events an exit or a rotation sends. Windows are
 * found among the application's top-level widgets, so the helpers need exactly one slide show to
 * be open.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <stdexcept>

#include "SlideShowFixtures.h"
#include "Statistic/PresentationStatistic.h"
#include "UI/PresentationWindow.h"
#include "UI/ViewFrame.h"
#include "slideshow/PresentationController.h"

namespace Folvex::Test {
namespace {

using Kestrix::PDF::Presentation::PresentationController;
using Kestrix::PDF::Presentation::PresentationStatistic;
using Kestrix::PDF::Presentation::UI::PresentationWindow;
using Kestrix::PDF::Presentation::UI::ViewFrame;

// Takes visible windows only, because a closed one can stay among the top-level widgets until its
// deferred deletion runs.
std::vector<PresentationWindow*> OpenWindows() {
    std::vector<PresentationWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<PresentationWindow*>(widget); window && window->isVisible())
            windows.push_back(window);
    return windows;
}

class PresentationControllerTest : public ::testing::Test {
public:
    ~PresentationControllerTest() override {
        // The controller goes first, so a window it still has open is closed while the hub and the
        // spy exist. The deferred deletions are then delivered by type, which keeps a leftover
        // window from reaching the next test.
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PresentationWindow* Window() {
        const std::vector<PresentationWindow*> windows = OpenWindows();
        EXPECT_EQ(windows.size(), 1u);
        // With no window open this has recorded a failure and returns null, so callers that use
        // the result directly need a running slide show.
        return windows.empty() ? nullptr : windows.front();
    }
    void PressEsc() { QTest::keyClick(Window()->findChild<ViewFrame*>(), Qt::Key_Escape); }

    // The declaration order matters: the controller is built from documents.hub, and the spy from
    // the controller.
    HubDocuments documents;
    std::unique_ptr<PresentationController> controller =
        std::make_unique<PresentationController>(documents.hub);
    QSignalSpy closed{controller.get(), &PresentationController::SlideShowClosed};
};

TEST_F(PresentationControllerTest, ShowsTheDocumentFullScreenAtThePage) {
    const std::int64_t id = documents.Open({{612, 792}, {612, 792}, {612, 792}});
    controller->EnterSlideShow(static_cast<int>(id), 2);
    PresentationWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_EQ(window->GetCurrentPageIndex(), 2);

    // The page fills the screen's height, centred.
    const QImage shot = window->findChild<ViewFrame*>()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 1), QColor(Qt::blue));
    // On a screen wider in proportion than the 612 x 792 page, the fitted page leaves bands at
    // both sides, so the leftmost column isn't blue.
    EXPECT_NE(shot.pixelColor(0, shot.height() / 2), QColor(Qt::blue));
}

TEST_F(PresentationControllerTest, SecondEntryOnlyRaisesTheOpenSlideShow) {
    const std::int64_t id = documents.Open({{300, 200}, {300, 200}, {300, 200}});
    controller->EnterSlideShow(static_cast<int>(id), 1);
    PresentationWindow* first = Window();
    controller->EnterSlideShow(static_cast<int>(id), 0);
    EXPECT_EQ(Window(), first);
    // The page given to the second call, 0, is ignored while a slide show is open.
    EXPECT_EQ(first->GetCurrentPageIndex(), 1);
}

TEST_F(PresentationControllerTest, ClosingReportsTheLastPageAndUndoesRotations) {
    const std::int64_t id = documents.Open({{300, 200}, {300, 200}, {300, 200}});
    controller->EnterSlideShow(static_cast<int>(id), 0);
    PresentationWindow* window = Window();
    QTest::mousePress(window->findChild<QToolButton*>("rotatePageRight"), Qt::LeftButton);
    QTest::keyClick(window->findChild<ViewFrame*>(), Qt::Key_Down);
    window->findChild<QAction*>("rotatePageLeftAction")->trigger();
    window->findChild<QAction*>("rotatePageLeftAction")->trigger();
    // Page 0 got one right turn, giving 1. Key_Down then moved to page 1, where two left turns
    // lead from 0 through 3 to 2.
    EXPECT_EQ(documents.Rotation(id, 0), 1);
    EXPECT_EQ(documents.Rotation(id, 1), 2);

    PressEsc();
    // The signal has to be out when the key click returns; no event loop is run before the count
    // is read.
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed[0][0].toInt(), 1);
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_EQ(documents.Rotation(id, 0), 0);
    EXPECT_EQ(documents.Rotation(id, 1), 0);

    // A window hidden again before its deferred deletion ends nothing twice.
    window->show();
    window->hide();
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(PresentationControllerTest, ANewSlideShowStartsAfresh) {
    const std::int64_t id = documents.Open({{300, 200}});
    controller->EnterSlideShow(static_cast<int>(id), 0);
    PressEsc();
    // The first window may still await its deletion here, but it is hidden, so Window() finds just
    // the new one.
    controller->EnterSlideShow(static_cast<int>(id), 0);
    ASSERT_NE(Window(), nullptr);
    PressEsc();
    ASSERT_EQ(closed.count(), 2);
    EXPECT_EQ(closed[1][0].toInt(), 0);
}

TEST_F(PresentationControllerTest, NegativeDocumentIdOpensNothing) {
    EXPECT_THROW(controller->EnterSlideShow(-1, 0), std::logic_error);
    EXPECT_TRUE(OpenWindows().empty());
}

TEST_F(PresentationControllerTest, DocumentClosedDuringTheSlideShow) {
    const std::int64_t id = documents.Open({{300, 200}, {300, 200}});
    controller->EnterSlideShow(static_cast<int>(id), 1);
    PresentationWindow* window = Window();
    // Leaves a recorded turn, so that ending the slide show meets one whose document is gone by
    // then.
    window->findChild<QAction*>("rotatePageLeftAction")->trigger();
    Wait(documents.hub->CloseDoument(id));

    auto* view = window->findChild<ViewFrame*>();
    QTest::keyClick(view, Qt::Key_Down);
    window->findChild<QAction*>("rotatePageRightAction")->trigger();
    // Forces a paint at once, when the hub has no page left to give.
    view->grab();
    PressEsc();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(OpenWindows().empty());
}

TEST_F(PresentationControllerTest, EndsAnOpenSlideShowWhenDestroyed) {
    const std::int64_t id = documents.Open({{300, 200}});
    controller->EnterSlideShow(static_cast<int>(id), 0);
    Window()->findChild<QAction*>("rotatePageLeftAction")->trigger();
    controller.reset();
    EXPECT_TRUE(OpenWindows().empty());
    // Destroying the controller closes the window and undoes the turn, but reports no last page.
    // The spy can still be read although its sender is gone.
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(documents.Rotation(id, 0), 0);
}

class PresentationStatisticTest : public PresentationControllerTest {
public:
    void SetUp() override {
        id = static_cast<int>(documents.Open({{300, 200}, {300, 200}}));
        controller->GetStatisticProvider()->SetTracker(tracker);
    }
    template <class T>
    T* Control(const char* name) {
        return Window()->findChild<T*>(name);
    }

    int id = -1;
    // The test's own reference keeps the recorded events readable after the provider has been
    // given another tracker.
    boost::intrusive_ptr<RecordingTracker> tracker = new RecordingTracker;
};

TEST_F(PresentationStatisticTest, ReportsEachExitAndRotationWithItsControl) {
    using Event = RecordingTracker::Event;
    const auto event = [](const char* name, const char* source) {
        return Event{name, {{"SOURCE", source}}};
    };
    struct Case {
        std::function<void(PresentationStatisticTest&)> act;
        std::vector<Event> events;
    };
    const Case cases[] = {
        {[](auto& t) {
             // The lambda is generic, so the type of t is dependent and the call to a member
             // template needs the template keyword.
             QTest::mouseClick(t.template Control<QToolButton>("exitFullScreenButton"),
                               Qt::LeftButton);
         },
         {event("FULLSCREEN_EXIT", "TOOLBAR")}},
        {[](auto& t) { t.PressEsc(); }, {event("FULLSCREEN_EXIT", "HOTKEY")}},
        {[](auto& t) { t.template Control<QAction>("closeAction")->trigger(); },
         {event("FULLSCREEN_EXIT", "CONTEXT_MENU")}},
        {[](auto& t) {
             QTest::mouseClick(t.template Control<QToolButton>("rotatePageLeft"), Qt::LeftButton);
             QTest::mouseClick(t.template Control<QToolButton>("rotatePageRight"), Qt::LeftButton);
             t.template Control<QAction>("rotatePageLeftAction")->trigger();
             t.template Control<QAction>("rotatePageRightAction")->trigger();
             // Closes the window without using a control, so the expected list holds the four
             // rotations and no FULLSCREEN_EXIT.
             t.Window()->close();
         },
         {event("FULLSCREEN_ROTATION", "TOOLBAR"), event("FULLSCREEN_ROTATION", "TOOLBAR"),
          event("FULLSCREEN_ROTATION", "CONTEXT_MENU"),
          event("FULLSCREEN_ROTATION", "CONTEXT_MENU")}},
    };
    for (const Case& c : cases) {
        // Cleared for every case, so each list holds one slide show's events. Each action must
        // also end its slide show, since the next EnterSlideShow would only raise a window left
        // open.
        tracker->events.clear();
        controller->EnterSlideShow(id, 0);
        c.act(*this);
        EXPECT_EQ(tracker->events, c.events);
        EXPECT_TRUE(OpenWindows().empty());
    }
    // Each slide show's window reported once, though the provider outlived them all.
    EXPECT_EQ(closed.count(), 4);
}

TEST_F(PresentationStatisticTest, WithoutTrackerNothingIsSent) {
    controller->GetStatisticProvider()->SetTracker({});
    controller->EnterSlideShow(id, 0);
    QTest::mouseClick(Control<QToolButton>("exitFullScreenButton"), Qt::LeftButton);
    EXPECT_TRUE(tracker->events.empty());
    EXPECT_EQ(closed.count(), 1);
}

}  // namespace
}  // namespace Folvex::Test
