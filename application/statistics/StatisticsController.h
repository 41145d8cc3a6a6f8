#pragma once

#include <QObject>
#include <QString>
#include <list>
#include <memory>

#include "statistics/IStatisticProvider.h"

namespace Kestrix::PDF::Statistics {

// Owns the process's usage tracker and lends it to event providers. Without a tracker every
// Track* operation does nothing. The tracker is fixed at construction, so the editing events
// may be sent from the engine worker without a lock.
class StatisticsController : public QObject {
    Q_OBJECT
public:
    explicit StatisticsController(Tracking::ApplicationTrackerPtr tracker = {},
                                  QObject* parent = nullptr);
    ~StatisticsController() override;

    // Hands the provider the tracker held now (possibly none) and records it.
    void AttachStatisticProvider(const std::shared_ptr<IStatisticProvider>& provider);
    Tracking::ApplicationTrackerPtr GetTracker() const;

    void TrackApplyImage();
    // `fontChoice` is "CUSTOM" when the user picked the font, "DEFAULT" otherwise.
    void TrackAddText(const QString& fontChoice);
    void TrackApplyText(const QString& fontChoice);

private:
    void trackEvent(const char* name, const Tracking::IApplicationTracker::Parameters& params);

    Tracking::ApplicationTrackerPtr m_tracker;
    std::list<std::weak_ptr<IStatisticProvider>> m_providers;
};

}  // namespace Kestrix::PDF::Statistics
