#include "statistics/StatisticsController.h"

#include <glog/logging.h>

#include <stdexcept>

namespace Kestrix::PDF::Statistics {

StatisticsController::StatisticsController(Tracking::ApplicationTrackerPtr tracker, QObject* parent)
    : QObject(parent), m_tracker(std::move(tracker)) {}

StatisticsController::~StatisticsController() {
    if (m_tracker) m_tracker->StopTracking();
}

void StatisticsController::AttachStatisticProvider(
    const std::shared_ptr<IStatisticProvider>& provider) {
    if (!provider) throw std::logic_error("NotNull can not initialized by null");
    provider->SetTracker(m_tracker);
    m_providers.push_front(provider);
}

Tracking::ApplicationTrackerPtr StatisticsController::GetTracker() const {
    return m_tracker;
}

void StatisticsController::TrackApplyImage() {
    trackEvent("APPLY_IMAGE", {});
}

void StatisticsController::TrackAddText(const QString& fontChoice) {
    trackEvent("ADD_TEXT", {{"FONT", fontChoice.toStdString()}});
}

void StatisticsController::TrackApplyText(const QString& fontChoice) {
    trackEvent("APPLY_TEXT", {{"FONT", fontChoice.toStdString()}});
}

void StatisticsController::trackEvent(const char* name,
                                      const Tracking::IApplicationTracker::Parameters& params) {
    if (!m_tracker) return;
    VLOG(30) << "Usage event " << name;
    m_tracker->TrackEvent(name, params);
}

}  // namespace Kestrix::PDF::Statistics
