/*
 * Keeps one process-wide weak reference to a statistics controller, set and read under a mutex so
 * that different threads can use it.
 */
#include "model/EditStatistics.h"

#include <mutex>

#include "statistics/StatisticsController.h"

namespace Kestrix::PDF {

namespace {
std::mutex g_editStatisticsMutex;
std::weak_ptr<Statistics::StatisticsController> g_editStatistics;
}  // namespace

void SetEditStatistics(std::weak_ptr<Statistics::StatisticsController> controller) {
    const std::lock_guard<std::mutex> lock(g_editStatisticsMutex);
    g_editStatistics = std::move(controller);
}

void ReportEditStatistics(const std::function<void(Statistics::StatisticsController&)>& report) {
    std::shared_ptr<Statistics::StatisticsController> controller;
    {
        // The lock covers only this copy; `report` runs outside it and may call these functions
        // itself without deadlock.
        const std::lock_guard<std::mutex> lock(g_editStatisticsMutex);
        controller = g_editStatistics.lock();
    }
    if (controller) report(*controller);
}

}  // namespace Kestrix::PDF
