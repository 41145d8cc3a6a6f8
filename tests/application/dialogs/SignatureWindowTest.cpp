/*
 * These tests draw on the signature window with synthetic mouse events and check the image, the
 * buttons and the way the dialog closes. Stroke turns a list of points into press, moves and
 * release on the ScribbleArea; the window's GetImage then returns the drawing, cropped to its
 * strokes, or an image of the full surface size while nothing is drawn. The row and column helpers
 * judge that crop by transparency. Tests that need a running modal dialog act through RunModal,
 * whose timeout rejects a dialog left open.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "ModalRun.h"
#include "ScribbleArea.h"
#include "SignatureWindow.h"

namespace {

using Kestrix::PDF::UI::ScribbleArea;
using Kestrix::PDF::UI::SignatureWindow;

const QColor BLUE("#2c2b9b");

// Mouse events with explicit held buttons, delivered as the window system delivers them.
void Send(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons held) {
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Needs at least one point. A single point gives a press and a release without a move, which is
// how the tests make a plain click.
void Stroke(QWidget* target, const std::vector<QPoint>& points,
            Qt::MouseButton button = Qt::LeftButton) {
    Send(target, QEvent::MouseButtonPress, points.front(), button, button);
    // A move reports no changed button, only the held one, so the surface has to tell a drag from
    // the held buttons.
    for (size_t i = 1; i < points.size(); ++i)
        Send(target, QEvent::MouseMove, points[i], Qt::NoButton, button);
    Send(target, QEvent::MouseButtonRelease, points.back(), button, Qt::NoButton);
}

// The match is exact: one pixel of the pure colour is enough, and blended pixels at the edge of a
// stroke do not count.
bool Holds(const QImage& image, const QColor& color) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color) return true;
    return false;
}

// Only alpha counts, so a black stroke is not mistaken for background.
bool RowIsEmpty(const QImage& image, int y) {
    for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) != 0) return false;
    return true;
}

bool ColumnIsEmpty(const QImage& image, int x) {
    for (int y = 0; y < image.height(); ++y)
        if (qAlpha(image.pixel(x, y)) != 0) return false;
    return true;
}

// GoogleTest builds a new fixture for each test, so every one starts with an undrawn dialog. The
// dialog stays unshown unless the test shows or runs it.
class SignatureWindowTest : public ::testing::Test {
protected:
    template <typename Widget>
    Widget* Child(const char* name) {
        auto* child = m_dialog.findChild<Widget*>(name);
        EXPECT_TRUE(child) << name;
        return child;
    }
    ScribbleArea* Surface() { return Child<ScribbleArea>("scribbleArea"); }
    QPushButton* Apply() { return Child<QPushButton>("applyButton"); }
    // The sign-here picture: the only label placed where the drawing surface is.
    QLabel* SignHere() {
        // The label is recognised by its exact geometry, so moving the picture in the dialog makes
        // this lookup fail.
        for (QLabel* label : m_dialog.findChildren<QLabel*>())
            if (label->geometry() == QRect(69, 169, 283, 83)) return label;
        ADD_FAILURE() << "no sign-here picture";
        return nullptr;
    }

    SignatureWindow m_dialog{nullptr};
};

TEST_F(SignatureWindowTest, StartsEmptyWithAWidthOfTwo) {
    EXPECT_FALSE(Apply()->isEnabled());
    // The dialog has not been shown, so isVisible would be false for any child; isHidden tells
    // whether the picture itself was hidden.
    EXPECT_FALSE(SignHere()->isHidden());
    EXPECT_EQ(Child<QLabel>("penSizeLabel")->text(), "2 pt");
    EXPECT_EQ(Child<QSlider>("penSizeSlider")->value(), 2);
    EXPECT_EQ(Surface()->size(), QSize(396, 217));
    EXPECT_FALSE(Child<QLabel>("settingsLabel")->text().isEmpty());
}

TEST(SignatureWindow, OpensCentredOnItsParentWithTheSizeItIsShownWith) {
    QWidget parent;
    parent.setGeometry(200, 100, 1000, 700);
    SignatureWindow dialog(&parent);
    // Centres are whole pixels and may be rounded, so the two can differ slightly on each axis.
    EXPECT_LE((dialog.geometry().center() - parent.geometry().center()).manhattanLength(), 2);
    EXPECT_TRUE(dialog.rect().contains(dialog.childrenRect())) << "every control fits";
    // Centring relied on the size before showing. If show() changed it, the dialog would no longer
    // sit in the middle.
    const QSize centredWith = dialog.size();
    dialog.show();
    EXPECT_EQ(dialog.size(), centredWith);
}

TEST_F(SignatureWindowTest, OnlyALeftButtonMoveDraws) {
    struct Case {
        const char* name;
        std::vector<QPoint> points;
        Qt::MouseButton button;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"click", {{50, 50}}, Qt::LeftButton, false},
        {"right-button drag", {{50, 50}, {120, 80}}, Qt::RightButton, false},
        {"left-button drag", {{50, 50}, {120, 80}}, Qt::LeftButton, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share the fixture's dialog, so the drawing of the row before has to go first.
        Surface()->ClearImage();
        // Created after ClearImage, so the spy counts signals of the stroke alone.
        QSignalSpy modified(Surface(), &ScribbleArea::modified);
        Stroke(Surface(), c.points, c.button);
        EXPECT_EQ(Apply()->isEnabled(), c.drawn);
        EXPECT_EQ(SignHere()->isHidden(), c.drawn);
        // An undrawn image has the size of the surface and a drawn one is cropped, so a differing
        // size means something was drawn.
        EXPECT_EQ(m_dialog.GetImage().size() != Surface()->size(), c.drawn);
        EXPECT_EQ(modified.isEmpty(), !c.drawn);
    }
}

TEST_F(SignatureWindowTest, TheImageIsCroppedToTheStrokesWithATransparentBackground) {
    struct Case {
        const char* name;
        int width;
        std::vector<QPoint> points;
        QSize atLeast;  // the end points' span
        bool slanted;
        QPoint clearSpot;  // in the cropped image, away from every stroke
    };
    // The spans count both end pixels: the diagonal runs from x 30 to 200 and y 20 to 150, giving
    // 171 by 131. Its clear spot is the top right corner, since the line falls from top left to
    // bottom right; the zigzag starts at the bottom left, which leaves its top left free.
    const std::vector<Case> cases = {
        {"thin line", 2, {{40, 60}, {140, 60}}, {101, 1}, false, {}},
        {"wide diagonal", 8, {{30, 20}, {200, 150}}, {171, 131}, true, {170, 0}},
        {"zigzag", 5, {{10, 200}, {60, 100}, {110, 190}, {390, 5}}, {381, 196}, true, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface()->ClearImage();
        Child<QSlider>("penSizeSlider")->setValue(c.width);
        Stroke(Surface(), c.points);
        const QImage image = m_dialog.GetImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.hasAlphaChannel());
        // A tight crop leaves ink in the outermost row and column on all four sides.
        EXPECT_FALSE(RowIsEmpty(image, 0));
        EXPECT_FALSE(RowIsEmpty(image, image.height() - 1));
        EXPECT_FALSE(ColumnIsEmpty(image, 0));
        EXPECT_FALSE(ColumnIsEmpty(image, image.width() - 1));
        EXPECT_GE(image.width(), c.atLeast.width());
        EXPECT_GE(image.height(), c.atLeast.height());
        // A wide pen adds about half its width beyond each end point, so the image must exceed the
        // span. For the pen of 2 a width equal to the span is accepted too.
        if (c.width > 2) {
            EXPECT_GT(image.width(), c.atLeast.width()) << "the round caps reach past the ends";
        }
        // The horizontal line may fill its whole cropped image, so that row has no spot to test.
        if (c.slanted) {
            EXPECT_EQ(image.pixelColor(c.clearSpot), QColor(Qt::transparent))
                << "beside a slanted stroke the background stays transparent";
        }
    }
}

TEST_F(SignatureWindowTest, AColourChosenLaterOnlyColoursLaterStrokes) {
    Stroke(Surface(), {{20, 20}, {150, 20}});
    QPushButton* blue = Child<QPushButton>("blueButton");
    QTest::mouseClick(blue, Qt::LeftButton);
    // Drawn 100 pixels below the first stroke, so the blue cannot cover the black that has to
    // remain.
    Stroke(Surface(), {{20, 120}, {150, 120}});
    const QImage image = m_dialog.GetImage();
    EXPECT_TRUE(Holds(image, Qt::black));
    EXPECT_TRUE(Holds(image, BLUE));
    // A colour that was not picked must not turn up in the image.
    EXPECT_FALSE(Holds(image, QColor("#724eba")));
    // The marker of the current colour is found by its size. It sits 4 pixels up and left of the
    // clicked button, which shows that it followed the click.
    QLabel* marker = nullptr;
    for (QLabel* label : m_dialog.findChildren<QLabel*>())
        if (label->size() == QSize(28, 28)) marker = label;
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->pos(), blue->pos() - QPoint(4, 4));
}

TEST_F(SignatureWindowTest, ClearReturnsToTheEmptyStateKeepingThePen) {
    Child<QSlider>("penSizeSlider")->setValue(6);
    Stroke(Surface(), {{20, 20}, {150, 90}});
    ASSERT_TRUE(Apply()->isEnabled());
    QTest::mouseClick(Child<QPushButton>("clearButton"), Qt::LeftButton);
    EXPECT_FALSE(Apply()->isEnabled());
    EXPECT_FALSE(SignHere()->isHidden());
    const QImage cleared = m_dialog.GetImage();
    EXPECT_EQ(cleared.size(), Surface()->size());
    // The stroke began in row 20 and ended in row 90. The cleared image is not cropped, so these
    // are the same rows as on the surface.
    EXPECT_TRUE(RowIsEmpty(cleared, 20) && RowIsEmpty(cleared, 90));
    EXPECT_EQ(Child<QLabel>("penSizeLabel")->text(), "6 pt");
}

TEST_F(SignatureWindowTest, ApplyAcceptsOnlyADrawing) {
    const int result = RunModal<SignatureWindow>(m_dialog, [this](SignatureWindow& shown) {
        QTest::mouseClick(Apply(), Qt::LeftButton);  // disabled: nothing happens
        // Had the disabled button closed the dialog, no stroke would follow, and the full-size
        // image, 396 wide, would fail the width limit below.
        if (!shown.isVisible()) return;
        Stroke(Surface(), {{20, 20}, {150, 90}});
        QTest::mouseClick(Apply(), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    const QSize drawn = m_dialog.GetImage().size();
    // The stroke spans x 20 to 150 and y 20 to 90, so at least 131 by 71 pixels; the limit of 150
    // leaves room for the pen width only.
    EXPECT_GE(drawn.width(), 131);
    EXPECT_GE(drawn.height(), 71);
    EXPECT_LT(drawn.width(), 150) << "cropped to the stroke";
}

TEST_F(SignatureWindowTest, KeysApplyOnlyADrawingClearAndEscape) {
    struct Case {
        const char* name;
        QKeySequence key;  // pressed after one stroke, or before it when saveFirst
        bool saveFirst;
        int result;
    };
    // The first row ends accepted through the second save, sent after the stroke. In the clear row
    // the save finds nothing to apply, so the dialog stays open until RunModal's timeout rejects
    // it, after 5 seconds. Escape closes it at once.
    const std::vector<Case> cases = {
        {"save before drawing does nothing", QKeySequence::Save, true, QDialog::Accepted},
        {"clear then save does nothing", QKeySequence("Ctrl+L"), false, QDialog::Rejected},
        {"escape cancels", QKeySequence(Qt::Key_Escape), false, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row closes its dialog, so each gets its own instead of the fixture's.
        SignatureWindow dialog(nullptr);
        bool openAfterFirstKey = false;
        const int result = RunModal<SignatureWindow>(dialog, [&](SignatureWindow& shown) {
            shown.activateWindow();
            // Shortcuts reach only the active window, so keys sent earlier could be lost. A failed
            // assertion leaves just this lambda, and the timeout then closes the dialog.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
            const auto press = [&shown](const QKeySequence& key) {
                QTest::keySequence(&shown, key);
                QTest::qWait(200);  // a button's shortcut releases it on a timer
            };
            if (c.saveFirst) {
                press(c.key);
                openAfterFirstKey = shown.isVisible();
                Stroke(shown.findChild<ScribbleArea*>(), {{20, 20}, {150, 90}});
                press(QKeySequence::Save);
                return;
            }
            Stroke(shown.findChild<ScribbleArea*>(), {{20, 20}, {150, 90}});
            press(c.key);
            openAfterFirstKey = shown.isVisible();
            press(QKeySequence::Save);
        });
        EXPECT_EQ(result, c.result);
        // Only Escape may close the dialog with the first key.
        EXPECT_EQ(openAfterFirstKey, c.key != QKeySequence(Qt::Key_Escape));
    }
}

TEST_F(SignatureWindowTest, CancelAndImageCloseTheDialogRejected) {
    struct Case {
        const char* button;
        int imageRequests;
    };
    for (const Case& c : {Case{"cancelButton", 0}, Case{"imageOpenButton", 1}}) {
        SCOPED_TRACE(c.button);
        SignatureWindow dialog(nullptr);
        QSignalSpy requests(&dialog, &SignatureWindow::imageDialogRequested);
        bool hiddenWhenAsked = false;
        // The visibility is read while the signal is being emitted; after exec returns the dialog
        // is hidden in any case.
        QObject::connect(&dialog, &SignatureWindow::imageDialogRequested,
                         [&] { hiddenWhenAsked = !dialog.isVisible(); });
        const int result = RunModal<SignatureWindow>(dialog, [&c](SignatureWindow& shown) {
            // With a drawing present the dialog could be accepted, so the rejection comes from the
            // button and not from an empty surface.
            Stroke(shown.findChild<ScribbleArea*>(), {{20, 20}, {150, 90}});
            QTest::mouseClick(shown.findChild<QPushButton*>(c.button), Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(requests.count(), c.imageRequests);
        if (c.imageRequests) EXPECT_TRUE(hiddenWhenAsked) << "hidden before the file dialog";
    }
}

TEST_F(SignatureWindowTest, ThePlacesNoControlTakesDragTheDialog) {
    struct Case {
        const char* name;
        // A function rather than a pointer, so that the widgets are looked up when their row runs
        // and differing widget types fit one table.
        std::function<QWidget*()> target;
        bool moves;
    };
    const std::vector<Case> cases = {
        {"label", [this] { return Child<QLabel>("settingsLabel"); }, true},
        {"background frame", [this] { return Child<QWidget>("scribbleAreaBackground"); }, true},
        {"empty area", [this] { return &m_dialog; }, true},
        {"drawing surface", [this] { return Surface(); }, false},
        {"button", [this] { return Child<QPushButton>("clearButton"); }, false},
    };
    m_dialog.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from the same place, so a drag in one row does not shift what the next
        // expects.
        m_dialog.move(100, 100);
        QWidget* target = c.target();
        const QPoint from = target == &m_dialog ? QPoint(5, 5) : QPoint(3, 3);
        Send(target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A moved window maps the cursor anew, so later positions follow from the global one.
        const QPoint global = target->mapToGlobal(from) + QPoint(30, 20);
        QMouseEvent move(QEvent::MouseMove, target->mapFromGlobal(global), global, Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        // The local position is worked out again because the move may have shifted the window
        // under the cursor.
        Send(target, QEvent::MouseButtonRelease, target->mapFromGlobal(global), Qt::LeftButton,
             Qt::NoButton);
        // The cursor travels by (30, 20), which takes a dragged dialog from (100, 100) to (130,
        // 120).
        EXPECT_EQ(m_dialog.pos(), c.moves ? QPoint(130, 120) : QPoint(100, 100));
    }
}

}  // namespace
