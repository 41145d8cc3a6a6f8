#include "ScenarioRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace Folvex::Bench {

namespace {
constexpr char kFigure[] = "FIGURE";
constexpr char kFailure[] = "FAILURE";
constexpr char kScenarioOption[] = "--scenario=";
}  // namespace

void ReportFigure(const char* name, double value, double target) {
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

const char* ScenarioArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kScenarioOption, sizeof kScenarioOption - 1) == 0)
            return argv[i] + sizeof kScenarioOption - 1;
    return nullptr;
}

void RunScenario(benchmark::State& state, const char* scenario) {
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.setStandardErrorFile(QProcess::nullDevice());
        child.start(QCoreApplication::applicationFilePath(), {QString(kScenarioOption) + scenario});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the scenario's program did not end well");
            return;
        }
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.value(0) == kFailure) {
                state.SkipWithError(line.constData());
                return;
            }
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
