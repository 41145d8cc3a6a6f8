#pragma once

#include <QObject>

#include "tracking/IStatisticProvider.h"

namespace Kestrix::PDF::Presentation {

namespace UI {
class PresentationWindow;
}

// Reports how a slide show was left and how its pages were rotated, with the control used.
// One provider serves every slide-show window of the application's life.
class PresentationStatistic : public Statistics::IStatisticProvider, public QObject {
public:
    void SetTracker(const Tracking::ApplicationTrackerPtr& tracker) override;
    Tracking::ApplicationTrackerPtr GetTracker() const { return m_tracker; }

    // Listens to the window's exit and rotation controls, found by their object names.
    void AttachToWindow(UI::PresentationWindow* window);

private:
    void track(const char* event, const char* source) const;

    Tracking::ApplicationTrackerPtr m_tracker;
};

}  // namespace Kestrix::PDF::Presentation
