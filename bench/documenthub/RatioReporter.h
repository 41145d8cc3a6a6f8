#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace Folvex::Bench {

// Console output, then for every "Name/hub" benchmark its time divided by the time of the
// other "Name/..." benchmark of the run (the baseline).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::map<std::string, std::map<std::string, double>> m_times;  // name -> variant -> time
};

}  // namespace Folvex::Bench
