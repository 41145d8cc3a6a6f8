/*
 * Turns regular samples of the global pointer and buttons into enter, leave, move, press and hold
 * signals. A cycled timer calls Poll, which first settles whether the pointer is over the item,
 * then compares the buttons with the last sample, then advances the hold count. That order
 * matters, because each step uses what the one before it stored in Impl.
 */
#include "TransparentMouseArea.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQuickWindow>
#include <cmath>

#include "DecimationTimer.h"
#include "QmlTypeRegistrar.h"

namespace Kestrix::PDF::QML {

namespace {
const bool registered = (QmlTypeRegistrar::GetInstance()
                             .AddClass<TransparentMouseArea>("TransparentMouseArea")
                             .SetUri("kestrix.qmlitems"),
                         true);

constexpr int POLL_INTERVAL_MS = 40;
constexpr int HOLD_TIME_MS = 800;

// Looks for an active modal window other than the item's own, which would cover the item for input
// even with the pointer above it.
bool anotherModalWindowIsActive(const QWindow* own) {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window != own && window->isModal() && window->isVisible() && window->isActive())
            return true;
    return false;
}
}  // namespace

struct TransparentMouseArea::Impl {
    TransparentMouseArea* item;
    Qt::MouseButtons lastButtons = Qt::NoButton;
    // Buttons that differ between the last two samples; computed afresh in each poll and read by
    // pollHold.
    Qt::MouseButtons changedButtons = Qt::NoButton;
    QPoint position;
    // Global coordinates, unlike position, which is in the item's own.
    QPoint pressPosition;
    DecimationTimer timer;
    int pollInterval = POLL_INTERVAL_MS;
    int holdTime = HOLD_TIME_MS;
    int pollsSincePress = 0;
    bool leftDown = false;
    bool pressedAndHold = false;
    bool containsMouse = false;

    explicit Impl(TransparentMouseArea* owner) : item(owner) {}

    // Where the pointer is in item coordinates, or nothing when it is not over the item.
    bool pointerInside(const QPoint& globalCursor) {
        QQuickWindow* window = item->window();
        // An inactive window is ruled out only while some window of this program has the focus;
        // with none focused, the pointer still counts.
        if (!window || (!window->isActive() && QGuiApplication::focusWindow())) return false;
        const QPoint inWindow = window->mapFromGlobal(globalCursor);
        if (inWindow.x() < 0 || inWindow.y() < 0 || inWindow.x() > window->width() ||
            inWindow.y() > window->height())
            return false;
        const QPointF local = item->mapFromScene(inWindow);
        const QPoint rounded(qRound(local.x()), qRound(local.y()));
        // Both edges count as inside: an item 100 wide accepts x from 0 to 100.
        if (rounded.x() < 0 || rounded.y() < 0 || rounded.x() > item->width() ||
            rounded.y() > item->height())
            return false;
        // The position is updated before the modal check, so it can change while the answer is
        // still false. Outside the item it keeps its last value.
        if (rounded != position) {
            position = rounded;
            emit item->positionChanged(rounded.x(), rounded.y());
        }
        return !anotherModalWindowIsActive(window);
    }

    void setContainsMouse(bool inside) {
        if (inside == containsMouse) return;
        // Stored before the signals go out, so a handler that reads containsMouse sees the new
        // value.
        containsMouse = inside;
        if (inside)
            emit item->mouseEnter();
        else
            emit item->mouseLeave();
        emit item->containsMouseChanged(inside);
    }

    void pollButtons(Qt::MouseButtons buttons) {
        // Exclusive or keeps just the differences: left held before and left plus right now gives
        // right.
        changedButtons = lastButtons ^ buttons;
        if (changedButtons == Qt::NoButton) return;
        // Recorded even when the pointer is elsewhere, so a button already held when the pointer
        // enters is not reported as a new press.
        lastButtons = buttons;
        leftDown = buttons.testFlag(Qt::LeftButton);
        if (!containsMouse) return;
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            if (!changedButtons.testFlag(button)) continue;
            if (buttons.testFlag(button))
                emit item->mousePressed(button);
            else
                emit item->mouseReleased(button);
        }
    }

    void pollHold(const QPoint& globalCursor) {
        if (!leftDown) {
            // True only in the poll that sees the left button go up, so the hold state is reset
            // once per release.
            if (changedButtons.testFlag(Qt::LeftButton)) {
                pressedAndHold = false;
                pollsSincePress = 0;
            }
            return;
        }
        ++pollsSincePress;
        if (pollsSincePress == 1) pressPosition = globalCursor;
        // 800 / 40 gives 20, so the hold is reported on the twentieth poll with the button down.
        // Testing for equality makes it fire once per press; from this same poll on, mouseDragItem
        // is sent with the start point.
        if (pollsSincePress == holdTime / pollInterval) {
            pressedAndHold = true;
            emit item->mousePressedAndHold();
        }
        if (pressedAndHold)
            emit item->mouseDragItem(pressPosition);
        else
            emit item->mouseDropItem();
    }
};

TransparentMouseArea::TransparentMouseArea(QQuickItem* parent)
    : QQuickItem(parent), m_impl(std::make_unique<Impl>(this)) {
    // Taking neither buttons nor hover leaves those events to the items below.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    // The handle is not kept: the timer belongs to Impl and ends with it, so the captured pointer
    // does not outlive the item.
    m_impl->timer.startCycledTimer(
        m_impl->pollInterval, [this] { Poll(QCursor::pos(), QGuiApplication::mouseButtons()); });
}

TransparentMouseArea::~TransparentMouseArea() = default;

bool TransparentMouseArea::isContainsMouse() const {
    return m_impl->containsMouse;
}
QPoint TransparentMouseArea::getPosition() const {
    return m_impl->position;
}

Qt::CursorShape TransparentMouseArea::cursorShape() const {
    return cursor().shape();
}

void TransparentMouseArea::setCursorShape(Qt::CursorShape shape) {
    if (cursor().shape() != shape) setCursor(QCursor(shape));
}

void TransparentMouseArea::Poll(const QPoint& globalCursor, Qt::MouseButtons buttons) {
    // A disabled item freezes its state, and containsMouse keeps its last value until polling
    // resumes.
    if (!isEnabled()) return;
    m_impl->setContainsMouse(m_impl->pointerInside(globalCursor));
    m_impl->pollButtons(buttons);
    m_impl->pollHold(globalCursor);
    // Sent on each poll with the pointer inside, moved or not, whereas positionChanged needs a new
    // position.
    if (m_impl->containsMouse) emit mousePosChanged(globalCursor);
}

}  // namespace Kestrix::PDF::QML
