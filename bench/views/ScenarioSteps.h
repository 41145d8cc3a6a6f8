// Steps the scenarios share: finding the window's parts, opening documents as the Open dialog
// does, and reading the program's resident memory.
#pragma once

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
// A step done once `ms` have passed since it was first polled.
std::function<bool()> Pause(int ms);
// Runs `work` with an application object of its own, before the program makes one (text needs it).
void WithGuiApplication(const std::function<void()>& work);

}  // namespace Folvex::Bench
