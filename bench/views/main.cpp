/*
 * Runs view scenarios in one of two modes. With a scenario name on the command line, main runs
 * that scenario alone and returns its result as the exit code; without one it hands control to the
 * benchmark library, whose registered functions each pass a name to RunScenario. Those names match
 * the keys of the map in main, so a new scenario needs both entries.
 */
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstring>
#include <functional>
#include <map>

#include "ScenarioRun.h"
#include "Scenarios.h"

namespace {

using namespace Folvex::Bench;

// Warm, as the program started again: Qt's own interface files are compiled once into the cache.
void BM_Start(benchmark::State& state) {
    RunScenario(state, "start", 1);
}
// One fixed iteration stops the library from repeating the body until its minimum time is reached.
BENCHMARK(BM_Start)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Tabs(benchmark::State& state) {
    RunScenario(state, "tabs");
}
BENCHMARK(BM_Tabs)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HugeDocument(benchmark::State& state) {
    RunScenario(state, "huge");
}
BENCHMARK(BM_HugeDocument)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HeavyPages(benchmark::State& state) {
    RunScenario(state, "heavy");
}
BENCHMARK(BM_HeavyPages)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LargeSave(benchmark::State& state) {
    RunScenario(state, "largesave");
}
BENCHMARK(BM_LargeSave)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SearchMemory(benchmark::State& state) {
    RunScenario(state, "searchmemory");
}
BENCHMARK(BM_SearchMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Checked before the QCoreApplication below exists, since Qt allows one application object per
    // process.
    if (const char* scenario = ScenarioArgument(argc, argv)) {
        const std::map<std::string, std::function<int()>> scenarios{
            {"start", RunStartScenario},         {"tabs", RunTabsScenario},
            {"huge", RunHugeDocumentScenario},   {"heavy", RunHeavyPageScenario},
            {"largesave", RunLargeSaveScenario}, {"searchmemory", RunSearchMemoryScenario}};
        const auto found = scenarios.find(scenario);
        // An unknown name exits with 2.
        return found == scenarios.end() ? 2 : found->second();
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
