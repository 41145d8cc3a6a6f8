/*
 * Keeps the fastest time of each benchmark variant while the console output goes on as usual, then
 * prints the ratios once the runs are over. ReportRuns fills m_times and Finalize reads it.
 */
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>

namespace Folvex::Bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Aggregates such as mean and median are left out, so only measured repetitions compete
        // for the minimum.
        if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
        // The registered name, without suffixes such as "/real_time".
        const std::string& name = run.run_name.function_name;
        const auto slash = name.find('/');
        if (slash == std::string::npos) continue;
        // With --benchmark_repetitions the fastest repetition counts: the least disturbed by
        // other work on the machine.
        auto [time, isNew] = m_times[name.substr(0, slash)].emplace(name.substr(slash + 1),
                                                                    run.GetAdjustedRealTime());
        if (!isNew) time->second = std::min(time->second, run.GetAdjustedRealTime());
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\nhub time / baseline time (same run):\n");
    for (const auto& [name, variants] : m_times) {
        const auto hub = variants.find("hub");
        // A ratio needs exactly two variants, one of them "hub"; the other is then the baseline.
        // Times of 30 and 20 print 1.50, so values above 1 mean the hub was slower.
        if (hub == variants.end() || variants.size() != 2) continue;
        const auto baseline = hub == variants.begin() ? std::next(hub) : variants.begin();
        std::printf("  %-32s %6.2f  (against %s)\n", name.c_str(), hub->second / baseline->second,
                    baseline->first.c_str());
    }
}

}  // namespace Folvex::Bench
