/*
 * Turns points of items into scene coordinates and sends the events to the item's window rather
 * than to the item, so Qt Quick's own delivery decides who receives them. Wheel passes its centre
 * point on to WheelAt. ChooseFromMenu looks for the popup among the top-level windows, searches
 * its item tree for the row and clicks it once it can be hit. Items handed in must be non-null and
 * already in a window.
 */
#include "UserInput.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include "ProgramUnderTest.h"

namespace UserInput {

namespace {
QPoint Centre(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QQuickWindow* MenuWindow() {
    // The popup is a top-level window of its own, known by its class name; comparing only the
    // start lets a name with a suffix match too.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() &&
            QByteArray(window->metaObject()->className()).startsWith("QQuickMenuPopupWindow"))
            return qobject_cast<QQuickWindow*>(window);
    return nullptr;
}

// The row of the popup menu that shows the menu item with that text.
QQuickItem* MenuRow(QQuickItem* item, const QString& text) {
    // An item without this property gives a null entry, and the search goes on depth first through
    // its children.
    const QObject* entry = item->property("__menuItem").value<QObject*>();
    if (entry && entry->property("text").toString() == text) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = MenuRow(child, text)) return found;
    return nullptr;
}
}  // namespace

void Click(QQuickItem* item, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(item->window(), button, modifiers, Centre(item));
}

void ClickAt(QQuickItem* item, double xFraction, double yFraction) {
    const QPointF local(item->width() * xFraction, item->height() * yFraction);
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(local).toPoint());
}

void Key(QQuickItem* item, int key, Qt::KeyboardModifiers modifiers) {
    QQuickWindow* window = item->window();
    // Active focus inside a Qt Quick window depends on the window having focus itself, so
    // activation is requested before the key is sent.
    window->requestActivate();
    QTest::keyClick(window, static_cast<Qt::Key>(key), modifiers);
}

void Wheel(QQuickItem* item, int steps, Qt::KeyboardModifiers modifiers) {
    WheelAt(item, QPointF(item->width() / 2, item->height() / 2), steps, modifiers);
}

void WheelAt(QQuickItem* item, QPointF local, int steps, Qt::KeyboardModifiers modifiers) {
    const QPointF scene = item->mapToScene(local);
    const QPointF global = item->window()->mapToGlobal(scene.toPoint());
    const int direction = steps > 0 ? 1 : -1;
    // The sign gives the direction and the size gives the number of events: -3 sends three turns
    // of -120, and 0 sends nothing. sendEvent delivers each before the next is built.
    for (int i = 0; i < std::abs(steps); ++i) {
        QWheelEvent event(scene, global, QPoint(), QPoint(0, 120 * direction), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(item->window(), &event);
    }
}

bool ChooseFromMenu(const QString& text, int patienceMs) {
    QQuickWindow* menu = nullptr;
    QQuickItem* row = nullptr;
    // The popup takes a click outside its size for one that dismisses it, and sizes itself to
    // its rows after it shows.
    if (!QTest::qWaitFor(
            [&] {
                // Window and row are looked up afresh in every round, and those of the successful
                // round are the ones clicked below.
                menu = MenuWindow();
                row = menu ? MenuRow(menu->contentItem(), text) : nullptr;
                return row && menu->isExposed() &&
                       QRect(QPoint(), menu->size()).contains(Centre(row));
            },
            patienceMs))
        return false;
    // The menu takes the row under the pointer as its current one.
    QTest::mouseMove(menu, Centre(row));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, Centre(row));
    return QTest::qWaitFor([] { return !MenuWindow(); }, patienceMs);
}

QQuickItem* Visible(const QString& objectName) {
    // Several items can share an object name; hidden ones, including those with a hidden parent,
    // are passed over.
    for (QQuickItem* item : ProgramUnderTest::ItemsNamed(objectName))
        if (item->isVisible()) return item;
    return nullptr;
}

}  // namespace UserInput
