#pragma once

#include <kestrix/RefCountable.h>

#include <boost/intrusive_ptr.hpp>
#include <map>
#include <string>

namespace Kestrix::Tracking {

// Receives usage events. Events given before StartTracking are not transmitted.
// TrackEvent may be called from any thread.
class IApplicationTracker : public IRefCountable {
public:
    using Parameters = std::map<std::string, std::string>;

    virtual void StartTracking(const std::string& configuration, const std::string& version,
                               const std::string& reserved1, const std::string& reserved2) = 0;
    virtual void StopTracking() = 0;
    virtual void TrackEvent(const std::string& name, const Parameters& parameters) = 0;
    virtual void SetCommonParameters(const Parameters& parameters) = 0;
};

using ApplicationTrackerPtr = boost::intrusive_ptr<IApplicationTracker>;

}  // namespace Kestrix::Tracking
