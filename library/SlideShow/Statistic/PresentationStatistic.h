#pragma once

#include <QObject>

#include "statistics/IStatisticProvider.h"

namespace Kestrix::PDF::Presentation {

// The slide show's usage statistics: holds the tracker lent by the statistics controller for
// the events of a slide-show window.
class PresentationStatistic : public Statistics::IStatisticProvider, public QObject {
public:
    void SetTracker(const Tracking::ApplicationTrackerPtr& tracker) override;
    Tracking::ApplicationTrackerPtr GetTracker() const { return m_tracker; }

private:
    Tracking::ApplicationTrackerPtr m_tracker;
};

}  // namespace Kestrix::PDF::Presentation
