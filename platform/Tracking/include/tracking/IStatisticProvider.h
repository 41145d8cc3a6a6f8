#pragma once

#include <tracking/IApplicationTracker.h>

namespace Kestrix::PDF::Statistics {

// A source of usage events that sends them on the tracker it is lent.
class IStatisticProvider {
public:
    virtual ~IStatisticProvider() = default;
    virtual void SetTracker(const Tracking::ApplicationTrackerPtr& tracker) = 0;
};

}  // namespace Kestrix::PDF::Statistics
