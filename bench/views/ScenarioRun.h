// How a scenario's figures travel from its process to the benchmark that started it.
#pragma once

#include <benchmark/benchmark.h>

namespace Folvex::Bench {

// In the scenario's process: one figure and the target it is held to (at most that value).
void ReportFigure(const char* name, double value, double target);
// A figure the issue sets no target for, reported for comparison.
void ReportMeasure(const char* name, double value);
// Not reached, or not measured: the benchmark reports the scenario failed.
void ReportFailure(const char* what);

// In the benchmark: runs `scenario` in a child process of this program and turns its figures into
// counters, each beside its target, printed as well with the target. `warmUps` runs before it,
// whose figures are dropped, leave their caches (compiled interface, fonts) to the measured run,
// as a program started again finds them.
void RunScenario(benchmark::State& state, const char* scenario, int warmUps = 0);
// The scenario named on the command line (--scenario=name), or null.
const char* ScenarioArgument(int argc, char** argv);

}  // namespace Folvex::Bench
