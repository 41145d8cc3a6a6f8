/*
 * Tests the widget that paints one page and turns input into page requests. It doesn't change
 * pages on input but emits signals, which the fixture's spies collect and TakeRequests() hands
 * over and clears. The painting tests use a model that counts fetches, so they can tell when the
 * view reuses its image and when it asks again. The last test covers the object that reports a
 * widget's size.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "ImageListModel.h"
#include "UI/SizeProvider.h"
#include "UI/ViewFrame.h"

namespace Folvex::Test {
namespace {

using Kestrix::PDF::Presentation::UI::SizeProvider;
using Kestrix::PDF::Presentation::UI::ViewFrame;

// The order matters for comparisons: the spies lie in a map sorted by these values, so
// TakeRequests() lists requests in this order and not in the order they were emitted.
enum Request { Next, Previous, Close, First, Last };

class ViewFrameTest : public ::testing::Test {
protected:
    ViewFrameTest() {
        const std::pair<Request, void (ViewFrame::*)()> signalsByRequest[] = {
            {Next, &ViewFrame::NextPageRequested},
            {Previous, &ViewFrame::PreviousPageRequested},
            {Close, &ViewFrame::CloseRequested},
            {First, &ViewFrame::FirstPageRequested},
            {Last, &ViewFrame::LastPageRequested}};
        for (const auto& [request, signal] : signalsByRequest)
            spies[request] = std::make_unique<QSignalSpy>(&view, signal);
    }
    // The requests emitted since the last call, each once at most.
    std::vector<Request> TakeRequests() {
        std::vector<Request> requests;
        for (auto& [request, spy] : spies) {
            if (!spy->isEmpty()) requests.push_back(request);
            spy->clear();
        }
        return requests;
    }

    // Declared before the spies, so the spies are destroyed while the view they listen to still
    // exists.
    ViewFrame view{nullptr};
    std::map<Request, std::unique_ptr<QSignalSpy>> spies;
};

TEST_F(ViewFrameTest, KeysRequestPages) {
    struct KeyCase {
        // The modifiers are part of each case: L closes only together with Control, and Down asks
        // for the last page instead of the next when Control and Keypad are both set.
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<Request> requests;
    };
    const KeyCase cases[] = {
        {Qt::Key_Down, Qt::NoModifier, {Next}},
        {Qt::Key_Down, Qt::KeypadModifier, {Next}},
        {Qt::Key_Right, Qt::NoModifier, {Next}},
        {Qt::Key_Right, Qt::KeypadModifier, {Next}},
        {Qt::Key_Space, Qt::NoModifier, {Next}},
        {Qt::Key_Up, Qt::NoModifier, {Previous}},
        {Qt::Key_Left, Qt::KeypadModifier, {Previous}},
        {Qt::Key_Escape, Qt::NoModifier, {Close}},
        {Qt::Key_L, Qt::ControlModifier, {Close}},
        {Qt::Key_F11, Qt::NoModifier, {Close}},
        {Qt::Key_Home, Qt::NoModifier, {First}},
        {Qt::Key_Up, Qt::ControlModifier | Qt::KeypadModifier, {First}},
        {Qt::Key_End, Qt::NoModifier, {Last}},
        {Qt::Key_Down, Qt::ControlModifier | Qt::KeypadModifier, {Last}},
        {Qt::Key_A, Qt::NoModifier, {}},
        {Qt::Key_L, Qt::NoModifier, {}},
    };
    for (const KeyCase& c : cases) {
        QTest::keyClick(&view, c.key, c.modifiers);
        // Taking the requests also clears the spies, so every case starts empty.
        EXPECT_EQ(TakeRequests(), c.requests)
            << QKeySequence(int(c.modifiers) | c.key).toString().toStdString();
    }
}

TEST_F(ViewFrameTest, PlatformStandardKeysRequestPages) {
    const std::pair<QKeySequence::StandardKey, Request> cases[] = {
        {QKeySequence::MoveToNextPage, Next},
        {QKeySequence::MoveToPreviousPage, Previous},
        {QKeySequence::FullScreen, Close},
        {QKeySequence::MoveToStartOfDocument, First},
        {QKeySequence::MoveToEndOfDocument, Last}};
    for (const auto& [standardKey, request] : cases) {
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(standardKey);
        // A platform may bind no key to a standard action; there is nothing to press then.
        if (bindings.isEmpty()) continue;
        // The first key of the sequence holds key and modifiers in one integer. The mask splits
        // them again: Ctrl+Home becomes Key_Home and ControlModifier.
        const int combined = bindings.first()[0];
        QTest::keyClick(&view, Qt::Key(combined & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));
        EXPECT_EQ(TakeRequests(), std::vector<Request>{request})
            << bindings.first().toString().toStdString();
    }
}

TEST_F(ViewFrameTest, LeftClickAndWheelTurnPages) {
    QTest::mouseClick(&view, Qt::LeftButton);
    EXPECT_EQ(TakeRequests(), std::vector<Request>{Next});
    QTest::mouseClick(&view, Qt::RightButton);
    EXPECT_TRUE(TakeRequests().empty());

    const std::pair<int, std::vector<Request>> wheels[] = {
        {-120, {Next}}, {120, {Previous}}, {0, {}}};
    for (const auto& [delta, requests] : wheels) {
        // The delta is given as the vertical angle, with an empty pixel delta. Turning by -120
        // asks for the next page and by 120 for the previous one, while 0 asks for nothing.
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &wheel);
        EXPECT_EQ(TakeRequests(), requests) << delta;
    }
}

TEST_F(ViewFrameTest, DrawsTheImageCentredOnAClearedView) {
    ImageListModel model(3, {100, 50}, Qt::red);
    view.resize(300, 200);
    view.SetDataModel(&model);
    view.GoToPage(1);
    const QImage shot = view.grab().toImage();
    // The image starts at (300 - 100) / 2 = 100 and (200 - 50) / 2 = 75, so its last pixel is
    // (199, 124). The probes at (99, 75) and (200, 125) lie just outside.
    EXPECT_EQ(shot.pixelColor(100, 75), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(199, 124), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(99, 75), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(200, 125), QColor(Qt::red));
}

TEST_F(ViewFrameTest, KeepsItsImageUntilThePageChangesOrIsAnnounced) {
    ImageListModel model(10);
    view.SetDataModel(&model);
    view.GoToPage(4);
    view.grab();
    ASSERT_EQ(model.fetches, 1);

    view.grab();
    model.Announce(0, 9);  // a change notice is matched by its first row only
    view.resize(400, 400);
    view.grab();
    // Neither painting again, nor a notice starting at row 0 while page 4 is shown, nor a new size
    // has fetched the image again.
    EXPECT_EQ(model.fetches, 1);

    model.Announce(4, 4);
    view.grab();
    EXPECT_EQ(model.fetches, 2);
    // Going to the page already shown drops the kept image as well, so the next paint fetches a
    // third time.
    view.GoToPage(4);
    view.grab();
    EXPECT_EQ(model.fetches, 3);
    EXPECT_EQ(view.GetCurrentIndex(), 4);
}

TEST_F(ViewFrameTest, ForgetsTheModelItIsTakenFrom) {
    ImageListModel first(3), second(3);
    view.SetDataModel(&first);
    view.SetDataModel(&second);
    view.grab();
    // If the view still listened to the first model, this notice could make the next paint fetch
    // again and raise second.fetches to 2.
    first.Announce(0, 0);
    view.grab();
    EXPECT_EQ(first.fetches, 0);
    EXPECT_EQ(second.fetches, 1);
}

TEST_F(ViewFrameTest, RowOutsideTheModelIsFetchedAtEveryPaint) {
    ImageListModel model(2);
    view.SetDataModel(&model);
    view.GoToPage(5);
    view.grab();
    view.grab();
    // Row 5 of two gives no image, so there is nothing to keep and each of the two paints asks
    // again.
    EXPECT_EQ(model.fetches, 2);
    // The view keeps the index as given; it is the window that clamps page requests.
    EXPECT_EQ(view.GetCurrentIndex(), 5);
}

TEST(SizeProviderTest, ReportsTheViewSizeAndZeroOnceTheViewIsGone) {
    // Made on the heap so that it can be deleted while the SizeProvider lives on, which must then
    // report 0 and not touch the old widget.
    auto* widget = new QWidget;
    widget->resize(320, 240);
    SizeProvider size(widget);
    EXPECT_EQ(size.Width(), 320.0);
    EXPECT_EQ(size.Height(), 240.0);
    delete widget;
    EXPECT_EQ(size.Width(), 0.0);
    EXPECT_EQ(size.Height(), 0.0);
}

}  // namespace
}  // namespace Folvex::Test
