#include "PresentationStatistic.h"

namespace Kestrix::PDF::Presentation {

void PresentationStatistic::SetTracker(const Tracking::ApplicationTrackerPtr& tracker) {
    m_tracker = tracker;
}

}  // namespace Kestrix::PDF::Presentation
