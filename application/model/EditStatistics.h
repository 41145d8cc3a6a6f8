#pragma once

#include <functional>
#include <memory>

namespace Kestrix::PDF {

namespace Statistics {
class StatisticsController;
}

// Where written edits are reported. The program hands its controller in at start-up, before any
// document opens; the model does not keep it alive.
void SetEditStatistics(std::weak_ptr<Statistics::StatisticsController> controller);

// Hands the controller to `report`; nothing happens while none is set or it is gone (tools and
// tests). Also called on the engine's worker thread.
void ReportEditStatistics(const std::function<void(Statistics::StatisticsController&)>& report);

}  // namespace Kestrix::PDF
