/*
 * Turns the use of a slide show's exit and rotation controls into tracker events, each carrying
 * one SOURCE entry for the kind of control. AttachToWindow finds the controls and connects them to
 * track, which sends the event if there is a tracker. The object names used here must match those
 * set in PresentationWindow::Impl.
 */
#include "PresentationStatistic.h"

#include <QAbstractButton>
#include <QAction>

#include "../UI/PresentationWindow.h"
#include "../UI/ViewFrame.h"

namespace Kestrix::PDF::Presentation {

namespace {

constexpr char kExitEvent[] = "FULLSCREEN_EXIT";
constexpr char kRotationEvent[] = "FULLSCREEN_ROTATION";
constexpr char kSourceKey[] = "SOURCE";
constexpr char kToolbar[] = "TOOLBAR";
constexpr char kHotkey[] = "HOTKEY";
constexpr char kContextMenu[] = "CONTEXT_MENU";

}  // namespace

void PresentationStatistic::SetTracker(const Tracking::ApplicationTrackerPtr& tracker) {
    m_tracker = tracker;
}

// Call it once for each window: a second call would connect the controls again and report every
// use twice.
void PresentationStatistic::AttachToWindow(UI::PresentationWindow* window) {
    if (!window) return;
    const auto onButton = [this, window](const char* name, const char* event) {
        // A name that is not found connects nothing and gives no message, so a renamed control
        // silently stops being reported.
        if (auto* button = window->findChild<QAbstractButton*>(name))
            connect(button, &QAbstractButton::clicked, this,
                    [this, event] { track(event, kToolbar); });
    };
    const auto onAction = [this, window](const char* name, const char* event) {
        if (auto* action = window->findChild<QAction*>(name))
            connect(action, &QAction::triggered, this,
                    [this, event] { track(event, kContextMenu); });
    };
    onButton("exitFullScreenButton", kExitEvent);
    // The view is found by its type, and its close request is reported as a hotkey.
    if (auto* view = window->findChild<UI::ViewFrame*>())
        connect(view, &UI::ViewFrame::CloseRequested, this, [this] { track(kExitEvent, kHotkey); });
    onAction("closeAction", kExitEvent);
    onButton("rotatePageLeft", kRotationEvent);
    onButton("rotatePageRight", kRotationEvent);
    onAction("rotatePageLeftAction", kRotationEvent);
    onAction("rotatePageRightAction", kRotationEvent);
}

void PresentationStatistic::track(const char* event, const char* source) const {
    // The tracker held when the control is used, whether it was lent before or after.
    if (m_tracker) m_tracker->TrackEvent(event, {{kSourceKey, source}});
}

}  // namespace Kestrix::PDF::Presentation
