/*
 * Drives the slide show window by itself, with a list of plain images as its model and no
 * controller or document. Load() gives the window a new model, then the tests press buttons, send
 * keys or trigger actions, and compare the page index with the text in the page edit. Other tests
 * follow the signals the window sends outward for rotating and hiding, the context menu, and the
 * toolbar that slides out of sight. Page indexes count from 0, while the edit shows them from 1.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "ImageListModel.h"
#include "UI/PresentationWindow.h"
#include "UI/ViewFrame.h"

namespace Folvex::Test {
namespace {

using Kestrix::PDF::Presentation::UI::PresentationWindow;
using Kestrix::PDF::Presentation::UI::ViewFrame;

class PresentationWindowTest : public ::testing::Test {
public:
    void Load(int rows) {
        model = std::make_unique<ImageListModel>(rows);
        window.SetModel(model.get());
    }
    template <class T>
    T* Child(const char* name) {
        // A missing child is recorded as a failure under its name, but null is still returned, so
        // a caller that dereferences it needs the name to be right.
        T* child = window.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QLineEdit* Edit() { return Child<QLineEdit>("currentPageEdit"); }
    ViewFrame* View() { return window.findChild<ViewFrame*>(); }
    void Press(const char* button) {
        // Sends the press without a release, because paging and rotating act on the press already.
        QTest::mousePress(Child<QToolButton>(button), Qt::LeftButton);
    }

    // Declared before the window, so that it's destroyed after it and the window never outlives
    // its last model in teardown.
    std::unique_ptr<ImageListModel> model;
    PresentationWindow window;
};

TEST_F(PresentationWindowTest, ModelSetsUpCounterAndFirstPage) {
    Load(12);
    EXPECT_EQ(Child<QLabel>("totalPageCounter")->text(), "/ 12");
    EXPECT_EQ(Edit()->text(), "1");
    EXPECT_EQ(window.GetCurrentPageIndex(), 0);
}

TEST_F(PresentationWindowTest, PageRequestsWrapAndClamp) {
    struct NavigationCase {
        const char* name;
        int rows;
        // Passed to SetCurrentPage as it is, so it may lie outside the rows: with 12 rows, 40 ends
        // at index 11 and -5 at index 0.
        int start;
        std::function<void(PresentationWindowTest&)> act;
        std::int64_t shown;
        QString edit;
    };
    const NavigationCase cases[] = {
        {"next on the last page", 12, 11, [](auto& t) { t.Press("nextPageButton"); }, 0, "1"},
        {"previous on the first page", 12, 0, [](auto& t) { t.Press("prevPageButton"); }, 11, "12"},
        {"next in the middle", 12, 4, [](auto& t) { t.Press("nextPageButton"); }, 5, "6"},
        {"a page past the end", 12, 40, [](auto&) {}, 11, "12"},
        {"a negative page", 12, -5, [](auto&) {}, 0, "1"},
        {"End in the view", 12, 3, [](auto& t) { QTest::keyClick(t.View(), Qt::Key_End); }, 11,
         "12"},
        {"Home in the view", 12, 3, [](auto& t) { QTest::keyClick(t.View(), Qt::Key_Home); }, 0,
         "1"},
        {"a click in the view", 12, 3, [](auto& t) { QTest::mouseClick(t.View(), Qt::LeftButton); },
         4, "5"},
        {"typing 9 and 9", 12, 3,
         [](auto& t) {
             // With the text selected, the digits replace the "4" shown for index 3. Page 99 of 12
             // is then clamped to the last page, and the edit is rewritten to "12".
             t.Edit()->selectAll();
             QTest::keyClicks(t.Edit(), "99");
         },
         11, "12"},
        {"clearing the edit keeps the page", 12, 5,
         [](auto& t) {
             // Removing the whole text makes the edit show "1", yet the window stays at index 5:
             // an emptied edit is no page request.
             t.Edit()->selectAll();
             QTest::keyClick(t.Edit(), Qt::Key_Backspace);
         },
         5, "1"},
        {"Enter after clearing", 12, 5,
         [](auto& t) {
             t.Edit()->selectAll();
             QTest::keyClick(t.Edit(), Qt::Key_Backspace);
             // Enter takes the "1" left in the edit as a request, so the window now does move to
             // index 0.
             QTest::keyClick(t.Edit(), Qt::Key_Return);
         },
         0, "1"},
        {"a document without pages", 0, 3, [](auto&) {}, -1, "0"},
    };
    for (const NavigationCase& c : cases) {
        // All cases share one window, so each loads its own model and sets its start page before
        // acting.
        Load(c.rows);
        window.SetCurrentPage(c.start);
        c.act(*this);
        EXPECT_EQ(window.GetCurrentPageIndex(), c.shown) << c.name;
        EXPECT_EQ(Edit()->text(), c.edit) << c.name;
    }
}

// The glyphs are resources of the library; one that is not registered leaves blank buttons.
TEST_F(PresentationWindowTest, EveryToolbarButtonShowsItsGlyph) {
    const QList<QToolButton*> buttons = window.findChildren<QToolButton*>();
    // Without buttons the loop below would check nothing and the test would pass.
    ASSERT_FALSE(buttons.isEmpty());
    for (const QToolButton* button : buttons)
        EXPECT_FALSE(button->icon().pixmap(24, 24).isNull()) << button->objectName().toStdString();
}

TEST_F(PresentationWindowTest, WithoutModelPageRequestsDoNothing) {
    Load(5);
    window.SetCurrentPage(2);
    window.ResetModel();
    Press("nextPageButton");
    QTest::keyClick(View(), Qt::Key_End);
    // The index stays at 2 after the model is taken away; neither the button nor the End key moves
    // it.
    EXPECT_EQ(window.GetCurrentPageIndex(), 2);
}

TEST_F(PresentationWindowTest, OnePageDocumentDisablesPaging) {
    Load(1);
    window.show();
    EXPECT_FALSE(Child<QToolButton>("nextPageButton")->isEnabled());
    EXPECT_FALSE(Child<QToolButton>("prevPageButton")->isEnabled());
    // A single page leaves nowhere to go, but it can still be turned.
    EXPECT_TRUE(Child<QToolButton>("rotatePageLeft")->isEnabled());
}

TEST_F(PresentationWindowTest, RotateButtonsAndActionsCarryTheShownPage) {
    Load(12);
    window.SetCurrentPage(6);
    QSignalSpy left(&window, &PresentationWindow::RotatePageLeft);
    QSignalSpy right(&window, &PresentationWindow::RotatePageRight);
    Press("rotatePageLeft");  // on the press, before any release
    Child<QAction>("rotatePageRightAction")->trigger();
    ASSERT_EQ(left.count(), 1);
    ASSERT_EQ(right.count(), 1);
    // The signals carry the index, 6, and not the page number 7 that the edit shows.
    EXPECT_EQ(left[0][0].toInt(), 6);
    EXPECT_EQ(right[0][0].toInt(), 6);
}

TEST_F(PresentationWindowTest, EveryWayOutHidesTheWindowOnce) {
    const std::pair<const char*, std::function<void(PresentationWindowTest&)>> exits[] = {
        {"exit button",
         [](auto& t) {
             QTest::mouseClick(t.template Child<QToolButton>("exitFullScreenButton"),
                               Qt::LeftButton);
         }},
        {"Esc in the view", [](auto& t) { QTest::keyClick(t.View(), Qt::Key_Escape); }},
        {"close action", [](auto& t) { t.template Child<QAction>("closeAction")->trigger(); }},
    };
    Load(3);
    for (const auto& [name, leave] : exits) {
        window.show();
        // Made anew after each show(), so the count covers one way out alone.
        QSignalSpy hidden(&window, &PresentationWindow::OnHide);
        leave(*this);
        EXPECT_FALSE(window.isVisible()) << name;
        EXPECT_EQ(hidden.count(), 1) << name;
    }
}

TEST_F(PresentationWindowTest, ContextMenuListsTheActionsOutsideTheToolbar) {
    Load(3);
    window.resize(800, 600);
    window.show();
    QStringList entries;
    // The menu runs its own event loop inside sendEvent below, so the test can only look at it
    // from a timer. Closing it there lets sendEvent return; otherwise the test would hang.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        EXPECT_EQ(menu->objectName(), "PresentationWindowMouseMenu");
        for (QAction* action : menu->actions())
            entries << (action->isSeparator()
                            ? "-"
                            : action->text() + "|" + action->shortcut().toString());
        menu->close();
    });
    // In a window of 800 x 600 this point lies well below the toolbar.
    QContextMenuEvent below(QContextMenuEvent::Mouse, QPoint(400, 500),
                            window.mapToGlobal(QPoint(400, 500)));
    QApplication::sendEvent(&window, &below);
    // Each entry is the text, a "|" and the shortcut. The rotate actions have no shortcut, so
    // nothing follows their "|".
    const QStringList expected = {"Go to next page|Right",     "Go to previous page|Left", "-",
                                  "Rotate page left|",         "Rotate page right|",       "-",
                                  "Exit presentation mode|Esc"};
    EXPECT_EQ(entries, expected);

    entries.clear();
    QContextMenuEvent onToolbar(QContextMenuEvent::Mouse, QPoint(400, 2),
                                window.mapToGlobal(QPoint(400, 2)));
    QApplication::sendEvent(&window, &onToolbar);
    QCoreApplication::processEvents();
    EXPECT_TRUE(entries.isEmpty());
}

TEST_F(PresentationWindowTest, ToolbarSlidesAwayAndComesBackAtTheTop) {
    Load(3);
    // Puts the window's origin at the screen's, so that the cursor's global positions below are
    // also positions in the window.
    window.setGeometry(0, 0, 800, 600);
    window.show();
    auto* toolBar = Child<QWidget>("toolBar");
    // Moves the cursor away from the toolbar, so that it doesn't count as in use.
    QCursor::setPos(400, 400);
    // Slid up by its own height, after the three seconds without use.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toolBar->y() == -toolBar->height(); }, 20000));

    // Once the slide has settled, a move near the top brings the bar back; moves made while it
    // still slides are let pass.
    QCursor::setPos(400, 5);
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 5), QPointF(400, 5), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Sent again at every poll, since a single move could fall into the slide and be
            // ignored. The 20000 milliseconds are a limit and not a delay: the wait ends as soon
            // as the bar is back at 0.
            QApplication::sendEvent(View(), &move);
            return toolBar->y() == 0;
        },
        20000));
}

}  // namespace
}  // namespace Folvex::Test
