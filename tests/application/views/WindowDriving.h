// Finding and using the program's QML windows from a test, as a user would reach them.
#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QVariant>
#include <functional>

#include "FileDialogListing.h"

namespace ProgramUnderTest {

// The visible top-level window of that object name, or null.
QQuickWindow* WindowNamed(const QString& name);
// The first item of that object name in the window, or null.
QQuickItem* ItemIn(QQuickWindow* window, const QString& name);
// Calls a QML function with no or one argument and returns its result.
QVariant Call(QObject* object, const char* function, const QVariant& argument = {});
// A left click in the middle of the item.
void ClickOn(QQuickItem* item);
// The main window's tab view once it shows a document, or null after `patienceMs`.
QQuickItem* WaitForDocumentTabs(int patienceMs);
// The shown document's first page item once `ready` holds for it, or null after `patienceMs`.
QQuickItem* WaitForFirstPage(const std::function<bool(QQuickItem* page)>& ready, int patienceMs);
// The shown document's first page item once it has its page's size and its first image.
QQuickItem* WaitForDrawnFirstPage(int patienceMs);
}  // namespace ProgramUnderTest
