// Real input events for the program's window: clicks, keys and wheel turns land where a user's
// would, so the program's own handlers decide what happens.
#pragma once

#include <QQuickItem>
#include <QString>

namespace UserInput {

void Click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A left click at a point of item given as fractions of its width and height.
void ClickAt(QQuickItem* item, double xFraction, double yFraction);
// A key pressed into the window of item (focus decides who takes it).
void Key(QQuickItem* item, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// One wheel notch (120) per step over the centre of item, away from the user when steps > 0.
void Wheel(QQuickItem* item, int steps, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void WheelAt(QQuickItem* item, QPointF local, int steps, Qt::KeyboardModifiers modifiers);
// Clicks the entry with that text in the popup menu once it shows and returns once the menu has
// gone; false when none shows or it stays.
bool ChooseFromMenu(const QString& text, int patienceMs = 20000);
// The first visible item with that object name, or null.
QQuickItem* Visible(const QString& objectName);

}  // namespace UserInput
