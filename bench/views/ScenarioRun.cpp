/*
 * Passes results between two processes as lines of text on standard output. The scenario's process
 * prints a keyword, a name and numbers, parted by single spaces; RunScenario starts this same
 * executable again with the scenario option, waits for it to end and only then reads the lines.
 * Both sides must agree on the keywords and on the number of fields, since a fourth field is what
 * marks a figure as having a target.
 */
#include "ScenarioRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

namespace Folvex::Bench {

namespace {
constexpr char kFigure[] = "FIGURE";
constexpr char kFailure[] = "FAILURE";
constexpr char kScenarioOption[] = "--scenario=";
}  // namespace

void ReportFigure(const char* name, double value, double target) {
    // For example "FIGURE first_page_ms 250.000 300.000". A space within the name would shift the
    // fields that RunScenario splits.
    std::printf("%s %s %.3f %.3f\n", kFigure, name, value, target);
    std::fflush(stdout);
}

void ReportMeasure(const char* name, double value) {
    std::printf("%s %s %.3f\n", kFigure, name, value);
    std::fflush(stdout);
}

void ReportFailure(const char* what) {
    std::printf("%s %s\n", kFailure, what);
    std::fflush(stdout);
}

// The result points into argv. "--scenario=tabs" gives "tabs", and the bare option gives an empty
// string, not null; the -1 leaves out the literal's closing zero.
const char* ScenarioArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kScenarioOption, sizeof kScenarioOption - 1) == 0)
            return argv[i] + sizeof kScenarioOption - 1;
    return nullptr;
}

namespace {
// The scenario's output, or null when it did not end well.
std::optional<QByteArray> RunChild(const char* scenario, const QString& cacheDir) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CACHE_HOME", cacheDir);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), {QString(kScenarioOption) + scenario});
    // -1 waits without a time limit, so a scenario has to end by itself. The wait also fails when
    // the child could not be started.
    if (!child.waitForFinished(-1) || child.exitCode() != 0) return std::nullopt;
    return child.readAllStandardOutput();
}
}  // namespace

void RunScenario(benchmark::State& state, const char* scenario, int warmUps) {
    for (auto _ : state) {
        const QTemporaryDir cache;
        std::optional<QByteArray> output;
        // With warmUps at 1, run 0 fills the cache directory and run 1 overwrites its output. A
        // failed run ends the loop; run 0 is let through because output is still empty then.
        for (int run = 0; run <= warmUps && (run == 0 || output); ++run)
            output = RunChild(scenario, cache.path());
        if (!output) {
            state.SkipWithError("the scenario's program did not end well");
            return;
        }
        for (const QByteArray& line : output->split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.value(0) == kFailure) {
                state.SkipWithError(line.constData());
                return;
            }
            // Skips whatever else the program prints, and the empty piece after the last line
            // break.
            if (fields.size() < 3 || fields[0] != kFigure) continue;
            const std::string name = fields[1].toStdString();
            const double value = fields[2].toDouble();
            state.counters[name] = value;
            std::cout << "  " << name << ": " << value;
            if (fields.size() == 4) {
                const double target = fields[3].toDouble();
                state.counters[name + "_target"] = target;
                std::cout << " (target at most " << target << ")"
                          << (value <= target ? "" : "  MISSED");
            }
            std::cout << "\n";
        }
    }
}

}  // namespace Folvex::Bench
