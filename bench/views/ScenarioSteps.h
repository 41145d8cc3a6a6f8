// Steps the scenarios share: finding the window's parts, opening documents as the Open dialog
// does, and reading the program's resident memory.
#pragma once

#include <QElapsedTimer>
#include <QQuickItem>
#include <QStringList>
#include <QTemporaryDir>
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
// Clicks OK on the message box on screen (the overwrite prompt of Save); false while none shows.
bool AcceptShownMessageBox();
double ResidentMB();
// A step that keeps the program's resident memory in `mb`.
std::function<bool()> KeepResidentMB(double* mb);
// Checks every few milliseconds, from now on, whether the current page is drawn, and then keeps
// in `ms` the time `clock` shows; the checks stop with `owner`.
void WatchFirstPage(const QElapsedTimer* clock, double* ms, QObject* owner);
// What the scenarios that wait for a document's first page measure alike.
struct FirstPageMeasures {
    double firstPageMs = -1;
    double settledMB = 0;  // resident memory once the program has settled
    bool gaveUp = false;
};
// Runs the program in `home` on `files`, driven by what `startDriver` starts; when the driver gave
// up, reports `failure` and answers false.
bool DriveProgram(const QTemporaryDir& home, const QStringList& files, void (*startDriver)(),
                  const bool& gaveUp, const char* failure);
// Runs `work` with an application object of its own, before the program makes one (text needs it).
void WithGuiApplication(const std::function<void()>& work);

}  // namespace Folvex::Bench
