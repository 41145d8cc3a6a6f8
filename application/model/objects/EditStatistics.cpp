/*
 * Finds the statistics controller through the running application at each call; without one,
 * `report` is dropped and not kept for later.
 */
#include "model/objects/EditStatistics.h"

#include <QCoreApplication>

#include "FolvexApplication.h"
#include "statistics/StatisticsController.h"

namespace Kestrix::PDF {

void ReportEditStatistics(const std::function<void(Statistics::StatisticsController&)>& report) {
    auto* application = qobject_cast<FolvexApplication*>(QCoreApplication::instance());
    if (!application) return;
    if (const auto controller = application->GetStatisticsController()) report(*controller);
}

}  // namespace Kestrix::PDF
