#pragma once

#include <functional>

#include "tracking/IApplicationTracker.h"

namespace Kestrix::Tracking {

// Hands out the process's usage tracker: a LocalFileTracker unless an override is set.
class ApplicationTrackerFactory {
public:
    using Maker = std::function<ApplicationTrackerPtr()>;

    // May be empty when an override says so; never throws.
    static ApplicationTrackerPtr GetApplicationTracker();

    // Replaces the made tracker (tests inject a recording one); an empty maker restores the
    // default.
    static void SetFactoryOverride(Maker maker);
};

}  // namespace Kestrix::Tracking
