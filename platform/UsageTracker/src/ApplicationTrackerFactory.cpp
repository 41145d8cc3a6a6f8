/*
 * Makes usage trackers through a replaceable maker kept for the whole process.
 */
#include "tracking/ApplicationTrackerFactory.h"

#include "tracking/LocalFileTracker.h"

namespace Kestrix::Tracking {

namespace {
ApplicationTrackerFactory::Maker& overrideMaker() {
    static ApplicationTrackerFactory::Maker maker;
    return maker;
}
}  // namespace

// Without an override each call makes a new tracker on the same default path, and it records
// nothing until StartTracking.
ApplicationTrackerPtr ApplicationTrackerFactory::GetApplicationTracker() {
    if (const auto& maker = overrideMaker()) return maker();
    return ApplicationTrackerPtr(new LocalFileTracker(LocalFileTracker::DefaultFilePath()));
}

void ApplicationTrackerFactory::SetFactoryOverride(Maker maker) {
    overrideMaker() = std::move(maker);
}

}  // namespace Kestrix::Tracking
