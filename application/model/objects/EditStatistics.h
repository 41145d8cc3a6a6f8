#pragma once

#include <functional>

namespace Kestrix::PDF {

namespace Statistics {
class StatisticsController;
}

// Hands the running application's statistics controller to `report`; nothing happens when the
// process has no application object or controller (tools and tests).
void ReportEditStatistics(const std::function<void(Statistics::StatisticsController&)>& report);

}  // namespace Kestrix::PDF
