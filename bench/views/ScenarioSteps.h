// Steps the scenarios share: finding the window's parts, opening documents as the Open dialog
// does, and reading the program's resident memory.
#pragma once

#include <QElapsedTimer>
#include <QQuickItem>
#include <QStringList>
#include <functional>

namespace Folvex::Bench {

// The window's tab view, or null before the window is up.
QQuickItem* Tabs();
// The document registry the window reaches as "modelController".
QObject* Registry();
int TabCount();
int CurrentTab();
// Opens the files as the Open dialog hands them to the registry.
void OpenAsTheDialogDoes(const QStringList& paths);
// The current tab shows its current page drawn.
bool CurrentPageDrawn();
double ResidentMB();
// Checks every few milliseconds, from now on, whether the current page is drawn, and then keeps
// in `ms` the time `clock` shows; the checks stop with `owner`.
void WatchFirstPage(const QElapsedTimer* clock, double* ms, QObject* owner);
// Runs `work` with an application object of its own, before the program makes one (text needs it).
void WithGuiApplication(const std::function<void()>& work);

}  // namespace Folvex::Bench
